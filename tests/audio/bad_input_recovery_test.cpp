// One bad stretch of input (NaN, +Inf, -Inf, or a finite 1e20 block that overflows the
// harmonics) must neither reach the output nor stay in the instance: every output sample is
// finite, and from the second block after the burst the output is within 2x of a fresh
// instance fed the same input from that block on.
#include "tests/audio/audio_fixture.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int32 kBlock = 256;
constexpr int kBurstBlock = 6;
constexpr int kBlocks = 20;
constexpr double kRate = 48000.0;

struct Burst {
    const char* name;
    double value;
    bool wholeBlock;
};

const Burst kBursts[] = {
    {"NaNSample", std::numeric_limits<double>::quiet_NaN(), false},
    {"PlusInfSample", std::numeric_limits<double>::infinity(), false},
    {"MinusInfSample", -std::numeric_limits<double>::infinity(), false},
    {"NaNBlock", std::numeric_limits<double>::quiet_NaN(), true},
    {"PlusInfBlock", std::numeric_limits<double>::infinity(), true},
    {"MinusInfBlock", -std::numeric_limits<double>::infinity(), true},
    {"HugeBlock", 1e20, true},
};

struct RecoveryCase {
    int burst;
    int32 sampleSize;
    bool mono;
};

// -6 dBFS: two tones, the right channel shifted.
double signal(int32 ch, int64_t n)
{
    const double t = double(n) / kRate + 0.37 * ch;
    return 0.25 * std::sin(2 * M_PI * 220.0 * t) + 0.25 * std::sin(2 * M_PI * 1300.0 * t);
}

// Renders blocks [first, kBlocks) into one instance and returns the peak of each block;
// the burst replaces the input of block kBurstBlock (one sample of the left channel, or
// every sample of every channel).
std::vector<double> blockPeaks(IAudioProcessor* processor, const RecoveryCase& c, int first, bool& allFinite)
{
    const int32 channels = c.mono ? 1 : 2;
    AudioBlock block(channels, channels, kBlock, c.sampleSize);
    std::vector<double> peaks(kBlocks, 0.0);
    for (int b = first; b < kBlocks; ++b) {
        block.inChanges.clear();
        if (b == first)
            block.inChanges.add(kHOnOffId, 1.0);
        for (int32 ch = 0; ch < channels; ++ch)
            for (int32 i = 0; i < kBlock; ++i)
                block.setInput(ch, i, signal(ch, int64_t(b) * kBlock + i));
        if (b == kBurstBlock) {
            const Burst& burst = kBursts[c.burst];
            for (int32 ch = 0; ch < channels; ++ch)
                for (int32 i = 0; i < kBlock; ++i)
                    if (burst.wholeBlock || (ch == 0 && i == 100))
                        block.setInput(ch, i, burst.value);
        }
        block.process(processor);
        for (int32 ch = 0; ch < channels; ++ch)
            for (int32 i = 0; i < kBlock; ++i) {
                const double y = block.output(ch, i);
                allFinite = allFinite && std::isfinite(y);
                peaks[size_t(b)] = std::max(peaks[size_t(b)], std::fabs(y));
            }
    }
    return peaks;
}

class BadInputRecovery : public ::testing::TestWithParam<RecoveryCase> {};

} // namespace

TEST_P(BadInputRecovery, OutputStaysFiniteAndRecoversWithinTwoBlocks)
{
    const RecoveryCase c = GetParam();
    ProcessorInstance hit(kRate, c.sampleSize, c.mono, kBlock);
    bool finite = true;
    const std::vector<double> hitPeaks = blockPeaks(hit.processor(), c, 0, finite);
    EXPECT_TRUE(finite);

    ProcessorInstance fresh(kRate, c.sampleSize, c.mono, kBlock);
    const std::vector<double> freshPeaks = blockPeaks(fresh.processor(), c, kBurstBlock + 2, finite);
    for (int b = kBurstBlock + 2; b < kBlocks; ++b) {
        EXPECT_GT(freshPeaks[size_t(b)], 0.1) << "block " << b;
        EXPECT_LE(hitPeaks[size_t(b)], 2.0 * freshPeaks[size_t(b)]) << "block " << b;
        EXPECT_GE(hitPeaks[size_t(b)], 0.5 * freshPeaks[size_t(b)]) << "block " << b;
    }
}

std::vector<RecoveryCase> allRecoveryCases()
{
    std::vector<RecoveryCase> cases;
    for (int b = 0; b < int(std::size(kBursts)); ++b)
        for (int32 size : {int32(kSample32), int32(kSample64)})
            for (bool mono : {false, true})
                cases.push_back({b, size, mono});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputRecovery, ::testing::ValuesIn(allRecoveryCases()),
                         [](const ::testing::TestParamInfo<RecoveryCase>& info) {
                             const RecoveryCase& c = info.param;
                             return std::string(kBursts[c.burst].name) +
                                    (c.sampleSize == kSample64 ? "_64" : "_32") +
                                    (c.mono ? "_Mono" : "_Stereo");
                         });

TEST(BadInputRecovery, OverflowFromFiniteInputNeverReachesTheOutput)
{
    // Finite input at the edge of the float range, with the tilt's high boost and +30 dB
    // volume on top: the chain overflows inside, block after block.
    ProcessorInstance instance(kRate, kSample32, false, kBlock);
    AudioBlock block(2, 2, kBlock);
    block.inChanges.add(kVolumeId, 1.0).add(kTiltId, 0.0).add(kEnvOnOffId, 0.0);
    for (int b = 0; b < 4; ++b) {
        for (int32 i = 0; i < kBlock; ++i) {
            block.setInput(0, i, (i % 2 ? 1.0 : -1.0) * 3e37);
            block.setInput(1, i, 0.5);
        }
        block.process(instance.processor());
        block.inChanges.clear();
        for (int32 i = 0; i < kBlock; ++i) {
            ASSERT_TRUE(std::isfinite(block.output(0, i))) << b << ":" << i;
            ASSERT_TRUE(std::isfinite(block.output(1, i))) << b << ":" << i;
        }
    }
}
