/*
 * Sets up the shaper for 44.1 kHz, derives the per-sample fall coefficients for each sample rate,
 * and zeroes the followers and weight once any of them becomes Inf or NaN.
 */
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
    // The base raised to the power 44100/fs keeps the decay per second fixed: at 88.2 kHz the
    // ratio is 0.5, so the coefficient is the base's square root.
    fastCoef = std::exp(std::log(kFastFallBase) * rateRatio);
    slowCoef = std::exp(std::log(kSlowFallBase) * rateRatio);
}

bool EnvelopeShaper::clearIfNotFinite()
{
    if (std::isfinite(fastEnv) && std::isfinite(slowEnv) && std::isfinite(envelopeWeight))
        return false;
    fastEnv = slowEnv = envelopeWeight = 0.f;
    return true;
}

} // namespace Vst
} // namespace Steinberg
