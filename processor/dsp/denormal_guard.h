#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define ZVK_HAVE_MXCSR 1
#endif

namespace Steinberg {
namespace Vst {

// Sets flush-to-zero and denormals-are-zero for the scope of one audio block and gives
// the caller its own floating-point mode back on return. A filter tail decaying into
// silence would otherwise run through subnormal numbers, which cost many times a normal
// operation; FTZ alone still lets subnormal inputs through, so DAZ is set as well.
// Results of normal-range values are unchanged.
class DenormalGuard {
public:
#if ZVK_HAVE_MXCSR
    DenormalGuard() : saved(_mm_getcsr())
    {
        _mm_setcsr(saved | kFlushToZero | kDenormalsAreZero);
    }
    ~DenormalGuard()
    {
        _mm_setcsr(saved);
    }
#else
    DenormalGuard() = default;
#endif
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
#if ZVK_HAVE_MXCSR
    static constexpr unsigned kFlushToZero = 0x8000u;
    static constexpr unsigned kDenormalsAreZero = 0x0040u;
    unsigned saved;
#endif
};

} // namespace Vst
} // namespace Steinberg
