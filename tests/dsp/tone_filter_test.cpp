/*
 * Checks the tone stage against ReferenceTone, a one-channel rebuild whose arithmetic goes through
 * add, mul, sub and div, and requires identical output bits for random stereo input over a table
 * of settings. The chain is a high-pass biquad followed by three all-pass sections, each blended
 * with its own input by a gain. Further tests check the default state, the gain mappings, the
 * dynamic blending of those gains, the high-pass corner, the sharing between sections and
 * stability. makeFilter is the one place settings are applied, and sineGain measures a copy so the
 * caller's filter is left as it was.
 */
#include "processor/dsp/tone_filter.h"
#include "tests/dsp/float_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using Steinberg::Vst::Biquad;
using Steinberg::Vst::ToneFilter;
using namespace zvktest;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The stage once more with every rounding explicit, for one channel.
struct ReferenceTone {
    // One section per stage in processing order: the high-pass, then the low, high and cut blends.
    ReferenceSection hp, low, high, cut;
    float lowGain, highGain, cutGain;
    bool on;

    // Mirrors the filter's setters for one channel; fs is the sample rate in hertz and the others
    // are normalized parameter values.
    ReferenceTone(float hiPass, float tilt, float loPass, float dynamic, float fs)
    {
        // Corner frequency from 10 at hiPass 0 to 260 at hiPass 1, e.g. 0.4 gives 0.4*250+10 =
        // 110.
        const float f0 = add(mul(hiPass, 250.f), 10.f);
        // Angle per sample worked out in double and rounded to float once; 110 Hz at 44100 Hz
        // gives about 0.01567.
        const float w = f32((double(f0) * kTwoPi) / double(fs));
        // Resonance from 0.2 at hiPass 0 to 1.5 at hiPass 1, the gains the corner test expects at
        // the corner.
        const float q = f32(double(hiPass) * 1.3 + 0.2);
        hp = referenceFor(Recipe::HighPass, std::cos(w), mul(std::sin(w), div(0.5f, q)));
        const double r = 1.0 / double(fs);
        // Both all-pass angles are fixed constants times the sample period, so they change with fs
        // only, never with a parameter.
        const float w20 = f32(r * 125.66370614359172), w21k = f32(r * 131946.8914507713);
        low = referenceFor(Recipe::AllPass, std::cos(w20), mul(std::sin(w20), 10.f));
        high = referenceFor(Recipe::AllPass, std::cos(w21k), mul(std::sin(w21k), 10.f));
        // The cut section is a copy of the high one made before either is stepped, so both start
        // with the same coefficients.
        cut = high;
        // Tilt maps to 10^((tilt-0.5)*0.6): 0.5 gives 1, 0 about 0.501 and 1 about 1.995; highGain
        // is the float reciprocal, so the two bands mirror each other.
        lowGain = std::pow(10.f, mul(sub(tilt, 0.5f), 0.6f));
        highGain = div(1.f, lowGain);
        // Cut gain is 1 at loPass 1 and falls to 10^-1.2, about 0.0631, at loPass 0.
        cutGain = std::pow(10.f, mul(sub(1.f, loPass), -1.2f));
        // Strictly above 0.5, so a dynamic of exactly 0.5 leaves the modulation off.
        on = dynamic > 0.5f;
    }

    // Returns ((x-a)*g + (a+x))/2: only the difference between input and section output is scaled,
    // so at g = 1 the result is x up to rounding, which is why neutral gains leave the high-pass
    // output alone.
    static float mix(float x, float a, float g) { return mul(add(mul(sub(x, a), g), add(a, x)), 0.5f); }

