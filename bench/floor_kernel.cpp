#include "bench/floor_kernel.h"

#include <xmmintrin.h>

namespace zvkbench {

namespace {

// Left and right in lanes 0 and 1: one packed instruction per operation serves both
// channels, as in the processor's chain.
struct Coefficients {
    __m128 b0, b1, b2, invA0, a1, a2;
};

constexpr int kLast = kFloorSections - 1;

// The last four frames of each signal between the sections, at frame number modulo 4:
// signal 0 is the block input, signal k + 1 the output of section k, which is also the
// input of section k + 1. A step reads its histories where they were written and writes
// one value, so nothing is moved from frame to frame: the state of eight sections is
// far more than the sixteen SSE registers hold, and this is the cheapest way to keep
// it in memory.
struct Rings {
    __m128 signal[kFloorSections + 1][4];
};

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

// Section k's step on frame m, whose ring slot is now; back1 and back2 are the slots of
// frames m - 1 and m - 2.
inline __attribute__((always_inline)) void step(const Coefficients& c, Rings& r, int k, int now, int back1,
                                                int back2)
{
    const __m128* in = r.signal[k];
    __m128* out = r.signal[k + 1];
    __m128 s = _mm_add_ps(_mm_mul_ps(c.b0, in[now]), _mm_mul_ps(c.b1, in[back1]));
    s = _mm_add_ps(s, _mm_mul_ps(c.b2, in[back2]));
    s = _mm_sub_ps(s, _mm_mul_ps(c.a1, out[back1]));
    s = _mm_sub_ps(s, _mm_mul_ps(c.a2, out[back2]));
    out[now] = _mm_mul_ps(s, c.invA0);
}

// One loop turn: section k filters frame t - k, whose input section k - 1 wrote in the
// previous turn. Phase is t modulo 4, known to the compiler, so every ring slot is a
// fixed address. Outside the steady state (Full false) a section works only while its
// frame lies in the block.
template <int Phase, bool Full>
inline __attribute__((always_inline)) void turn(const Coefficients (&c)[kFloorSections], Rings& r,
                                                float* __restrict left, float* __restrict right, int t,
                                                int frames)
{
    if (Full || t < frames)
        r.signal[0][Phase] = pair(left[t], right[t]);
#pragma GCC unroll 8
    for (int k = 0; k < kFloorSections; ++k) {
        const int m = t - k;
        if (Full || static_cast<unsigned>(m) < static_cast<unsigned>(frames))
            step(c[k], r, k, (Phase - k) & 3, (Phase - k - 1) & 3, (Phase - k - 2) & 3);
    }
    const int done = t - kLast;
    if (Full || static_cast<unsigned>(done) < static_cast<unsigned>(frames)) {
        const __m128 y = r.signal[kFloorSections][(Phase - kLast) & 3];
        left[done] = leftOf(y);
        right[done] = rightOf(y);
    }
}

// Four turns from t, a multiple of 4.
template <bool Full>
inline __attribute__((always_inline)) void fourTurns(const Coefficients (&c)[kFloorSections], Rings& r,
                                                     float* __restrict left, float* __restrict right, int t,
                                                     int frames)
{
    turn<0, Full>(c, r, left, right, t, frames);
    turn<1, Full>(c, r, left, right, t + 1, frames);
    turn<2, Full>(c, r, left, right, t + 2, frames);
    turn<3, Full>(c, r, left, right, t + 3, frames);
}

} // namespace

void floorKernel(FloorSection (&sections)[kFloorSections], float* __restrict left, float* __restrict right,
                 int frames)
{
    if (frames <= 0)
        return;
    // Local copies: nothing the compiler must keep in memory between samples. A series
    // chain's input history is its predecessor's output history, so one ring serves both;
    // frames -1 and -2 of the block sit in slots 3 and 2.
    Coefficients c[kFloorSections];
    Rings r{};
    r.signal[0][3] = pair(sections[0].x1[0], sections[0].x1[1]);
    r.signal[0][2] = pair(sections[0].x2[0], sections[0].x2[1]);
    for (int s = 0; s < kFloorSections; ++s) {
        const FloorSection& f = sections[s];
        c[s] = {_mm_set1_ps(f.b0),    _mm_set1_ps(f.b1), _mm_set1_ps(f.b2),
                _mm_set1_ps(f.invA0), _mm_set1_ps(f.a1), _mm_set1_ps(f.a2)};
        r.signal[s + 1][3] = pair(f.y1[0], f.y1[1]);
        r.signal[s + 1][2] = pair(f.y2[0], f.y2[1]);
    }
    // Software pipelining with a skew of one frame per section: the pipeline fills over
    // the first turns, runs full, and drains after the last input frame, so every
    // section has seen every frame when the block ends.
    const int turns = frames + kLast;
    int t = 0;
    for (; t < kLast + 1; t += 4)
        fourTurns<false>(c, r, left, right, t, frames);
    for (; t + 3 < frames; t += 4)
        fourTurns<true>(c, r, left, right, t, frames);
    for (; t < turns; t += 4)
        fourTurns<false>(c, r, left, right, t, frames);
    const int back1 = (frames - 1) & 3, back2 = (frames - 2) & 3;
    for (int s = 0; s < kFloorSections; ++s) {
        FloorSection& f = sections[s];
        for (int ch = 0; ch < 2; ++ch) {
            const auto lane = [ch](__m128 v) { return ch == 0 ? leftOf(v) : rightOf(v); };
            f.x1[ch] = lane(r.signal[s][back1]);
            f.x2[ch] = lane(r.signal[s][back2]);
            f.y1[ch] = lane(r.signal[s + 1][back1]);
            f.y2[ch] = lane(r.signal[s + 1][back2]);
        }
    }
}

void floorReference(FloorSection (&sections)[kFloorSections], float* left, float* right, int frames)
{
    for (int n = 0; n < frames; ++n) {
        float* channels[2] = {left + n, right + n};
        for (int ch = 0; ch < 2; ++ch) {
            float x = *channels[ch];
            for (FloorSection& f : sections) {
                float s = f.b0 * x + f.b1 * f.x1[ch];
                s = s + f.b2 * f.x2[ch];
                s = s - f.a1 * f.y1[ch];
                s = s - f.a2 * f.y2[ch];
                const float y = s * f.invA0;
                f.x2[ch] = f.x1[ch];
                f.x1[ch] = x;
                f.y2[ch] = f.y1[ch];
                f.y1[ch] = y;
                x = y;
            }
            *channels[ch] = x;
        }
    }
}

} // namespace zvkbench
