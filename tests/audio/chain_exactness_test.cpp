// The bundle's output, sample for sample, against the chain assembled from its stages:
// parameter sets x block sizes x 32/64-bit x stereo/mono, with the meter points checked
// block by block.
#include "tests/audio/audio_fixture.h"
#include "tests/audio/reference_chain.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Named parameter sets, each a list of (id, normalized value) pairs sent in the first block and
// handed to the reference. Defaults sends nothing.
const NamedParams kParamSets[] = {
    {"Defaults", {}},
    {"Everything",
     {{kHOnOffId, 1.0},
      {kEnvOnOffId, 1.0},
      {kAttackId, 0.2},
      {kReleaseId, 0.8},
      {kDynamicId, 1.0},
      {kHiPassId, 0.3},
      {kTiltId, 0.7},
      {kLoPassId, 0.4},
      {kGainId, 0.6},
      {kVolumeId, 0.45},
      {kH0Id, 0.25},
      {kH1Id, 0.7},
      {kH2Id, 0.05},
      {kH3Id, 0.9},
      {kH4Id, 0.8},
      {kH5Id, 0.6},
      {kH6Id, 0.3},
      {kH7Id, 0.35}}},
    {"GainZeroPlain", {{kGainId, 0.0}, {kVolumeId, 1.0}, {kEnvOnOffId, 0.0}, {kHOnOffId, 0.0}}},
    {"GainOneBoosts",
     {{kGainId, 1.0},
      {kVolumeId, 0.2},
      {kAttackId, 1.0},
      {kReleaseId, 1.0},
      {kHOnOffId, 1.0},
      {kTiltId, 0.0},
      {kDynamicId, 0.75}}},
    // The switches at exactly 0.5, which is still off; Attack would show if the envelope ran.
    {"NeutralTone",
     {{kEnvOnOffId, 0.5},
      {kHOnOffId, 0.5},
      {kAttackId, 0.1},
      {kTiltId, 0.5},
      {kLoPassId, 1.0},
      {kHiPassId, 1.0}}},
    // At 192 and 768 kHz the third band's 6.6 Hz edges run in double beside the second
    // band's single-precision sections; at 768 kHz the high-pass and the 20 Hz all-pass too.
    {"LowCorners",
     {{kHOnOffId, 1.0},
      {kHiPassId, 0.0},
      {kDynamicId, 1.0},
      {kTiltId, 0.8},
      {kH0Id, 0.2},
      {kH2Id, 0.3},
      {kH4Id, 0.0},
      {kH6Id, 0.0},
      {kH5Id, 0.7}}},
};
// Index of the last set, LowCorners; it stays correct only while LowCorners remains last in the
// table.
constexpr int kLowCorners = int(std::size(kParamSets)) - 1;

// One run: an index into kParamSets, the block size, the sample size, the mono flag and the sample
// rate.
struct ChainCase {
    int paramSet;
    int32 blockSize;
    int32 sampleSize;
    bool mono;
    float rate;
};

// Builds names such as Everything_Block511_64_Stereo_192000. The rate is cast to int so the name
// has no decimal point, since gtest parameter names allow only letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<ChainCase>& info)
{
    const ChainCase& c = info.param;
    return std::string(kParamSets[c.paramSet].name) + "_Block" + std::to_string(c.blockSize) +
           (c.sampleSize == kSample64 ? "_64" : "_32") + (c.mono ? "_Mono" : "_Stereo") + "_" +
           std::to_string(int(c.rate));
}

// 6 sets times 4 block sizes times 2 sample sizes times 2 layouts give 96 cases at 48 kHz.
std::vector<ChainCase> allCases()
{
    std::vector<ChainCase> cases;
    for (int p = 0; p < int(std::size(kParamSets)); ++p)
        for (int32 block : {1, 7, 511, 4096})
            for (int32 size : {int32(kSample32), int32(kSample64)})
                for (bool mono : {false, true})
                    cases.push_back({p, block, size, mono, 48000.f});
    // Everything and LowCorners at 192 and 768 kHz add 16 stereo cases, using blocks of 1 and 511
    // and both sample sizes, for 112 in all.
    for (float rate : {192000.f, 768000.f})
        for (int p : {1, kLowCorners})
            for (int32 block : {1, 511})
                for (int32 size : {int32(kSample32), int32(kSample64)})
                    cases.push_back({p, block, size, false, rate});
    return cases;
}

