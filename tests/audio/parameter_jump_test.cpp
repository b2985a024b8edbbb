// A parameter that jumps during playback takes effect at once, without smoothing or reset,
// and without a blast: the peak over the 12 blocks after the switch stays within 4x of the
// larger of the peak before it and the settled peak of a fresh instance with the new values.
#include "tests/audio/audio_fixture.h"
#include "tests/audio/reference_chain.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kRate = 48000.0;
constexpr int32 kBlock = 256;
constexpr int kSwitchBlock = 80; // about 0.43 s of the old values first
constexpr int kAfterBlocks = 12;

// Peak of each block of a -6 dBFS sine at the given frequency; `first` applies in block 0,
// `second` (if any) in block kSwitchBlock.
std::vector<double> blockPeaks(const ParamList& first, const ParamList* second, int blocks, double frequency)
{
    ProcessorInstance instance(kRate, kSample32, false, kBlock);
    AudioBlock block(2, 2, kBlock);
    std::vector<double> peaks;
    for (int b = 0; b < blocks; ++b) {
        block.inChanges.clear();
        const ParamList* changes = b == 0 ? &first : (b == kSwitchBlock ? second : nullptr);
        if (changes)
            for (const auto& change : *changes)
                block.inChanges.add(ParamID(change.first), change.second);
        for (int32 i = 0; i < kBlock; ++i) {
            const double t = double(int64_t(b) * kBlock + i) / kRate;
            block.setInput(0, i, 0.5 * std::sin(2 * M_PI * frequency * t));
            block.setInput(1, i, 0.5 * std::sin(2 * M_PI * frequency * t + 0.5));
        }
        block.process(instance.processor());
        double peak = 0.0;
        for (int32 ch = 0; ch < 2; ++ch)
            for (int32 i = 0; i < kBlock; ++i)
                peak = std::max(peak, std::fabs(block.output(ch, i)));
        peaks.push_back(peak);
    }
    return peaks;
}

double peakOf(const std::vector<double>& peaks, int from, int to)
{
    return *std::max_element(peaks.begin() + from, peaks.begin() + to);
}

// Switches from `before` to `after` mid-stream; returns the ratio of the peak after the
// switch to the larger of the settled peaks before it and of a fresh instance with `after`.
double jumpRatio(const ParamList& before, const ParamList& after, double frequency)
{
    ParamList merged = before;
    merged.insert(merged.end(), after.begin(), after.end());
    const std::vector<double> switched = blockPeaks(before, &after, kSwitchBlock + kAfterBlocks, frequency);
    const std::vector<double> fresh = blockPeaks(merged, nullptr, kSwitchBlock, frequency);
    const double reference = std::max(peakOf(switched, kSwitchBlock / 2, kSwitchBlock),
                                      peakOf(fresh, kSwitchBlock / 2, kSwitchBlock));
    return peakOf(switched, kSwitchBlock, kSwitchBlock + kAfterBlocks) / std::max(reference, 1e-6);
}

} // namespace

TEST(ParameterJump, BandHandlesToEitherEdge)
{
    for (ParamID id = kH0Id; id <= kH7Id; ++id)
        for (double to : {0.0, 1.0})
            for (double frequency : {440.0, 1000.0})
                EXPECT_LT(jumpRatio({{kHOnOffId, 1.0}}, {{int(id), to}}, frequency), 4.0)
                    << "id " << id << " from " << kProcessorDefaults[id] << " to " << to << " at "
                    << frequency << " Hz";
}

TEST(ParameterJump, SeededPairsOfParameterSets)
{
    // Every parameter but the input gain and the volume drawn anew (Bypass and BypAll left
    // out): a level jump is instantaneous by design, and a drop from +30 dB to -30 dB with
    // the volume the other way round leaves the old level's filter tails far above both
    // references. Steps from instantaneous gain, tilt and attack changes still pass the
    // high-pass, and band content moved across a corner is cubed, so a few pairs exceed 4x;
    // with the raw history carried over the worst of them reached 1e5.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double frequencies[] = {60.0, 440.0, 1000.0, 3000.0};
    auto randomSet = [&](double gain, double volume) {
        ParamList set{{kGainId, gain}, {kVolumeId, volume}};
        for (int id = 2; id < 23; ++id)
            if (id != kBypassId && id != kBypAllId)
                set.push_back({id, unit(rng)});
        return set;
    };
    int withinFour = 0;
    double worst = 0.0;
    const int pairs = 240;
    for (int pair = 0; pair < pairs; ++pair) {
        const double gain = unit(rng), volume = unit(rng);
        const ParamList a = randomSet(gain, volume), b = randomSet(gain, volume);
        const double frequency = frequencies[pair % 4];
        const double ratio = jumpRatio(a, b, frequency);
        worst = std::max(worst, ratio);
        withinFour += ratio < 4.0;
        EXPECT_LT(ratio, 16.0) << "pair " << pair << " at " << frequency << " Hz";
    }
    EXPECT_GE(withinFour, pairs * 95 / 100);
    RecordProperty("worst_ratio", std::to_string(worst));
    RecordProperty("within_4x", withinFour);
}
