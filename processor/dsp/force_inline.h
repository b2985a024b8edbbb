#pragma once

// The per-sample steps are small but many; the compiler's size heuristics would otherwise
// leave some of them as calls inside the sample loop.
#if defined(__GNUC__) || defined(__clang__)
#define ZVK_FORCE_INLINE inline __attribute__((always_inline))
#else
#define ZVK_FORCE_INLINE inline
#endif
