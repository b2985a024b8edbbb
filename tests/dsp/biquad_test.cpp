/*
 * Tests the Biquad section against the single-precision model in float_reference.h. Zero state
 * must give an exact zero output, and coefficients and step outputs must match the model bit for
 * bit for each of the three recipes. The two channels must keep separate histories, and new
 * coefficients must act on the history already built up. The low-pass, high-pass and all-pass
 * recipes must show their expected steady-state gains. The parameterized tests reach the section
 * through apply and the model through referenceFor, so the same recipe and inputs drive both
 * sides.
 */
#include "processor/dsp/biquad.h"
#include "tests/dsp/float_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using Steinberg::Vst::Biquad;
using namespace zvktest;

namespace {

// Returns the largest absolute value from index from to the end, or 0 when from is at or past the
// end; the tests use it to skip the start-up transient before measuring amplitude.
float peakFrom(const std::vector<float>& v, size_t from)
{
    float peak = 0.f;
    for (size_t i = from; i < v.size(); ++i)
        peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

// The name is what the instantiation's name generator turns into the test suffix, so each recipe
// shows up as its own named case.
struct RecipeCase {
    Recipe recipe;
    const char* name;
};

class BiquadRecipe : public ::testing::TestWithParam<RecipeCase> {};

} // namespace

TEST(Biquad, ZeroHistoryAndZeroInputGiveExactZero)
{
    Biquad section;
    section.setHighPass(std::cos(0.3f), std::sin(0.3f) * 0.7f);
    // i & 1 alternates channels 0 and 1 so both histories are exercised; comparing bit patterns
    // against 0u also rejects a negative zero.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bitsOf(section.step(i & 1, 0.f)), 0u);
    for (const auto& h : section.history) {
        EXPECT_EQ(h.x1, 0.f);
        EXPECT_EQ(h.x2, 0.f);
        EXPECT_EQ(h.y1, 0.f);
        EXPECT_EQ(h.y2, 0.f);
    }
}

TEST_P(BiquadRecipe, CoefficientsAndStepsFollowTheSinglePrecisionFormulas)
{
    const Recipe recipe = GetParam().recipe;
    // A fixed seed keeps all 50 trials reproducible; the angle range stays just under pi, and the
    // same c and alpha go to both sides, so any mismatch comes from the coefficient or step
    // arithmetic.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(0.001f, 3.1f), qTerm(0.05f, 10.f), sample(-1.f, 1.f);
    for (int trial = 0; trial < 50; ++trial) {
        const float w = angle(rng);
        const float c = std::cos(w);
        const float alpha = mul(std::sin(w), qTerm(rng));
        Biquad section;
        apply(section, recipe, c, alpha);
        ReferenceSection ref = referenceFor(recipe, c, alpha);
        ASSERT_EQ(bitsOf(section.b0), bitsOf(ref.b0));
        ASSERT_EQ(bitsOf(section.b1), bitsOf(ref.b1));
        ASSERT_EQ(bitsOf(section.b2), bitsOf(ref.b2));
        ASSERT_EQ(bitsOf(section.invA0), bitsOf(ref.invA0));
        ASSERT_EQ(bitsOf(section.a1), bitsOf(ref.a1));
        ASSERT_EQ(bitsOf(section.a2), bitsOf(ref.a2));
        for (int i = 0; i < 200; ++i) {
            const float x = sample(rng);
            // Only channel 0 is stepped, matching the model's single set of four history floats.
            ASSERT_EQ(bitsOf(section.step(0, x)), bitsOf(ref.step(x))) << "trial " << trial << " i " << i;
        }
    }
}

TEST_P(BiquadRecipe, ChannelsKeepIndependentHistories)
{
    Biquad both;
    Biquad leftOnly;
    apply(both, GetParam().recipe, std::cos(0.2f), std::sin(0.2f) * 0.7f);
    apply(leftOnly, GetParam().recipe, std::cos(0.2f), std::sin(0.2f) * 0.7f);
    for (int i = 0; i < 100; ++i) {
        const float x = std::sin(0.05f * float(i));
        const float yBoth = both.step(0, x);
        // Channel 1 gets a different signal; if it touched channel 0's history, yBoth would drift
        // from leftOnly's output.
        both.step(1, -3.f * x + 0.25f);
        ASSERT_EQ(bitsOf(yBoth), bitsOf(leftOnly.step(0, x)));
    }
    // The untouched channel of leftOnly is still zero.
    EXPECT_EQ(leftOnly.history[1].y1, 0.f);
    EXPECT_EQ(leftOnly.history[1].x1, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Recipes, BiquadRecipe,
                         ::testing::Values(RecipeCase{Recipe::HighPass, "HighPass"},
                                           RecipeCase{Recipe::LowPass, "LowPass"},
                                           RecipeCase{Recipe::AllPass, "AllPass"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Biquad, NewCoefficientsApplyAtTheNextStepOnTheOldHistory)
{
    const float cOld = std::cos(0.1f), aOld = std::sin(0.1f) * 0.7f;
    const float cNew = std::cos(0.9f), aNew = std::sin(0.9f) * 2.f;
    Biquad section;
    section.setLowPass(cOld, aOld);
    ReferenceSection ref = referenceFor(Recipe::LowPass, cOld, aOld);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(bitsOf(section.step(0, 0.5f)), bitsOf(ref.step(0.5f)));

    // Setting new coefficients does not clear the history, so the model for the new recipe is
    // given the old model's four history values before its first step.
    section.setHighPass(cNew, aNew);
    ReferenceSection next = referenceFor(Recipe::HighPass, cNew, aNew);
    next.x1 = ref.x1;
    next.x2 = ref.x2;
    next.y1 = ref.y1;
    next.y2 = ref.y2;
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(bitsOf(section.step(0, -0.25f)), bitsOf(next.step(-0.25f)));
}

TEST(Biquad, LowPassPassesAndHighPassBlocksAConstant)
{
    const float w = 0.05f;
    Biquad low, high;
    low.setLowPass(std::cos(w), std::sin(w) * 0.7f);
    high.setHighPass(std::cos(w), std::sin(w) * 0.7f);
    float yLow = 0, yHigh = 0;
    // With w = 0.05 the transient dies out well within 20000 steps; at DC the low-pass numerator
    // sums to 2(1 - c) and the denominator 1 + alpha - 2c + 1 - alpha also to 2(1 - c), giving
    // gain 1, while the high-pass numerator (1 + c)/2 * 2 - (1 + c) is 0.
    for (int i = 0; i < 20000; ++i) {
        yLow = low.step(0, 0.75f);
        yHigh = high.step(0, 0.75f);
    }
    EXPECT_NEAR(yLow, 0.75f, 1e-4f);
    EXPECT_NEAR(yHigh, 0.f, 1e-4f);
}

TEST(Biquad, AllPassKeepsTheLevelAtEveryFrequency)
{
    Biquad section;
    section.setAllPass(std::cos(0.4f), std::sin(0.4f) * 10.f);
    // The all-pass numerator is the denominator reversed: b0 equals a2, which is 1 - alpha, and b2
    // equals a0, which is alpha + 1.
    EXPECT_EQ(bitsOf(section.b0), bitsOf(section.a2));
    EXPECT_EQ(bitsOf(section.b2), bitsOf(std::sin(0.4f) * 10.f + 1.f)); // a0
    for (float w : {0.01f, 0.3f, 1.f, 2.5f}) {
        Biquad s = section;
        std::vector<float> in, out;
        for (int i = 0; i < 40000; ++i) {
            const float x = std::sin(w * float(i));
            in.push_back(x);
            out.push_back(s.step(0, x));
        }
        // Only the second half of each run is measured, so the comparison is between steady-state
        // peaks of a unit sine at each frequency.
        EXPECT_NEAR(peakFrom(out, 20000), peakFrom(in, 20000), 1e-3f) << "w " << w;
    }
}
