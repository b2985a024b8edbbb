#pragma once
// The least work any implementation of the chain must do per stereo frame: 16 biquad steps
// (eight sections in series per channel), written as tightly as we can: the two channels
// share one SSE register as they do in the chain, and every state stays local across the
// block. Benchmarks report the processor's cost
// as a ratio to this, measured in the same binary.

namespace zvkbench {

struct FloorSection {
    float b0, b1, b2, invA0, a1, a2;
    float x1[2], x2[2], y1[2], y2[2];
};

constexpr int kFloorSections = 8;

// Filters left and right in place through all sections.
void floorKernel(FloorSection (&sections)[kFloorSections], float* left, float* right, int frames);

} // namespace zvkbench
