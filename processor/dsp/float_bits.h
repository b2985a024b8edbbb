#pragma once

#include <cstdint>

#if defined(__FAST_MATH__)
#error "The DSP rounds every single-precision operation where it is written; build without -ffast-math."
#endif

namespace Steinberg {
namespace Vst {

// Constants whose short decimal form would round to a neighbouring float are written
// by their IEEE 754 bit pattern, so the source says exactly which float is meant.
constexpr float floatFromBits(std::uint32_t bits)
{
    return __builtin_bit_cast(float, bits);
}

} // namespace Vst
} // namespace Steinberg
