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
    const Biquad highBefore = highPass;
    const Biquad lowBefore = lowPass;
    const RecipeUse use = recipeUseAt(sampleRate);
    highPass.designHighPass(bandAngle(lo, sampleRate, invRate), k, use);
    lowPass.designLowPass(bandAngle(hi, sampleRate, invRate), k, use);
    // A handle dragged to a low corner would otherwise turn the band's held output into a
    // slow transient many times the signal, which the cubic then multiplies.
    highPass.carryHistoryFrom(highBefore);
    lowPass.carryHistoryFrom(lowBefore);
}

} // namespace

HarmonicsGenerator::HarmonicsGenerator()
{
    restartHistory();
    setSampleRate(44100.f);
}

void HarmonicsGenerator::restartHistory()
{
    for (Biquad* section : {&secondHighPass, &secondLowPass, &thirdHighPass, &thirdLowPass})
        section->clearHistory();
    for (DcBlocker& dc : dcBlocker)
        dc = {kSilentSquare, 0.f};
}

bool HarmonicsGenerator::restartIfNotFinite()
{
    bool finite = secondHighPass.historyFinite() && secondLowPass.historyFinite() &&
                  thirdHighPass.historyFinite() && thirdLowPass.historyFinite();
    for (const DcBlocker& dc : dcBlocker)
        finite = finite && std::isfinite(dc.squarePrev) && std::isfinite(dc.dcOut);
    if (finite)
        return false;
    restartHistory();
    return true;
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
