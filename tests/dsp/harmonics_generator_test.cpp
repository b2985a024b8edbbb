/*
 * Tests HarmonicsGenerator against ReferenceChannel, a per-channel restatement of the stage. Each
 * channel band-limits the input twice with a high-pass followed by a low-pass. It squares the
 * second band and passes the result through a DC blocker, and builds a cubic of the third band.
 * These terms are mixed with the input using the summed amount handles. Handles are written
 * through setHandles, which ends with computeHarmonicBands so the band coefficients reflect the
 * positions. Other tests cover defaults, silence, restart after a non-finite history, zero
 * amounts, swapped edge positions, amount-only edits, channel symmetry and low sample rates.
 */
#include "processor/dsp/harmonics_generator.h"
#include "tests/dsp/float_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using Steinberg::Vst::Biquad;
using Steinberg::Vst::HarmonicsGenerator;
using namespace zvktest;

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Handles {
    float x1, amnt1, x2, amnt2, y1, yAmnt1, y2, yAmnt2; // second pair, then third pair
};

void setHandles(HarmonicsGenerator& h, const Handles& v)
{
    h.h2ndX1 = v.x1;
    h.h2ndAmnt1 = v.amnt1;
    h.h2ndX2 = v.x2;
    h.h2ndAmnt2 = v.amnt2;
    h.h3rdX1 = v.y1;
    h.h3rdAmnt1 = v.yAmnt1;
    h.h3rdX2 = v.y2;
    h.h3rdAmnt2 = v.yAmnt2;
    // Writing the position fields alone leaves the coefficients as they were; computeHarmonicBands
    // has to run after any position change.
    h.computeHarmonicBands();
}

// The stage once more, with every rounding explicit, for one channel.
struct ReferenceChannel {
    ReferenceSection hp2, lp2, hp3, lp3;
    // The DC blocker starts where silence leaves it: the square of a zero band is -1.
    float pole, squarePrev = -1, dcOut = 0;

    ReferenceChannel(const Handles& v, float fs)
    {
        // The angle is 2 pi f / fs evaluated in double and rounded to float once.
        const double r = 1.0 / double(fs);
        const float k = 0.7072136f;
        auto angle = [&](float f) { return f32((double(f) * kTwoPi) * r); };
        auto band = [&](ReferenceSection& hp, ReferenceSection& lp, float lo, float hi) {
            const float wLo = angle(lo), wHi = angle(hi);
            // The band's lower edge sets the high-pass and the upper edge the low-pass, both with
            // alpha = sin(w) times the same k.
            hp = referenceFor(Recipe::HighPass, std::cos(wLo), mul(std::sin(wLo), k));
            lp = referenceFor(Recipe::LowPass, std::cos(wHi), mul(std::sin(wHi), k));
        };
        // min and max make the handle order irrelevant; with kInitial's 0.1 and 0.3 the second
        // band spans 0.1 * 10000 + 10 = 1010 Hz to 3010 Hz, and the third band uses its own span
        // and base in the same way.
        band(hp2, lp2, add(mul(std::min(v.x1, v.x2), 10000.f), 10.f),
             add(mul(std::max(v.x1, v.x2), 10000.f), 10.f));
        band(hp3, lp3, add(mul(std::min(v.y1, v.y2), 6600.0005f), 6.6000004f),
             add(mul(std::max(v.y1, v.y2), 6600.0005f), 6.6000004f));
        // The pole is derived from fs, so a sample-rate change must recompute it along with the
        // bands.
        pole = std::exp(div(-221.05287f, fs));
    }

    float step(float x, float amt2, float amt3)
    {
        const float b2 = lp2.step(hp2.step(x));
        const float b3 = lp3.step(hp3.step(x));
        // s = 2 b2 squared - 1, which turns a sine at angle theta into -cos(2 theta); a silent
        // band gives -1, which is why squarePrev starts there and d stays 0.
        const float s = sub(mul(mul(b2, b2), 2.f), 1.f);
        // A one-pole DC blocker: the new output is the pole times the last output plus the change
        // in s.
        const float d = add(mul(pole, dcOut), sub(s, squarePrev));
        squarePrev = s;
        dcOut = d;
        // The cubic is 0.375 times (4 b3 cubed - 3 b3).
        const float cubic = sub(mul(mul(mul(b3, b3), b3), 1.5f), mul(b3, 1.125f));
        // With both amounts 0 this reduces to x - b3 + b3, which can differ from x by rounding;
        // the operation order here is the one the stage must follow to match bit for bit.
        return add(add(sub(sub(x, b3), mul(cubic, amt3)), mul(sub(1.f, amt3), b3)), mul(amt2, d));
    }
};

