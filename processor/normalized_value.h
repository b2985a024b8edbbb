#pragma once
// A normalized parameter value taken from outside (a host's queue, a loaded state) before it is
// stored: values in 0..1 pass bit for bit, larger ones become 1, smaller ones and NaN become 0.
// Gains are powers of these values, so anything else would mean +60 dB, infinity or NaN.

namespace Steinberg {
namespace Vst {

template <typename T>
constexpr T sanitizeNormalized(T value)
{
    if (!(value >= T(0)))
        return T(0);
    return value > T(1) ? T(1) : value;
}

} // namespace Vst
} // namespace Steinberg
