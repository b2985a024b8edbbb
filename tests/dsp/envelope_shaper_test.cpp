/*
 * Tests EnvelopeShaper against ReferenceShaper, which restates the per-frame stage with each
 * operation rounded through the float_reference helpers. The tests pin the class constants' bit
 * patterns and the construction defaults, and check how the coefficients are rescaled when the
 * sample rate changes. Outputs, both followers and the weight must match the reference bit for bit
 * across a table of settings. Behaviour tests cover silence, neutral settings, the attack step
 * response, the release case holding the weight, and the boost cap. Every test writes inL and inR,
 * calls stepFrame, then reads outL, outR and the state fields.
 */
#include "processor/dsp/envelope_shaper.h"
#include "tests/dsp/float_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using Steinberg::Vst::EnvelopeShaper;
using namespace zvktest;

namespace {

// The stage written out once more with every rounding explicit.
struct ReferenceShaper {
    // attackInv and releaseInv hold 1 minus the knob values; the two coefficients are copied from
    // the shaper under test, so the reference checks the per-frame arithmetic rather than the
    // coefficient derivation.
    float attackInv, releaseInv, fastCoef, slowCoef;
    float fastEnv = 0, slowEnv = 0, weight = 0;

    // A rising input pulls the envelope a fixed tenth of the way per frame, independent of sample
    // rate, while a falling input decays through the one-pole coefficient, so only the fall speed
    // depends on the rate.
    static float follow(float env, float x, float coef)
    {
        if (x > env)
            return add(mul(env, 0.9f), mul(x, 0.100000024f));
        return add(mul(sub(1.f, coef), x), mul(coef, env));
    }
    // Gives twice the distance of inv from 0.5, in this exact operation order: 0.8 gives (0.3 +
    // 0.8) - 0.5 = 0.6, 0.2 gives 0.3 + 0.3 = 0.6, and 0.5 takes the second branch and gives 0.
    static float depth(float inv)
    {
        return inv > 0.5f ? sub(add(sub(inv, 0.5f), inv), 0.5f) : add(sub(0.5f, inv), sub(0.5f, inv));
    }
    // Blends the ratio with 1 by depth; at or below 0.5 the blend is inverted, and the result is
    // capped at 2. For inv 1, depth is 1 and g is the ratio itself; for inv 0, depth is also 1 but
    // g becomes 1 / ratio; for inv 0.5, g is exactly 1.
    static float gainFor(float inv, float ratio)
    {
        const float h = depth(inv);
        float g = add(mul(h, ratio), sub(1.f, h));
        if (!(inv > 0.5f))
            g = div(1.f, g);
        return g < 2.f ? g : 2.f;
    }
    float step(float l, float r, float& outL, float& outR)
    {
        // The detector is the mean of the two channels' absolute values.
        const float x = mul(add(std::fabs(l), std::fabs(r)), 0.5f);
        fastEnv = follow(fastEnv, x, fastCoef);
        slowEnv = follow(slowEnv, x, slowCoef);
        const float t = mul(fastEnv, 1.65f);
        float g = 1.f;
        // The release case leaves weight untouched and the attack case sets it to t / slowEnv,
        // while every other frame zeroes it. This includes slowEnv exactly equal to t, which fails
        // both strict comparisons.
        if (slowEnv > 0.00031f && slowEnv > t)
            g = gainFor(releaseInv, div(t, slowEnv));
        else if (fastEnv > 0.00031f && slowEnv < t) {
            const float q = div(slowEnv, t);
            weight = div(1.f, q);
            g = gainFor(attackInv, q);
        } else
            weight = 0.f;
        outL = mul(g, l);
        outR = mul(g, r);
        return g;
    }
};

// Bursts with silences between them, so every branch is taken.
float burstSignal(int i, std::mt19937& rng)
{
    // The distribution is rebuilt on each call, but the draws come from the shared rng, so the
    // sequence depends on the caller's call order.
    std::uniform_real_distribution<float> noise(-1.f, 1.f);
    const int phase = i % 30000;
    // Each 30000-frame cycle is 8000 loud frames at 0.8, 12000 quiet frames at 0.05 and 10000
    // silent frames.
    const float level = phase < 8000 ? 0.8f : (phase < 20000 ? 0.05f : 0.f);
    return level * noise(rng);
}

} // namespace

