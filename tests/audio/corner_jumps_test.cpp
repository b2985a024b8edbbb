// Corners that jump rather than move keep their transients small at every rate: the
// high-pass thrown from a high corner to the lowest stays within 2.2x of the settled peaks,
// and random positions of the high-pass and all four band handles at every automation point
// within 1.5x of what the same sequence gives at 48 kHz.
//
// A jump meets the signal the old corner shaped; with no smoothing, some transient belongs
// to the design. What must not appear is one that grows with the rate because the lowest
// corners' history is read or rounded badly there.
#include "tests/audio/tone_stream.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The 20 Hz all-pass's start-up transient (near 1 Hz) is a few per cent after 0.6 s.
constexpr double kSettleSeconds = 0.6;
constexpr double kMeasureSeconds = 0.5;

struct Jump {
    const char* name;
    double from;
    double to;
    double bound; // against the larger settled peak of the two values
};
// From 260 Hz (Q 1.5) to 10.5 Hz (Q 0.2) the carried history peaks near 1.2x, where the raw
// history left as it was reached 2.4x (44.1 kHz) to 3.1x (768 kHz); from 135 Hz (Q 0.85)
// to 10 Hz near 1.9x.
const Jump kJumps[] = {{"HiPass_1_to_0002", 1.0, 0.002, 2.2}, {"HiPass_05_to_0", 0.5, 0.0, 2.2}};
const std::vector<Tone> kMidContent = {{220.0, 0.25}, {3300.0, 0.25}};

double settledPeak(double value, double rate, int32 sampleSize)
{
    static std::map<std::tuple<double, double, int32>, double> cache;
    return measuredOnce(cache, std::make_tuple(value, rate, sampleSize), [&] {
        return steadyPeak(rate, sampleSize, kMidContent, {{kHiPassId, value}}, kSettleSeconds,
                          kMeasureSeconds);
    });
}

struct JumpCase {
    int jump;
    double rate;
    int32 sampleSize;
};

void PrintTo(const JumpCase& c, std::ostream* os)
{
    *os << kJumps[c.jump].name << " at " << c.rate << " Hz, " << (c.sampleSize == kSample64 ? 64 : 32)
        << "-bit";
}

class HighPassJump : public ::testing::TestWithParam<JumpCase> {};

} // namespace

TEST_P(HighPassJump, PeakStaysWithinItsBoundOfTheSettledPeaks)
{
    const JumpCase c = GetParam();
    const Jump& jump = kJumps[c.jump];
    ToneStream stream(c.rate, c.sampleSize, kMidContent);
    stream.run(kSettleSeconds, {{kHiPassId, jump.from}}, 512);
    const double peak = stream.run(kMeasureSeconds, {{kHiPassId, jump.to}}, 512).peak;
    const double settled =
        std::max(settledPeak(jump.from, c.rate, c.sampleSize), settledPeak(jump.to, c.rate, c.sampleSize));
    ASSERT_TRUE(std::isfinite(peak));
    EXPECT_LE(peak, jump.bound * settled) << "peak " << peak << " against a settled " << settled;
    RecordProperty("peak_ratio", std::to_string(peak / settled));
}

INSTANTIATE_TEST_SUITE_P(Table, HighPassJump, ::testing::ValuesIn([] {
                             std::vector<JumpCase> cases;
                             for (double rate : kRatesUpTo768k)
                                 for (int32 sampleSize : {kSample32, kSample64})
                                     for (int j = 0; j < int(std::size(kJumps)); ++j)
                                         cases.push_back({j, rate, sampleSize});
                             return cases;
                         }()),
                         [](const ::testing::TestParamInfo<JumpCase>& info) {
                             const JumpCase& c = info.param;
                             return std::to_string(int(c.rate)) + "_" +
                                    (c.sampleSize == kSample64 ? "64" : "32") + "_" + kJumps[c.jump].name;
                         });

namespace {

const std::vector<Tone> kLowContent = {{30.0, 0.45}, {440.0, 0.3}};
const ParamID kMovedCorners[] = {kHiPassId, kH0Id, kH2Id, kH4Id, kH6Id};

// A new random value for every moved corner each 512 frames of 48 kHz (10.7 ms), the same
// sequence at every rate; each harmonic at amount 1. Returns the peak from the
// first change on.
double randomAutomationPeak(double rate, int32 sampleSize)
{
    ToneStream stream(rate, sampleSize, kLowContent);
    stream.run(kSettleSeconds, harmonicsAtAmountOne());
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int32 framesPerPoint = int32(std::lround(512.0 * rate / 48000.0));
    double peak = 0.0;
    for (int point = 0; point < 200; ++point) {
        ParamList changes;
        for (ParamID id : kMovedCorners)
            changes.push_back({int(id), unit(rng)});
        for (int32 done = 0; done < framesPerPoint; done += ToneStream::kMaxBlock) {
            const int32 n = std::min(ToneStream::kMaxBlock, framesPerPoint - done);
            peak = std::max(peak, stream.process(n, done == 0 ? changes : ParamList{}).peak);
        }
    }
    return peak;
}

class RandomAutomation : public ::testing::TestWithParam<double> {};

} // namespace

TEST_P(RandomAutomation, PeakStaysNearThatAt48kHz)
{
    const double rate = GetParam();
    for (int32 sampleSize : {kSample32, kSample64}) {
        static std::map<int32, double> at48k;
        const double reference =
            measuredOnce(at48k, sampleSize, [&] { return randomAutomationPeak(48000.0, sampleSize); });
        const double peak = randomAutomationPeak(rate, sampleSize);
        ASSERT_TRUE(std::isfinite(peak));
        EXPECT_LE(peak, 1.5 * reference) << (sampleSize == kSample64 ? 64 : 32) << "-bit: peak " << peak
                                         << " against " << reference << " at 48 kHz";
        RecordProperty(sampleSize == kSample64 ? "ratio_64" : "ratio_32", std::to_string(peak / reference));
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, RandomAutomation,
                         ::testing::Values(88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0, 705600.0,
                                           768000.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::to_string(int(info.param));
                         });
