#pragma once
// The per-sample effect chain over one block, software-pipelined. The chain is cut into
// seven parts, each holding one recursion (the envelope followers, the harmonics' high-
// passes, their low-passes and DC blocker, then the tone filter's four sections); in
// each loop turn part k works on frame t - k. One turn's parts then depend on nothing
// computed in the same turn, so the processor overlaps all seven recursions instead of
// waiting for each frame to pass the whole chain. Every frame meets exactly the
// operations, in exactly the order, of stepping the stages one frame after another; the
// pipeline fills at the start of the block and drains at its end, so the stages' state
// between blocks is the same too.
#include "processor/dsp/envelope_shaper.h"
#include "processor/dsp/force_inline.h"
#include "processor/dsp/harmonics_generator.h"
#include "processor/dsp/tone_filter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace Steinberg {
namespace Vst {

// Input gain on the way into the single-precision chain: a 64-bit sample is multiplied in
// double by the widened gain and rounded once. Lanes 2 and 3 are zero.
ZVK_FORCE_INLINE ChannelPair gainedFrame(float gain, const float* left, const float* right, std::int32_t i)
{
    return ChannelPair::of(left[i], right[i]) * gain;
}
ZVK_FORCE_INLINE ChannelPair gainedFrame(float gain, const double* left, const double* right, std::int32_t i)
{
    const __m128d frame = _mm_setr_pd(left[i], right[i]);
    return {_mm_cvtpd_ps(_mm_mul_pd(_mm_set1_pd(static_cast<double>(gain)), frame))};
}

// The left value is written first: with one channel both land in the same buffer and the
// right value stays.
ZVK_FORCE_INLINE void storeFrame(ChannelPair frame, float* left, float* right, std::int32_t i)
{
    left[i] = frame.left();
    right[i] = frame.right();
}
ZVK_FORCE_INLINE void storeFrame(ChannelPair frame, double* left, double* right, std::int32_t i)
{
    const __m128d wide = _mm_cvtps_pd(frame.v);
    _mm_storel_pd(left + i, wide);
    _mm_storeh_pd(right + i, wide);
}

template <typename SampleType>
class ChainPipeline {
public:
    // Block-local copies of the stages and the block's settings; the switches are read on
    // every frame.
    ZVK_FORCE_INLINE ChainPipeline(const EnvelopeShaper& envelope, const HarmonicsGenerator& harmonics,
                                   const ToneFilter& toneFilter, float inGain, float volume,
                                   const std::atomic<float>& envelopeSwitch,
                                   const std::atomic<float>& harmonicsSwitch)
        : env(envelope), harm(harmonics), tone(toneFilter), toneGains(ToneFilterPair::gainsOf(toneFilter)),
          inGain(inGain), outGain(ChannelPair::both(volume)), envelopeSwitch(envelopeSwitch),
          harmonicsSwitch(harmonicsSwitch)
    {}

    // Runs the chain over frames frames; returns the input peak, max |gain * left|.
    ZVK_FORCE_INLINE float run(const SampleType* inL, const SampleType* inR, SampleType* outL,
                               SampleType* outR, std::int32_t frames)
    {
        in[0] = inL;
        in[1] = inR;
        out[0] = outL;
        out[1] = outR;
        n = frames;
        // Turns 0 to 7 fill the pipeline, full turns follow while every part has a frame,
        // the rest drain it. Turns go in fours so that every ring slot is a constant.
        const std::int32_t turns = frames + kLastPart;
        std::int32_t t = 0;
        for (; t < 8 && t < turns; t += 4)
            fourTurns<false>(t);
        for (; t + 3 < frames; t += 4)
            fourTurns<true>(t);
        for (; t < turns; t += 4)
            fourTurns<false>(t);
        return peak;
    }

    // Hands the stages' state back after a block of frames > 0 frames.
    ZVK_FORCE_INLINE void storeState(EnvelopeShaper& envelope, HarmonicsGenerator& harmonics,
                                     ToneFilter& toneFilter, std::int32_t frames) const
    {
        env.storeState(envelope, lastGained, lastShaped);
        harm.storeState(harmonics, harmIn2, harmOut, frames);
        tone.storeState(toneFilter, toneIn, toneOut, env.envelopeWeight(), frames);
    }

private:
    static constexpr int kLastPart = 6;

    template <bool Full>
    ZVK_FORCE_INLINE void fourTurns(std::int32_t t)
    {
        turn<0, Full>(t);
        turn<1, Full>(t + 1);
        turn<2, Full>(t + 2);
        turn<3, Full>(t + 3);
    }

    // Part k works on frame t - k, whose ring slot is (Phase - k) mod 4. The parts run
    // from last to first, each taking what the one before it left in the previous turn.
    // Outside the full turns a part works only while its frame lies in the block.
    template <int Phase, bool Full>
    ZVK_FORCE_INLINE void turn(std::int32_t t)
    {
        const auto busy = [&](int part) {
            return Full || static_cast<std::uint32_t>(t - part) < static_cast<std::uint32_t>(n);
        };
        const auto slot = [](int part) { return (Phase - part) & 3; };
        if (busy(6)) {
            toneOut = tone.stepCut(h3, ToneFilterPair::gain<2>(gains[(t - 6) & 7]), slot(6));
            storeFrame(outGain * toneOut, out[0], out[1], t - 6);
        }
        if (busy(5))
            h3 = tone.stepHighBand(h2, ToneFilterPair::gain<1>(gains[(t - 5) & 7]), slot(5));
        if (busy(4))
            h2 = tone.stepLowBand(h1, ToneFilterPair::gain<0>(gains[(t - 4) & 7]), slot(4));
        if (busy(3))
            h1 = tone.stepHighPass(toneIn, slot(3));
        if (busy(2)) {
            harmOut = harm.stepLowPassesAndAdd(harmIn2, highPassed, slot(2));
            toneIn = choose(harmonicsSwitch.load(std::memory_order_relaxed) > 0.5f, harmOut, harmIn2);
        }
        if (busy(1)) {
            highPassed = harm.stepHighPasses(harmIn1, slot(1));
            harmIn2 = harmIn1;
        }
        if (busy(0)) {
            lastGained = gainedFrame(inGain, in[0], in[1], t);
            peak = std::max(peak, std::fabs(lastGained.left()));
            lastShaped = env.step(lastGained);
            harmIn1 = choose(envelopeSwitch.load(std::memory_order_relaxed) > 0.5f, lastShaped, lastGained);
            gains[t & 7] = ToneFilterPair::mixGains(toneGains, env.envelopeWeight());
        }
    }

    EnvelopePair env;
    HarmonicsPair harm;
    ToneFilterPair tone;
    const ToneFilterPair::Gains toneGains;
    const float inGain;
    const ChannelPair outGain;
    const std::atomic<float>& envelopeSwitch;
    const std::atomic<float>& harmonicsSwitch;

    const SampleType* in[2] = {};
    SampleType* out[2] = {};
    std::int32_t n = 0;
    float peak = 0.f;

    // What each part leaves for the next, and the tone filter's mix gains of the last
    // eight frames (parts 4 to 6 use them), at the frame's number modulo 8.
    ChannelPair lastGained{}, lastShaped{}, harmIn1{}, harmIn2{}, highPassed{}, harmOut{}, toneIn{};
    ChannelPair h1{}, h2{}, h3{}, toneOut{};
    ChannelPair gains[8] = {};
};

} // namespace Vst
} // namespace Steinberg
