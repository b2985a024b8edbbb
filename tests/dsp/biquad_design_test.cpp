// The designs that guard the recipes: stable sections at every corner and rate, the
// recipe's own bits wherever those are stable, and the history carried across a jump.
#include "processor/dsp/biquad.h"
#include "tests/dsp/float_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

using Steinberg::Vst::Biquad;
using namespace zvktest;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Largest pole radius of the rounded coefficients, from the roots of z^2 + A1 z + A2.
double poleRadius(const Biquad& s)
{
    const long double a1 = (long double)s.a1 * s.invA0, a2 = (long double)s.a2 * s.invA0;
    const std::complex<long double> root = std::sqrt(std::complex<long double>(a1 * a1 - 4 * a2, 0));
    return double(std::max(std::abs((-a1 + root) / 2.L), std::abs((-a1 - root) / 2.L)));
}

void design(Biquad& s, Recipe recipe, float w, float qTerm)
{
    switch (recipe) {
    case Recipe::HighPass:
        s.designHighPass(w, qTerm);
        break;
    case Recipe::LowPass:
        s.designLowPass(w, qTerm);
        break;
    case Recipe::AllPass:
        s.designAllPass(w, qTerm);
        break;
    }
}

const Recipe kRecipes[] = {Recipe::HighPass, Recipe::LowPass, Recipe::AllPass};
// 1/(2Q) of every section the stages build: Q 1.5 and 0.2 (high-pass ends), 0.707, 0.05.
const float kQTerms[] = {0.33333334f, 2.5f, 0.7072136f, 10.f};

} // namespace

TEST(BiquadDesign, EveryCornerIsStableAtEveryRate)
{
    for (float fs : {8000.f, 22050.f, 44100.f, 96000.f, 192000.f, 352800.f, 384000.f, 705600.f, 768000.f})
        for (Recipe recipe : kRecipes)
            for (float qTerm : kQTerms)
                for (double f = 1.0; f < 0.49 * fs; f *= 1.01) {
                    Biquad s;
                    design(s, recipe, float(f * kTwoPi / fs), qTerm);
                    ASSERT_LT(poleRadius(s), 1.0) << fs << " Hz rate, corner " << f << ", qTerm " << qTerm;
                }
}

TEST(BiquadDesign, KeepsTheRecipeBitsWhereTheyAreStable)
{
    int kept = 0, replaced = 0;
    for (float fs : {44100.f, 48000.f, 96000.f, 384000.f, 768000.f})
        for (Recipe recipe : kRecipes)
            for (float qTerm : kQTerms)
                for (double f = 1.0; f < 0.49 * fs; f *= 1.05) {
                    const float w = float(f * kTwoPi / fs);
                    Biquad s;
                    design(s, recipe, w, qTerm);
                    const ReferenceSection ref = referenceFor(recipe, std::cos(w), mul(std::sin(w), qTerm));
                    Biquad recipeOnly;
                    apply(recipeOnly, recipe, std::cos(w), mul(std::sin(w), qTerm));
                    if (poleRadius(recipeOnly) < 1.0) {
                        ++kept;
                        ASSERT_EQ(bitsOf(s.b0), bitsOf(ref.b0));
                        ASSERT_EQ(bitsOf(s.b1), bitsOf(ref.b1));
                        ASSERT_EQ(bitsOf(s.invA0), bitsOf(ref.invA0));
                        ASSERT_EQ(bitsOf(s.a1), bitsOf(ref.a1));
                        ASSERT_EQ(bitsOf(s.a2), bitsOf(ref.a2));
                    } else {
                        ++replaced;
                    }
                }
    EXPECT_GT(replaced, 0); // the 10 Hz corners at the highest rates
    EXPECT_GT(kept, 10 * replaced);
}

