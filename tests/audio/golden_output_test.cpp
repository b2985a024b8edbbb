// Golden output: a fixed input through the bundle for a few parameter sets, compared with
// tables in golden/ (see golden/README.md for how they were made and checked). Guards
// against drift in any stage or in the block processing. ZVK_WRITE_GOLDEN=1 rewrites them.
#include "tests/audio/audio_fixture.h"
#include "tests/audio/reference_chain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// 4096 is not a multiple of kBlock (8 blocks of 500 leave 96 frames over).
constexpr int kLength = 4096;
constexpr int32 kBlock = 500;

// Integer-made input (no library maths): a triangle, a square burst and pseudo-random noise,
// every sample an exact float.
Channels goldenInput()
{
    Channels in(2, std::vector<double>(kLength));
    uint32_t state = 12345u;
    for (int i = 0; i < kLength; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the noise sequence is the same on every
        // platform.
        state = state * 1103515245u + 12345u;
        const float noise = float(int32_t((state >> 9) & 0xFFFF) - 32768) / 65536.f; // -0.5 .. 0.5
        const int t = i % 256;
        // t runs 0..255; the ramp rises 0..127 and falls back from 128 to 1, and the scaling maps
        // it to -0.5 up to just under 0.5.
        const float triangle = float(t < 128 ? t : 256 - t) / 128.f - 0.5f;
        // The burst is on only in odd stretches of 1024 samples (1024-2047 and 3072-4095),
        // flipping between +0.75 and -0.75 every 32 samples.
        const float square = (i / 1024) % 2 ? ((i / 32) % 2 ? 0.75f : -0.75f) : 0.f;
        in[0][size_t(i)] = double(triangle + square * 0.5f + noise * 0.25f);
        in[1][size_t(i)] = double(noise * 0.5f - triangle * 0.25f);
    }
    return in;
}

bool keepSample(int i)
{
    // Keeps the first 48 samples, every 64th, and 2040-2055, which straddles the burst switching
    // off at 2048.
    return i < 48 || i % 64 == 0 || (i >= 2040 && i < 2056);
}

struct GoldenSet {
    const char* file;
    ParamList params;
};

const GoldenSet kSets[] = {
    {"defaults.txt", {}},
    {"all_stages.txt",
     {{14, 1.0},
      {18, 1.0},
      {16, 0.2},
      {17, 0.8},
      {21, 1.0},
      {2, 0.3},
      {3, 0.7},
      {4, 0.4},
      {0, 0.6},
      {1, 0.45},
      {6, 0.25},
      {7, 0.7},
      {8, 0.05},
      {9, 0.9},
      {10, 0.8},
      {11, 0.6},
      {12, 0.3},
      {13, 0.35}}},
    {"harmonics_boost.txt",
     {{14, 1.0}, {18, 1.0}, {16, 1.0}, {17, 1.0}, {0, 0.9}, {1, 0.3}, {3, 0.0}, {4, 0.0}}},
};

std::string formatTable(const GoldenSet& set, const Channels& out)
{
    std::ostringstream text;
    text << "# ZVK golden output, 48000 Hz, stereo, 32-bit, blocks of " << kBlock << "\n";
    text << "# params:";
    for (const auto& p : set.params)
        text << " " << p.first << "=" << p.second;
    text << "\n# index left_bits right_bits\n";
    char line[64];
    for (int i = 0; i < kLength; ++i) {
        if (!keepSample(i))
            continue;
        // Each channel is rounded to float and written as hex, so any change down to the last bit
        // alters the table.
        std::snprintf(line, sizeof line, "%d %08x %08x\n", i, floatBits(float(out[0][size_t(i)])),
                      floatBits(float(out[1][size_t(i)])));
        text << line;
    }
    return text.str();
}

class GoldenOutput : public ::testing::TestWithParam<GoldenSet> {};

} // namespace

TEST_P(GoldenOutput, MatchesTheTable)
{
    const GoldenSet& set = GetParam();
    ProcessorInstance instance(48000.0, kSample32);
    ParamChanges changes;
    // Every set is applied as one batch of parameter changes handed to render.
    for (const auto& p : set.params)
        changes.add(ParamID(p.first), p.second);
    const std::string table =
        formatTable(set, render(instance.processor(), goldenInput(), kBlock, kSample32, &changes));
    const std::string path = std::string(ZVK_GOLDEN_DIR) + "/" + set.file;
    // In rewrite mode the table is written and the test skipped, so nothing is compared in that
    // run.
    if (const char* write = std::getenv("ZVK_WRITE_GOLDEN"); write && std::string(write) == "1") {
        std::ofstream(path) << table;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream file(path);
    ASSERT_TRUE(file) << "missing " << path;
    std::stringstream expected;
    expected << file.rdbuf();
    // The whole text is compared, header included, so changing kBlock or a set's parameters also
    // changes the header and needs a rewrite.
    EXPECT_EQ(table, expected.str()) << "output differs from " << path;
}

INSTANTIATE_TEST_SUITE_P(Sets, GoldenOutput, ::testing::ValuesIn(kSets), [](const auto& info) {
    std::string name = info.param.file;
    // The test name is the file name up to its first dot, e.g. "all_stages.txt" becomes
    // "all_stages".
    return name.substr(0, name.find('.'));
});
