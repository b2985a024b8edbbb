#include "bench/floor_kernel.h"

#include <xmmintrin.h>

namespace zvkbench {

namespace {

// Left and right in lanes 0 and 1: one packed instruction per operation serves both
// channels, as in the processor's chain.
struct Coefficients {
    __m128 b0, b1, b2, invA0, a1, a2;
};

struct History {
    __m128 x1, x2, y1, y2;
};

inline __m128 step(const Coefficients& c, History& h, __m128 x)
{
    __m128 s = _mm_add_ps(_mm_mul_ps(c.b0, x), _mm_mul_ps(c.b1, h.x1));
    s = _mm_add_ps(s, _mm_mul_ps(c.b2, h.x2));
    s = _mm_sub_ps(s, _mm_mul_ps(c.a1, h.y1));
    s = _mm_sub_ps(s, _mm_mul_ps(c.a2, h.y2));
    const __m128 y = _mm_mul_ps(s, c.invA0);
    h.x2 = h.x1;
    h.x1 = x;
    h.y2 = h.y1;
    h.y1 = y;
    return y;
}

inline __m128 pair(float left, float right)
{
    return _mm_setr_ps(left, right, 0.f, 0.f);
}

inline float leftOf(__m128 v)
{
    return _mm_cvtss_f32(v);
}

inline float rightOf(__m128 v)
{
    return _mm_cvtss_f32(_mm_shuffle_ps(v, v, 1));
}

} // namespace

void floorKernel(FloorSection (&sections)[kFloorSections], float* __restrict left, float* __restrict right,
                 int frames)
{
    // Local copies: nothing the compiler must keep in memory between samples.
    Coefficients c[kFloorSections];
    History h[kFloorSections];
    for (int s = 0; s < kFloorSections; ++s) {
        const FloorSection& f = sections[s];
        c[s] = {_mm_set1_ps(f.b0),    _mm_set1_ps(f.b1), _mm_set1_ps(f.b2),
                _mm_set1_ps(f.invA0), _mm_set1_ps(f.a1), _mm_set1_ps(f.a2)};
        h[s] = {pair(f.x1[0], f.x1[1]), pair(f.x2[0], f.x2[1]), pair(f.y1[0], f.y1[1]),
                pair(f.y2[0], f.y2[1])};
    }
    // The sections run in groups, each group a stretch of frames ahead of the next, as the
    // chain runs its stages: each loop then holds a shorter dependency chain and the
    // processor overlaps more frames of it. Groups of four measured fastest here (one,
    // two and eight were tried).
    constexpr int kStretch = 64;
    constexpr int kGroup = 4;
    __m128 between[kStretch];
    for (int start = 0; start < frames; start += kStretch) {
        const int count = frames - start < kStretch ? frames - start : kStretch;
        for (int k = 0; k < count; ++k)
            between[k] = pair(left[start + k], right[start + k]);
        for (int first = 0; first < kFloorSections; first += kGroup) {
            for (int k = 0; k < count; ++k) {
                __m128 x = between[k];
                for (int s = first; s < first + kGroup; ++s)
                    x = step(c[s], h[s], x);
                between[k] = x;
            }
        }
        for (int k = 0; k < count; ++k) {
            left[start + k] = leftOf(between[k]);
            right[start + k] = rightOf(between[k]);
        }
    }
    for (int s = 0; s < kFloorSections; ++s) {
        FloorSection& f = sections[s];
        f.x1[0] = leftOf(h[s].x1);
        f.x2[0] = leftOf(h[s].x2);
        f.y1[0] = leftOf(h[s].y1);
        f.y2[0] = leftOf(h[s].y2);
        f.x1[1] = rightOf(h[s].x1);
        f.x2[1] = rightOf(h[s].x2);
        f.y1[1] = rightOf(h[s].y1);
        f.y2[1] = rightOf(h[s].y2);
    }
}

} // namespace zvkbench
