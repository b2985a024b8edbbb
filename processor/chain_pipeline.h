#pragma once
// The per-sample effect chain over one block, software-pipelined. The envelope shaper
// (its followers, divisions and case branches) runs a stretch of frames ahead of the
// filters, so it never holds them up. The filters are cut into six parts, each holding
// one recursion (the harmonics' high-passes, their low-passes and DC blocker, then the
// tone filter's four sections); in each loop turn part k works on frame t - k. One
// turn's parts then depend on nothing computed in the same turn, so the processor
// overlaps all six recursions instead of waiting for each frame to pass the whole chain.
// Every frame meets exactly the operations, in exactly the order, of stepping the stages
// one frame after another; the pipeline fills at the start of the block and drains at
// its end, so the stages' state between blocks is the same too.
#include "processor/dsp/envelope_shaper.h"
#include "processor/dsp/force_inline.h"
#include "processor/dsp/harmonics_generator.h"
#include "processor/dsp/tone_filter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// Sections is BiquadPair, or DualFormBiquadPair when a filter section runs in double.
template <typename SampleType, typename Sections>
class ChainPipeline {
public:
    // Block-local copies of the stages and the block's settings; the switches are read on
    // every frame.
    ZVK_FORCE_INLINE ChainPipeline(const EnvelopeShaper& envelope, const HarmonicsGenerator& harmonics,
                                   const ToneFilter& toneFilter, float inGain, float volume,
                                   const std::atomic<float>& envelopeSwitch,
                                   const std::atomic<float>& harmonicsSwitch)
        : env(envelope), harm(harmonics), tone(toneFilter), inGain(inGain),
          outGain(ChannelPair::both(volume)), envelopeSwitch(envelopeSwitch), harmonicsSwitch(harmonicsSwitch)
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
        // The envelope followers run a stretch ahead of the rest of the envelope, which
        // runs a stretch ahead of the filters; the followers of the next stretch are
        // stepped inside the filters' turns, where their recursion costs no time.
        // Filter turns go in fours so that every ring slot is a constant. Turns 0 to 7
        // fill the pipeline and the turns from the one that takes the block's last frame
        // drain it; these check which parts have a frame and keep the values the stages
        // hand back.
        const std::int32_t ahead = std::min(kStretch, frames);
        for (std::int32_t i = 0; i < ahead; ++i)
            follow(i);
        std::int32_t t = 0;
        for (std::int32_t start = 0; start < frames; start += kStretch) {
            const std::int32_t end = std::min(start + kStretch, frames);
            shapeStretch(start, end);
            const std::int32_t stop = end == frames ? frames + kLastPart : end;
            for (; t < stop; t += 4) {
                if (t >= 8 && t + 4 < frames)
                    fourTurns<true>(t);
                else
                    fourTurns<false>(t);
            }
        }
        return peak;
    }

    // Hands the stages' state back after a block of frames > 0 frames.
    ZVK_FORCE_INLINE void storeState(EnvelopeShaper& envelope, HarmonicsGenerator& harmonics,
                                     ToneFilter& toneFilter, std::int32_t frames) const
    {
        env.storeState(envelope, lastGained, lastShaped);
        harm.storeState(harmonics, lastHarmonics, frames);
        tone.storeState(toneFilter, lastTone, env.envelopeWeight(), frames);
    }

