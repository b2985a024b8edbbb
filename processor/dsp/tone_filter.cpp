#include "processor/dsp/tone_filter.h"

#include "processor/dsp/band_limit.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kTwoPi20 = 125.66370614359172; // 2 pi * 20 Hz
constexpr double kTwoPi21k = 131946.8914507713; // 2 pi * 21 kHz
constexpr float kHighCentre = 21000.f;
constexpr float kAllPassAlphaScale = 10.f; // 1/(2Q), Q = 0.05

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
    const float e = (value - 0.5f) * 0.6f;
    lowGain = std::pow(10.f, e);
    highGain = 1.f / lowGain;
}

void ToneFilter::setLoPass(float value)
{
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
    const float f0 = keepBelowNyquist(hiPass * 250.f + 10.f, sampleRate);
    const float w = static_cast<float>((static_cast<double>(f0) * kTwoPi) / static_cast<double>(sampleRate));
    const float q = static_cast<float>(static_cast<double>(hiPass) * 1.3 + 0.2);
    const float k = 0.5f / q;
    const float alpha = std::sin(w) * k;
    hiPassSection.setHighPass(std::cos(w), alpha);
}

void ToneFilter::computeToneCoefficients()
{
    computeHighPass();
    const double r = 1.0 / static_cast<double>(sampleRate);
    const float w20 = static_cast<float>(r * kTwoPi20);
    float w21k = static_cast<float>(r * kTwoPi21k);
    // Below about 42.9 kHz the 21 kHz centre would reach Nyquist and the sections
    // would turn unstable; the centre then moves down to 0.49 fs.
    const float highCentre = keepBelowNyquist(kHighCentre, sampleRate);
    if (highCentre != kHighCentre)
        w21k = static_cast<float>((static_cast<double>(highCentre) * kTwoPi) * r);

    lowAllPass.setAllPass(std::cos(w20), std::sin(w20) * kAllPassAlphaScale);
    const float cos21k = std::cos(w21k);
    const float alpha21k = std::sin(w21k) * kAllPassAlphaScale;
    highAllPass.setAllPass(cos21k, alpha21k);
    cutAllPass.setAllPass(cos21k, alpha21k);
}

} // namespace Vst
} // namespace Steinberg
