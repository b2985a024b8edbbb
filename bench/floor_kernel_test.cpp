// The pipelined floor kernel gives the bits of the sections stepped one after another,
// for block lengths shorter than, equal to and longer than the pipeline, with the
// histories carried from block to block.
#include "bench/floor_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace zvkbench;

namespace {

uint32_t bitsOf(float v)
{
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Eight different stable sections: low-, high- and all-pass recipes at spread corners.
void makeSections(FloorSection (&sections)[kFloorSections])
{
    for (int s = 0; s < kFloorSections; ++s) {
        const float w = 0.05f + 0.35f * float(s);
        const float c = std::cos(w), alpha = std::sin(w) * (0.3f + 0.1f * float(s));
        // Low-pass, high-pass and all-pass feed-forward coefficients in turn.
        const float b0[3] = {(1.f - c) * 0.5f, (c + 1.f) * 0.5f, 1.f - alpha};
        const float b1[3] = {1.f - c, -(c + 1.f), c * -2.f};
        const float b2[3] = {(1.f - c) * 0.5f, (c + 1.f) * 0.5f, alpha + 1.f};
        sections[s] = {b0[s % 3], b1[s % 3], b2[s % 3], 1.f / (alpha + 1.f), c * -2.f, 1.f - alpha, {0, 0},
                       {0, 0},    {0, 0},    {0, 0}};
    }
}

void expectSameHistories(const FloorSection (&a)[kFloorSections], const FloorSection (&b)[kFloorSections])
{
    for (int s = 0; s < kFloorSections; ++s)
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_EQ(bitsOf(a[s].x1[ch]), bitsOf(b[s].x1[ch])) << s << ":" << ch;
            EXPECT_EQ(bitsOf(a[s].x2[ch]), bitsOf(b[s].x2[ch])) << s << ":" << ch;
            EXPECT_EQ(bitsOf(a[s].y1[ch]), bitsOf(b[s].y1[ch])) << s << ":" << ch;
            EXPECT_EQ(bitsOf(a[s].y2[ch]), bitsOf(b[s].y2[ch])) << s << ":" << ch;
        }
}

} // namespace

TEST(FloorKernel, PipelinedEqualsSectionsSteppedInSeriesBitForBit)
{
    FloorSection pipelined[kFloorSections], serial[kFloorSections];
    makeSections(pipelined);
    makeSections(serial);
    unsigned state = 7;
    // Blocks of 0 and 1 frames, shorter than the pipeline's depth, exactly its depth,
    // one more, and long ones.
    for (int frames : {5, 0, 1, 3, 7, 8, 9, 512, 64, 2, 333}) {
        std::vector<float> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            state = state * 1664525u + 1013904223u;
            l[size_t(i)] = float(state >> 8) / 16777216.f - 0.5f;
            r[size_t(i)] = std::sin(0.07f * float(i)) * 0.8f;
        }
        std::vector<float> refL = l, refR = r;
        floorKernel(pipelined, l.data(), r.data(), frames);
        floorReference(serial, refL.data(), refR.data(), frames);
        for (int i = 0; i < frames; ++i) {
            ASSERT_EQ(bitsOf(l[size_t(i)]), bitsOf(refL[size_t(i)])) << "block " << frames << " frame " << i;
            ASSERT_EQ(bitsOf(r[size_t(i)]), bitsOf(refR[size_t(i)])) << "block " << frames << " frame " << i;
        }
        expectSameHistories(pipelined, serial);
    }
}