TEST(EnvelopeShaper, ConstantsHaveTheirBitPatterns)
{
    // Each constant is compared by exact bit pattern. The last check requires that 1 minus
    // kRiseKeep, rounded once, gives the same bits as kRiseTake.
    EXPECT_EQ(bitsOf(EnvelopeShaper::kFastFallBase), 0x3F7FE5C9u);
    EXPECT_EQ(bitsOf(EnvelopeShaper::kSlowFallBase), 0x3F7FFF37u);
    EXPECT_EQ(bitsOf(EnvelopeShaper::kRiseKeep), 0x3F666666u);
    EXPECT_EQ(bitsOf(EnvelopeShaper::kRiseTake), 0x3DCCCCD0u);
    EXPECT_EQ(bitsOf(EnvelopeShaper::kFastScale), 0x3FD33333u);
    EXPECT_EQ(bitsOf(EnvelopeShaper::kFloor), 0x39A2877Fu);
    EXPECT_EQ(bitsOf(sub(1.f, EnvelopeShaper::kRiseKeep)), 0x3DCCCCD0u);
}

TEST(EnvelopeShaper, ConstructionAndSampleRate)
{
    EnvelopeShaper e;
    EXPECT_EQ(e.attackInv, 0.5f);
    EXPECT_EQ(e.releaseInv, 0.5f);
    EXPECT_EQ(e.sampleRate, 44100.f);
    EXPECT_EQ(e.rateRatio, 1.f);
    // At the default 44100 Hz the rate ratio is 1, so both coefficients are their base values.
    EXPECT_NEAR(e.fastCoef, 0.9996f, 1e-7f);
    EXPECT_NEAR(e.slowCoef, 0.999988f, 1e-7f);
    EXPECT_EQ(e.fastEnv, 0.f);
    EXPECT_EQ(e.envelopeWeight, 0.f);

    e.setSampleRate(48000.f);
    // rateRatio is 44100 divided by the new rate, and each coefficient is its base raised to that
    // ratio, computed as exp(log(base) * ratio).
    EXPECT_EQ(bitsOf(e.rateRatio), bitsOf(div(44100.f, 48000.f)));
    EXPECT_EQ(bitsOf(e.fastCoef),
              bitsOf(std::exp(mul(std::log(EnvelopeShaper::kFastFallBase), e.rateRatio))));
    EXPECT_EQ(bitsOf(e.slowCoef),
              bitsOf(std::exp(mul(std::log(EnvelopeShaper::kSlowFallBase), e.rateRatio))));
    // Same fall time in seconds: 0.9996^44100 per second at 44.1 kHz.
    EXPECT_NEAR(std::pow(double(e.fastCoef), 48000.0), std::pow(0.9996, 44100.0), 1e-4);

    e.setAttack(0.2f);
    e.setRelease(0.9f);
    // The setters store 1 minus the knob value, rounded once.
    EXPECT_EQ(bitsOf(e.attackInv), bitsOf(sub(1.f, 0.2f)));
    EXPECT_EQ(bitsOf(e.releaseInv), bitsOf(sub(1.f, 0.9f)));
}

struct ShaperSetting {
    float attack, release, sampleRate;
};

class EnvelopeShaperSettings : public ::testing::TestWithParam<ShaperSetting> {};