bool sameCoefficients(const Biquad& a, const Biquad& b)
{
    // All six coefficients are compared by bit pattern, so a sign difference on zero counts as a
    // mismatch.
    return bitsOf(a.b0) == bitsOf(b.b0) && bitsOf(a.b1) == bitsOf(b.b1) && bitsOf(a.b2) == bitsOf(b.b2) &&
           bitsOf(a.invA0) == bitsOf(b.invA0) && bitsOf(a.a1) == bitsOf(b.a1) && bitsOf(a.a2) == bitsOf(b.a2);
}

bool sameBands(const HarmonicsGenerator& a, const HarmonicsGenerator& b)
{
    return sameCoefficients(a.secondHighPass, b.secondHighPass) &&
           sameCoefficients(a.secondLowPass, b.secondLowPass) &&
           sameCoefficients(a.thirdHighPass, b.thirdHighPass) &&
           sameCoefficients(a.thirdLowPass, b.thirdLowPass);
}

// Mirrors the construction values, three of which ConstructionState checks directly.
const Handles kInitial{0.1f, 0.3f, 0.3f, 0.5f, 0.1f, 0.2f, 0.6f, 0.1f};

struct HarmonicsCase {
    Handles handles;
    float sampleRate;
};

class HarmonicsSettings : public ::testing::TestWithParam<HarmonicsCase> {};

} // namespace

TEST(HarmonicsGenerator, ConstructionState)
{
    HarmonicsGenerator h;
    EXPECT_EQ(h.h2ndX1, 0.1f);
    EXPECT_EQ(h.h2ndAmnt2, 0.5f);
    EXPECT_EQ(h.h3rdX2, 0.6f);
    EXPECT_EQ(h.sampleRate, 44100.f);
    EXPECT_NEAR(h.dcPole, 0.995f, 1e-5f);
    EXPECT_EQ(bitsOf(HarmonicsGenerator::kBandQTerm), 0x3F350BF3u);
    EXPECT_EQ(bitsOf(HarmonicsGenerator::kThirdSpan), 0x45CE4001u);
    EXPECT_EQ(bitsOf(HarmonicsGenerator::kThirdBase), 0x40D33334u);
    EXPECT_EQ(bitsOf(HarmonicsGenerator::kDcRate), 0xC35D0D89u);
    for (const Biquad* s : {&h.secondHighPass, &h.secondLowPass, &h.thirdHighPass, &h.thirdLowPass})
        for (const auto& hist : s->history)
            EXPECT_EQ(hist.y1, 0.f);
}

