#pragma once

#include "processor/dsp/channel_pair.h"
#include "processor/dsp/force_inline.h"

#include <emmintrin.h>

namespace Steinberg {
namespace Vst {

// Two channels of a section that runs in double precision, side by side in one SSE2
// register. Taken from and given back to lanes 0 and 1 (or 2 and 3) of a ChannelPair.
struct DoublePair {
    __m128d v;

    ZVK_FORCE_INLINE static DoublePair of(double left, double right) { return {_mm_setr_pd(left, right)}; }
    ZVK_FORCE_INLINE static DoublePair both(double value) { return {_mm_set1_pd(value)}; }
    ZVK_FORCE_INLINE static DoublePair lowerOf(ChannelPair p) { return {_mm_cvtps_pd(p.v)}; }
    ZVK_FORCE_INLINE static DoublePair upperOf(ChannelPair p)
    {
        return {_mm_cvtps_pd(_mm_movehl_ps(p.v, p.v))};
    }
    // Rounded to float in lanes 0 and 1, zeros above.
    ZVK_FORCE_INLINE ChannelPair rounded() const { return {_mm_cvtpd_ps(v)}; }
    ZVK_FORCE_INLINE double left() const { return _mm_cvtsd_f64(v); }
    ZVK_FORCE_INLINE double right() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
};

ZVK_FORCE_INLINE DoublePair operator+(DoublePair a, DoublePair b)
{
    return {_mm_add_pd(a.v, b.v)};
}
ZVK_FORCE_INLINE DoublePair operator-(DoublePair a, DoublePair b)
{
    return {_mm_sub_pd(a.v, b.v)};
}
ZVK_FORCE_INLINE DoublePair operator*(DoublePair a, DoublePair b)
{
    return {_mm_mul_pd(a.v, b.v)};
}

// Lanes 0 and 1 of low, lanes 2 and 3 of high.
ZVK_FORCE_INLINE ChannelPair joinLanes(ChannelPair low, ChannelPair high)
{
    return {_mm_shuffle_ps(low.v, high.v, _MM_SHUFFLE(3, 2, 1, 0))};
}
// Lanes 0 and 1 of low, then lanes 0 and 1 of high.
ZVK_FORCE_INLINE ChannelPair stackLanes(ChannelPair low, ChannelPair high)
{
    return {_mm_movelh_ps(low.v, high.v)};
}

} // namespace Vst
} // namespace Steinberg
