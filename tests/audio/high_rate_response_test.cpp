// The corners near 0 Hz keep their response at every rate: a sine through the bundle
// settles to the same peak as at 48 kHz, within 1.5 dB, for the high-pass at its lowest
// corners and for the harmonics' bands pulled down to their lowest edges. Single-precision
// coefficients of a corner at a few millionths of the rate drift far off their design.
#include "tests/audio/tone_stream.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

const NamedParams kSettings[] = {
    {"HiPass0", {{kHiPassId, 0.0}}},
    {"HiPass001", {{kHiPassId, 0.01}}},
    {"HiPass003", {{kHiPassId, 0.03}}},
    {"LowestBands",
     {{kHOnOffId, 1.0},
      {kH0Id, 0.0},
      {kH2Id, 0.0},
      {kH4Id, 0.0},
      {kH6Id, 0.0},
      {kH1Id, 1.0},
      {kH3Id, 1.0},
      {kH5Id, 1.0},
      {kH7Id, 1.0},
      {kHiPassId, 0.0},
      {kTiltId, 0.0},
      {kLoPassId, 0.0}}},
};

constexpr double kReferenceRate = 48000.0;
// 48 kHz itself is the reference, computed in each test program from fresh instances.
const double kRates[] = {44100, 88200, 96000, 176400, 192000, 352800, 384000, 705600, 768000};
const double kFrequencies[] = {5, 10, 15, 30, 100};
constexpr double kPeak = 0.5;

// The slowest pole of the chain is the 20 Hz all-pass's (Q 0.05), near 1 Hz: its transient
// falls by e^-9 in 1.5 s. Settled, the output repeats with the sine's period.
constexpr double kSettleSeconds = 1.5;
double measureSeconds(double frequency)
{
    return std::max(0.2, 3.0 / frequency);
}

double settledPeak(double rate, int setting, double frequency)
{
    return steadyPeak(rate, kSample32, {{frequency, kPeak}}, kSettings[setting].changes, kSettleSeconds,
                      measureSeconds(frequency));
}

double referencePeak(int setting, double frequency)
{
    static std::map<std::pair<int, double>, double> cache;
    return measuredOnce(cache, std::make_pair(setting, frequency),
                        [&] { return settledPeak(kReferenceRate, setting, frequency); });
}

struct ResponseCase {
    double rate;
    int setting;
    double frequency;
};

void PrintTo(const ResponseCase& c, std::ostream* os)
{
    *os << kSettings[c.setting].name << ", " << c.frequency << " Hz at " << c.rate << " Hz";
}

class HighRateResponse : public ::testing::TestWithParam<ResponseCase> {};

} // namespace

TEST_P(HighRateResponse, SettledPeakMatches48k)
{
    const ResponseCase c = GetParam();
    const double reference = referencePeak(c.setting, c.frequency);
    const double peak = settledPeak(c.rate, c.setting, c.frequency);
    ASSERT_TRUE(std::isfinite(peak));
    ASSERT_GT(reference, 0.0);
    const double dB = peak > 0.0 ? 20.0 * std::log10(peak / reference) : -999.0;
    EXPECT_LE(std::fabs(dB), 1.5) << "peak " << peak << " at " << c.rate << " Hz, " << reference
                                  << " at 48 kHz";
    RecordProperty("peak", std::to_string(peak));
    RecordProperty("peak_48k", std::to_string(reference));
}

std::vector<ResponseCase> allResponseCases()
{
    std::vector<ResponseCase> cases;
    for (double rate : kRates)
        for (int s = 0; s < int(std::size(kSettings)); ++s)
            for (double frequency : kFrequencies)
                cases.push_back({rate, s, frequency});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, HighRateResponse, ::testing::ValuesIn(allResponseCases()),
                         [](const ::testing::TestParamInfo<ResponseCase>& info) {
                             return std::to_string(int(info.param.rate)) + "_" +
                                    kSettings[info.param.setting].name + "_" +
                                    std::to_string(int(info.param.frequency)) + "Hz";
                         });
