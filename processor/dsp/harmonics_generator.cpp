#include "processor/dsp/harmonics_generator.h"

#include "processor/dsp/band_limit.h"

#include <algorithm>
#include <cmath>

namespace Steinberg {
namespace Vst {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// w = 2 pi f / fs, formed in double and rounded once.
float bandAngle(float frequency, float sampleRate, double invRate)
{
    return static_cast<float>((static_cast<double>(keepBelowNyquist(frequency, sampleRate)) * kTwoPi) *
                              invRate);
}

void setBand(Biquad& highPass, Biquad& lowPass, float lo, float hi, float sampleRate, double invRate)
{
    const float k = HarmonicsGenerator::kBandQTerm;
    const float wLo = bandAngle(lo, sampleRate, invRate);
    const float wHi = bandAngle(hi, sampleRate, invRate);
    highPass.setHighPass(std::cos(wLo), std::sin(wLo) * k);
    lowPass.setLowPass(std::cos(wHi), std::sin(wHi) * k);
}

} // namespace

HarmonicsGenerator::HarmonicsGenerator()
{
    setSampleRate(44100.f);
}

void HarmonicsGenerator::computeHarmonicBands()
{
    const double r = 1.0 / static_cast<double>(sampleRate);

    const float lo2 = std::min(h2ndX1, h2ndX2) * 10000.f + 10.f;
    const float hi2 = std::max(h2ndX1, h2ndX2) * 10000.f + 10.f;
    setBand(secondHighPass, secondLowPass, lo2, hi2, sampleRate, r);

    // The third band sits at 0.66 times the frequencies of the second.
    const float lo3 = std::min(h3rdX1, h3rdX2) * kThirdSpan + kThirdBase;
    const float hi3 = std::max(h3rdX1, h3rdX2) * kThirdSpan + kThirdBase;
    setBand(thirdHighPass, thirdLowPass, lo3, hi3, sampleRate, r);
}

void HarmonicsGenerator::setSampleRate(float fs)
{
    sampleRate = fs;
    computeHarmonicBands();
    // Keeps the DC blocker's time constant the same at every rate.
    dcPole = std::exp(kDcRate / fs);
}

} // namespace Vst
} // namespace Steinberg