private:
    // The envelope runs up to kStretch frames ahead; its results wait in rings of
    // kShaped frames, enough for a stretch and the frames the filters still work on.
    static constexpr int kLastPart = 5;
    static constexpr std::int32_t kStretch = 32;
    static constexpr std::int32_t kShaped = 64;
    static constexpr std::int32_t kRing = kShaped - 1;

    // Input gain, peak and the envelope followers of frame i.
    ZVK_FORCE_INLINE void follow(std::int32_t i)
    {
        const ChannelPair gained = gainedFrame(inGain, in[0], in[1], i);
        peak = std::max(peak, std::fabs(gained.left()));
        gainedAt[i & kRing] = gained;
        followedAt[i & kRing] = env.follow(gained);
    }

    // The rest of the envelope and the EnvOnOff choice for frames start to end - 1, with
    // the tone filter's mix gains from each frame's envelope weight; four frames at a
    // time from start, a multiple of 4. Lanes past the block's end are zeros, and their
    // results are not used.
    ZVK_FORCE_INLINE void shapeStretch(std::int32_t start, std::int32_t end)
    {
        for (std::int32_t k = end; k & 3; ++k)
            gainedAt[k & kRing] = followedAt[k & kRing] = ChannelPair{};
        for (std::int32_t i = start; i < end; i += 4) {
            const std::int32_t at = i & kRing;
            const int frames = std::min<std::int32_t>(4, end - i);
            __m128 weights;
            alignas(16) float g[4];
            _mm_store_ps(g, env.gainsOfFour(followedAt + at, weights, frames));
            const typename ToneFilterPairOf<Sections>::FourGains mix = tone.gainsOfFour(weights);
            _mm_store_ps(lowGains + at, mix.low);
            _mm_store_ps(highGains + at, mix.high);
            _mm_store_ps(cutGains + at, mix.cut);
            for (int j = 0; j < 4; ++j) {
                const ChannelPair shaped = gainedAt[at + j] * g[j];
                harmonicsInput[at + j] = switchedOn(envelopeSwitch) ? shaped : gainedAt[at + j];
                if (i + j == end - 1)
                    lastShaped = shaped;
            }
        }
        lastGained = gainedAt[(end - 1) & kRing];
    }

    // Each turn goes through a pointer the compiler cannot follow. Seeing the same object
    // in all four, it would load each coefficient once and keep it in a spill slot, one
    // store more per coefficient; this way each use reads it where it lies.
    template <bool Full>
    ZVK_FORCE_INLINE void fourTurns(std::int32_t t)
    {
        ChainPipeline* self = this;
        asm("" : "+r"(self));
        self->template turn<0, Full>(t);
        asm("" : "+r"(self));
        self->template turn<1, Full>(t + 1);
        asm("" : "+r"(self));
        self->template turn<2, Full>(t + 2);
        asm("" : "+r"(self));
        self->template turn<3, Full>(t + 3);
    }

    // Part k works on frame t - k, whose ring slot is (Phase - k) mod 4, on the input that
    // part k - 1 left in that slot in the previous turn. Outside the full turns a part
    // works only while its frame lies in the block.
    template <int Phase, bool Full>
    ZVK_FORCE_INLINE void turn(std::int32_t t)
    {
        const auto busy = [&](int part) {
            return Full || static_cast<std::uint32_t>(t - part) < static_cast<std::uint32_t>(n);
        };
        const auto slot = [](int part) { return (Phase - part) & 3; };
        if (t + kStretch < n)
            follow(t + kStretch);
        const auto gainOf = [&](const float* ring, int part) {
            return ChannelPair::both(ring[(t - part) & kRing]);
        };
        if (busy(0)) {
            harm.putInput(harmonicsInput[t & kRing], slot(0));
            harm.stepHighPasses(slot(0));
        }
        if (busy(1)) {
            const ChannelPair harmOut = harm.stepLowPassesAndAdd(slot(1));
            tone.putInput(switchedOn(harmonicsSwitch) ? harmOut : harm.input(slot(1)), slot(1));
            if (!Full)
                lastHarmonics = harmOut;
        }
        if (busy(2))
            tone.stepHighPass(slot(2));
        if (busy(3))
            tone.stepLowBand(gainOf(lowGains, 3), slot(3));
        if (busy(4))
            tone.stepHighBand(gainOf(highGains, 4), slot(4));
        if (busy(5)) {
            const ChannelPair toneOut = tone.stepCut(gainOf(cutGains, 5), slot(5));
            storeFrame(outGain * toneOut, out[0], out[1], t - 5);
            if (!Full)
                lastTone = toneOut;
        }
    }

    // A switch that stays put costs a well-predicted branch and no floating-point work.
    // The bits are compared as integers: above those of 0.5 and not above those of +inf
    // is exactly v > 0.5 for every float, NaN included.
    ZVK_FORCE_INLINE static bool switchedOn(const std::atomic<float>& value)
    {
        float v = value.load(std::memory_order_relaxed);
        std::int32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits > kHalfBits && bits <= kInfinityBits;
    }
    static constexpr std::int32_t kHalfBits = 0x3F000000;
    static constexpr std::int32_t kInfinityBits = 0x7F800000;

    EnvelopePair env;
    HarmonicsPairOf<Sections> harm;
    ToneFilterPairOf<Sections> tone;
    const float inGain;
    const ChannelPair outGain;
    const std::atomic<float>& envelopeSwitch;
    const std::atomic<float>& harmonicsSwitch;

    const SampleType* in[2] = {};
    SampleType* out[2] = {};
    std::int32_t n = 0;
    float peak = 0.f;

    // The envelope's results by frame number modulo kShaped: the gained input, the
    // followers, the harmonics' input and the tone filter's mix gains. Then the last
    // frame's values the stages hand back.
    ChannelPair gainedAt[kShaped];
    ChannelPair followedAt[kShaped];
    ChannelPair harmonicsInput[kShaped];
    alignas(16) float lowGains[kShaped];
    alignas(16) float highGains[kShaped];
    alignas(16) float cutGains[kShaped];
    ChannelPair lastGained{}, lastShaped{}, lastHarmonics{}, lastTone{};
};

} // namespace Vst
} // namespace Steinberg
