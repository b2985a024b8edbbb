#pragma once
// The least work any implementation of the chain must do per stereo frame: 16 biquad steps
// (eight sections in series per channel), written as tightly as we can: the two channels
// share one SSE register as they do in the chain, every state stays local across the
// block, and the sections are software-pipelined (in each loop turn section k filters
// frame n - k), so eight independent recursions are in flight and the arithmetic units,
// not the latency of one section's recursion, set the pace. Benchmarks report the
// processor's cost as a ratio to this, measured in the same binary.

namespace zvkbench {

struct FloorSection {
    float b0, b1, b2, invA0, a1, a2;
    float x1[2], x2[2], y1[2], y2[2];
};

constexpr int kFloorSections = 8;

// Filters left and right in place through all sections. Bit for bit the result of
// stepping the sections one after another, frame by frame (floorReference).
void floorKernel(FloorSection (&sections)[kFloorSections], float* left, float* right, int frames);

// The same filtering, one frame at a time through the sections in series, one channel
// at a time, in scalar single precision.
void floorReference(FloorSection (&sections)[kFloorSections], float* left, float* right, int frames);

} // namespace zvkbench
