// The audio callback: parameter changes, silence, bypass, the per-sample effect chain and
// the input meter. Runs on the host's audio thread: no allocation, no locks, no waiting.
#include "processor/again.h"
#include "processor/dsp/denormal_guard.h"
#include "processor/dsp/non_finite_flags.h"
#include "processor/level_mapping.h"
#include "processor/normalized_value.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {

constexpr std::memory_order kRelaxed = std::memory_order_relaxed;

// Input gain on the way into the single-precision chain: a 64-bit sample is multiplied in
// double by the widened gain and rounded once.
inline float gained(float gain, Sample32 sample)
{
    return gain * sample;
}

inline float gained(float gain, Sample64 sample)
{
    return static_cast<float>(static_cast<double>(gain) * sample);
}

// The host's pointers are checked once per block, so a malformed block cannot make the
// audio thread read or write through a null pointer.
template <typename SampleType>
bool channelsPresent(SampleType** in, SampleType** out, int32 channels)
{
    if (!in || !out)
        return false;
    for (int32 ch = 0; ch < channels; ++ch)
        if (!in[ch] || !out[ch])
            return false;
    return true;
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

    if (data.numInputs == 0 || data.numOutputs == 0 || !data.inputs || !data.outputs)
        return kResultOk;

    AudioBusBuffers& input = data.inputs[0];
    AudioBusBuffers& output = data.outputs[0];
    const bool is64 = data.symbolicSampleSize == kSample64;
    const int32 numSamples = std::max<int32>(data.numSamples, 0);
    int32 channels = std::max<int32>(std::min(input.numChannels, output.numChannels), 0);
    if (is64 ? !channelsPresent(input.channelBuffers64, output.channelBuffers64, channels)
             : (data.symbolicSampleSize != kSample32 ||
                !channelsPresent(input.channelBuffers32, output.channelBuffers32, channels)))
        channels = 0;
    const size_t bytes = static_cast<size_t>(numSamples) * (is64 ? sizeof(Sample64) : sizeof(Sample32));
    // Channel buffers compared and copied as raw memory; both layouts alias the same pointers.
    void** in = reinterpret_cast<void**>(input.channelBuffers32);
    void** out = reinterpret_cast<void**>(output.channelBuffers32);

    if (input.silenceFlags != 0) {
        // The whole block counts as silent: the chain, its states and the meter stay as they are.
        output.silenceFlags = input.silenceFlags;
        for (int32 ch = 0; ch < channels; ++ch)
            if (out[ch] != in[ch])
                std::memset(out[ch], 0, bytes);
        return kResultOk;
    }
    output.silenceFlags = 0;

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
    if (numChannels <= 0)
        return 0.f;
    const int32 right = numChannels >= 2 ? 1 : 0;
    const SampleType* inL = inputs[0];
    const SampleType* inR = inputs[right];
    SampleType* outL = outputs[0];
    SampleType* outR = outputs[right];

    // The stages run on local copies for the block with both channels side by side in
    // one register each; nothing they hold can alias the output buffers.
    EnvelopeShaper env = envelope;
    HarmonicsPair harm(harmonics);
    ToneFilterPair tone(toneFilter);
    const ToneFilter toneSettings = toneFilter;
    const float inGain = gain;
    const ChannelPair outGain = ChannelPair::both(volume);
    ChannelPair harmIn{}, harmOut{}, toneIn{}, toneOut{};

    // Each stage runs a stretch of frames ahead of the next: each loop then holds only one
    // stage's dependency chain and the processor overlaps more frames of it. Each frame's
    // operations are the same as stepping the stages frame by frame.
    constexpr int32 kStretch = 64;
    ChannelPair shaped[kStretch];
    float weights[kStretch];
    float peak = 0.f;
    for (int32 start = 0; start < numSamples; start += kStretch) {
        const int32 count = std::min(kStretch, numSamples - start);
        const SampleType* stretchL = inL + start;
        const SampleType* stretchR = inR + start;
        for (int32 k = 0; k < count; ++k) {
            // The whole stretch is read before any of its outputs is written, so in-place
            // buffers work.
            const float gL = gained(inGain, stretchL[k]);
            const float gR = gained(inGain, stretchR[k]);
            env.inL = gL;
            env.inR = gR;
            env.stepFrame();
            const bool envelopeOn = paramValues[kEnvOnOffId].load(kRelaxed) > 0.5f;
            shaped[k] = choose(envelopeOn, ChannelPair::of(env.outL, env.outR), ChannelPair::of(gL, gR));
            weights[k] = env.envelopeWeight;
            peak = std::max(peak, std::fabs(gL));
        }
        for (int32 k = 0; k < count; ++k) {
            harmIn = shaped[k];
            harmOut = harm.step(harmIn);
            const bool harmonicsOn = paramValues[kHOnOffId].load(kRelaxed) > 0.5f;
            toneIn = choose(harmonicsOn, harmOut, harmIn);
            shaped[k] = toneIn;
        }
        SampleType* stretchOutL = outL + start;
        SampleType* stretchOutR = outR + start;
        for (int32 k = 0; k < count; ++k) {
            toneIn = shaped[k];
            toneOut = tone.step(toneIn, toneSettings.mixGains(weights[k]));
            // With one channel both writes land in the same buffer and the right value stays.
            const ChannelPair out = outGain * toneOut;
            stretchOutL[k] = static_cast<SampleType>(out.left());
            stretchOutR[k] = static_cast<SampleType>(out.right());
        }
    }
    envelope = env;
    if (numSamples > 0) {
        harm.storeState(harmonics, harmIn, harmOut);
        tone.storeState(toneFilter, toneIn, toneOut, env.envelopeWeight);
    }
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
