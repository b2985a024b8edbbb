#pragma once

#include "processor/dsp/force_inline.h"

#include "processor/dsp/biquad.h"

namespace Steinberg {
namespace Vst {

// High-pass, then a tilt and a high-band cut built from all-pass complements:
// G*(x - A(x))/2 + (x + A(x))/2 = x + (G - 1)*bandpass(x), so each mix scales one
// broad band (Q 0.05) around its all-pass centre by G. With Dynamic on, the envelope
// weight pulls the tilt gains toward 1 and the cut gain away from 1.
class ToneFilter {
public:
    ToneFilter();

    void setHiPass(float value);
    void setTilt(float value);
    void setLoPass(float value);
    void setDynamic(float value) { dynamic = value; }
    void setSampleRate(float fs);

    void computeHighPass();
    void computeToneCoefficients();

    // Whether a section runs in the double-precision form.
    bool anySectionInDouble() const
    {
        return hiPassSection.inDouble || lowAllPass.inDouble || highAllPass.inDouble || cutAllPass.inDouble;
    }

    // Clears every section history if one holds Inf or NaN; true if it did.
    bool clearIfNotFinite();

    ZVK_FORCE_INLINE void stepFrame();

    float hiPass = 0.f;
    float dynamic = 0.f;
    float sampleRate = 44100.f;
    float inL = 0.f;
    float inR = 0.f;
    float outL = 0.f;
    float outR = 0.f;
    Biquad hiPassSection;
    Biquad lowAllPass;
    Biquad highAllPass;
    float lowGain = 1.f;
    float highGain = 1.f;
    Biquad cutAllPass;
    float cutGain = 1.f;
    float envelopeWeight = 0.f;

    // The three mix gains for an envelope weight v: low and high tilt, then the cut.
    struct MixGains {
        float low, high, cut;
    };
    ZVK_FORCE_INLINE MixGains mixGains(float v) const
    {
        const bool on = dynamic > 0.5f;
        return {on ? ((1.f - v) * lowGain) + v : lowGain, on ? ((1.f - v) * highGain) + v : highGain,
                on ? (v * cutGain) + (1.f - v) : cutGain};
    }

    // The same operations serve a single float and a channel pair.
    template <typename T, typename Gain>
    ZVK_FORCE_INLINE static T mix(T x, T allPassed, Gain gain)
    {
        return ((x - allPassed) * gain + (allPassed + x)) * 0.5f;
    }
};

ZVK_FORCE_INLINE void ToneFilter::stepFrame()
{
    const MixGains g = mixGains(envelopeWeight);
    // The two channels are independent; stepping them section by section side by side
    // gives the processor two chains to overlap.
    const float h1L = hiPassSection.step(0, inL);
    const float h1R = hiPassSection.step(1, inR);
    const float h2L = mix(h1L, lowAllPass.step(0, h1L), g.low);
    const float h2R = mix(h1R, lowAllPass.step(1, h1R), g.low);
    const float h3L = mix(h2L, highAllPass.step(0, h2L), g.high);
    const float h3R = mix(h2R, highAllPass.step(1, h2R), g.high);
    outL = mix(h3L, cutAllPass.step(0, h3L), g.cut);
    outR = mix(h3R, cutAllPass.step(1, h3R), g.cut);
}

// The filter stepping both channels at once for the length of one block, one section
// (with its mix) at a time, so that each may run on a different frame. Each section
// finds its input in its input slot, where the one before left it (BiquadPair::put);
// now is the frame's slot and g the frame's mix gain. Sections is BiquadPair, or
// DualFormBiquadPair where a section runs in double.
template <typename Sections>
class ToneFilterPairOf {
public:
    ZVK_FORCE_INLINE explicit ToneFilterPairOf(const ToneFilter& f)
        : hiPassSection(f.hiPassSection), lowAllPass(f.lowAllPass), highAllPass(f.highAllPass),
          cutAllPass(f.cutAllPass), lowGain(f.lowGain), highGain(f.highGain), cutGain(f.cutGain),
          modulated(f.dynamic > 0.5f)
    {}

    ZVK_FORCE_INLINE void putInput(ChannelPair x, int now) { hiPassSection.put(x, now); }
    ZVK_FORCE_INLINE void stepHighPass(int now) { lowAllPass.put(hiPassSection.stepPut(now), now); }
    ZVK_FORCE_INLINE void stepLowBand(ChannelPair g, int now)
    {
        highAllPass.put(ToneFilter::mix(lowAllPass.input(now), lowAllPass.stepPut(now), g), now);
    }
    ZVK_FORCE_INLINE void stepHighBand(ChannelPair g, int now)
    {
        cutAllPass.put(ToneFilter::mix(highAllPass.input(now), highAllPass.stepPut(now), g), now);
    }
    ZVK_FORCE_INLINE ChannelPair stepCut(ChannelPair g, int now)
    {
        return ToneFilter::mix(cutAllPass.input(now), cutAllPass.stepPut(now), g);
    }

    // The three mix gains of ToneFilter::mixGains for four frames, one frame per lane,
    // from the frames' envelope weights.
    struct FourGains {
        __m128 low, high, cut;
    };
    ZVK_FORCE_INLINE FourGains gainsOfFour(__m128 v) const
    {
        const __m128 low = _mm_set1_ps(lowGain);
        const __m128 high = _mm_set1_ps(highGain);
        const __m128 cut = _mm_set1_ps(cutGain);
        if (!modulated)
            return {low, high, cut};
        const __m128 rest = _mm_sub_ps(_mm_set1_ps(1.f), v);
        return {_mm_add_ps(_mm_mul_ps(rest, low), v), _mm_add_ps(_mm_mul_ps(rest, high), v),
                _mm_add_ps(_mm_mul_ps(v, cut), rest)};
    }

    // Hands the histories back after a block of frames frames; out is the last frame's
    // output.
    ZVK_FORCE_INLINE void storeState(ToneFilter& f, ChannelPair out, float envelopeWeight, int frames) const
    {
        const ChannelPair in = hiPassSection.input((frames + 3) & 3);
        hiPassSection.storeHistory(f.hiPassSection, frames);
        lowAllPass.storeHistory(f.lowAllPass, frames);
        highAllPass.storeHistory(f.highAllPass, frames);
        cutAllPass.storeHistory(f.cutAllPass, frames);
        f.inL = in.left();
        f.inR = in.right();
        f.outL = out.left();
        f.outR = out.right();
        f.envelopeWeight = envelopeWeight;
    }

private:
    Sections hiPassSection;
    Sections lowAllPass;
    Sections highAllPass;
    Sections cutAllPass;
    float lowGain;
    float highGain;
    float cutGain;
    bool modulated;
};
using ToneFilterPair = ToneFilterPairOf<BiquadPair>;

} // namespace Vst
} // namespace Steinberg
