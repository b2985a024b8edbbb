#pragma once

namespace Steinberg {
namespace Vst {

// A section whose corner reaches the Nyquist frequency turns unstable (sin(w) and so
// alpha go negative). Corners are kept between 1 Hz and 0.49 fs; every setting in the
// normal range at 44.1 kHz and above lies inside and passes unchanged.
inline float keepBelowNyquist(float frequency, float sampleRate)
{
    const float top = sampleRate * 0.49f;
    if (frequency > top)
        return top;
    if (!(frequency >= 1.f))
        return 1.f;
    return frequency;
}

} // namespace Vst
} // namespace Steinberg
