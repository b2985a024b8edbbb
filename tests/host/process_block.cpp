/*
 * Keeps each channel in a vector of doubles laid out as a front guard of kGuard samples,
 * maxSamples samples and a back guard, viewed as floats or doubles according to sampleSize, so one
 * store serves both widths. Sample indexes given to read and write count from the first real
 * sample and may go down to -kGuard. process points the bus buffers at these stores and calls the
 * plug-in; render cuts a whole signal into blocks and drives process block by block.
 */
#include "tests/host/process_block.h"

#include <algorithm>
#include <cstring>

namespace zvktest {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {
constexpr double kGuardValue = 1234.5; // exact in both widths
}

AudioBlock::AudioBlock(int32 inputChannels, int32 outputChannels, int32 max, int32 size)
    : numSamples(max), sampleSize(size), maxSamples(max)
{
    // Example: maxSamples 1024 gives 1056 doubles per channel; 32-bit samples use only the first
    // 1056 floats, half the store.
    const size_t words = static_cast<size_t>(max + 2 * kGuard);
    inputStore.assign(static_cast<size_t>(inputChannels), std::vector<double>(words, 0.0));
    outputStore.assign(static_cast<size_t>(outputChannels), std::vector<double>(words, 0.0));
    inputPointers.resize(inputStore.size());
    outputPointers.resize(outputStore.size());
    // Filling with 0.0 also writes the guard value into both guard zones.
    fillInput(0.0);
    fillOutput(0.0);
}

double* AudioBlock::slot(const std::vector<std::vector<double>>& store, int32 ch) const
{
    return const_cast<double*>(store[static_cast<size_t>(ch)].data());
}

double AudioBlock::read(const std::vector<std::vector<double>>& store, int32 ch, int32 i) const
{
    double* base = slot(store, ch);
    if (sampleSize == kSample64)
        return base[kGuard + i];
    // The float view starts where the store starts, so float index kGuard + i lies in the first
    // half of the doubles.
    return reinterpret_cast<float*>(base)[kGuard + i];
}

void AudioBlock::write(std::vector<std::vector<double>>& store, int32 ch, int32 i, double v)
{
    double* base = slot(store, ch);
    if (sampleSize == kSample64)
        base[kGuard + i] = v;
    else
        reinterpret_cast<float*>(base)[kGuard + i] = static_cast<float>(v);
}

void* AudioBlock::inputPointer(int32 ch) const
{
    double* base = slot(inputStore, ch);
    return sampleSize == kSample64 ? static_cast<void*>(base + kGuard)
                                   : static_cast<void*>(reinterpret_cast<float*>(base) + kGuard);
}

void* AudioBlock::outputPointer(int32 ch) const
{
    // In place, an output channel that has an input counterpart is the input buffer; extra output
    // channels keep their own store.
    if (inPlace && ch < static_cast<int32>(inputStore.size()))
        return inputPointer(ch);
    double* base = slot(outputStore, ch);
    return sampleSize == kSample64 ? static_cast<void*>(base + kGuard)
                                   : static_cast<void*>(reinterpret_cast<float*>(base) + kGuard);
}

void AudioBlock::setInput(int32 ch, int32 i, double value)
{
    write(inputStore, ch, i, value);
}
double AudioBlock::input(int32 ch, int32 i) const
{
    return read(inputStore, ch, i);
}

double AudioBlock::output(int32 ch, int32 i) const
{
    if (inPlace && ch < static_cast<int32>(inputStore.size()))
        return read(inputStore, ch, i);
    return read(outputStore, ch, i);
}

void AudioBlock::fillInput(double value)
{
    for (int32 ch = 0; ch < static_cast<int32>(inputStore.size()); ++ch)
        for (int32 i = -kGuard; i < maxSamples + kGuard; ++i)
            write(inputStore, ch, i, (i < 0 || i >= maxSamples) ? kGuardValue : value);
}

void AudioBlock::fillOutput(double value)
{
    for (int32 ch = 0; ch < static_cast<int32>(outputStore.size()); ++ch)
        for (int32 i = -kGuard; i < maxSamples + kGuard; ++i)
            write(outputStore, ch, i, (i < 0 || i >= maxSamples) ? kGuardValue : value);
}

bool AudioBlock::guardsIntact() const
{
    for (const auto* store : {&inputStore, &outputStore})
        for (int32 ch = 0; ch < static_cast<int32>(store->size()); ++ch) {
            for (int32 i = -kGuard; i < 0; ++i)
                if (read(*store, ch, i) != kGuardValue)
                    return false;
            // Samples past numSamples up to maxSamples are the test's own; only the guard counts.
            for (int32 i = maxSamples; i < maxSamples + kGuard; ++i)
                if (read(*store, ch, i) != kGuardValue)
                    return false;
        }
    return true;
}

tresult AudioBlock::process(IAudioProcessor* processor)
{
    // Pointers are rebuilt on every call, so changes to sampleSize or inPlace take effect on the
    // next process.
    for (int32 ch = 0; ch < static_cast<int32>(inputPointers.size()); ++ch)
        inputPointers[static_cast<size_t>(ch)] = inputPointer(ch);
    for (int32 ch = 0; ch < static_cast<int32>(outputPointers.size()); ++ch)
        outputPointers[static_cast<size_t>(ch)] = outputPointer(ch);

    inputBus.numChannels = static_cast<int32>(inputPointers.size());
    inputBus.silenceFlags = inputSilenceFlags;
    // channelBuffers32 shares a union with channelBuffers64 in the SDK, so this one field carries
    // pointers of either width.
    inputBus.channelBuffers32 = reinterpret_cast<Sample32**>(inputPointers.data());
    outputBus.numChannels = static_cast<int32>(outputPointers.size());
    outputBus.channelBuffers32 = reinterpret_cast<Sample32**>(outputPointers.data());

    // The mode is always realtime here, whatever mode setupProcessing was given.
    data.processMode = kRealtime;
    data.symbolicSampleSize = sampleSize;
    data.numSamples = numSamples;
    data.numInputs = withoutBuses ? 0 : 1;
    data.numOutputs = withoutBuses ? 0 : 1;
    data.inputs = withoutBuses ? nullptr : &inputBus;
    data.outputs = withoutBuses ? nullptr : &outputBus;
    // outChanges is emptied so it holds only what this call writes; inChanges stays as the caller
    // set it and goes to every call.
    outChanges.clear();
    data.inputParameterChanges = withoutInputChanges ? nullptr : &inChanges;
    data.outputParameterChanges = withoutOutputChanges ? nullptr : &outChanges;
    data.inputEvents = nullptr;
    data.outputEvents = nullptr;
    data.processContext = nullptr;
    return processor->process(data);
}

Channels render(IAudioProcessor* processor, const Channels& input, int32 blockSize, int32 sampleSize,
                ParamChanges* firstBlockChanges, int32 outputChannels)
{
    const int32 inChannels = static_cast<int32>(input.size());
    const int32 outChannels = outputChannels < 0 ? inChannels : outputChannels;
    // With no input channels the length is 0, so no block runs and each output channel is empty.
    const int32 length = inChannels ? static_cast<int32>(input[0].size()) : 0;
    AudioBlock block(inChannels, outChannels, blockSize, sampleSize);
    Channels output(static_cast<size_t>(outChannels), std::vector<double>(static_cast<size_t>(length)));
    for (int32 start = 0; start < length; start += blockSize) {
        // Example: 2500 samples in blocks of 1024 run as 1024, 1024 and 452; in the last block the
        // input store past 452 keeps the earlier block's samples.
        const int32 n = std::min(blockSize, length - start);
        block.numSamples = n;
        for (int32 ch = 0; ch < inChannels; ++ch)
            for (int32 i = 0; i < n; ++i)
                block.setInput(ch, i, input[static_cast<size_t>(ch)][static_cast<size_t>(start + i)]);
        block.inChanges.clear();
        // The given points are copied into the block's own list, queue by queue, for the first
        // block only; later blocks run with an empty inChanges.
        if (start == 0 && firstBlockChanges)
            for (int32 q = 0; q < firstBlockChanges->getParameterCount(); ++q) {
                auto* queue = static_cast<ParamQueue*>(firstBlockChanges->getParameterData(q));
                for (const auto& point : queue->points)
                    block.inChanges.add(queue->getParameterId(), point.second, point.first);
            }
        block.process(processor);
        for (int32 ch = 0; ch < outChannels; ++ch)
            for (int32 i = 0; i < n; ++i)
                output[static_cast<size_t>(ch)][static_cast<size_t>(start + i)] = block.output(ch, i);
    }
    return output;
}

} // namespace zvktest
