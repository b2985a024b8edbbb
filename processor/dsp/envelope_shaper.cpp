#include "processor/dsp/envelope_shaper.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

EnvelopeShaper::EnvelopeShaper()
{
    setSampleRate(44100.f);
}

void EnvelopeShaper::setSampleRate(float fs)
{
    sampleRate = fs;
    rateRatio = 44100.f / fs;
    fastCoef = std::exp(std::log(kFastFallBase) * rateRatio);
    slowCoef = std::exp(std::log(kSlowFallBase) * rateRatio);
}

} // namespace Vst
} // namespace Steinberg
