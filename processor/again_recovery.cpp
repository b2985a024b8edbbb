// Recovery from Inf and NaN: one bad input sample (or a finite one large enough to overflow
// the cubic) would otherwise stay in the filter histories and keep the output non-finite
// for the rest of the instance's life. Checked once per block, after the chain.
#include "processor/again.h"
#include "processor/dsp/non_finite_flags.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

namespace {

template <typename SampleType>
void zeroNonFinite(SampleType** channels, int32 numChannels, int32 numSamples)
{
    for (int32 ch = 0; ch < numChannels; ++ch)
        for (int32 i = 0; i < numSamples; ++i)
            if (!std::isfinite(channels[ch][i]))
                channels[ch][i] = 0;
}

} // namespace

void AGain::recoverFromNonFinite(AudioBusBuffers& output, bool is64, int32 numChannels, int32 numSamples)
{
    // Every stage sees the input, so a non-finite input sample always ends up in a history;
    // a non-finite value made from finite ones raises a status flag. Either way the block
    // is scanned; otherwise no sample can be Inf or NaN and the scan is skipped.
    bool restarted = envelope.clearIfNotFinite();
    restarted = harmonics.restartIfNotFinite() || restarted;
    restarted = toneFilter.clearIfNotFinite() || restarted;
    if (!restarted && !nonFiniteFlagsRaised())
        return;
    if (is64)
        zeroNonFinite(output.channelBuffers64, numChannels, numSamples);
    else
        zeroNonFinite(output.channelBuffers32, numChannels, numSamples);
}

} // namespace Vst
} // namespace Steinberg
