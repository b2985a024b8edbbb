// The processor's state stream: 24 little-endian fields, 96 bytes, no header.
#include "processor/again.h"
#include "processor/level_mapping.h"
#include "processor/normalized_value.h"

#include "base/source/fstreamer.h"

namespace Steinberg {
namespace Vst {

namespace {
constexpr std::memory_order kRelaxed = std::memory_order_relaxed;
} // namespace

tresult PLUGIN_API AGain::getState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    IBStreamer streamer(state, kLittleEndian);
    // Single writes are not checked: a stream that refuses bytes still reports success.
    for (uint32 id = kGainId; id <= kEnvOnOffId; ++id)
        streamer.writeFloat(paramValues[id].load(kRelaxed));
    streamer.writeInt32(bypass.load(kRelaxed) ? 1 : 0);
    streamer.writeFloat(paramValues[kBypAllId].load(kRelaxed));
    streamer.writeFloat(paramValues[kDynamicId].load(kRelaxed));
    streamer.writeFloat(paramValues[kMixId].load(kRelaxed));
    streamer.writeFloat(sizeValue.load(kRelaxed));
    return kResultOk;
}

tresult PLUGIN_API AGain::setState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    IBStreamer streamer(state, kLittleEndian);
    // Each field is stored as it arrives; a short stream keeps what it delivered. A value
    // outside 0..1 (a corrupt or hostile stream) is stored at the nearest end, NaN as 0.
    float value = 0.f;
    for (uint32 id = kGainId; id <= kEnvOnOffId; ++id) {
        if (!streamer.readFloat(value))
            return kResultFalse;
        paramValues[id].store(sanitizeNormalized(value), kRelaxed);
    }
    int32 bypassField = 0;
    if (!streamer.readInt32(bypassField))
        return kResultFalse;
    bypass.store(bypassField > 0, kRelaxed);
    for (int32 id : {kBypAllId, kDynamicId, kMixId}) {
        if (!streamer.readFloat(value))
            return kResultFalse;
        paramValues[id].store(sanitizeNormalized(value), kRelaxed);
    }
    if (!streamer.readFloat(value))
        return kResultFalse;
    sizeValue.store(sanitizeNormalized(value), kRelaxed);

    // The audio thread re-derives gains and coefficients at its next block.
    stateReloadPending.store(true, std::memory_order_release);
    return kResultOk;
}

void AGain::reapplyState()
{
    toneFilter.setHiPass(paramValues[kHiPassId].load(kRelaxed));
    toneFilter.setTilt(paramValues[kTiltId].load(kRelaxed));
    toneFilter.setLoPass(paramValues[kLoPassId].load(kRelaxed));
    toneFilter.setDynamic(paramValues[kDynamicId].load(kRelaxed));

    harmonics.h2ndX1 = paramValues[kH0Id].load(kRelaxed);
    harmonics.h2ndAmnt1 = paramValues[kH1Id].load(kRelaxed);
    harmonics.h2ndX2 = paramValues[kH2Id].load(kRelaxed);
    harmonics.h2ndAmnt2 = paramValues[kH3Id].load(kRelaxed);
    harmonics.h3rdX1 = paramValues[kH4Id].load(kRelaxed);
    harmonics.h3rdAmnt1 = paramValues[kH5Id].load(kRelaxed);
    harmonics.h3rdX2 = paramValues[kH6Id].load(kRelaxed);
    harmonics.h3rdAmnt2 = paramValues[kH7Id].load(kRelaxed);
    harmonics.computeHarmonicBands();

    envelope.setAttack(paramValues[kAttackId].load(kRelaxed));
    envelope.setRelease(paramValues[kReleaseId].load(kRelaxed));

    gain = levelFromNormalized(paramValues[kGainId].load(kRelaxed));
    volume = levelFromNormalized(paramValues[kVolumeId].load(kRelaxed));
}

} // namespace Vst
} // namespace Steinberg
