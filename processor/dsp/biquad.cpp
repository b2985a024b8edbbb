#include "processor/dsp/biquad.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

namespace {

enum class Shape { HighPass, LowPass, AllPass };

// The cookbook design formed in double and normalised by a0. 1 - cos(w) is formed as
// 2 sin^2(w/2): near 0 Hz the difference would cancel.
Biquad::DoubleForm doubleDesign(Shape shape, float w, float qTerm)
{
    const double wd = w;
    const double alpha = std::sin(wd) * qTerm;
    const double inv = 1.0 / (1.0 + alpha);
    const double half = std::sin(wd * 0.5);
    const double oneMinusC = 2.0 * half * half;
    const double onePlusC = 2.0 - oneMinusC;
    Biquad::DoubleForm f;
    f.a1 = -2.0 * (1.0 - oneMinusC) * inv;
    f.a2 = (1.0 - alpha) * inv;
    switch (shape) {
    case Shape::HighPass:
        f.b0 = onePlusC * 0.5 * inv;
        f.b1 = -onePlusC * inv;
        f.b2 = f.b0;
        break;
    case Shape::LowPass:
        f.b0 = oneMinusC * 0.5 * inv;
        f.b1 = oneMinusC * inv;
        f.b2 = f.b0;
        break;
    case Shape::AllPass:
        f.b0 = f.a2;
        f.b1 = f.a1;
        f.b2 = 1.0;
        break;
    }
    return f;
}

// Whether the recipe's rounded (and stable) coefficients hold the design where a corner
// near 0 Hz is decided, at z = 1: the feedback there (the product of the poles' distances
// from it) and the numerator (the gain near DC), each within 0.1 % of the design's.
bool recipeHoldsDesign(const Biquad& s, const Biquad::DoubleForm& d)
{
    const double inv = s.invA0;
    const double feedback = 1.0 + s.a1 * inv + s.a2 * inv;
    const double numerator = (static_cast<double>(s.b0) + s.b1 + s.b2) * inv;
    const double designFeedback = 1.0 + d.a1 + d.a2;
    const double tolerance = designFeedback * 1e-3;
    return std::fabs(feedback - designFeedback) <= tolerance &&
           std::fabs(numerator - (d.b0 + d.b1 + d.b2)) <= tolerance;
}

// The denominator the three recipes share: a0 = 1 + alpha, a1 = -2 cos(w), a2 = 1 - alpha.
void putFeedback(Biquad& s, float cosW, float alpha)
{
    s.invA0 = 1.f / (alpha + 1.f);
    s.a1 = cosW * -2.f;
    s.a2 = 1.f - alpha;
}

void putHighPass(Biquad& s, float cosW, float alpha)
{
    const float cPlus1 = cosW + 1.f;
    s.b0 = cPlus1 * 0.5f;
    s.b1 = -cPlus1;
    s.b2 = s.b0;
    putFeedback(s, cosW, alpha);
}

void putLowPass(Biquad& s, float cosW, float alpha)
{
    const float oneMinusC = 1.f - cosW;
    s.b0 = oneMinusC * 0.5f;
    s.b1 = oneMinusC;
    s.b2 = s.b0;
    putFeedback(s, cosW, alpha);
}

void putAllPass(Biquad& s, float cosW, float alpha)
{
    s.b0 = 1.f - alpha;
    s.b1 = cosW * -2.f;
    s.b2 = alpha + 1.f;
    putFeedback(s, cosW, alpha);
}

} // namespace

void Biquad::choose(const DoubleForm& d, RecipeUse use)
{
    design = d;
    const bool serves = isStable() && (use == RecipeUse::whereStable || recipeHoldsDesign(*this, d));
    if (!serves)
        b0 = b1 = b2 = invA0 = a1 = a2 = 0.f; // the packed float step gives 0 for it
    runInDouble(!serves);
}

void Biquad::runAsGiven()
{
    design = normalisedCoefficients();
    runInDouble(false);
}

void Biquad::setHighPass(float cosW, float alpha)
{
    putHighPass(*this, cosW, alpha);
    runAsGiven();
}

void Biquad::setLowPass(float cosW, float alpha)
{
    putLowPass(*this, cosW, alpha);
    runAsGiven();
}

void Biquad::setAllPass(float cosW, float alpha)
{
    putAllPass(*this, cosW, alpha);
    runAsGiven();
}

void Biquad::designHighPass(float w, float qTerm, RecipeUse use)
{
    putHighPass(*this, std::cos(w), std::sin(w) * qTerm);
    choose(doubleDesign(Shape::HighPass, w, qTerm), use);
}

void Biquad::designLowPass(float w, float qTerm, RecipeUse use)
{
    putLowPass(*this, std::cos(w), std::sin(w) * qTerm);
    choose(doubleDesign(Shape::LowPass, w, qTerm), use);
}

void Biquad::designAllPass(float w, float qTerm, RecipeUse use)
{
    putAllPass(*this, std::cos(w), std::sin(w) * qTerm);
    choose(doubleDesign(Shape::AllPass, w, qTerm), use);
}

bool Biquad::historyFinite() const
{
    for (const History& h : history)
        if (!std::isfinite(h.x1) || !std::isfinite(h.x2) || !std::isfinite(h.y1) || !std::isfinite(h.y2))
            return false;
    for (const DoubleHistory& d : doubleHistory)
        if (!std::isfinite(d.y1) || !std::isfinite(d.y2))
            return false;
    return true;
}

} // namespace Vst
} // namespace Steinberg
