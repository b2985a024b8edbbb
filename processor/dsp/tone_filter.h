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
    template <typename T>
    ZVK_FORCE_INLINE static T mix(T x, T allPassed, float gain)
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

// The filter stepping both channels at once for the length of one block.
class ToneFilterPair {
public:
    ZVK_FORCE_INLINE explicit ToneFilterPair(const ToneFilter& f)
        : hiPassSection(f.hiPassSection), lowAllPass(f.lowAllPass), highAllPass(f.highAllPass),
          cutAllPass(f.cutAllPass)
    {}

    ZVK_FORCE_INLINE ChannelPair step(ChannelPair x, ToneFilter::MixGains g)
    {
        const ChannelPair h1 = hiPassSection.step(x);
        const ChannelPair h2 = ToneFilter::mix(h1, lowAllPass.step(h1), g.low);
        const ChannelPair h3 = ToneFilter::mix(h2, highAllPass.step(h2), g.high);
        return ToneFilter::mix(h3, cutAllPass.step(h3), g.cut);
    }

    // Hands the histories back; in and out are the last frame's input and output.
    ZVK_FORCE_INLINE void storeState(ToneFilter& f, ChannelPair in, ChannelPair out,
                                     float envelopeWeight) const
    {
        hiPassSection.storeHistory(f.hiPassSection);
        lowAllPass.storeHistory(f.lowAllPass);
        highAllPass.storeHistory(f.highAllPass);
        cutAllPass.storeHistory(f.cutAllPass);
        f.inL = in.left();
        f.inR = in.right();
        f.outL = out.left();
        f.outR = out.right();
        f.envelopeWeight = envelopeWeight;
    }

private:
    BiquadPair hiPassSection;
    BiquadPair lowAllPass;
    BiquadPair highAllPass;
    BiquadPair cutAllPass;
};

} // namespace Vst
} // namespace Steinberg