TEST_P(EnvelopeShaperSettings, MatchesTheFormulasBitForBit)
{
    const ShaperSetting s = GetParam();
    EnvelopeShaper e;
    e.setSampleRate(s.sampleRate);
    e.setAttack(s.attack);
    e.setRelease(s.release);
    ReferenceShaper ref{sub(1.f, s.attack), sub(1.f, s.release), e.fastCoef, e.slowCoef};
    std::mt19937 rng(3);
    int attackFrames = 0, releaseFrames = 0;
    for (int i = 0; i < 90000; ++i) {
        const float l = burstSignal(i, rng);
        // The 0.01 offset on the right channel keeps the detector off zero in the silent stretch
        // of the burst, at 0.005.
        const float r = 0.7f * l + 0.01f;
        e.inL = l;
        e.inR = r;
        e.stepFrame();
        float outL, outR;
        ref.step(l, r, outL, outR);
        ASSERT_EQ(bitsOf(e.outL), bitsOf(outL)) << i;
        ASSERT_EQ(bitsOf(e.outR), bitsOf(outR)) << i;
        ASSERT_EQ(bitsOf(e.envelopeWeight), bitsOf(ref.weight)) << i;
        ASSERT_EQ(bitsOf(e.fastEnv), bitsOf(ref.fastEnv)) << i;
        ASSERT_EQ(bitsOf(e.slowEnv), bitsOf(ref.slowEnv)) << i;
        // The branch test is repeated on the reference state after its step, to count frames in
        // each case; the two minimums make sure both branches were actually exercised.
        const float t = mul(ref.fastEnv, 1.65f);
        if (ref.slowEnv > 0.00031f && ref.slowEnv > t)
            ++releaseFrames;
        else if (ref.fastEnv > 0.00031f && ref.slowEnv < t)
            ++attackFrames;
    }
    EXPECT_GT(attackFrames, 1000);
    EXPECT_GT(releaseFrames, 1000);
}

// The table covers both knob extremes, a neutral attack of 0.5, and rates from 22050 to 96000.
INSTANTIATE_TEST_SUITE_P(Table, EnvelopeShaperSettings,
                         ::testing::Values(ShaperSetting{0.f, 0.f, 44100.f}, ShaperSetting{1.f, 1.f, 48000.f},
                                           ShaperSetting{0.3f, 0.8f, 96000.f},
                                           ShaperSetting{0.75f, 0.1f, 44100.f},
                                           ShaperSetting{0.5f, 0.2f, 22050.f}));

TEST(EnvelopeShaper, SilenceLeavesEverythingAtRest)
{
    EnvelopeShaper e;
    // With zero input the falling branch gives (1 - coef) * 0 + coef * 0 = 0, neither floor test
    // passes, and the weight is zeroed on every frame.
    e.setAttack(0.f);
    e.setRelease(1.f);
    for (int i = 0; i < 1000; ++i) {
        e.inL = e.inR = 0.f;
        e.stepFrame();
        ASSERT_EQ(e.outL, 0.f);
        ASSERT_EQ(e.fastEnv, 0.f);
        ASSERT_EQ(e.slowEnv, 0.f);
        ASSERT_EQ(e.envelopeWeight, 0.f);
    }
}

TEST(EnvelopeShaper, NeutralSettingsPassTheInputExactlyWhileTheWeightFollows)
{
    // Depth is 0 at 0.5, so the gain is 1 either way and outputs equal inputs bit for bit, while
    // attack frames still write the weight.
    EnvelopeShaper e; // Attack and Release 0.5
    std::mt19937 rng(11);
    bool weightMoved = false;
    for (int i = 0; i < 60000; ++i) {
        const float x = burstSignal(i, rng);
        e.inL = x;
        e.inR = -0.5f * x;
        e.stepFrame();
        ASSERT_EQ(bitsOf(e.outL), bitsOf(x));
        ASSERT_EQ(bitsOf(e.outR), bitsOf(-0.5f * x));
        // Only the attack case can push the weight above 1, since it is t / slowEnv with slowEnv
        // below t.
        weightMoved = weightMoved || e.envelopeWeight > 1.f;
    }
    EXPECT_TRUE(weightMoved);
}

