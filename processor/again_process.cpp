// The audio callback: parameter changes, silence, bypass, the per-sample effect chain and
// the input meter. Runs on the host's audio thread: no allocation, no locks, no waiting.
#include "processor/again.h"
#include "processor/chain_pipeline.h"
#include "processor/dsp/denormal_guard.h"
#include "processor/dsp/non_finite_flags.h"
#include "processor/level_mapping.h"
#include "processor/normalized_value.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {

constexpr std::memory_order kRelaxed = std::memory_order_relaxed;

// The host's pointers are checked once per block, so a malformed block cannot make the
// audio thread read or write through a null pointer.
bool channelsPresent(void** in, void** out, int32 channels)
{
    if (!in || !out)
        return false;
    for (int32 ch = 0; ch < channels; ++ch)
        if (!in[ch] || !out[ch])
            return false;
    return true;
}

// A host may claim more channels than the bus's active arrangement has; its pointer array
// need not hold more than the arrangement's.
int32 usableChannels(const AudioBusBuffers& buffers, AudioBus* bus)
{
    const int32 arranged = bus ? SpeakerArr::getChannelCount(bus->getArrangement()) : 0;
    return std::max<int32>(std::min(buffers.numChannels, arranged), 0);
}

// Output channels the chain does not compute carry silence, and say so, rather than
// whatever the host's buffers held. One that is also an input the chain still reads is
// left alone: clearing it would clear that input.
void silenceChannels(void** out, int32 from, int32 to, size_t bytes, uint64& silenceFlags,
                     void** in = nullptr, int32 inputsRead = 0)
{
    for (int32 ch = from; out && ch < to; ++ch) {
        if (std::find(in, in + inputsRead, out[ch]) != in + inputsRead)
            continue;
        if (out[ch])
            std::memset(out[ch], 0, bytes);
        silenceFlags |= uint64(1) << ch;
    }
}

bool readLastPoint(IParamValueQueue& queue, ParamValue& value)
{
    int32 offset = 0;
    return queue.getPoint(queue.getPointCount() - 1, offset, value) == kResultOk;
}

} // namespace

void AGain::applyStoredParameter(ParamID id)
{
    if (id >= static_cast<ParamID>(kNumStoredParams))
        return;
    const float v = paramValues[id].load(kRelaxed);
    switch (id) {
    case kGainId:
        gain = levelFromNormalized(v);
        break;
    case kVolumeId:
        volume = levelFromNormalized(v);
        break;
    case kHiPassId:
        toneFilter.setHiPass(v);
        break;
    case kTiltId:
        toneFilter.setTilt(v);
        break;
    case kLoPassId:
        toneFilter.setLoPass(v);
        break;
    case kH0Id:
        harmonics.h2ndX1 = v;
        harmonics.computeHarmonicBands();
        break;
    case kH1Id:
        harmonics.h2ndAmnt1 = v;
        break;
    case kH2Id:
        harmonics.h2ndX2 = v;
        harmonics.computeHarmonicBands();
        break;
    case kH3Id:
        harmonics.h2ndAmnt2 = v;
        break;
    case kH4Id:
        harmonics.h3rdX1 = v;
        harmonics.computeHarmonicBands();
        break;
    case kH5Id:
        harmonics.h3rdAmnt1 = v;
        break;
    case kH6Id:
        harmonics.h3rdX2 = v;
        harmonics.computeHarmonicBands();
        break;
    case kH7Id:
        harmonics.h3rdAmnt2 = v;
        break;
    case kAttackId:
        envelope.setAttack(v);
        break;
    case kReleaseId:
        envelope.setRelease(v);
        break;
    case kBypAllId:
        gBypassAll.store(v > 0.5f, kRelaxed);
        break;
    case kDynamicId:
        toneFilter.setDynamic(v);
        break;
    // Harmonics, Envelope and Mix are only stored; HOnOff and EnvOnOff are read by the
    // chain on every sample; Bypass is set from the point itself.
    default:
        break;
    }
}

void AGain::applyParameterChanges(IParameterChanges& changes)
{
    const int32 count = changes.getParameterCount();
    for (int32 index = 0; index < count; ++index) {
        IParamValueQueue* queue = changes.getParameterData(index);
        if (!queue)
            continue;
        const ParamID id = queue->getParameterId();
        // Only the last point counts, for the whole block.
        ParamValue value = 0.;
        const bool haveValue = readLastPoint(*queue, value);
        if (haveValue && id < static_cast<ParamID>(kNumStoredParams))
            paramValues[id].store(static_cast<float>(sanitizeNormalized(value)), kRelaxed);

        if (id == kBypassId) {
            if (haveValue)
                bypass.store(value > 0.5, kRelaxed);
        } else if (id == kSizeId) {
            if (haveValue)
                sizeValue.store(static_cast<float>(sanitizeNormalized(value)), kRelaxed);
        } else {
            // A queue whose last point cannot be read re-applies the stored value.
            applyStoredParameter(id);
        }
    }
}

