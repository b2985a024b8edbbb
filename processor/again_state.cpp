// The processor's state stream: 24 little-endian fields, 96 bytes, no header.
#include "processor/again.h"
#include "processor/level_mapping.h"
#include "processor/normalized_value.h"
#include "processor/processor_state_layout.h"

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
    for (const ProcessorStateField& field : kProcessorStateFields) {
        if (field.type == StateFieldType::bypassInt32)
            streamer.writeInt32(bypass.load(kRelaxed) ? 1 : 0);
        else
            streamer.writeFloat(storedValue(field.id).load(kRelaxed));
    }
    return kResultOk;
}

tresult PLUGIN_API AGain::setState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    IBStreamer streamer(state, kLittleEndian);
    // A cut stream stores nothing: what getState saves stays what the audio plays.
    ProcessorStateValues values;
    if (!readProcessorState(streamer, values))
        return kResultFalse;
    // A value outside 0..1 (a corrupt or hostile stream) is stored at the nearest end, NaN as 0.
    for (size_t i = 0; i < values.size(); ++i) {
        const ProcessorStateField& field = kProcessorStateFields[i];
        if (field.type == StateFieldType::bypassInt32)
            bypass.store(values[i] > 0.f, kRelaxed);
        else
            storedValue(field.id).store(sanitizeNormalized(values[i]), kRelaxed);
    }

    // The audio thread re-derives gains and coefficients at its next block.
    stateReloadPending.store(true, std::memory_order_release);
    return kResultOk;
}

// Size has a field of its own; every other stored parameter lives in paramValues by id.
std::atomic<float>& AGain::storedValue(ParamID id)
{
    return id == kSizeId ? sizeValue : paramValues[id];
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
