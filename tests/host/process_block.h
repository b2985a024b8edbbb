#pragma once
// One audio block as a host hands it to process: bus buffers of 32- or 64-bit samples with
// guard zones around every channel, silence flags, input and output parameter changes.
#include "tests/host/parameter_changes.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdint>
#include <vector>

namespace zvktest {

class AudioBlock {
public:
    AudioBlock(Steinberg::int32 inputChannels, Steinberg::int32 outputChannels, Steinberg::int32 maxSamples,
               Steinberg::int32 sampleSize = Steinberg::Vst::kSample32);

    // Output channel pointers equal to the input ones (for the channels both buses have).
    bool inPlace = false;
    // ProcessData without buses (numInputs and numOutputs 0), or without parameter change lists.
    bool withoutBuses = false;
    bool withoutInputChanges = false;
    bool withoutOutputChanges = false;
    Steinberg::uint64 inputSilenceFlags = 0;
    Steinberg::int32 numSamples;

    ParamChanges inChanges;
    ParamChanges outChanges;

    // Sample access in either width; values are stored at the block's sample size.
    void setInput(Steinberg::int32 ch, Steinberg::int32 i, double value);
    double input(Steinberg::int32 ch, Steinberg::int32 i) const;
    double output(Steinberg::int32 ch, Steinberg::int32 i) const;
    void fillInput(double value);
    void fillOutput(double value);
    // False when the plug-in wrote outside [0, numSamples) of any channel.
    bool guardsIntact() const;

    // Builds the ProcessData (clearing outChanges) and calls process.
    Steinberg::tresult process(Steinberg::Vst::IAudioProcessor* processor);

    Steinberg::Vst::AudioBusBuffers inputBus{};
    Steinberg::Vst::AudioBusBuffers outputBus{};
    Steinberg::Vst::ProcessData data{};
    Steinberg::int32 sampleSize;

    void* inputPointer(Steinberg::int32 ch) const;
    void* outputPointer(Steinberg::int32 ch) const;

private:
    static constexpr Steinberg::int32 kGuard = 16;
    double* slot(const std::vector<std::vector<double>>& store, Steinberg::int32 ch) const;
    double read(const std::vector<std::vector<double>>& store, Steinberg::int32 ch, Steinberg::int32 i) const;
    void write(std::vector<std::vector<double>>& store, Steinberg::int32 ch, Steinberg::int32 i, double v);

    Steinberg::int32 maxSamples;
    // Backing store of every channel, in doubles so that either width fits.
    std::vector<std::vector<double>> inputStore;
    std::vector<std::vector<double>> outputStore;
    std::vector<void*> inputPointers;
    std::vector<void*> outputPointers;
};

using Channels = std::vector<std::vector<double>>;

// Runs a whole signal through the processor in blocks of the given size, with the block's
// current inChanges applied in the first block only. Returns the output channels.
Channels render(Steinberg::Vst::IAudioProcessor* processor, const Channels& input, Steinberg::int32 blockSize,
                Steinberg::int32 sampleSize, ParamChanges* firstBlockChanges = nullptr,
                Steinberg::int32 outputChannels = -1);

} // namespace zvktest