TEST_P(HarmonicsSettings, MatchesTheFormulasBitForBit)
{
    const HarmonicsCase c = GetParam();
    HarmonicsGenerator h;
    h.setSampleRate(c.sampleRate);
    setHandles(h, c.handles);
    // Each channel gets its own reference because the generator keeps separate histories per
    // channel.
    ReferenceChannel left(c.handles, c.sampleRate), right(c.handles, c.sampleRate);
    // Each pair's two amounts act as their sum, added in this order.
    const float amt2 = add(c.handles.amnt2, c.handles.amnt1);
    const float amt3 = add(c.handles.yAmnt2, c.handles.yAmnt1);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> noise(-1.f, 1.f);
    for (int i = 0; i < 20000; ++i) {
        const float l = 0.6f * std::sin(0.031f * float(i)) + 0.2f * noise(rng);
        // The right channel gets independent noise, so crossed channels or shared state would show
        // up.
        const float r = noise(rng);
        h.inL = l;
        h.inR = r;
        h.stepFrame();
        ASSERT_EQ(bitsOf(h.outL), bitsOf(left.step(l, amt2, amt3))) << i;
        ASSERT_EQ(bitsOf(h.outR), bitsOf(right.step(r, amt2, amt3))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HarmonicsSettings,
    ::testing::Values(HarmonicsCase{kInitial, 44100.f},
                      HarmonicsCase{{0.9f, 1.f, 0.05f, 1.f, 0.7f, 1.f, 0.2f, 0.6f}, 48000.f},
                      HarmonicsCase{{0.f, 0.f, 1.f, 0.2f, 1.f, 0.5f, 0.f, 0.5f}, 96000.f},
                      HarmonicsCase{{0.5f, 0.25f, 0.5f, 0.25f, 0.4f, 0.f, 0.4f, 0.f}, 44100.f}));

TEST(HarmonicsGenerator, SilenceGivesSilenceFromTheFirstSample)
{
    HarmonicsGenerator h;
    setHandles(h, {0.9f, 1.f, 0.05f, 1.f, 0.7f, 1.f, 0.2f, 0.6f});
    // setHandles leaves the DC blocker at rest, with squarePrev at -1 and dcOut at 0.
    EXPECT_EQ(h.dcBlocker[0].squarePrev, -1.f);
    EXPECT_EQ(h.dcBlocker[1].dcOut, 0.f);
    for (int i = 0; i < 1000; ++i) {
        h.inL = h.inR = 0.f;
        h.stepFrame();
        ASSERT_EQ(bitsOf(h.outL), 0u) << i;
        ASSERT_EQ(bitsOf(h.outR), 0u) << i;
    }
}

TEST(HarmonicsGenerator, RestartsFromRestWhenAHistoryIsNotFinite)
{
    HarmonicsGenerator h;
    // With every history finite the call reports false.
    EXPECT_FALSE(h.restartIfNotFinite());
    for (int i = 0; i < 100; ++i) {
        h.inL = 0.5f;
        // A single infinite sample on the right channel at frame 50 drives that channel's DC
        // blocker output to a non-finite value.
        h.inR = i == 50 ? INFINITY : -0.5f;
        h.stepFrame();
    }
    EXPECT_FALSE(std::isfinite(h.dcBlocker[1].dcOut));
    // The call reports true and restores the rest state, which is checked against a freshly built
    // generator.
    EXPECT_TRUE(h.restartIfNotFinite());
    const HarmonicsGenerator fresh;
    for (int i = 0; i < 200; ++i) {
        h.inL = h.inR = 0.f;
        h.stepFrame();
        ASSERT_EQ(bitsOf(h.outR), 0u) << i; // back at rest for the right channel
    }
    EXPECT_EQ(bitsOf(h.dcBlocker[1].squarePrev), bitsOf(fresh.dcBlocker[1].squarePrev));
}

TEST(HarmonicsGenerator, ZeroAmountsPassTheInput)
{
    HarmonicsGenerator h;
    setHandles(h, {0.2f, 0.f, 0.7f, 0.f, 0.05f, 0.f, 0.9f, 0.f});
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> noise(-1.f, 1.f);
    for (int i = 0; i < 10000; ++i) {
        const float x = noise(rng);
        h.inL = h.inR = x;
        h.stepFrame();
        // ASSERT_NEAR is used rather than a bit match, because subtracting and re-adding b3 rounds
        // twice.
        ASSERT_NEAR(h.outL, x, 1e-6f);
    }
}

TEST(HarmonicsGenerator, SwappedPositionsGiveTheSameBands)
{
    HarmonicsGenerator a, b;
    setHandles(a, {0.2f, 0.3f, 0.7f, 0.5f, 0.1f, 0.2f, 0.6f, 0.1f});
    // Each edge pair is swapped; min and max in the band setup must yield identical coefficients.
    setHandles(b, {0.7f, 0.3f, 0.2f, 0.5f, 0.6f, 0.2f, 0.1f, 0.1f});
    EXPECT_TRUE(sameBands(a, b));
}

TEST(HarmonicsGenerator, AmountChangesLeaveTheBandsAlone)
{
    HarmonicsGenerator a;
    // The copy is taken before the amount writes, and no recompute is called, so the bands must
    // stay exactly as constructed.
    const HarmonicsGenerator before = a;
    a.h2ndAmnt1 = 0.9f;
    a.h3rdAmnt2 = 0.f;
    EXPECT_TRUE(sameBands(a, before));
}

TEST(HarmonicsGenerator, EqualChannelsStayEqual)
{
    HarmonicsGenerator h;
    setHandles(h, {0.05f, 1.f, 0.4f, 1.f, 0.1f, 1.f, 0.3f, 1.f});
    for (int i = 0; i < 5000; ++i) {
        h.inL = h.inR = 0.9f * std::sin(0.02f * float(i));
        h.stepFrame();
        // Equal inputs, shared coefficients and identical starting histories must give
        // bit-identical outputs on both channels.
        ASSERT_EQ(bitsOf(h.outL), bitsOf(h.outR));
    }
}

TEST(HarmonicsGenerator, BandsAtLowSampleRatesStayStable)
{
    // At 16 kHz the second band's upper edge (10010 Hz) would pass the Nyquist frequency.
    for (float fs : {8000.f, 16000.f, 22050.f}) {
        HarmonicsGenerator h;
        h.setSampleRate(fs);
        // Every position at 1 puts both bands at their highest edges.
        setHandles(h, {1.f, 0.5f, 1.f, 0.5f, 1.f, 0.5f, 1.f, 0.5f});
        float peak = 0.f;
        for (int i = 0; i < 50000; ++i) {
            h.inL = h.inR = (i % 3 == 0) ? 1.f : -0.5f;
            h.stepFrame();
            peak = std::max(peak, std::fabs(h.outL));
        }
        EXPECT_TRUE(std::isfinite(peak)) << fs;
        // The bound of 20 is loose against an input peak of 1; it only rules out a section that
        // diverges.
        EXPECT_LT(peak, 20.f) << fs;
    }
}
