#pragma once

#include "processor/dsp/force_inline.h"

#include "processor/dsp/biquad.h"
#include "processor/dsp/float_bits.h"

namespace Steinberg {
namespace Vst {

// Adds a second harmonic (the band squared, DC removed) and a third harmonic (the band
// crossfaded with 1.125b - 1.5b^3) of two user-placed bands of the input. Each band is
// a high-pass at its lower edge followed by a low-pass at its upper edge.
class HarmonicsGenerator {
public:
    HarmonicsGenerator();

    // Run after a change of any of the four positions; amounts need nothing.
    void computeHarmonicBands();
    void setSampleRate(float fs);

    // Whether a section runs in the double-precision form.
    bool anySectionInDouble() const
    {
        return secondHighPass.inDouble || secondLowPass.inDouble || thirdHighPass.inDouble ||
               thirdLowPass.inDouble;
    }

    // Back to the state that silent input settles the stage in (also the starting state).
    void restartHistory();
    // Restarts the stage if a history value is Inf or NaN; true if it did.
    bool restartIfNotFinite();

    ZVK_FORCE_INLINE void stepFrame();

    float h2ndX1 = 0.1f;
    float h2ndAmnt1 = 0.3f;
    float h2ndX2 = 0.3f;
    float h2ndAmnt2 = 0.5f;
    float h3rdX1 = 0.1f;
    float h3rdAmnt1 = 0.2f;
    float h3rdX2 = 0.6f;
    float h3rdAmnt2 = 0.1f;
    float sampleRate = 44100.f;
    float inL = 0.f;
    float inR = 0.f;
    float outL = 0.f;
    float outR = 0.f;
    Biquad secondHighPass;
    Biquad secondLowPass;
    Biquad thirdHighPass;
    Biquad thirdLowPass;

    template <typename T>
    struct DcBlockerOf {
        T squarePrev{};
        T dcOut{};
    };
    using DcBlocker = DcBlockerOf<float>;
    DcBlocker dcBlocker[2];
    float dcPole = 0.f;

    static constexpr float kBandQTerm = floatFromBits(0x3F350BF3); // 1/(2Q), Q = 0.707
    static constexpr float kThirdSpan = floatFromBits(0x45CE4001); // 0.66 * 10000
    static constexpr float kThirdBase = floatFromBits(0x40D33334); // 0.66 * 10
    static constexpr float kDcRate = floatFromBits(0xC35D0D89);    // -221.05287, 0.995 per sample at 44.1 kHz
    // Silence leaves the band at 0 and its square, 2*0*0 - 1, at -1; the blocker rests with
    // that as its previous square and 0 as its output. Starting from 0 instead would send
    // the step from 0 to -1 through the blocker: a thump of -amt2 decaying over ~5 ms.
    static constexpr float kSilentSquare = -1.f;

    // x plus the harmonics of b2 and b3, the second- and third-harmonic bands of x; the same
    // operations serve a single float and a channel pair.
    template <typename T>
    ZVK_FORCE_INLINE static T addHarmonics(T x, T b2, T b3, DcBlockerOf<T>& dc, float pole, float amt2,
                                           float amt3)
    {
        const T s = (b2 * b2) * 2.f - 1.f;
        const T d = pole * dc.dcOut + (s - dc.squarePrev);
        dc.squarePrev = s;
        dc.dcOut = d;
        const T cubic = ((b3 * b3) * b3) * 1.5f - b3 * 1.125f;
        return (((x - b3) - cubic * amt3) + (1.f - amt3) * b3) + amt2 * d;
    }
};

ZVK_FORCE_INLINE void HarmonicsGenerator::stepFrame()
{
    const float amt2 = h2ndAmnt2 + h2ndAmnt1;
    const float amt3 = h3rdAmnt2 + h3rdAmnt1;
    // Channels stepped side by side, section by section: two independent chains to overlap.
    const float hp2L = secondHighPass.step(0, inL);
    const float hp2R = secondHighPass.step(1, inR);
    const float hp3L = thirdHighPass.step(0, inL);
    const float hp3R = thirdHighPass.step(1, inR);
    const float b2L = secondLowPass.step(0, hp2L);
    const float b2R = secondLowPass.step(1, hp2R);
    const float b3L = thirdLowPass.step(0, hp3L);
    const float b3R = thirdLowPass.step(1, hp3R);
    outL = addHarmonics(inL, b2L, b3L, dcBlocker[0], dcPole, amt2, amt3);
    outR = addHarmonics(inR, b2R, b3R, dcBlocker[1], dcPole, amt2, amt3);
}

// The generator stepping both channels at once for the length of one block, in two
// parts that may run on different frames: the high-passes of both bands, then the
// low-passes and the harmonics. Each part finds its input in its sections' input slots
// (BiquadPair::put); now is the frame's slot. Sections is BiquadPair, or
// DualFormBiquadPair where a section runs in double.
template <typename Sections>
class HarmonicsPairOf {
public:
    ZVK_FORCE_INLINE explicit HarmonicsPairOf(const HarmonicsGenerator& g)
        : highPasses(g.secondHighPass, g.thirdHighPass), lowPasses(g.secondLowPass, g.thirdLowPass),
          dcPole(g.dcPole), amt2(g.h2ndAmnt2 + g.h2ndAmnt1), amt3(g.h3rdAmnt2 + g.h3rdAmnt1)
    {
        dc.squarePrev = ChannelPair::of(g.dcBlocker[0].squarePrev, g.dcBlocker[1].squarePrev);
        dc.dcOut = ChannelPair::of(g.dcBlocker[0].dcOut, g.dcBlocker[1].dcOut);
    }

    // The frame's input, left for stepHighPasses; both bands are taken from it, the
    // second band in lanes 0 and 1, the third in lanes 2 and 3.
    ZVK_FORCE_INLINE void putInput(ChannelPair x, int now) { highPasses.put(x.doubled(), now); }
    ZVK_FORCE_INLINE ChannelPair input(int now) const { return highPasses.input(now); }
    ZVK_FORCE_INLINE void stepHighPasses(int now) { lowPasses.put(highPasses.stepPut(now), now); }
    ZVK_FORCE_INLINE ChannelPair stepLowPassesAndAdd(int now)
    {
        const ChannelPair bands = lowPasses.stepPut(now);
        return HarmonicsGenerator::addHarmonics(input(now), bands, bands.upperPair(), dc, dcPole, amt2, amt3);
    }

    // Hands the state back after a block of frames frames; out is the last frame's output.
    ZVK_FORCE_INLINE void storeState(HarmonicsGenerator& g, ChannelPair out, int frames) const
    {
        const ChannelPair in = input((frames + 3) & 3);
        highPasses.storeHistory(g.secondHighPass, g.thirdHighPass, frames);
        lowPasses.storeHistory(g.secondLowPass, g.thirdLowPass, frames);
        g.dcBlocker[0] = {dc.squarePrev.left(), dc.dcOut.left()};
        g.dcBlocker[1] = {dc.squarePrev.right(), dc.dcOut.right()};
        g.inL = in.left();
        g.inR = in.right();
        g.outL = out.left();
        g.outR = out.right();
    }

private:
    Sections highPasses;
    Sections lowPasses;
    HarmonicsGenerator::DcBlockerOf<ChannelPair> dc;
    float dcPole;
    float amt2;
    float amt3;
};
using HarmonicsPair = HarmonicsPairOf<BiquadPair>;

} // namespace Vst
} // namespace Steinberg
