// The corners near 0 Hz move without a blast at every rate: the high-pass and each band
// handle (harmonics on) swept 0 -> 1 -> 0 over a second, with a point every 64 frames or
// a new value every frame, and jumped 1 -> 0.002 -> 1, in 32- and 64-bit processing. The
// peak from the first change to a short tail after the last stays within 2x of the
// largest settled peak of the values passed through, measured with fresh instances; a
// jump's own transient, the design's at every rate, may reach what it does at 44.1 kHz.
//
// The signal is -6 dBFS of 40 Hz and 440 Hz at equal parts: the high-pass corner
// (10-260 Hz) sweeps across the 40 Hz tone, a band edge (10 Hz-10 kHz, the third band's
// 6.6 Hz-6.6 kHz) across both. A corner passing a tone is where a filter whose
// coefficients jump with single-precision rounding error turns its history into a thump.
#include "tests/audio/tone_stream.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

const std::vector<Tone> kSignal = {{40.0, 0.25}, {440.0, 0.25}};

enum class Motion { SweepEvery64, SweepEveryFrame, JumpDownAndBack };
const char* motionName(Motion m)
{
    switch (m) {
    case Motion::SweepEvery64:
        return "SweepEvery64";
    case Motion::SweepEveryFrame:
        return "SweepEveryFrame";
    case Motion::JumpDownAndBack:
        return "JumpDownAndBack";
    }
    return "";
}

struct Moved {
    const char* name;
    ParamID id;
};
const Moved kMoved[] = {{"HiPass", kHiPassId}, {"H0", kH0Id}, {"H2", kH2Id}, {"H4", kH4Id}, {"H6", kH6Id}};

// Every handle at its full amount (each harmonic at 2), so that what the bands do is not
// hidden under the dry signal.
ParamList otherSettings(ParamID id)
{
    if (id == kHiPassId)
        return {};
    return {{kHOnOffId, 1.0}, {kH1Id, 1.0}, {kH3Id, 1.0}, {kH5Id, 1.0}, {kH7Id, 1.0}};
}

constexpr double kJumpLow = 0.002;
// Values along the sweep whose settled peaks bound it; the jump's two ends are among them.
const double kGrid[] = {0.0, kJumpLow, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};

// The slowest pole (the 20 Hz all-pass's, near 1 Hz) leaves e^-3.75 of its start-up
// transient after 0.6 s, a few per cent at most of a peak bounded at 2x; the signal
// repeats every 25 ms.
constexpr double kSettleSeconds = 0.6;
constexpr double kMeasureSeconds = 0.1;
constexpr double kMoveSeconds = 1.0;
constexpr double kTailSeconds = 0.1;
constexpr int32 kPointEvery = 64;

double steadyPeakAt(ParamID id, double value, double rate, int32 sampleSize)
{
    static std::map<std::tuple<ParamID, double, double, int32>, double> cache;
    return measuredOnce(cache, std::make_tuple(id, value, rate, sampleSize), [&] {
        ParamList settings = otherSettings(id);
        settings.push_back({int(id), value});
        return steadyPeak(rate, sampleSize, kSignal, settings, kSettleSeconds, kMeasureSeconds);
    });
}

// The largest settled peak of the values the motion passes through.
double boundingSteadyPeak(Motion motion, ParamID id, double rate, int32 sampleSize)
{
    double peak = 0.0;
    for (double value : kGrid)
        if (motion != Motion::JumpDownAndBack || value == kJumpLow || value == 1.0)
            peak = std::max(peak, steadyPeakAt(id, value, rate, sampleSize));
    return peak;
}

// Triangle 0 -> 1 -> 0 over the move.
double sweepValue(int64_t frame, int64_t frames)
{
    return 1.0 - std::fabs(2.0 * double(frame) / double(frames) - 1.0);
}

