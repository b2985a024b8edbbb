#pragma once

#include "processor/dsp/force_inline.h"

#include "processor/dsp/float_bits.h"

#include <cmath>
#include <xmmintrin.h>

namespace Steinberg {
namespace Vst {

// Envelope-driven gain: a fast and a slow follower of the frame level; while the level
// holds or rises the Attack setting shapes the gain, once it has fallen clearly below
// its recent value the Release setting does. Settings below 0.5 cut, above 0.5 boost
// (at most 2x). Also hands the tone filter its envelope weight.
class EnvelopeShaper {
public:
    EnvelopeShaper();

    void setAttack(float value) { attackInv = 1.f - value; }
    void setRelease(float value) { releaseInv = 1.f - value; }
    // Fall coefficients scale with the rate; the rise does not.
    void setSampleRate(float fs);

    // Zeroes the followers and the weight if one of them is Inf or NaN; true if it did.
    bool clearIfNotFinite();

    ZVK_FORCE_INLINE void stepFrame();

    float attackInv = 0.5f;
    float releaseInv = 0.5f;
    float sampleRate = 44100.f;
    float rateRatio = 1.f;
    float inL = 0.f;
    float inR = 0.f;
    float outL = 0.f;
    float outR = 0.f;
    float fastEnv = 0.f;
    float slowEnv = 0.f;
    float fastCoef = 0.f;
    float slowCoef = 0.f;
    float envelopeWeight = 0.f;

    static constexpr float kFastFallBase = floatFromBits(0x3F7FE5C9); // 0.9996
    static constexpr float kSlowFallBase = floatFromBits(0x3F7FFF37); // 0.999988
    static constexpr float kRiseKeep = floatFromBits(0x3F666666);     // 0.9
    static constexpr float kRiseTake = floatFromBits(0x3DCCCCD0);     // float(1 - 0.9), so both sum to 1
    static constexpr float kFastScale = floatFromBits(0x3FD33333);    // 1.65, about 4.35 dB
    static constexpr float kFloor = floatFromBits(0x39A2877F);        // 0.00031, about -70 dBFS

private:
    // Both candidates are formed and one is picked without a branch: on a signal the
    // rise-or-fall test flips too often to predict.
    ZVK_FORCE_INLINE static float follow(float env, float x, float fallCoef)
    {
        const __m128 rise = _mm_set_ss(env * kRiseKeep + x * kRiseTake);
        const __m128 fall = _mm_set_ss((1.f - fallCoef) * x + fallCoef * env);
        const __m128 rising = _mm_cmpgt_ss(_mm_set_ss(x), _mm_set_ss(env));
        return _mm_cvtss_f32(_mm_or_ps(_mm_and_ps(rising, rise), _mm_andnot_ps(rising, fall)));
    }

    // |2*inv - 1|, formed so that each half is exact.
    ZVK_FORCE_INLINE static float depth(float inv)
    {
        if (inv > 0.5f)
            return ((inv - 0.5f) + inv) - 0.5f;
        return (0.5f - inv) + (0.5f - inv);
    }

    // Moves 1 toward ratio by depth; a setting above 0.5 (inv not above 0.5) turns the
    // cut into the reciprocal boost, held at 2.
    ZVK_FORCE_INLINE static float shapeGain(float depthValue, float ratio, float inv)
    {
        float g = depthValue * ratio + (1.f - depthValue);
        if (!(inv > 0.5f))
            g = 1.f / g;
        if (!(g < 2.f))
            g = 2.f;
        return g;
    }
};

ZVK_FORCE_INLINE void EnvelopeShaper::stepFrame()
{
    const float x = (std::fabs(inL) + std::fabs(inR)) * 0.5f;
    fastEnv = follow(fastEnv, x, fastCoef);
    slowEnv = follow(slowEnv, x, slowCoef);
    const float t = fastEnv * kFastScale;

    float g = 1.f;
    if (slowEnv > kFloor && slowEnv > t) {
        const float o = t / slowEnv;
        g = shapeGain(depth(releaseInv), o, releaseInv);
    } else if (fastEnv > kFloor && slowEnv < t) {
        const float q = slowEnv / t;
        envelopeWeight = 1.f / q;
        g = shapeGain(depth(attackInv), q, attackInv);
    } else {
        envelopeWeight = 0.f;
    }
    outL = g * inL;
    outR = g * inR;
}

} // namespace Vst
} // namespace Steinberg
