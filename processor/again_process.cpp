// Placeholder until the block processing lands: passes nothing, keeps the module linking.
#include "processor/again.h"

namespace Steinberg {
namespace Vst {

tresult PLUGIN_API AGain::process(ProcessData& /*data*/)
{
    return kResultOk;
}

float AGain::runEffectChain(Sample32** /*inputs*/, Sample32** /*outputs*/, int32 /*numChannels*/,
                            int32 /*numSamples*/)
{
    return 0.f;
}

float AGain::runEffectChain(Sample64** /*inputs*/, Sample64** /*outputs*/, int32 /*numChannels*/,
                            int32 /*numSamples*/)
{
    return 0.f;
}

void AGain::updateSampleRate()
{
    toneFilter.setSampleRate(dspSampleRate);
    envelope.setSampleRate(dspSampleRate);
    harmonics.setSampleRate(dspSampleRate);
}

} // namespace Vst
} // namespace Steinberg