class ChainExactness : public ::testing::TestWithParam<ChainCase> {};

} // namespace

TEST_P(ChainExactness, OutputAndMeterMatchTheStagesBitForBit)
{
    const ChainCase c = GetParam();
    const float fs = c.rate;
    const int length = 9000;
    const bool is64 = c.sampleSize == kSample64;
    ProcessorInstance instance(fs, c.sampleSize, c.mono);
    // The reference gets the same changes that the instance receives in its first block.
    ReferenceChain reference(kParamSets[c.paramSet].changes, fs);

    const std::vector<double> left = testSignal(length, 1);
    // In mono the right input repeats the left, so the reference's two channels see the same
    // signal.
    const std::vector<double> right = c.mono ? left : testSignal(length, 2, 0.5f);
    const int32 channels = c.mono ? 1 : 2;
    AudioBlock block(channels, channels, c.blockSize, c.sampleSize);

    float lastPeak = 0.f;
    int meterPoints = 0;
    // The signal is cut into blocks, and the last one may be shorter. With a block size of 511, 17
    // full blocks cover 8687 samples and a final block takes the remaining 313.
    for (int start = 0; start < length; start += c.blockSize) {
        const int32 n = std::min<int32>(c.blockSize, length - start);
        block.numSamples = n;
        // Clearing the changes means they are sent only in the first block.
        block.inChanges.clear();
        if (start == 0)
            for (const auto& change : kParamSets[c.paramSet].changes)
                block.inChanges.add(change.first, change.second);
        for (int32 i = 0; i < n; ++i) {
            block.setInput(0, i, left[size_t(start + i)]);
            if (!c.mono)
                block.setInput(1, i, right[size_t(start + i)]);
        }
        ASSERT_EQ(block.process(instance.processor()), kResultOk);
        ASSERT_EQ(block.outputBus.silenceFlags, 0u);

        // peak collects the reference's peak for this block, for the meter check below.
        float peak = 0.f;
        for (int32 i = 0; i < n; ++i) {
            float outL, outR;
            reference.step(left[size_t(start + i)], right[size_t(start + i)], is64, outL, outR, peak);
            if (c.mono) {
                // Both writes land in the one buffer; the right result stays.
                ASSERT_EQ(floatBits(float(block.output(0, i))), floatBits(outR)) << "sample " << start + i;
            } else {
                ASSERT_EQ(floatBits(float(block.output(0, i))), floatBits(outL)) << "sample " << start + i;
                ASSERT_EQ(floatBits(float(block.output(1, i))), floatBits(outR)) << "sample " << start + i;
            }
            // In 64-bit mode the output must be a float widened to double, as the chain computes
            // in float.
            if (is64) {
                ASSERT_EQ(double(float(block.output(0, i))), block.output(0, i)); // widened float
            }
        }
        // A point is expected only when this block's peak differs from the previous block's.
        // lastPeak starts at 0, as the meter does.
        if (peak != lastPeak) {
            ASSERT_EQ(block.outChanges.pointCount(kInLevelLId), 1) << "block at " << start;
            ASSERT_EQ(block.outChanges.lastValue(kInLevelLId), double(peak));
            ++meterPoints;
        } else {
            ASSERT_EQ(block.outChanges.pointCount(kInLevelLId), 0) << "block at " << start;
        }
        lastPeak = peak;
    }
    // Makes sure at least one block actually exercised the point branch.
    EXPECT_GT(meterPoints, 0);
    EXPECT_TRUE(block.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Table, ChainExactness, ::testing::ValuesIn(allCases()), caseName);

TEST(ChainExactness, SixtyFourBitEqualsThirtyTwoBitForFloatInput)
{
    // Both instances get the same input, changes and 256-sample blocks; only the buffer width
    // differs.
    ProcessorInstance narrow(44100.0, kSample32), wide(44100.0, kSample64);
    ParamChanges changes;
    changes.add(kHOnOffId, 1.0).add(kDynamicId, 1.0).add(kGainId, 0.7);
    const Channels input = {testSignal(6000, 5), testSignal(6000, 6)};
    const Channels out32 = render(narrow.processor(), input, 256, kSample32, &changes);
    const Channels out64 = render(wide.processor(), input, 256, kSample64, &changes);
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < out32[ch].size(); ++i)
            ASSERT_EQ(doubleBits(out64[ch][i]), doubleBits(out32[ch][i])) << ch << ":" << i;
}