TEST(BiquadDesign, ReplacedSectionsKeepTheirShape)
{
    // 6.6 Hz (Q 0.707) and 20 Hz (Q 0.05) at 768 kHz: the recipe's rounded poles lie on or
    // past the circle.
    const float w = float(6.6 * kTwoPi / 768000.0), w20 = float(20.0 * kTwoPi / 768000.0);
    Biquad recipeHigh, recipeLow, recipeAll;
    recipeHigh.setHighPass(std::cos(w), std::sin(w) * 0.7072136f);
    recipeLow.setLowPass(std::cos(w), std::sin(w) * 0.7072136f);
    recipeAll.setAllPass(std::cos(w20), std::sin(w20) * 10.f);
    Biquad high, low, all;
    high.designHighPass(w, 0.7072136f);
    low.designLowPass(w, 0.7072136f);
    all.designAllPass(w20, 10.f);
    for (const Biquad* s : {&recipeHigh, &recipeLow, &recipeAll})
        EXPECT_GE(poleRadius(*s), 1.0);
    for (const Biquad* s : {&high, &low, &all}) {
        EXPECT_EQ(s->invA0, 1.f);
        EXPECT_LT(poleRadius(*s), 1.0);
    }
    // The high-pass blocks DC exactly; the low-pass passes it with gain 1; the all-pass
    // numerator mirrors its feedback.
    EXPECT_EQ(double(high.b0) + high.b1 + high.b2, 0.0);
    EXPECT_NEAR((double(low.b0) + low.b1 + low.b2) / (1.0 + low.a1 + low.a2), 1.0, 1e-6);
    EXPECT_EQ(all.b0, all.a2);
    EXPECT_EQ(all.b1, all.a1);
    EXPECT_EQ(all.b2, 1.f);
}

TEST(BiquadHistoryCarry, AnEquivalentSectionContinuesTheSameOutput)
{
    // Every coefficient doubled and invA0 halved: the same filter in other bits.
    Biquad s;
    s.designHighPass(0.05f, 0.7072136f);
    for (int i = 0; i < 500; ++i)
        s.step(0, std::sin(0.07f * float(i)));
    Biquad same = s;
    same.b0 *= 2.f;
    same.b1 *= 2.f;
    same.b2 *= 2.f;
    same.a1 *= 2.f;
    same.a2 *= 2.f;
    same.invA0 *= 0.5f;
    same.carryHistoryFrom(s);
    for (int i = 500; i < 700; ++i) {
        const float x = std::sin(0.07f * float(i));
        ASSERT_NEAR(same.step(0, x), s.step(0, x), 1e-5f) << i;
    }
}

TEST(BiquadHistoryCarry, UnchangedCoefficientsOrEmptyHistoryStayBitExact)
{
    Biquad s;
    s.designLowPass(0.3f, 0.7072136f);
    for (int i = 0; i < 50; ++i)
        s.step(1, 0.25f * float(i % 7));
    const Biquad before = s;
    s.carryHistoryFrom(before);
    EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0);

    Biquad empty;
    empty.designLowPass(0.3f, 0.7072136f);
    const Biquad emptyBefore = empty;
    empty.designLowPass(0.001f, 0.7072136f);
    empty.carryHistoryFrom(emptyBefore);
    for (const auto& h : empty.history)
        EXPECT_TRUE(bitsOf(h.y1) == 0u && bitsOf(h.y2) == 0u);
}

TEST(BiquadHistoryCarry, AJumpToALowCornerStaysNearTheSignalLevel)
{
    // A high-pass moved from 666 Hz to 6.6 Hz at 48 kHz under a 440 Hz sine of 0.5: with the
    // raw history the slow new poles integrate it into a transient of about 10.
    const float fs = 48000.f;
    for (Recipe recipe : {Recipe::HighPass, Recipe::LowPass}) {
        Biquad s;
        design(s, recipe, float(666.0 * kTwoPi / fs), 0.7072136f);
        int i = 0;
        for (; i < 48000; ++i)
            s.step(0, 0.5f * float(std::sin(kTwoPi * 440.0 * i / fs)));
        const Biquad before = s;
        design(s, recipe, float(6.6 * kTwoPi / fs), 0.7072136f);
        s.carryHistoryFrom(before);
        float peak = 0.f;
        for (; i < 72000; ++i)
            peak = std::max(peak, std::fabs(s.step(0, 0.5f * float(std::sin(kTwoPi * 440.0 * i / fs)))));
        EXPECT_LT(peak, 1.f);
    }
}