tresult PLUGIN_API AGain::process(ProcessData& data)
{
    const DenormalGuard denormalGuard;

    if (stateReloadPending.exchange(false, std::memory_order_acquire))
        reapplyState();

    if (data.inputParameterChanges)
        applyParameterChanges(*data.inputParameterChanges);

    if (data.numOutputs <= 0 || !data.outputs)
        return kResultOk;

    AudioBusBuffers& output = data.outputs[0];
    const bool is64 = data.symbolicSampleSize == kSample64;
    const bool knownSize = is64 || data.symbolicSampleSize == kSample32;
    const int32 numSamples = std::max<int32>(data.numSamples, 0);
    const size_t bytes = static_cast<size_t>(numSamples) * (is64 ? sizeof(Sample64) : sizeof(Sample32));
    // Channel buffers compared and copied as raw memory; both layouts alias the same pointers.
    void** out = reinterpret_cast<void**>(output.channelBuffers32);
    const int32 outChannels = knownSize ? usableChannels(output, getAudioOutput(0)) : 0;

    if (data.numInputs <= 0 || !data.inputs) {
        // Without an input the chain computes nothing: no stale host memory goes out.
        output.silenceFlags = 0;
        silenceChannels(out, 0, outChannels, bytes, output.silenceFlags);
        return kResultOk;
    }

    AudioBusBuffers& input = data.inputs[0];
    void** in = reinterpret_cast<void**>(input.channelBuffers32);
    const int32 inChannels = knownSize ? usableChannels(input, getAudioInput(0)) : 0;
    int32 channels = std::min(inChannels, outChannels);
    if (!channelsPresent(in, out, channels))
        channels = 0;

    if (input.silenceFlags != 0) {
        // The whole block counts as silent: the chain, its states and the meter stay as they are.
        output.silenceFlags = input.silenceFlags;
        for (int32 ch = 0; ch < channels; ++ch)
            if (out[ch] != in[ch])
                std::memset(out[ch], 0, bytes);
        silenceChannels(out, channels, outChannels, bytes, output.silenceFlags);
        return kResultOk;
    }
    output.silenceFlags = 0;
    silenceChannels(out, channels, outChannels, bytes, output.silenceFlags, in, channels);

    float peak = 0.f;
    if (bypass.load(kRelaxed) || gBypassAll.load(kRelaxed)) {
        for (int32 ch = 0; ch < channels; ++ch)
            if (out[ch] != in[ch])
                std::memcpy(out[ch], in[ch], bytes);
    } else {
        clearNonFiniteFlags();
        if (is64)
            peak = runEffectChain(input.channelBuffers64, output.channelBuffers64, channels, numSamples);
        else
            peak = runEffectChain(input.channelBuffers32, output.channelBuffers32, channels, numSamples);
        recoverFromNonFinite(output, is64, channels, numSamples);
    }

    if (data.outputParameterChanges && peak != lastMeterValue) {
        int32 queueIndex = 0;
        if (IParamValueQueue* queue =
                data.outputParameterChanges->addParameterData(kInLevelLId, queueIndex)) {
            int32 pointIndex = 0;
            queue->addPoint(0, static_cast<ParamValue>(peak), pointIndex);
        }
    }
    lastMeterValue = peak;
    return kResultOk;
}

template <typename SampleType>
float AGain::runChain(SampleType** inputs, SampleType** outputs, int32 numChannels, int32 numSamples)
{
    if (numChannels <= 0 || numSamples <= 0)
        return 0.f;
    const int32 right = numChannels >= 2 ? 1 : 0;

    // Only corners near 0 Hz at the highest rates need the double-precision sections; every
    // other block runs the single-precision chain alone.
    if (harmonics.anySectionInDouble() || toneFilter.anySectionInDouble())
        return runPipeline<SampleType, DualFormBiquadPair>(inputs[0], inputs[right], outputs[0],
                                                           outputs[right], numSamples);
    return runPipeline<SampleType, BiquadPair>(inputs[0], inputs[right], outputs[0], outputs[right],
                                               numSamples);
}

template <typename SampleType, typename Sections>
float AGain::runPipeline(const SampleType* inL, const SampleType* inR, SampleType* outL, SampleType* outR,
                         int32 numSamples)
{
    // The stages run on block-local copies with both channels side by side in one register
    // each; nothing they hold can alias the output buffers.
    ChainPipeline<SampleType, Sections> chain(envelope, harmonics, toneFilter, gain, volume,
                                              paramValues[kEnvOnOffId], paramValues[kHOnOffId]);
    const float peak = chain.run(inL, inR, outL, outR, numSamples);
    chain.storeState(envelope, harmonics, toneFilter, numSamples);
    return peak;
}

float AGain::runEffectChain(Sample32** inputs, Sample32** outputs, int32 numChannels, int32 numSamples)
{
    return runChain(inputs, outputs, numChannels, numSamples);
}

float AGain::runEffectChain(Sample64** inputs, Sample64** outputs, int32 numChannels, int32 numSamples)
{
    return runChain(inputs, outputs, numChannels, numSamples);
}

void AGain::updateSampleRate()
{
    const float fs = dspSampleRate;
    // A host that reports no usable rate keeps the coefficients of the last good one.
    if (!(fs > 0.f) || !std::isfinite(fs))
        return;
    toneFilter.setSampleRate(fs);
    envelope.setSampleRate(fs);
    harmonics.setSampleRate(fs);
}

} // namespace Vst
} // namespace Steinberg
