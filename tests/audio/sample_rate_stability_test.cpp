// Every section stable at every rate: six seconds of a -6 dBFS signal through the bundle at
// rates from 8 kHz to 768 kHz, for the settings that put corners at their extremes. The
// output stays finite and its peak does not grow from the second second to the last.
#include "tests/audio/audio_fixture.h"
#include "tests/audio/reference_chain.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

ParamList bandsAt(double position)
{
    return {{kHOnOffId, 1.0}, {kH0Id, position}, {kH2Id, position}, {kH4Id, position}, {kH6Id, position}};
}

const NamedParams kSettings[] = {
    {"Defaults", {}},
    {"BandsAt0", bandsAt(0.0)},
    {"BandsAt1", bandsAt(1.0)},
    {"HiPass0", {{kHiPassId, 0.0}}},
    {"HiPass1", {{kHiPassId, 1.0}}},
    {"Tilt0", {{kTiltId, 0.0}}},
    {"Tilt1", {{kTiltId, 1.0}}},
    {"LoPass0", {{kLoPassId, 0.0}}},
    {"LoPass1", {{kLoPassId, 1.0}}},
};

const double kRates[] = {8000, 22050, 44100, 48000, 96000, 192000, 352800, 384000, 705600, 768000};

struct RateCase {
    double rate;
    int setting;
};

class SampleRateStability : public ::testing::TestWithParam<RateCase> {};

} // namespace

TEST_P(SampleRateStability, SixSecondsStayFiniteAndDoNotGrow)
{
    const RateCase c = GetParam();
    constexpr int32 kBlock = 1024;
    ProcessorInstance instance(c.rate, kSample32, false, kBlock);
    AudioBlock block(2, 2, kBlock);
    const int64_t second = int64_t(c.rate);
    std::vector<float> peakOfSecond(6, 0.f);
    // -6 dBFS: a low tone for the high-pass corners and one in the middle of the bands.
    const double low = 2 * M_PI * 31.0 / c.rate, mid = 2 * M_PI * 997.0 / c.rate;
    for (int64_t start = 0; start < 6 * second; start += kBlock) {
        const int32 n = int32(std::min<int64_t>(kBlock, 6 * second - start));
        block.numSamples = n;
        block.inChanges.clear();
        if (start == 0)
            for (const auto& change : kSettings[c.setting].changes)
                block.inChanges.add(change.first, change.second);
        for (int32 i = 0; i < n; ++i) {
            const double t = double(start + i);
            block.setInput(0, i, 0.25 * std::sin(low * t) + 0.25 * std::sin(mid * t));
            block.setInput(1, i, 0.5 * std::sin(mid * t + 1.0));
        }
        ASSERT_EQ(block.process(instance.processor()), kResultOk);
        for (int32 i = 0; i < n; ++i)
            for (int32 ch = 0; ch < 2; ++ch) {
                const double y = block.output(ch, i);
                ASSERT_TRUE(std::isfinite(y)) << "sample " << start + i;
                float& peak = peakOfSecond[size_t((start + i) / second)];
                peak = std::max(peak, float(std::fabs(y)));
            }
    }
    // A pole outside the circle grows by orders of magnitude within a second at these rates;
    // the beat of the two tones and the slowest corners settling move the peak by < 1 %.
    for (size_t s = 2; s < peakOfSecond.size(); ++s)
        EXPECT_LE(peakOfSecond[s], peakOfSecond[1] * 1.05f) << "second " << s;
    EXPECT_LT(peakOfSecond[5], 4.f);
}

std::vector<RateCase> allRateCases()
{
    std::vector<RateCase> cases;
    for (double rate : kRates)
        for (int s = 0; s < int(std::size(kSettings)); ++s)
            cases.push_back({rate, s});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, SampleRateStability, ::testing::ValuesIn(allRateCases()),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                             return std::to_string(int(info.param.rate)) + "_" +
                                    kSettings[info.param.setting].name;
                         });
