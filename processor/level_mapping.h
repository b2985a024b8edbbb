#pragma once
// Normalized value to linear level, shared by the gain and volume parameters:
// 0 -> -30 dB, 0.5 -> 0 dB, 1 -> +30 dB. Single precision throughout.
#include <cmath>

namespace Steinberg {
namespace Vst {

inline float levelFromNormalized(float v)
{
    const float exponent = 3.f * v - 1.5f;
    return std::pow(10.f, exponent);
}

} // namespace Vst
} // namespace Steinberg
