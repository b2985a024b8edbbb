// Automating a corner slowly makes no click at any rate: the high-pass and each band handle
// (harmonics on) swept over three seconds with one change per block, on content near the
// lowest corners. Against the steady half seconds before and after the sweep, the largest
// step between two samples stays within 1.5x and the peak within 1.25x.
//
// A corner moving a fraction of a hertz per block must not turn the filters' held state
// into a step: the signal's own steps at 768 kHz are a thousandth of its peak, so any
// mismatch between old history and new coefficients shows at once.
#include "tests/audio/tone_stream.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

const std::vector<Tone> kLowContent = {{30.0, 0.45}, {440.0, 0.3}};

struct Sweep {
    const char* name;
    ParamID id;
    double from;
    double to;
};
const Sweep kSweeps[] = {
    {"HiPass_0_to_03", kHiPassId, 0.0, 0.3}, {"HiPass_1_to_0", kHiPassId, 1.0, 0.0},
    {"HiPass_0_to_1", kHiPassId, 0.0, 1.0},  {"H0_0_to_0001", kH0Id, 0.0, 0.001},
    {"H0_0_to_1", kH0Id, 0.0, 1.0},          {"H2_0_to_0001", kH2Id, 0.0, 0.001},
    {"H2_0_to_1", kH2Id, 0.0, 1.0},          {"H4_0_to_0001", kH4Id, 0.0, 0.001},
    {"H4_0_to_1", kH4Id, 0.0, 1.0},          {"H6_0_to_0001", kH6Id, 0.0, 0.001},
    {"H6_0_to_1", kH6Id, 0.0, 1.0},
};

ParamList otherSettings(ParamID id)
{
    return id == kHiPassId ? ParamList{} : harmonicsAtAmountOne();
}

// The 20 Hz all-pass's start-up transient (near 1 Hz) is a few per cent after 0.6 s.
constexpr double kSettleSeconds = 0.6;
constexpr double kSteadySeconds = 0.5;
constexpr double kSweepSeconds = 3.0;

struct SweepLevels {
    Levels steady; // before and after the sweep
    Levels moving;
};

SweepLevels measure(const Sweep& sweep, double rate, int32 sampleSize, int32 block)
{
    ToneStream stream(rate, sampleSize, kLowContent);
    ParamList start = otherSettings(sweep.id);
    start.push_back({int(sweep.id), sweep.from});
    stream.run(kSettleSeconds, start, block);

    SweepLevels levels;
    levels.steady = stream.run(kSteadySeconds, {}, block);
    const int64_t frames = stream.framesOf(kSweepSeconds);
    for (int64_t at = 0; at < frames; at += block) {
        const double done = std::min(1.0, double(at + block) / double(frames));
        const int32 n = int32(std::min<int64_t>(block, frames - at));
        levels.moving.add(stream.process(n, {{int(sweep.id), sweep.from + (sweep.to - sweep.from) * done}}));
    }
    levels.steady.add(stream.run(kSteadySeconds, {{int(sweep.id), sweep.to}}, block));
    return levels;
}

struct SweepCase {
    int sweep;
    double rate;
    int32 sampleSize;
    int32 block;
};

void PrintTo(const SweepCase& c, std::ostream* os)
{
    *os << kSweeps[c.sweep].name << " at " << c.rate << " Hz, " << (c.sampleSize == kSample64 ? 64 : 32)
        << "-bit, blocks of " << c.block;
}

class SlowMovement : public ::testing::TestWithParam<SweepCase> {};

} // namespace

TEST_P(SlowMovement, StepsAndPeakStayThoseOfTheSteadySignal)
{
    const SweepCase c = GetParam();
    const SweepLevels levels = measure(kSweeps[c.sweep], c.rate, c.sampleSize, c.block);
    ASSERT_TRUE(std::isfinite(levels.moving.peak));
    ASSERT_GT(levels.steady.step, 0.0);
    const double step = levels.moving.step / levels.steady.step;
    const double peak = levels.moving.peak / levels.steady.peak;
    EXPECT_LE(step, 1.5) << "largest step " << levels.moving.step << " against " << levels.steady.step;
    EXPECT_LE(peak, 1.25) << "peak " << levels.moving.peak << " against " << levels.steady.peak;
    RecordProperty("step_ratio", std::to_string(step));
    RecordProperty("peak_ratio", std::to_string(peak));
}

std::vector<SweepCase> allSweepCases()
{
    std::vector<SweepCase> cases;
    for (double rate : kRatesUpTo768k)
        for (int32 sampleSize : {kSample32, kSample64})
            for (int32 block : {64, 512})
                for (int s = 0; s < int(std::size(kSweeps)); ++s)
                    cases.push_back({s, rate, sampleSize, block});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, SlowMovement, ::testing::ValuesIn(allSweepCases()),
                         [](const ::testing::TestParamInfo<SweepCase>& info) {
                             const SweepCase& c = info.param;
                             return std::to_string(int(c.rate)) + "_" +
                                    (c.sampleSize == kSample64 ? "64" : "32") + "_b" +
                                    std::to_string(c.block) + "_" + kSweeps[c.sweep].name;
                         });
