// Carrying a section's history across a coefficient change. The direct form's history is
// mapped to the integrator memories of the trapezoidal state-variable filter with the
// same response (the cookbook recipes are that filter's bilinear transform), and back for
// the new coefficients. Those memories hold the band and low-pass levels of the signal,
// so they stay meaningful when the corner moves; the raw output history does not. All of
// it is formed in double and runs only when coefficients change.
//
// The history is turned into the transposed form's state (and back) with the coefficients
// the section runs, which that history belongs to; the memories are read from that state
// in the terms of the designs. Near z = 1 single-precision coefficients place the poles
// erratically (at 192 kHz, over the tone high-pass's corners from 12 to 13 Hz, the product of
// their distances from z = 1 runs from 0.18 to 1.75 times the design's), so memories read
// through them would mean other signal levels for each neighbour, and a slow sweep would
// click at every step. The designs move smoothly: between neighbours the mapping is nearly
// the identity.
#include "processor/dsp/biquad.h"

#include <cmath>
#include <limits>

namespace Steinberg {
namespace Vst {

namespace {

using Normalised = Biquad::DoubleForm;

// The coefficients the section runs, divided by a0.
Normalised running(const Biquad& s)
{
    return s.inDouble ? s.design : s.normalisedCoefficients();
}

// A channel's output history in the precision its section runs in.
struct Outputs {
    double y1, y2;
};

Outputs outputsOf(const Biquad& s, int channel)
{
    if (s.inDouble)
        return {s.doubleHistory[channel].y1, s.doubleHistory[channel].y2};
    return {s.history[channel].y1, s.history[channel].y2};
}

// Stores outputs in the section's own form. Values past the float range are not stored in
// a single-precision section, which then keeps what it held.
void storeOutputs(Biquad& s, int channel, Outputs y)
{
    if (s.inDouble) {
        if (std::isfinite(y.y1) && std::isfinite(y.y2))
            s.doubleHistory[channel] = {y.y1, y.y2};
        return;
    }
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (std::fabs(y.y1) <= kLargest && std::fabs(y.y2) <= kLargest) {
        s.history[channel].y1 = static_cast<float>(y.y1);
        s.history[channel].y2 = static_cast<float>(y.y2);
    }
}

// The transposed-form states (s1, s2) of a normalised section as linear functions of the
// state-variable filter's integrator memories: s = m * ic.
struct StateMap {
    double m[2][2];
};

// Only a design strictly inside the stability triangle has such memories: on or past the
// unit circle the map would amplify the history instead of re-expressing it.
bool stateMapOf(const Normalised& n, StateMap& map)
{
    if (!n.isStable())
        return false;
    const double p = 1.0 + n.a1 + n.a2;
    const double q = 1.0 - n.a1 + n.a2;
    // Integrator gain g = tan(w/2), damping k = 1/Q, and e = 1 + g*k + g^2 = a0.
    const double g = std::sqrt(p / q);
    const double k = 2.0 * (1.0 - n.a2) / q / g;
    const double e = 4.0 / q;
    // The mix of the input, band and low outputs that gives the section's numerator.
    const double mixIn = (n.b0 - n.b1 + n.b2) * e * 0.25;
    const double mixLow = (n.b1 * e - mixIn * (2.0 * g * g - 2.0)) / (2.0 * g * g);
    const double mixBand = ((n.b0 - n.b2) * e - 2.0 * mixIn * g * k) / (2.0 * g);
    const double a1s = 1.0 / e;
    const double a2s = g * a1s;
    const double a3s = g * a2s;

    // One step with zero input from the memories (ic1, ic2): the output and the memories after.
    auto step = [&](double ic1, double ic2, double& out, double& next1, double& next2) {
        const double band = a1s * ic1 - a2s * ic2;
        const double low = ic2 + a2s * ic1 - a3s * ic2;
        out = mixBand * band + mixLow * low;
        next1 = 2.0 * band - ic1;
        next2 = 2.0 * low - ic2;
    };
    for (int col = 0; col < 2; ++col) {
        double s1, ic1, ic2, s1Next, unused1, unused2;
        step(col == 0 ? 1.0 : 0.0, col == 1 ? 1.0 : 0.0, s1, ic1, ic2);
        step(ic1, ic2, s1Next, unused1, unused2);
        map.m[0][col] = s1;
        map.m[1][col] = s1Next + n.a1 * s1;
    }
    return std::isfinite(map.m[0][0] + map.m[0][1] + map.m[1][0] + map.m[1][1]);
}

bool sameCoefficients(const Biquad& a, const Biquad& b)
{
    const Biquad::DoubleForm& f = a.design;
    const Biquad::DoubleForm& g = b.design;
    return a.inDouble == b.inDouble && a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.invA0 == b.invA0 &&
           a.a1 == b.a1 && a.a2 == b.a2 && f.b0 == g.b0 && f.b1 == g.b1 && f.b2 == g.b2 && f.a1 == g.a1 &&
           f.a2 == g.a2;
}

} // namespace

void Biquad::runInDouble(bool inDoubleNow)
{
    if (inDoubleNow == inDouble)
        return;
    inDouble = inDoubleNow;
    for (int channel = 0; channel < 2; ++channel) {
        if (inDouble)
            doubleHistory[channel] = {history[channel].y1, history[channel].y2};
        else
            storeOutputs(*this, channel, {doubleHistory[channel].y1, doubleHistory[channel].y2});
    }
}

void Biquad::carryHistoryFrom(const Biquad& before)
{
    if (sameCoefficients(*this, before))
        return;
    const Normalised from = running(before);
    const Normalised to = running(*this);
    StateMap fromMap, toMap;
    if (!stateMapOf(before.design, fromMap) || !stateMapOf(design, toMap) || !(std::fabs(to.a2) > 1e-6))
        return;
    const double det = fromMap.m[0][0] * fromMap.m[1][1] - fromMap.m[0][1] * fromMap.m[1][0];
    if (!(std::fabs(det) > 1e-300))
        return;

    for (int channel = 0; channel < 2; ++channel) {
        const History& h = history[channel];
        const Outputs y = outputsOf(before, channel);
        if (h.x1 == 0.f && h.x2 == 0.f && y.y1 == 0. && y.y2 == 0.)
            continue;
        const double x1 = h.x1, x2 = h.x2;
        const double s1 = from.b1 * x1 + from.b2 * x2 - from.a1 * y.y1 - from.a2 * y.y2;
        const double s2 = from.b2 * x1 - from.a2 * y.y1;
        const double ic1 = (fromMap.m[1][1] * s1 - fromMap.m[0][1] * s2) / det;
        const double ic2 = (fromMap.m[0][0] * s2 - fromMap.m[1][0] * s1) / det;
        const double t1 = toMap.m[0][0] * ic1 + toMap.m[0][1] * ic2;
        const double t2 = toMap.m[1][0] * ic1 + toMap.m[1][1] * ic2;
        const double y1 = (to.b2 * x1 - t2) / to.a2;
        const double y2 = (to.b1 * x1 + to.b2 * x2 - to.a1 * y1 - t1) / to.a2;
        storeOutputs(*this, channel, {y1, y2});
    }
}

} // namespace Vst
} // namespace Steinberg
