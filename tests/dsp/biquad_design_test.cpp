// The designs that guard the recipes: stable sections at every corner and rate, the
// recipe's own bits wherever those are stable, and the history carried across a jump.
#include "processor/dsp/biquad.h"
#include "tests/dsp/float_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <vector>

using Steinberg::Vst::Biquad;
using Steinberg::Vst::RecipeUse;
using Steinberg::Vst::recipeUseAt;
using namespace zvktest;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Largest pole radius of the rounded coefficients, from the roots of z^2 + A1 z + A2.
double poleRadius(const Biquad& s)
{
    const long double a1 = s.inDouble ? (long double)s.design.a1 : (long double)s.a1 * s.invA0;
    const long double a2 = s.inDouble ? (long double)s.design.a2 : (long double)s.a2 * s.invA0;
    const std::complex<long double> root = std::sqrt(std::complex<long double>(a1 * a1 - 4 * a2, 0));
    return double(std::max(std::abs((-a1 + root) / 2.L), std::abs((-a1 - root) / 2.L)));
}

void design(Biquad& s, Recipe recipe, float w, float qTerm, RecipeUse use = RecipeUse::whereStable)
{
    switch (recipe) {
    case Recipe::HighPass:
        s.designHighPass(w, qTerm, use);
        break;
    case Recipe::LowPass:
        s.designLowPass(w, qTerm, use);
        break;
    case Recipe::AllPass:
        s.designAllPass(w, qTerm, use);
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

// Magnitude of a section's response at angle w, in whichever form it runs.
double magnitudeAt(const Biquad& s, double w)
{
    const std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;
    if (s.inDouble) {
        const Biquad::DoubleForm& f = s.design;
        return std::abs((f.b0 + f.b1 * z1 + f.b2 * z2) / (1.0 + f.a1 * z1 + f.a2 * z2));
    }
    return std::abs((double(s.b0) + double(s.b1) * z1 + double(s.b2) * z2) /
                    (1.0 / double(s.invA0) + double(s.a1) * z1 + double(s.a2) * z2));
}

// The cookbook design itself, in long double.
double designMagnitudeAt(Recipe recipe, double w0, double qTerm, double w)
{
    const long double c = std::cos((long double)w0), alpha = std::sin((long double)w0) * qTerm;
    long double b0 = 0, b1 = 0, b2 = 0;
    switch (recipe) {
    case Recipe::HighPass:
        b0 = b2 = (1 + c) / 2, b1 = -(1 + c);
        break;
    case Recipe::LowPass:
        b0 = b2 = (1 - c) / 2, b1 = 1 - c;
        break;
    case Recipe::AllPass:
        b0 = 1 - alpha, b1 = -2 * c, b2 = 1 + alpha;
        break;
    }
    const std::complex<long double> z1 = std::polar(1.0L, (long double)-w), z2 = z1 * z1;
    return double(std::abs((b0 + b1 * z1 + b2 * z2) / ((1 + alpha) - 2 * c * z1 + (1 - alpha) * z2)));
}

TEST(BiquadDesign, ReplacedSectionsRunTheDesignInDouble)
{
    // 6.6 Hz (Q 0.707) and 20 Hz (Q 0.05) at 768 kHz: the recipe's rounded poles lie on or
    // past the circle, at any use.
    const float w = float(6.6 * kTwoPi / 768000.0), w20 = float(20.0 * kTwoPi / 768000.0);
    Biquad recipeHigh, recipeLow, recipeAll;
    recipeHigh.setHighPass(std::cos(w), std::sin(w) * 0.7072136f);
    recipeLow.setLowPass(std::cos(w), std::sin(w) * 0.7072136f);
    recipeAll.setAllPass(std::cos(w20), std::sin(w20) * 10.f);
    for (const Biquad* s : {&recipeHigh, &recipeLow, &recipeAll})
        EXPECT_GE(poleRadius(*s), 1.0);
    Biquad high, low, all;
    high.designHighPass(w, 0.7072136f);
    low.designLowPass(w, 0.7072136f);
    all.designAllPass(w20, 10.f);
    for (const Biquad* s : {&high, &low, &all}) {
        EXPECT_TRUE(s->inDouble);
        // The packed float step gives 0 for it.
        for (float c : {s->b0, s->b1, s->b2, s->invA0, s->a1, s->a2})
            EXPECT_EQ(bitsOf(c), 0u);
    }
    // The corner's own response, from an octave below to an octave above.
    for (double f : {3.3, 6.6, 13.2}) {
        const double at = f * kTwoPi / 768000.0;
        EXPECT_NEAR(magnitudeAt(high, at) / designMagnitudeAt(Recipe::HighPass, w, 0.7072136, at), 1.0, 1e-5);
        EXPECT_NEAR(magnitudeAt(low, at) / designMagnitudeAt(Recipe::LowPass, w, 0.7072136, at), 1.0, 1e-5);
    }
    EXPECT_NEAR(magnitudeAt(all, 20.0 * kTwoPi / 768000.0), 1.0, 1e-9);
    EXPECT_EQ(all.design.b0, all.design.a2);
    EXPECT_EQ(all.design.b1, all.design.a1);

    // A stable recipe back in its place leaves the double form.
    high.designHighPass(0.05f, 0.7072136f);
    EXPECT_FALSE(high.inDouble);
}

TEST(BiquadDesign, ARecipeSetDirectlyRunsAsGivenFromEitherForm)
{
    // A section running a 6.6 Hz low-pass in double at 768 kHz, settled on a constant, is
    // then given a 2 kHz low-pass recipe directly: it runs that recipe, bit for bit, and
    // goes on from the level it held.
    Biquad s;
    s.designLowPass(float(6.6 * kTwoPi / 768000.0), 0.7072136f);
    ASSERT_TRUE(s.inDouble);
    for (int i = 0; i < 400000; ++i)
        s.step(0, 0.5f);
    const float w = float(2000.0 * kTwoPi / 768000.0);
    const float cosW = std::cos(w), alpha = mul(std::sin(w), 0.7072136f);
    s.setLowPass(cosW, alpha);
    EXPECT_FALSE(s.inDouble);
    const ReferenceSection ref = referenceFor(Recipe::LowPass, cosW, alpha);
    EXPECT_EQ(bitsOf(s.b0), bitsOf(ref.b0));
    EXPECT_EQ(bitsOf(s.a1), bitsOf(ref.a1));
    EXPECT_EQ(bitsOf(s.invA0), bitsOf(ref.invA0));
    for (int i = 0; i < 2000; ++i)
        ASSERT_NEAR(s.step(0, 0.5f), 0.5f, 1e-4f) << i;
}

TEST(BiquadDesign, AccurateUseHoldsTheCornersResponse)
{
    // Above 96 kHz every corner the stages use keeps the design's response within 0.2 dB
    // from 2 Hz to 1 kHz down to -40 dB, in whichever form; at 96 kHz and below the recipe
    // stays wherever it is stable.
    EXPECT_EQ(recipeUseAt(96000.f), RecipeUse::whereStable);
    EXPECT_EQ(recipeUseAt(176400.f), RecipeUse::whereAccurate);
    int inDouble = 0;
    for (float fs : {176400.f, 192000.f, 352800.f, 384000.f, 705600.f, 768000.f})
        for (Recipe recipe : {Recipe::HighPass, Recipe::LowPass}) // |A| is 1 either way
            for (float qTerm : kQTerms)
                for (double f = 6.6; f < 300.0; f *= 1.03) {
                    const float w = float(f * kTwoPi / fs);
                    Biquad s;
                    design(s, recipe, w, qTerm, RecipeUse::whereAccurate);
                    inDouble += s.inDouble;
                    for (double probe : {2.0, 5.0, 30.0, 1000.0}) {
                        const double at = probe * kTwoPi / fs;
                        const double want = designMagnitudeAt(recipe, w, qTerm, at);
                        if (want < 0.01)
                            continue; // deep in the stop band, below -40 dB
                        ASSERT_NEAR(20 * std::log10(magnitudeAt(s, at) / want), 0.0, 0.2)
                            << fs << " Hz rate, corner " << f << ", qTerm " << qTerm << ", at " << probe;
                    }
                }
    EXPECT_GT(inDouble, 0);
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

TEST(BiquadHistoryCarry, CornersMovedAcrossFormsAtTheHighestRateStayNearTheSignalLevel)
{
    // At 768 kHz under a 40 Hz sine of 0.5: a high-pass corner jumping between 260 Hz
    // (single precision) and 10 Hz (double), and one moved on every sample from 10 Hz to
    // 260 Hz and back. Rounding the carried history to float here once threw the output
    // to 1e37.
    const double fs = 768000.0;
    auto input = [&](int i) { return 0.5f * float(std::sin(kTwoPi * 40.0 * i / fs)); };
    auto corner = [&](double f, float q) { return std::make_pair(float(f * kTwoPi / fs), 0.5f / q); };
    Biquad jumping, moving;
    float jumpPeak = 0.f, movePeak = 0.f;
    const int frames = int(fs);
    for (int i = 0; i < frames; ++i) {
        if (i % 48000 == 0) {
            const auto [w, k] = (i / 48000) % 2 ? corner(10.0, 0.2f) : corner(260.0, 1.5f);
            const Biquad before = jumping;
            jumping.designHighPass(w, k, RecipeUse::whereAccurate);
            jumping.carryHistoryFrom(before);
        }
        const double position = 1.0 - std::fabs(2.0 * i / frames - 1.0);
        const auto [w, k] = corner(10.0 + 250.0 * position, float(0.2 + 1.3 * position));
        const Biquad before = moving;
        moving.designHighPass(w, k, RecipeUse::whereAccurate);
        moving.carryHistoryFrom(before);
        jumpPeak = std::max(jumpPeak, std::fabs(jumping.step(0, input(i))));
        movePeak = std::max(movePeak, std::fabs(moving.step(0, input(i))));
    }
    EXPECT_LT(jumpPeak, 1.f);
    EXPECT_LT(movePeak, 1.f);
}

TEST(BiquadHistoryCarry, ADesignOutsideTheStabilityTriangleKeepsTheHistoryAsItIs)
{
    // Poles on or past the unit circle have no state-variable memories to read or write;
    // mapped anyway, the history came out up to 45 times larger. Nothing in the stages
    // reaches such a design: their corners stay within 1 Hz .. 0.49 fs.
    const float fs = 48000.f, q = 0.7072136f;
    const float kHz = float(1000.0 * kTwoPi / fs);
    auto outsideHighPass = [](Biquad& s) { s.setHighPass(-0.999f, -1e-4f); };     // A2 > 1
    auto lowPassAtPi = [&](Biquad& s) { s.designLowPass(float(kTwoPi / 2), q); }; // sin(float(pi)) < 0
    auto highPassAt1k = [&](Biquad& s) { s.designHighPass(kHz, q); };
    auto lowPassAt1k = [&](Biquad& s) { s.designLowPass(kHz, q); };
    struct Case {
        const char* name;
        std::function<void(Biquad&)> from, to;
    };
    const Case cases[] = {
        {"low-pass designed at float(pi), carried to a 1 kHz low-pass", lowPassAtPi, lowPassAt1k},
        {"high-pass recipe outside the triangle, carried to a 1 kHz high-pass", outsideHighPass,
         highPassAt1k},
        {"1 kHz high-pass carried to a high-pass recipe outside the triangle", highPassAt1k, outsideHighPass},
        {"1 kHz low-pass carried to a low-pass designed at float(pi)", lowPassAt1k, lowPassAtPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Biquad s;
        c.from(s);
        for (int i = 0; i < 200; ++i)
            s.step(0, 0.15f * std::sin(0.9f * float(i)));
        const Biquad before = s;
        c.to(s);
        ASSERT_FALSE(before.design.isStable() && s.design.isStable());
        const Biquad beforeCarry = s;
        s.carryHistoryFrom(before);
        EXPECT_EQ(std::memcmp(s.history, beforeCarry.history, sizeof s.history), 0);
        EXPECT_EQ(std::memcmp(s.doubleHistory, beforeCarry.doubleHistory, sizeof s.doubleHistory), 0);
    }
}