TEST(ChainExactness, MonoEqualsTheLeftOfStereoWithEqualChannels)
{
    ProcessorInstance mono(48000.0, kSample32, true), stereo(48000.0, kSample32, false);
    ParamChanges changes;
    changes.add(kHOnOffId, 1.0).add(kAttackId, 0.1).add(kReleaseId, 0.9);
    const std::vector<double> x = testSignal(6000, 9);
    // 333 does not divide 6000, so after 18 full blocks (5994 samples) a final block of 6 is
    // processed.
    const Channels outMono = render(mono.processor(), {x}, 333, kSample32, &changes);
    const Channels outStereo = render(stereo.processor(), {x, x}, 333, kSample32, &changes);
    for (size_t i = 0; i < x.size(); ++i) {
        ASSERT_EQ(doubleBits(outMono[0][i]), doubleBits(outStereo[0][i])) << i;
        // The two stereo channels must also equal each other.
        ASSERT_EQ(doubleBits(outStereo[0][i]), doubleBits(outStereo[1][i])) << i;
    }
}

TEST(ChainExactness, GainEndsAndOnlyTheLastPointCount)
{
    // The meter reports max |gain * left| of the block, which shows the gain exactly.
    struct Case {
        std::vector<double> points;
        float expectedGain;
    };
    // Gain 0 maps to 10^-1.5, gain 1 to 10^1.5 and gain 0.5 to unity. For example, {0.9, 0.1, 0.0}
    // at offsets 0, 10 and 20 leaves 0.0, giving 10^-1.5.
    const Case cases[] = {
        {{0.0}, std::pow(10.f, -1.5f)},
        {{1.0}, std::pow(10.f, 1.5f)},
        {{0.2, 0.5}, 1.f},
        {{0.9, 0.1, 0.0}, std::pow(10.f, -1.5f)},
    };
    for (const Case& c : cases) {
        ProcessorInstance instance;
        AudioBlock block(2, 2, 64);
        for (size_t p = 0; p < c.points.size(); ++p)
            block.inChanges.add(kGainId, c.points[p], int32(p * 10));
        block.fillInput(0.f);
        // Only left sample 5 is nonzero, so the meter reads gain times 0.75. That sample lies
        // before the points at offsets 10 and 20, yet the last point's gain applies to it.
        block.setInput(0, 5, -0.75);
        block.process(instance.processor());
        EXPECT_EQ(block.outChanges.lastValue(kInLevelLId), double(c.expectedGain * 0.75f));
    }
}

TEST(ChainExactness, SixtyFourBitSamplesMeetTheGainInDouble)
{
    // Samples that no float holds: the product with the widened gain is rounded once.
    ProcessorInstance instance(48000.0, kSample64);
    ReferenceChain reference({{kGainId, 0.65}}, 48000.f);
    std::vector<double> x = testSignal(3000, 31);
    // Adding 1e-9 times (i mod 13) gives most samples bits that a float cannot hold.
    for (size_t i = 0; i < x.size(); ++i)
        x[i] += 1e-9 * double(i % 13);
    ParamChanges changes;
    changes.add(kGainId, 0.65);
    const Channels out = render(instance.processor(), {x, x}, 128, kSample64, &changes);
    float peak = 0.f, l, r;
    int differsFromRoundingFirst = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        reference.step(x[i], x[i], true, l, r, peak);
        ASSERT_EQ(doubleBits(out[0][i]), doubleBits(double(l))) << i;
        // Counts samples where rounding the input to float before multiplying differs from
        // multiplying in double and rounding once.
        differsFromRoundingFirst += reference.gain * float(x[i]) != float(double(reference.gain) * x[i]);
    }
    EXPECT_GT(differsFromRoundingFirst, 0); // the input tells the two roundings apart
}
