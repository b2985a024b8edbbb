#include "editor/zoom_factor.h"

namespace Steinberg {
namespace Vst {
namespace {

// 0.49 as a float, also in the double form (0.49000000953674316).
constexpr float kRoundingOffset = 0.49f;

template <typename T>
T zoomForStep(T step)
{
    // Out-of-range and NaN values never reach the integer conversion.
    if (!(step > T(-1) && step < T(3)))
        return T(1);
    switch (static_cast<int>(step)) {
    case 1:
        return T(0.75);
    case 2:
        return T(0.5);
    default:
        return T(1);
    }
}

} // namespace

double zoomFactorFromSize(double sizeValue)
{
    return zoomForStep(sizeValue * 2.0 + static_cast<double>(kRoundingOffset));
}

float zoomFactorFromSize(float sizeValue)
{
    return zoomForStep(sizeValue * 2.0f + kRoundingOffset);
}

} // namespace Vst
} // namespace Steinberg