    // One sample of one channel: x is the input and v the envelope weight for this frame.
    float step(float x, float v)
    {
        // With the modulation on, v moves each tilt gain from its set value at v = 0 to 1 at v = 1
        // and past it beyond 1; e.g. lowGain 0.5 at v 3 gives (1-3)*0.5+3 = 2.
        const float g2 = on ? add(mul(sub(1.f, v), lowGain), v) : lowGain;
        const float g3 = on ? add(mul(sub(1.f, v), highGain), v) : highGain;
        // The cut moves the other way: 1 (no cut) at v = 0 and the full cutGain at v = 1.
        const float g4 = on ? add(mul(v, cutGain), sub(1.f, v)) : cutGain;
        // Each blend sees the previous stage's output, not the dry input.
        const float h1 = hp.step(x);
        const float h2 = mix(h1, low.step(h1), g2);
        const float h3 = mix(h2, high.step(h2), g3);
        return mix(h3, cut.step(h3), g4);
    }
};

// Applies the four parameters, then the sample rate last, and returns the filter by value.
ToneFilter makeFilter(float hiPass, float tilt, float loPass, float dynamic, float fs)
{
    ToneFilter t;
    t.setHiPass(hiPass);
    t.setTilt(tilt);
    t.setLoPass(loPass);
    t.setDynamic(dynamic);
    t.setSampleRate(fs);
    return t;
}

// One row of the bit-exact table: the four parameters and the sample rate.
struct ToneCase {
    float hiPass, tilt, loPass, dynamic, fs;
};

class ToneSettings : public ::testing::TestWithParam<ToneCase> {};

// Steady-state gain of a sine at frequency f through the filter's left channel.
float sineGain(ToneFilter t, float f, float fs)
{
    // Four seconds of samples, e.g. 176400 at 44100 Hz; only the second half is summed, so the
    // ratio reflects the steady state rather than the start.
    const int n = int(fs) * 4;
    double inPower = 0, outPower = 0;
    for (int i = 0; i < n; ++i) {
        const float x = float(std::sin(kTwoPi * double(f) * double(i) / double(fs)));
        t.inL = t.inR = x;
        // Weight 0 on every frame keeps any modulation at the plain gains.
        t.envelopeWeight = 0.f;
        t.stepFrame();
        if (i >= n / 2) {
            inPower += double(x) * x;
            outPower += double(t.outL) * t.outL;
        }
    }
    // Square root of the power ratio, i.e. the RMS gain.
    return float(std::sqrt(outPower / inPower));
}

} // namespace

TEST(ToneFilter, ConstructionState)
{
    ToneFilter t;
    EXPECT_EQ(t.hiPass, 0.f);
    EXPECT_EQ(t.dynamic, 0.f);
    EXPECT_EQ(t.sampleRate, 44100.f);
    EXPECT_EQ(t.lowGain, 1.f);
    EXPECT_EQ(t.highGain, 1.f);
    EXPECT_EQ(t.cutGain, 1.f);
    // A filter set to these neutral values must match the default one bit for bit, so construction
    // already leaves the sections as these settings would.
    const ToneFilter fresh = makeFilter(0.f, 0.5f, 1.f, 0.f, 44100.f);
    EXPECT_EQ(bitsOf(t.hiPassSection.b0), bitsOf(fresh.hiPassSection.b0));
    EXPECT_EQ(bitsOf(t.lowAllPass.a1), bitsOf(fresh.lowAllPass.a1));
}

TEST(ToneFilter, GainMappings)
{
    ToneFilter t;
    t.setTilt(0.5f);
    EXPECT_EQ(t.lowGain, 1.f);
    EXPECT_EQ(t.highGain, 1.f);
    t.setLoPass(1.f);
    EXPECT_EQ(t.cutGain, 1.f);
    t.setTilt(0.f);
    // Tilt 0 gives 10^-0.3, and the high gain must be the exact float reciprocal, not merely
    // close.
    EXPECT_NEAR(t.lowGain, 0.501187f, 1e-6f);
    EXPECT_EQ(bitsOf(t.highGain), bitsOf(div(1.f, t.lowGain)));
    t.setTilt(1.f);
    EXPECT_NEAR(t.lowGain, 1.995262f, 1e-5f);
    t.setLoPass(0.f);
    EXPECT_NEAR(t.cutGain, 0.0630957f, 1e-6f);
}

