#include "bench/floor_kernel.h"

namespace zvkbench {

namespace {

struct Coefficients
{
    float b0, b1, b2, invA0, a1, a2;
};

struct History
{
    float x1, x2, y1, y2;
};

inline float step(const Coefficients& c, History& h, float x)
{
    float s = c.b0 * x + c.b1 * h.x1;
    s = s + c.b2 * h.x2;
    s = s - c.a1 * h.y1;
    s = s - c.a2 * h.y2;
    const float y = s * c.invA0;
    h.x2 = h.x1;
    h.x1 = x;
    h.y2 = h.y1;
    h.y1 = y;
    return y;
}

} // namespace

void floorKernel(FloorSection (&sections)[kFloorSections], float* __restrict left, float* __restrict right, int frames)
{
    // Local copies: nothing the compiler must keep in memory between samples.
    Coefficients c[kFloorSections];
    History l[kFloorSections], r[kFloorSections];
    for (int s = 0; s < kFloorSections; ++s) {
        const FloorSection& f = sections[s];
        c[s] = {f.b0, f.b1, f.b2, f.invA0, f.a1, f.a2};
        l[s] = {f.x1[0], f.x2[0], f.y1[0], f.y2[0]};
        r[s] = {f.x1[1], f.x2[1], f.y1[1], f.y2[1]};
    }
    for (int i = 0; i < frames; ++i) {
        float xl = left[i], xr = right[i];
        for (int s = 0; s < kFloorSections; ++s) {
            xl = step(c[s], l[s], xl);
            xr = step(c[s], r[s], xr);
        }
        left[i] = xl;
        right[i] = xr;
    }
    for (int s = 0; s < kFloorSections; ++s) {
        FloorSection& f = sections[s];
        f.x1[0] = l[s].x1; f.x2[0] = l[s].x2; f.y1[0] = l[s].y1; f.y2[0] = l[s].y2;
        f.x1[1] = r[s].x1; f.x2[1] = r[s].x2; f.y1[1] = r[s].y1; f.y2[1] = r[s].y2;
    }
}

} // namespace zvkbench
