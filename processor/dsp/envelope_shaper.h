#pragma once

#include "processor/dsp/channel_pair.h"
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
    friend class EnvelopePair;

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

    // The frame's gain from the new follower values; sets weight where a case does.
    ZVK_FORCE_INLINE static float shapeFrame(float fast, float slow, float& weight, float releaseDepth,
                                             float release, float attackDepth, float attack);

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
    const float g = shapeFrame(fastEnv, slowEnv, envelopeWeight, depth(releaseInv), releaseInv,
                               depth(attackInv), attackInv);
    outL = g * inL;
    outR = g * inR;
}

ZVK_FORCE_INLINE float EnvelopeShaper::shapeFrame(float fast, float slow, float& weight, float releaseDepth,
                                                  float release, float attackDepth, float attack)
{
    const float t = fast * kFastScale;
    if (slow > kFloor && slow > t) {
        const float o = t / slow;
        return shapeGain(releaseDepth, o, release);
    }
    if (fast > kFloor && slow < t) {
        const float q = slow / t;
        weight = 1.f / q;
        return shapeGain(attackDepth, q, attack);
    }
    weight = 0.f;
    return 1.f;
}

// The shaper on both channels of one register for the length of one block: the two
// followers side by side in lanes 0 (fast) and 1 (slow), the depths formed once.
class EnvelopePair {
public:
    ZVK_FORCE_INLINE explicit EnvelopePair(const EnvelopeShaper& e)
        : followers(ChannelPair::of(e.fastEnv, e.slowEnv)),
          fallCoefs(ChannelPair::of(e.fastCoef, e.slowCoef)),
          fallTakes(ChannelPair::of(1.f - e.fastCoef, 1.f - e.slowCoef)), weight(e.envelopeWeight),
          releaseDepth(EnvelopeShaper::depth(e.releaseInv)), releaseInv(e.releaseInv),
          attackDepth(EnvelopeShaper::depth(e.attackInv)), attackInv(e.attackInv)
    {}

    // The envelope in two halves: the followers' recursion, frame by frame, and then the
    // gains, which depend on no other frame (bar the weight the release case keeps), four
    // frames at a time.
    ZVK_FORCE_INLINE ChannelPair follow(ChannelPair in)
    {
        // (|inL| + |inR|) * 0.5 in both lanes; the sum is the same either way round.
        const __m128 level = _mm_and_ps(in.v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
        const ChannelPair x =
            ChannelPair{_mm_add_ps(level, _mm_shuffle_ps(level, level, _MM_SHUFFLE(2, 3, 0, 1)))} * 0.5f;
        const ChannelPair rise = followers * EnvelopeShaper::kRiseKeep + x * EnvelopeShaper::kRiseTake;
        const ChannelPair fall = fallTakes * x + fallCoefs * followers;
        followers = choose(_mm_cmpgt_ps(x.v, followers.v), rise, fall);
        return followers;
    }

    // The gains of four frames, one per lane, from their followers (followed[0] to [3]),
    // as shapeFrame forms them: both cases are formed in full and each lane takes its
    // own. weights receives each frame's envelope weight; frames beyond count only fill
    // lanes.
    ZVK_FORCE_INLINE __m128 gainsOfFour(const ChannelPair* followed, __m128& weights, int count)
    {
        const __m128 low = _mm_unpacklo_ps(followed[0].v, followed[1].v);  // f0 f1 s0 s1
        const __m128 high = _mm_unpacklo_ps(followed[2].v, followed[3].v); // f2 f3 s2 s3
        const __m128 fast = _mm_movelh_ps(low, high);
        const __m128 slow = _mm_movehl_ps(high, low);
        const __m128 floor = _mm_set1_ps(EnvelopeShaper::kFloor);
        const __m128 t = _mm_mul_ps(fast, _mm_set1_ps(EnvelopeShaper::kFastScale));
        const __m128 release = _mm_and_ps(_mm_cmpgt_ps(slow, floor), _mm_cmpgt_ps(slow, t));
        const __m128 attack =
            _mm_andnot_ps(release, _mm_and_ps(_mm_cmpgt_ps(fast, floor), _mm_cmplt_ps(slow, t)));
        const __m128 q = _mm_div_ps(slow, t);
        const __m128 releaseGain = shapeGains(releaseDepth, _mm_div_ps(t, slow), releaseInv);
        const __m128 attackGain = shapeGains(attackDepth, q, attackInv);
        const __m128 one = _mm_set1_ps(1.f);
        const __m128 gains = choose(release, {releaseGain}, choose(attack, {attackGain}, {one})).v;

        // The attack case sets the weight, the neutral case clears it, the release case
        // keeps the one before.
        const __m128 set = _mm_and_ps(attack, _mm_div_ps(one, q));
        const int lanes = (1 << count) - 1;
        const int keep = _mm_movemask_ps(release) & lanes;
        if (keep == 0) {
            weights = set;
        } else if (keep == lanes) {
            weights = _mm_set1_ps(weight);
        } else {
            alignas(16) float each[4];
            _mm_store_ps(each, set);
            float w = weight;
            for (int k = 0; k < 4; ++k) {
                if (!(keep & (1 << k)))
                    w = each[k];
                each[k] = w;
            }
            weights = _mm_load_ps(each);
        }
        alignas(16) float last[4];
        _mm_store_ps(last, weights);
        weight = last[count - 1];
        return gains;
    }
    ZVK_FORCE_INLINE float envelopeWeight() const { return weight; }

    // Hands the state back; in and out are the last frame's input and output.
    ZVK_FORCE_INLINE void storeState(EnvelopeShaper& e, ChannelPair in, ChannelPair out) const
    {
        e.fastEnv = followers.left();
        e.slowEnv = followers.right();
        e.envelopeWeight = weight;
        e.inL = in.left();
        e.inR = in.right();
        e.outL = out.left();
        e.outR = out.right();
    }

private:
    // shapeGain on four lanes.
    ZVK_FORCE_INLINE static __m128 shapeGains(float depthValue, __m128 ratio, float inv)
    {
        __m128 g = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(depthValue), ratio), _mm_set1_ps(1.f - depthValue));
        if (!(inv > 0.5f))
            g = _mm_div_ps(_mm_set1_ps(1.f), g);
        const __m128 two = _mm_set1_ps(2.f);
        return choose(_mm_cmplt_ps(g, two), {g}, {two}).v;
    }

    ChannelPair followers;
    ChannelPair fallCoefs;
    ChannelPair fallTakes;
    float weight;
    float releaseDepth;
    float releaseInv;
    float attackDepth;
    float attackInv;
};

} // namespace Vst
} // namespace Steinberg
