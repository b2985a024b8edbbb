/*
 * The output counts only if the whole formatted text and its terminator fit. Otherwise the buffer
 * is emptied and the call returns false.
 */
#include "channel/bounded_format.h"

#include <cstdarg>
#include <cstdio>

namespace Steinberg {
namespace Vst {

bool formatWhole(char* out, std::size_t outSize, const char* format, ...)
{
    if (!out || outSize == 0)
        return false;
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(out, outSize, format, args);
    va_end(args);
    // A length equal to outSize means one character was cut. For example, 8 characters into 8
    // bytes leave no room for the terminator.
    if (length < 0 || static_cast<std::size_t>(length) >= outSize) {
        out[0] = '\0';
        return false;
    }
    return true;
}

} // namespace Vst
} // namespace Steinberg