TEST(EnvelopeShaper, StepResponseSettlesInTheAttackCase)
{
    for (float fs : {44100.f, 96000.f}) {
        for (float attack : {0.f, 1.f}) {
            EnvelopeShaper e;
            e.setSampleRate(fs);
            e.setAttack(attack);
            const float level = 0.5f;
            for (int i = 0; i < 10; ++i) {
                e.inL = e.inR = level;
                e.stepFrame();
            }
            // 1 - 0.9^10 of the level after ten frames, at any rate.
            EXPECT_NEAR(e.fastEnv, 0.6513f * level, 1e-3f);
            // Both followers share the same rising arithmetic, so under a steady rise they are
            // bitwise equal.
            EXPECT_EQ(e.fastEnv, e.slowEnv);
            for (int i = 0; i < 2000; ++i) {
                e.inL = e.inR = level;
                e.stepFrame();
            }
            // Once both followers settle at the level, t is 1.65 times slowEnv, the ratio is 1 /
            // 1.65 and the weight is 1.65. Attack 0 gives inv 1, so the gain is the ratio; attack
            // 1 gives inv 0, so the gain is its reciprocal.
            EXPECT_NEAR(e.envelopeWeight, 1.65f, 1e-4f);
            const float g = e.outL / level;
            EXPECT_NEAR(g, attack == 0.f ? 1.f / 1.65f : 1.65f, 1e-4f) << "fs " << fs << " attack " << attack;
        }
    }
}

TEST(EnvelopeShaper, ReleaseCaseHoldsTheLastAttackWeight)
{
    EnvelopeShaper e;
    // Release 0 gives releaseInv 1 and depth 1, so in the release case the gain is t / slowEnv,
    // below 1.
    e.setRelease(0.f);
    for (int i = 0; i < 5000; ++i) {
        e.inL = e.inR = 0.8f;
        e.stepFrame();
    }
    // Steady input at 0.8 leaves the attack case weight at 1.65.
    EXPECT_NEAR(e.envelopeWeight, 1.65f, 1e-3f);
    // After the drop the attack case runs on until the fast follower has fallen far
    // enough; from then on the weight stays where the attack case left it.
    bool released = false;
    float held = 0.f;
    for (int i = 0; i < 20000; ++i) {
        const float before = e.envelopeWeight;
        e.inL = e.inR = 0.01f;
        e.stepFrame();
        // Rebuilds the release condition from the class constants after the step.
        const float t = e.fastEnv * EnvelopeShaper::kFastScale;
        if (e.slowEnv > EnvelopeShaper::kFloor && e.slowEnv > t) {
            if (!released)
                held = before;
            released = true;
            ASSERT_EQ(e.envelopeWeight, held);
            ASSERT_LT(e.outL, 0.01f); // release 0 cuts
        }
    }
    EXPECT_GE(held, 1.f);
    EXPECT_TRUE(released);
}

TEST(EnvelopeShaper, BoostNeverExceedsTwo)
{
    EnvelopeShaper e;
    // Both knobs at 1 give inv 0, so both cases use reciprocal gains; the release gain grows as
    // the fast follower falls below the slow one.
    e.setAttack(1.f);
    e.setRelease(1.f);
    for (int i = 0; i < 3000; ++i) {
        e.inL = e.inR = 1.f;
        e.stepFrame();
    }
    // A drop to silence drives the release ratio to 0.
    float maxGain = 0.f;
    for (int i = 0; i < 100000; ++i) {
        // Alternating signs of magnitude 1e-6 keep the detector at 1e-6 while the slow follower
        // decays slowly, driving the release gain up against the cap.
        e.inL = e.inR = (i % 2) ? 1e-6f : -1e-6f;
        e.stepFrame();
        maxGain = std::max(maxGain, std::fabs(e.outL / e.inL));
    }
    // An exact 2 shows the cap is actually reached, not merely respected.
    EXPECT_EQ(maxGain, 2.f);
}
