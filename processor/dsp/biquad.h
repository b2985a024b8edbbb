#pragma once

#include "processor/dsp/channel_pair.h"
#include "processor/dsp/double_pair.h"
#include "processor/dsp/force_inline.h"

namespace Steinberg {
namespace Vst {

// Where a recipe's single-precision coefficients may serve.
enum class RecipeUse {
    // Wherever they are stable. The rates up to 96 kHz keep this: a setting held still there
    // runs its recipe's own bits, as it always has. A moving corner carries the state
    // across through the designs (carryHistoryFrom), which changes the output while it moves.
    whereStable,
    // Only where they also hold the design at z = 1, where a corner near 0 Hz is decided:
    // the feedback there (1 + A1 + A2, the product of the poles' distances from it) and the
    // numerator (the gain near DC) within 0.1 % of the design's. Above 96 kHz float cannot
    // hold these for the lowest corners: at 192 kHz the rounded feedback of the tone high-pass
    // at 12.53 Hz is 0.18 of the design's, and from 176.4 kHz some band edges near 7 Hz
    // (from 352.8 kHz some high-pass corners too) round to a pole past z = 1.
    whereAccurate,
};

// The use for a stage running at sampleRate.
inline RecipeUse recipeUseAt(float sampleRate)
{
    return sampleRate > 96000.f ? RecipeUse::whereAccurate : RecipeUse::whereStable;
}

// Second-order section, direct form I, single precision. The coefficients are not
// normalised by a0: the feedback sum is multiplied by the stored 1/a0 at the end of
// each step. One coefficient set serves two independent channel histories.
//
// Every section also knows its design in double precision, normalised by a0. A section
// whose recipe cannot serve runs that design instead: output history in double, the inputs
// (floats already) in the same history as ever, the output rounded to float. Its
// single-precision coefficients are then all 0, so a packed step over several sections
// gives 0 there.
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

    // A design in double precision: coefficients divided by a0.
    struct DoubleForm {
        double b0 = 0.;
        double b1 = 0.;
        double b2 = 0.;
        double a1 = 0.;
        double a2 = 0.;

        // The feedback 1 + A1/z + A2/z^2 lies strictly inside the stability triangle: both
        // poles inside the unit circle.
        bool isStable() const { return 1.0 + a1 + a2 > 0.0 && 1.0 - a1 + a2 > 0.0 && a2 < 1.0; }
    };
    struct DoubleHistory {
        double y1 = 0.;
        double y2 = 0.;
    };
    // The design the coefficients stand for; a recipe set directly stands for itself.
    DoubleForm design;
    // Whether the section runs the design rather than the single-precision coefficients.
    bool inDouble = false;
    DoubleHistory doubleHistory[2];

    // One step in double, from the inputs x, x1, x2 and the outputs y1, y2 before it; the
    // same operations serve a double and a DoublePair. C holds b0, b1, b2, a1 and a2. The
    // term of the previous output comes last: it alone waits for the step before.
    template <typename D, typename C>
    ZVK_FORCE_INLINE static D stepDoubleWith(const C& c, D x, D x1, D x2, D y1, D y2)
    {
        D s = c.b0 * x + c.b1 * x1;
        s = s + c.b2 * x2;
        s = s - c.a2 * y2;
        return s - c.a1 * y1;
    }

    // channel is 0 (left) or 1 (right).
    ZVK_FORCE_INLINE float step(int channel, float x)
    {
        History& h = history[channel];
        if (!inDouble)
            return stepWith(*this, h, x);
        DoubleHistory& d = doubleHistory[channel];
        const double y = stepDoubleWith<double>(design, x, h.x1, h.x2, d.y1, d.y2);
        h.x2 = h.x1;
        h.x1 = x;
        d.y2 = d.y1;
        d.y1 = y;
        return static_cast<float>(y);
    }

    // Audio EQ Cookbook recipes; cosW = cos(w), alpha = sin(w)/(2Q), both formed by the
    // owner. The section runs them as given, in single precision.
    void setHighPass(float cosW, float alpha);
    void setLowPass(float cosW, float alpha);
    void setAllPass(float cosW, float alpha);

    // The recipe at angle w with alpha = sin(w) * qTerm, where use lets it serve;
    // otherwise the same design in double (see above).
    void designHighPass(float w, float qTerm, RecipeUse use = RecipeUse::whereStable);
    void designLowPass(float w, float qTerm, RecipeUse use = RecipeUse::whereStable);
    void designAllPass(float w, float qTerm, RecipeUse use = RecipeUse::whereStable);

    // The feedback of the rounded coefficients lies strictly inside the stability triangle.
    bool isStable() const { return normalisedCoefficients().isStable(); }
    // The single-precision coefficients divided by a0, in double. The products of two floats
    // are exact in double.
    DoubleForm normalisedCoefficients() const
    {
        const double inv = invA0;
        return {b0 * inv, b1 * inv, b2 * inv, a1 * inv, a2 * inv};
    }

    // Re-expresses the history left by the section of before (in either form) for the
    // current one, keeping the state of the equivalent state-variable filter (its
    // integrator memories). A jump of the corner then starts from the signal levels the
    // section holds instead of from raw output values that the new feedback would
    // integrate into a large transient. The memories are read in the terms of the two
    // designs, which move smoothly with the corner, so a slow sweep leaves the history
    // nearly as it is. A design on either side that has no such filter (one outside the
    // stability triangle) leaves the history as it is.
    void carryHistoryFrom(const Biquad& before);