TEST_P(ToneSettings, MatchesTheFormulasBitForBit)
{
    const ToneCase c = GetParam();
    ToneFilter t = makeFilter(c.hiPass, c.tilt, c.loPass, c.dynamic, c.fs);
    // The right reference is a copy of the freshly built left one, so both channels start alike.
    ReferenceTone left(c.hiPass, c.tilt, c.loPass, c.dynamic, c.fs), right = left;
    // Fixed seed, so every run feeds the same samples.
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> noise(-1.f, 1.f), weight(0.f, 3.f);
    for (int i = 0; i < 20000; ++i) {
        // The right channel gets a quieter signal; the weight is 0 in even blocks of 500 frames
        // and random in [0, 3) in odd ones, e.g. frames 500 to 999, so both the plain and the
        // modulated paths are compared.
        const float l = noise(rng), r = 0.3f * noise(rng), v = (i / 500) % 2 ? weight(rng) : 0.f;
        t.inL = l;
        t.inR = r;
        t.envelopeWeight = v;
        t.stepFrame();
        ASSERT_EQ(bitsOf(t.outL), bitsOf(left.step(l, v))) << i;
        ASSERT_EQ(bitsOf(t.outR), bitsOf(right.step(r, v))) << i;
    }
}

// Covers three sample rates, both ends of each parameter and a dynamic of 0.5, which still counts
// as off.
INSTANTIATE_TEST_SUITE_P(Table, ToneSettings,
                         ::testing::Values(ToneCase{0.f, 0.5f, 1.f, 0.f, 44100.f},
                                           ToneCase{1.f, 0.f, 0.f, 1.f, 48000.f},
                                           ToneCase{0.4f, 0.9f, 0.3f, 0.5f, 96000.f},
                                           ToneCase{0.7f, 0.2f, 0.6f, 0.75f, 44100.f}));

TEST(ToneFilter, NeutralTiltAndCutLeaveTheHighPassAlone)
{
    // Tilt 0.5 and loPass 1 make every blend gain 1 and dynamic 0 keeps them there, so the output
    // is the high-pass alone within rounding.
    ToneFilter t = makeFilter(0.3f, 0.5f, 1.f, 0.f, 48000.f);
    // A copy of the section taken before any frame, driven with the same input.
    Biquad hp = t.hiPassSection;
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> noise(-1.f, 1.f);
    for (int i = 0; i < 10000; ++i) {
        const float x = noise(rng);
        t.inL = t.inR = x;
        t.stepFrame();
        ASSERT_NEAR(t.outL, hp.step(0, x), 1e-5f);
    }
}

TEST(ToneFilter, DynamicModulationMovesTheBandGains)
{
    // With the modulation on, weight V gives the band gains (1-V)*low + V, (1-V)*high + V and
    // V*cut + (1-V); a filter with those gains and the modulation off must sound the same.
    struct Case {
        float dynamic, v, expectLow, expectHigh, expectCut;
    };
    // These gains are written straight into the fields after makeFilter, overriding what the
    // setters computed.
    const float low = 0.5f, high = 2.f, cut = 0.1f;
    const Case cases[] = {
        {1.f, 0.f, low, high, 1.f},        // silence: plain tilt, no cut
        {1.f, 1.f, 1.f, 1.f, cut},         // weight 1: no tilt, full cut
        {1.f, 3.f, 2.f, -1.f, 0.3f - 2.f}, // weight above 1 crosses over
        {0.5f, 3.f, low, high, cut},       // exactly 0.5 is still off
    };
    for (const Case& c : cases) {
        ToneFilter modulated = makeFilter(0.2f, 0.5f, 1.f, c.dynamic, 44100.f);
        modulated.lowGain = low;
        modulated.highGain = high;
        modulated.cutGain = cut;
        ToneFilter fixed = makeFilter(0.2f, 0.5f, 1.f, 0.f, 44100.f);
        fixed.lowGain = c.expectLow;
        fixed.highGain = c.expectHigh;
        fixed.cutGain = c.expectCut;
        for (int i = 0; i < 2000; ++i) {
            // A fast and a slow sine, so the signal has energy at two widely spaced frequencies.
            const float x = std::sin(0.7f * float(i)) + 0.5f * std::sin(0.003f * float(i));
            modulated.inL = modulated.inR = fixed.inL = fixed.inR = x;
            modulated.envelopeWeight = c.v;
            fixed.envelopeWeight = 0.f;
            modulated.stepFrame();
            fixed.stepFrame();
            ASSERT_NEAR(modulated.outL, fixed.outL, 1e-5f) << "dynamic " << c.dynamic << " v " << c.v;
        }
    }
}