// Peak from the first change to the end of the tail; the start value settles first.
double movingPeak(Motion motion, ParamID id, double rate, int32 sampleSize)
{
    ToneStream stream(rate, sampleSize, kSignal);
    ParamList start = otherSettings(id);
    start.push_back({int(id), motion == Motion::JumpDownAndBack ? 1.0 : 0.0});
    stream.run(kSettleSeconds, start);

    const int64_t frames = stream.framesOf(kMoveSeconds);
    const int32 block = motion == Motion::SweepEveryFrame ? 1 : kPointEvery;
    double peak = 0.0;
    for (int64_t at = 0; at < frames; at += block) {
        const int32 n = int32(std::min<int64_t>(block, frames - at));
        ParamList change;
        if (motion != Motion::JumpDownAndBack)
            change = {{int(id), sweepValue(at, frames)}};
        else if (at == 0)
            change = {{int(id), kJumpLow}};
        else if (at == frames / 2 / block * block)
            change = {{int(id), 1.0}};
        peak = std::max(peak, stream.process(n, change).peak);
    }
    const double endValue = motion == Motion::JumpDownAndBack ? 1.0 : 0.0;
    return std::max(peak, stream.run(kTailSeconds, {{int(id), endValue}}).peak);
}

struct MovementCase {
    int moved;
    Motion motion;
    double rate;
    int32 sampleSize;
};

void PrintTo(const MovementCase& c, std::ostream* os)
{
    *os << kMoved[c.moved].name << " " << motionName(c.motion) << " at " << c.rate << " Hz, "
        << (c.sampleSize == kSample64 ? 64 : 32) << "-bit";
}

class HighRateMovement : public ::testing::TestWithParam<MovementCase> {};

} // namespace

// The same jump at 44.1 kHz, whose output is fixed: with no smoothing, a jump meets the
// signal the old corner shaped, and that transient belongs to the design, at every rate.
// The high-pass from 260 Hz (Q 1.5) to 10.5 Hz already peaks at 2.13x its settled level
// there.
double jumpPeakAtStandardRate(ParamID id, int32 sampleSize)
{
    static std::map<std::pair<ParamID, int32>, double> cache;
    return measuredOnce(cache, std::make_pair(id, sampleSize),
                        [&] { return movingPeak(Motion::JumpDownAndBack, id, 44100.0, sampleSize); });
}

TEST_P(HighRateMovement, PeakStaysWithinTwiceTheSettledPeaks)
{
    const MovementCase c = GetParam();
    const ParamID id = kMoved[c.moved].id;
    const double steady = boundingSteadyPeak(c.motion, id, c.rate, c.sampleSize);
    const double peak = movingPeak(c.motion, id, c.rate, c.sampleSize);
    ASSERT_TRUE(std::isfinite(peak));
    ASSERT_GT(steady, 0.0);
    // A jump may reach what the same jump reaches at 44.1 kHz (+5 %), never more than the
    // 4x the jump tests at 48 kHz allow.
    const double bound = c.motion == Motion::JumpDownAndBack
                             ? std::max(2.0 * steady, 1.05 * jumpPeakAtStandardRate(id, c.sampleSize))
                             : 2.0 * steady;
    EXPECT_LE(peak, 4.0 * steady);
    EXPECT_LE(peak, bound) << "peak " << peak << " against a settled " << steady << " (" << peak / steady
                           << "x)";
    RecordProperty("peak", std::to_string(peak));
    RecordProperty("ratio", std::to_string(peak / steady));
}

std::vector<MovementCase> allMovementCases()
{
    std::vector<MovementCase> cases;
    for (double rate : kRatesUpTo768k)
        for (int32 sampleSize : {kSample32, kSample64})
            for (int m = 0; m < int(std::size(kMoved)); ++m)
                for (Motion motion : {Motion::SweepEvery64, Motion::SweepEveryFrame, Motion::JumpDownAndBack})
                    cases.push_back({m, motion, rate, sampleSize});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, HighRateMovement, ::testing::ValuesIn(allMovementCases()),
                         [](const ::testing::TestParamInfo<MovementCase>& info) {
                             const MovementCase& c = info.param;
                             return std::to_string(int(c.rate)) + "_" +
                                    (c.sampleSize == kSample64 ? "64" : "32") + "_" + kMoved[c.moved].name +
                                    "_" + motionName(c.motion);
                         });
