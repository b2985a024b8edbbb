#include "processor/dsp/biquad.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

namespace {

enum class Shape { HighPass, LowPass, AllPass };

// 1 + A1 + A2 > 0, 1 - A1 + A2 > 0 and A2 < 1 for the normalised feedback A = a * invA0.
// The products of two floats are exact in double, and so, for these magnitudes, are the sums.
bool insideTriangle(float a1, float a2, float invA0)
{
    const double na1 = static_cast<double>(a1) * invA0;
    const double na2 = static_cast<double>(a2) * invA0;
    return 1.0 + na1 + na2 > 0.0 && 1.0 - na1 + na2 > 0.0 && na2 < 1.0;
}

// The cookbook design formed in double and normalised (invA0 = 1). In float the feedback
// of a corner near 0 Hz can still round onto or past the circle, so a1 is moved toward 0 a
// step at a time until both poles lie inside: the corner rises by the least amount the
// float grid allows. The numerator is then formed from the rounded feedback, so the
// high-pass still blocks DC exactly, the low-pass passes it with gain 1 and the all-pass
// stays an all-pass.
void setPulledInside(Biquad& s, Shape shape, float w, float qTerm)
{
    const double alpha = std::sin(static_cast<double>(w)) * qTerm;
    const double a0 = 1.0 + alpha;
    float a1 = static_cast<float>(-2.0 * std::cos(static_cast<double>(w)) / a0);
    float a2 = static_cast<float>((1.0 - alpha) / a0);
    for (int step = 0; step < 64 && !insideTriangle(a1, a2, 1.f); ++step) {
        if (!(std::fabs(a2) < 1.f))
            a2 = std::nextafter(a2, 0.f);
        else
            a1 = std::nextafter(a1, 0.f);
    }
    if (!insideTriangle(a1, a2, 1.f))
        a1 = a2 = 0.f; // not reached for any corner between 1 Hz and 0.49 fs
    s.a1 = a1;
    s.a2 = a2;
    s.invA0 = 1.f;
    switch (shape) {
    case Shape::HighPass:
        s.b0 = static_cast<float>((1.0 - a1 + a2) * 0.25);
        s.b1 = s.b0 * -2.f;
        s.b2 = s.b0;
        break;
    case Shape::LowPass:
        s.b0 = static_cast<float>((1.0 + a1 + a2) * 0.25);
        s.b1 = s.b0 * 2.f;
        s.b2 = s.b0;
        break;
    case Shape::AllPass:
        s.b0 = a2;
        s.b1 = a1;
        s.b2 = 1.f;
        break;
    }
}

} // namespace

void Biquad::setHighPass(float cosW, float alpha)
{
    const float cPlus1 = cosW + 1.f;
    b0 = cPlus1 * 0.5f;
    b1 = -cPlus1;
    b2 = b0;
    invA0 = 1.f / (alpha + 1.f);
    a1 = cosW * -2.f;
    a2 = 1.f - alpha;
}

void Biquad::setLowPass(float cosW, float alpha)
{
    const float oneMinusC = 1.f - cosW;
    b0 = oneMinusC * 0.5f;
    b1 = oneMinusC;
    b2 = b0;
    invA0 = 1.f / (alpha + 1.f);
    a1 = cosW * -2.f;
    a2 = 1.f - alpha;
}

void Biquad::setAllPass(float cosW, float alpha)
{
    b0 = 1.f - alpha;
    b1 = cosW * -2.f;
    b2 = alpha + 1.f;
    invA0 = 1.f / (alpha + 1.f);
    a1 = cosW * -2.f;
    a2 = 1.f - alpha;
}

void Biquad::designHighPass(float w, float qTerm)
{
    setHighPass(std::cos(w), std::sin(w) * qTerm);
    if (!isStable())
        setPulledInside(*this, Shape::HighPass, w, qTerm);
}

void Biquad::designLowPass(float w, float qTerm)
{
    setLowPass(std::cos(w), std::sin(w) * qTerm);
    if (!isStable())
        setPulledInside(*this, Shape::LowPass, w, qTerm);
}

void Biquad::designAllPass(float w, float qTerm)
{
    setAllPass(std::cos(w), std::sin(w) * qTerm);
    if (!isStable())
        setPulledInside(*this, Shape::AllPass, w, qTerm);
}

bool Biquad::isStable() const
{
    return insideTriangle(a1, a2, invA0);
}

bool Biquad::historyFinite() const
{
    for (const History& h : history)
        if (!std::isfinite(h.x1) || !std::isfinite(h.x2) || !std::isfinite(h.y1) || !std::isfinite(h.y2))
            return false;
    return true;
}

} // namespace Vst
} // namespace Steinberg
