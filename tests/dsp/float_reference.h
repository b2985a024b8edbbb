#pragma once
// An independent model of single-precision arithmetic for the tests: every operation is
// carried out in double and rounded to float once. For +, -, *, / of two floats this
// gives the correctly rounded float result, so a stage that fused or reordered any
// operation would differ from the model.
#include "processor/dsp/biquad.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zvktest {

inline float f32(double v)
{
    return static_cast<float>(v);
}
inline float add(float a, float b)
{
    return f32(double(a) + double(b));
}
inline float sub(float a, float b)
{
    return f32(double(a) - double(b));
}
inline float mul(float a, float b)
{
    return f32(double(a) * double(b));
}
inline float div(float a, float b)
{
    return f32(double(a) / double(b));
}

inline uint32_t bitsOf(float v)
{
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Reference direct-form-I step with the history as four loose floats.
struct ReferenceSection {
    float b0, b1, b2, invA0, a1, a2;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    float step(float x)
    {
        float s = add(mul(b0, x), mul(b1, x1));
        s = add(s, mul(b2, x2));
        s = sub(s, mul(a1, y1));
        s = sub(s, mul(a2, y2));
        const float y = mul(s, invA0);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The cookbook recipes with every rounding explicit.
enum class Recipe { HighPass, LowPass, AllPass };

inline void apply(Steinberg::Vst::Biquad& section, Recipe recipe, float c, float alpha)
{
    switch (recipe) {
    case Recipe::HighPass:
        section.setHighPass(c, alpha);
        break;
    case Recipe::LowPass:
        section.setLowPass(c, alpha);
        break;
    case Recipe::AllPass:
        section.setAllPass(c, alpha);
        break;
    }
}

inline ReferenceSection referenceFor(Recipe recipe, float c, float alpha)
{
    const float a0 = add(alpha, 1.f);
    ReferenceSection r{};
    switch (recipe) {
    case Recipe::HighPass:
        r.b0 = mul(add(c, 1.f), 0.5f);
        r.b1 = -add(c, 1.f);
        r.b2 = r.b0;
        break;
    case Recipe::LowPass:
        r.b0 = mul(sub(1.f, c), 0.5f);
        r.b1 = sub(1.f, c);
        r.b2 = r.b0;
        break;
    case Recipe::AllPass:
        r.b0 = sub(1.f, alpha);
        r.b1 = mul(c, -2.f);
        r.b2 = a0;
        break;
    }
    r.invA0 = div(1.f, a0);
    r.a1 = mul(c, -2.f);
    r.a2 = sub(1.f, alpha);
    return r;
}

} // namespace zvktest
