#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define ZVK_HAVE_MXCSR_FLAGS 1
#endif

namespace Steinberg {
namespace Vst {

// The SSE status flags that record an operation turning finite operands into Inf or NaN:
// invalid (Inf - Inf, 0 * Inf), divide by zero and overflow. Together with a check of the
// stage histories for a non-finite input, they tell once per block whether any output
// sample can be non-finite, without looking at every sample. Where the flags cannot be
// read, every block counts as suspect.
#if ZVK_HAVE_MXCSR_FLAGS
constexpr unsigned kNonFiniteFlags = 0x0001u | 0x0004u | 0x0008u; // invalid, divide by zero, overflow
#endif

inline void clearNonFiniteFlags()
{
#if ZVK_HAVE_MXCSR_FLAGS
    _mm_setcsr(_mm_getcsr() & ~kNonFiniteFlags);
#endif
}

inline bool nonFiniteFlagsRaised()
{
#if ZVK_HAVE_MXCSR_FLAGS
    return (_mm_getcsr() & kNonFiniteFlags) != 0u;
#else
    return true;
#endif
}

} // namespace Vst
} // namespace Steinberg
