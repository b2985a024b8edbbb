#pragma once

#include "processor/dsp/force_inline.h"

#include <emmintrin.h>

namespace Steinberg {
namespace Vst {

// Left and right in lanes 0 and 1 of one SSE register, so one packed instruction does the
// same operation on both channels. Packed add, subtract and multiply round each lane
// exactly as the scalar instruction does, so every lane carries the bits the scalar
// chain would produce. Lanes 2 and 3 are spare: a stage with two sections side by side
// runs the second one's pair there, otherwise they hold zeros and are never read.
struct ChannelPair {
    __m128 v;

    ZVK_FORCE_INLINE static ChannelPair of(float left, float right)
    {
        return {_mm_setr_ps(left, right, 0.f, 0.f)};
    }
    ZVK_FORCE_INLINE static ChannelPair of(float left, float right, float left2, float right2)
    {
        return {_mm_setr_ps(left, right, left2, right2)};
    }
    // The pair in lanes 0 and 1 copied into lanes 2 and 3.
    ZVK_FORCE_INLINE ChannelPair doubled() const { return {_mm_movelh_ps(v, v)}; }
    // The pair in lanes 2 and 3 brought down to lanes 0 and 1.
    ZVK_FORCE_INLINE ChannelPair upperPair() const { return {_mm_movehl_ps(v, v)}; }
    ZVK_FORCE_INLINE static ChannelPair both(float value) { return {_mm_set1_ps(value)}; }
    ZVK_FORCE_INLINE float left() const { return _mm_cvtss_f32(v); }
    ZVK_FORCE_INLINE float right() const { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, 1)); }
    ZVK_FORCE_INLINE float left2() const { return _mm_cvtss_f32(_mm_movehl_ps(v, v)); }
    ZVK_FORCE_INLINE float right2() const { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, 3)); }
};

ZVK_FORCE_INLINE ChannelPair operator+(ChannelPair a, ChannelPair b)
{
    return {_mm_add_ps(a.v, b.v)};
}
ZVK_FORCE_INLINE ChannelPair operator-(ChannelPair a, ChannelPair b)
{
    return {_mm_sub_ps(a.v, b.v)};
}
ZVK_FORCE_INLINE ChannelPair operator*(ChannelPair a, ChannelPair b)
{
    return {_mm_mul_ps(a.v, b.v)};
}
ZVK_FORCE_INLINE ChannelPair operator+(ChannelPair a, float b)
{
    return a + ChannelPair::both(b);
}
ZVK_FORCE_INLINE ChannelPair operator-(ChannelPair a, float b)
{
    return a - ChannelPair::both(b);
}
ZVK_FORCE_INLINE ChannelPair operator*(ChannelPair a, float b)
{
    return a * ChannelPair::both(b);
}
ZVK_FORCE_INLINE ChannelPair operator*(float a, ChannelPair b)
{
    return ChannelPair::both(a) * b;
}

// a where mask is all ones, b where it is zero, lane by lane.
ZVK_FORCE_INLINE ChannelPair choose(__m128 mask, ChannelPair a, ChannelPair b)
{
    return {_mm_or_ps(_mm_and_ps(mask, a.v), _mm_andnot_ps(mask, b.v))};
}

// Branch-free choice of a or b per lane, so a flag that stays put costs no prediction.
ZVK_FORCE_INLINE ChannelPair choose(bool takeFirst, ChannelPair a, ChannelPair b)
{
    return choose(_mm_castsi128_ps(_mm_set1_epi32(-static_cast<int>(takeFirst))), a, b);
}

} // namespace Vst
} // namespace Steinberg
