#pragma once
// The editor's zoom from the normalized Size value: n = v * 2 + 0.49, truncated; n 0 gives 1.0,
// 1 gives 0.75, 2 gives 0.5, anything else 1.0. The double form serves createView and open
// (the controller's value), the float form the Size control's own value.

namespace Steinberg {
namespace Vst {

double zoomFactorFromSize(double sizeValue);
float zoomFactorFromSize(float sizeValue);

} // namespace Vst
} // namespace Steinberg