TEST(ToneFilter, HighPassCornerAndResonance)
{
    // At its corner a second-order high-pass has the gain Q: 0.2 at HiPass 0 (10 Hz), 1.5 at HiPass 1 (260
    // Hz).
    ToneFilter hp0 = makeFilter(0.f, 0.5f, 1.f, 0.f, 44100.f);
    ToneFilter hp1 = makeFilter(1.f, 0.5f, 1.f, 0.f, 44100.f);
    EXPECT_NEAR(sineGain(hp0, 10.f, 44100.f), 0.2f, 0.01f);
    EXPECT_NEAR(sineGain(hp1, 260.f, 44100.f), 1.5f, 0.02f);
    // Ten times above the corner the high-pass is close to flat.
    EXPECT_NEAR(sineGain(hp1, 2600.f, 44100.f), 1.f, 0.02f);
}

TEST(ToneFilter, HighAndCutSectionsShareCoefficientsNotHistory)
{
    ToneFilter t = makeFilter(0.f, 0.2f, 0.3f, 0.f, 48000.f);
    for (int i = 0; i < 100; ++i) {
        // A repeating pulse: -0.9 on every seventh frame, 0.1 otherwise.
        t.inL = t.inR = (i % 7) ? 0.1f : -0.9f;
        t.stepFrame();
    }
    EXPECT_EQ(bitsOf(t.highAllPass.b0), bitsOf(t.cutAllPass.b0));
    EXPECT_EQ(bitsOf(t.highAllPass.a1), bitsOf(t.cutAllPass.a1));
    EXPECT_EQ(bitsOf(t.highAllPass.invA0), bitsOf(t.cutAllPass.invA0));
    // The cut section's input is the high blend's output, so its history differs here even though
    // its coefficients match.
    EXPECT_NE(bitsOf(t.highAllPass.history[0].y1), bitsOf(t.cutAllPass.history[0].y1));
}

TEST(ToneFilter, EqualChannelsStayEqual)
{
    // Same input on both channels while the weight sweeps 0 to 2.45 in steps of 0.05; the two
    // outputs must be identical bits.
    ToneFilter t = makeFilter(0.6f, 0.1f, 0.2f, 1.f, 44100.f);
    for (int i = 0; i < 5000; ++i) {
        t.inL = t.inR = std::sin(0.05f * float(i));
        t.envelopeWeight = float(i % 50) * 0.05f;
        t.stepFrame();
        ASSERT_EQ(bitsOf(t.outL), bitsOf(t.outR));
    }
}

TEST(ToneFilter, StaysStableBelowFortyTwoKilohertz)
{
    // The 21 kHz sections would reach the Nyquist frequency at these rates.
    for (float fs : {8000.f, 22050.f, 32000.f, 42000.f}) {
        // The harshest settings: full resonance, full tilt, full cut and modulation on, driven
        // with alternating +1 and -1, the highest frequency the rate allows.
        ToneFilter t = makeFilter(1.f, 0.f, 0.f, 1.f, fs);
        float peak = 0.f;
        for (int i = 0; i < 100000; ++i) {
            t.inL = t.inR = (i % 2) ? 1.f : -1.f;
            t.envelopeWeight = 0.5f;
            t.stepFrame();
            peak = std::max(peak, std::fabs(t.outL));
        }
        EXPECT_TRUE(std::isfinite(peak)) << fs;
        // Finite and below 10 over 100000 frames counts as stable.
        EXPECT_LT(peak, 10.f) << fs;
    }
}
