#pragma once

#include "processor/dsp/channel_pair.h"
#include "processor/dsp/force_inline.h"

namespace Steinberg {
namespace Vst {

// Second-order section, direct form I, single precision. The coefficients are not
// normalised by a0: the feedback sum is multiplied by the stored 1/a0 at the end of
// each step. One coefficient set serves two independent channel histories.
struct Biquad {
    float b0 = 0.f;
    float b1 = 0.f;
    float b2 = 0.f;
    float invA0 = 0.f;
    float a1 = 0.f;
    float a2 = 0.f;

    template <typename T>
    struct HistoryOf {
        T x1{};
        T x2{};
        T y1{};
        T y2{};
    };
    using History = HistoryOf<float>;
    History history[2];

    // One step of one channel history; the same operations serve a single float and a
    // channel pair. C holds b0, b1, b2, invA0, a1 and a2.
    template <typename T, typename C>
    ZVK_FORCE_INLINE static T stepWith(const C& c, HistoryOf<T>& h, T x)
    {
        T s = c.b0 * x + c.b1 * h.x1;
        s = s + c.b2 * h.x2;
        s = s - c.a1 * h.y1;
        s = s - c.a2 * h.y2;
        const T y = s * c.invA0;
        h.x2 = h.x1;
        h.x1 = x;
        h.y2 = h.y1;
        h.y1 = y;
        return y;
    }

    // channel is 0 (left) or 1 (right).
    ZVK_FORCE_INLINE float step(int channel, float x) { return stepWith(*this, history[channel], x); }

    // Audio EQ Cookbook recipes; cosW = cos(w), alpha = sin(w)/(2Q), both formed by the owner.
    void setHighPass(float cosW, float alpha);
    void setLowPass(float cosW, float alpha);
    void setAllPass(float cosW, float alpha);

    // The recipe at angle w with alpha = sin(w) * qTerm. Where its rounded coefficients put
    // a pole on or outside the unit circle (corners near 0 Hz at high rates), the same
    // design is formed in double instead, normalised, with the poles pulled just inside.
    void designHighPass(float w, float qTerm);
    void designLowPass(float w, float qTerm);
    void designAllPass(float w, float qTerm);

    // The feedback of the rounded coefficients lies strictly inside the stability triangle.
    bool isStable() const;

    // Re-expresses the history left by the coefficients of before for the current ones,
    // keeping the state of the equivalent state-variable filter (its integrator memories).
    // A jump of the corner then starts from the signal levels the section holds instead of
    // from raw output values that the new feedback would integrate into a large transient.
    void carryHistoryFrom(const Biquad& before);

    bool historyFinite() const;
    void clearHistory() { history[0] = history[1] = History{}; }
};

// A section stepping both channel histories at once, for the length of one block: load
// from the section, step, store back. Built from two sections, it steps the second one's
// pair in lanes 2 and 3 alongside; built from one, lanes 2 and 3 repeat it and are
// never read.
//
// The history is kept as the last four input and output frames, at the frame's number
// in the block modulo 4 (its slot): a step reads frames n - 1 and n - 2 where they were
// written and writes frame n over frame n - 4, so no history value is moved. A chain
// holds far more state than the sixteen SSE registers; this keeps it in memory at one
// store per value. The caller passes the slots, which a loop unrolled by four makes
// constants.
struct BiquadPair {
    ChannelPair b0, b1, b2, invA0, a1, a2;
    ChannelPair xs[4] = {}, ys[4] = {};

    // Slots of the two frames before the block's first frame (slot 0).
    static constexpr int kBack1 = 3;
    static constexpr int kBack2 = 2;

    ZVK_FORCE_INLINE explicit BiquadPair(const Biquad& s) : BiquadPair(s, s) {}
    ZVK_FORCE_INLINE BiquadPair(const Biquad& s, const Biquad& t)
    {
        b0 = ChannelPair::of(s.b0, s.b0, t.b0, t.b0);
        b1 = ChannelPair::of(s.b1, s.b1, t.b1, t.b1);
        b2 = ChannelPair::of(s.b2, s.b2, t.b2, t.b2);
        invA0 = ChannelPair::of(s.invA0, s.invA0, t.invA0, t.invA0);
        a1 = ChannelPair::of(s.a1, s.a1, t.a1, t.a1);
        a2 = ChannelPair::of(s.a2, s.a2, t.a2, t.a2);
        const Biquad::History& l = s.history[0];
        const Biquad::History& r = s.history[1];
        const Biquad::History& l2 = t.history[0];
        const Biquad::History& r2 = t.history[1];
        xs[kBack1] = ChannelPair::of(l.x1, r.x1, l2.x1, r2.x1);
        xs[kBack2] = ChannelPair::of(l.x2, r.x2, l2.x2, r2.x2);
        ys[kBack1] = ChannelPair::of(l.y1, r.y1, l2.y1, r2.y1);
        ys[kBack2] = ChannelPair::of(l.y2, r.y2, l2.y2, r2.y2);
    }

    // The step of Biquad::stepWith on frame n, whose slot is now.
    ZVK_FORCE_INLINE ChannelPair step(ChannelPair x, int now)
    {
        put(x, now);
        return stepPut(now);
    }
    // Leaves frame n's input in its slot for a later stepPut; a pipelined chain passes
    // each value on this way instead of holding it in a register across the loop.
    ZVK_FORCE_INLINE void put(ChannelPair x, int now) { xs[now] = x; }
    ZVK_FORCE_INLINE ChannelPair input(int now) const { return xs[now]; }
    ZVK_FORCE_INLINE ChannelPair stepPut(int now)
    {
        const int back1 = (now + 3) & 3;
        const int back2 = (now + 2) & 3;
        ChannelPair s = b0 * xs[now] + b1 * xs[back1];
        s = s + b2 * xs[back2];
        s = s - a1 * ys[back1];
        s = s - a2 * ys[back2];
        const ChannelPair y = s * invA0;
        ys[now] = y;
        return y;
    }

    // Hands the history back after a block of frames frames.
    ZVK_FORCE_INLINE void storeHistory(Biquad& s, int frames) const
    {
        const Biquad::HistoryOf<ChannelPair> h = historyAfter(frames);
        s.history[0] = {h.x1.left(), h.x2.left(), h.y1.left(), h.y2.left()};
        s.history[1] = {h.x1.right(), h.x2.right(), h.y1.right(), h.y2.right()};
    }
    ZVK_FORCE_INLINE void storeHistory(Biquad& s, Biquad& second, int frames) const
    {
        storeHistory(s, frames);
        const Biquad::HistoryOf<ChannelPair> h = historyAfter(frames);
        second.history[0] = {h.x1.left2(), h.x2.left2(), h.y1.left2(), h.y2.left2()};
        second.history[1] = {h.x1.right2(), h.x2.right2(), h.y1.right2(), h.y2.right2()};
    }

private:
    ZVK_FORCE_INLINE Biquad::HistoryOf<ChannelPair> historyAfter(int frames) const
    {
        const int back1 = (frames + 3) & 3;
        const int back2 = (frames + 2) & 3;
        return {xs[back1], xs[back2], ys[back1], ys[back2]};
    }
};

} // namespace Vst
} // namespace Steinberg
