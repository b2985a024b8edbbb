#pragma once
// snprintf into a fixed-size text that refuses to cut: a path that does not fit would name
// another, valid path, so a text that does not fit is left empty and reported as false.
#include <cstddef>

namespace Steinberg {
namespace Vst {

bool formatWhole(char* out, std::size_t outSize, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace Vst
} // namespace Steinberg
