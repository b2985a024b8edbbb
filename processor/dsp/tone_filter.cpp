/*
 * Turns ToneFilter's parameter values into section designs and mix gains. setHiPass redesigns the
 * high-pass at once, while setTilt and setLoPass only store gains that stepFrame and the pair
 * class read later. setSampleRate redesigns all four sections, high-pass first. A redesign of the
 * high-pass keeps its history, and clearIfNotFinite wipes every history together once any one
 * holds Inf or NaN.
 */
#include "processor/dsp/tone_filter.h"

#include "processor/dsp/band_limit.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kTwoPi20 = 125.66370614359172; // 2 pi * 20 Hz
constexpr double kTwoPi21k = 131946.8914507713; // 2 pi * 21 kHz
constexpr float kLowCentre = 20.f;
constexpr float kHighCentre = 21000.f;
constexpr float kAllPassAlphaScale = 10.f; // 1/(2Q), Q = 0.05

// The angle of an all-pass centre, r = 1/fs. A centre at or past 0.49 fs (the 21 kHz one
// below about 42.9 kHz, the 20 Hz one below about 41 Hz) would put the poles outside the
// circle; it then moves down to 0.49 fs.
float allPassAngle(float centre, double twoPiCentre, float sampleRate, double r)
{
    const float kept = keepBelowNyquist(centre, sampleRate);
    // An unchanged centre uses the prepared 2 pi times centre, so the angle is rounded once from a
    // double product; at 44.1 kHz, 21000 Hz stays below 0.49 fs (21609 Hz) and takes this path.
    if (kept == centre)
        return static_cast<float>(r * twoPiCentre);
    return static_cast<float>((static_cast<double>(kept) * kTwoPi) * r);
}

} // namespace

ToneFilter::ToneFilter()
{
    setSampleRate(44100.f);
}

void ToneFilter::setHiPass(float value)
{
    hiPass = value;
    computeHighPass();
}

void ToneFilter::setTilt(float value)
{
    // Value 0..1 maps to an exponent of -0.3..+0.3: 0.5 gives both gains 1, 1 gives lowGain about
    // 1.995 (+6 dB) and highGain about 0.501, the reciprocal pivoting the tilt.
    const float e = (value - 0.5f) * 0.6f;
    lowGain = std::pow(10.f, e);
    highGain = 1.f / lowGain;
}

void ToneFilter::setLoPass(float value)
{
    // Value 1 gives cutGain 1 (no cut); 0 gives 10^-1.2, about 0.063 (-24 dB).
    const float e = (1.f - value) * -1.2f;
    cutGain = std::pow(10.f, e);
}

void ToneFilter::setSampleRate(float fs)
{
    sampleRate = fs;
    computeToneCoefficients();
}

void ToneFilter::computeHighPass()
{
    // hiPass 0..1 sets a corner of 10..260 Hz and a Q of 0.2..1.5; for 0.5 that is 135 Hz and Q
    // 0.85, so k = 0.5/0.85, about 0.588, the 1/(2Q) term.
    const float f0 = keepBelowNyquist(hiPass * 250.f + 10.f, sampleRate);
    const float w = static_cast<float>((static_cast<double>(f0) * kTwoPi) / static_cast<double>(sampleRate));
    const float q = static_cast<float>(static_cast<double>(hiPass) * 1.3 + 0.2);
    const float k = 0.5f / q;
    // Copy taken before designHighPass overwrites the section, so carryHistoryFrom can read the
    // old state.
    const Biquad before = hiPassSection;
    hiPassSection.designHighPass(w, k, recipeUseAt(sampleRate));
    hiPassSection.carryHistoryFrom(before);
}

bool ToneFilter::clearIfNotFinite()
{
    Biquad* sections[] = {&hiPassSection, &lowAllPass, &highAllPass, &cutAllPass};
    bool finite = true;
    // Once one section fails, && skips the remaining checks; all four are cleared regardless.
    for (const Biquad* section : sections)
        finite = finite && section->historyFinite();
    if (finite)
        return false;
    for (Biquad* section : sections)
        section->clearHistory();
    return true;
}

void ToneFilter::computeToneCoefficients()
{
    // Calling computeHighPass here lets a sample-rate change redesign every section, not just the
    // all-passes.
    computeHighPass();
    const double r = 1.0 / static_cast<double>(sampleRate);
    const float w20 = allPassAngle(kLowCentre, kTwoPi20, sampleRate, r);
    const float w21k = allPassAngle(kHighCentre, kTwoPi21k, sampleRate, r);
    const RecipeUse use = recipeUseAt(sampleRate);
    lowAllPass.designAllPass(w20, kAllPassAlphaScale, use);
    highAllPass.designAllPass(w21k, kAllPassAlphaScale, use);
    // The cut shares the high tilt's 21 kHz design; the two differ only in their mix gain.
    cutAllPass.designAllPass(w21k, kAllPassAlphaScale, use);
}

} // namespace Vst
} // namespace Steinberg