    bool historyFinite() const;
    void clearHistory()
    {
        history[0] = history[1] = History{};
        doubleHistory[0] = doubleHistory[1] = DoubleHistory{};
    }

private:
    // Runs the single-precision coefficients (false) or the design (true). A change of
    // form moves the outputs held in the other form across, so it is no reset either.
    void runInDouble(bool inDoubleNow);
    // The recipe's coefficients are in place and d is their design: keeps them where use
    // lets them serve, or runs d instead.
    void choose(const DoubleForm& d, RecipeUse use);
    // The coefficients in place are run as given and stand for their own design.
    void runAsGiven();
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

// The two channels of a section in the double-precision form, stepped side by side for
// the length of one block. The inputs are read from the ring of the BiquadPair the
// section belongs to, in lanes 0 and 1 (Upper false) or 2 and 3 (Upper true); the
// outputs are kept in a ring of their own, by the same slots.
template <bool Upper>
struct DoubleSectionPair {
    struct Coefficients {
        DoublePair b0, b1, b2, a1, a2;
    };
    Coefficients c;
    DoublePair ys[4];

    ZVK_FORCE_INLINE explicit DoubleSectionPair(const Biquad& s)
    {
        const Biquad::DoubleForm& f = s.design;
        c = {DoublePair::both(f.b0), DoublePair::both(f.b1), DoublePair::both(f.b2), DoublePair::both(f.a1),
             DoublePair::both(f.a2)};
        ys[BiquadPair::kBack1] = DoublePair::of(s.doubleHistory[0].y1, s.doubleHistory[1].y1);
        ys[BiquadPair::kBack2] = DoublePair::of(s.doubleHistory[0].y2, s.doubleHistory[1].y2);
    }

    ZVK_FORCE_INLINE static DoublePair lanes(ChannelPair x)
    {
        return Upper ? DoublePair::upperOf(x) : DoublePair::lowerOf(x);
    }

    // Frame n's output, rounded to float in lanes 0 and 1; xs is the inputs' ring.
    ZVK_FORCE_INLINE ChannelPair stepPut(const ChannelPair* xs, int now)
    {
        const int back1 = (now + 3) & 3;
        const int back2 = (now + 2) & 3;
        const DoublePair y = Biquad::stepDoubleWith(c, lanes(xs[now]), lanes(xs[back1]), lanes(xs[back2]),
                                                    ys[back1], ys[back2]);
        ys[now] = y;
        return y.rounded();
    }

    ZVK_FORCE_INLINE void storeHistory(Biquad& s, int frames) const
    {
        const DoublePair y1 = ys[(frames + 3) & 3];
        const DoublePair y2 = ys[(frames + 2) & 3];
        s.doubleHistory[0] = {y1.left(), y2.left()};
        s.doubleHistory[1] = {y1.right(), y2.right()};
    }
};

// A BiquadPair whose sections may run in the double-precision form: such a section steps
// in double lanes of its own, and the packed float step runs only while some section
// still uses it (it gives 0 in the lanes of the others). The interface is BiquadPair's.
class DualFormBiquadPair {
public:
    ZVK_FORCE_INLINE explicit DualFormBiquadPair(const Biquad& s)
        : single(s), lower(s), upper(s), lowerInDouble(s.inDouble), upperInDouble(false),
          anySingle(!s.inDouble)
    {}
    ZVK_FORCE_INLINE DualFormBiquadPair(const Biquad& s, const Biquad& t)
        : single(s, t), lower(s), upper(t), lowerInDouble(s.inDouble), upperInDouble(t.inDouble),
          anySingle(!s.inDouble || !t.inDouble)
    {}

    ZVK_FORCE_INLINE void put(ChannelPair x, int now) { single.put(x, now); }
    ZVK_FORCE_INLINE ChannelPair input(int now) const { return single.input(now); }
    ZVK_FORCE_INLINE ChannelPair stepPut(int now)
    {
        ChannelPair y{};
        if (anySingle)
            y = single.stepPut(now);
        if (lowerInDouble)
            y = joinLanes(lower.stepPut(single.xs, now), y);
        if (upperInDouble)
            y = stackLanes(y, upper.stepPut(single.xs, now));
        return y;
    }

    ZVK_FORCE_INLINE void storeHistory(Biquad& s, int frames) const
    {
        single.storeHistory(s, frames);
        if (lowerInDouble)
            lower.storeHistory(s, frames);
    }
    ZVK_FORCE_INLINE void storeHistory(Biquad& s, Biquad& second, int frames) const
    {
        single.storeHistory(s, second, frames);
        if (lowerInDouble)
            lower.storeHistory(s, frames);
        if (upperInDouble)
            upper.storeHistory(second, frames);
    }

private:
    BiquadPair single;
    DoubleSectionPair<false> lower;
    DoubleSectionPair<true> upper;
    bool lowerInDouble;
    bool upperInDouble;
    bool anySingle;
};

} // namespace Vst
} // namespace Steinberg
