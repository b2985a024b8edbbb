/*
 * Formats each report line into the caller's buffer and writes it straight through to the stream.
 */
#include "channel/diagnostics_report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Steinberg {
namespace Vst {

DiagnosticsReport::DiagnosticsReport(std::ostream& out, char* lineBuffer, std::size_t lineBufferSize)
    : out(out), lineBuffer(lineBuffer), lineBufferSize(lineBufferSize)
{}

void DiagnosticsReport::line(const char* format, ...)
{
    // Without a buffer, every line is dropped.
    if (!lineBuffer || lineBufferSize == 0)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(lineBuffer, lineBufferSize, format, args);
    va_end(args);
    // The length comes from strlen, so a cut line writes only what fit: a 20000-byte buffer writes
    // at most 19999 characters.
    out.write(lineBuffer, static_cast<std::streamsize>(std::strlen(lineBuffer)));
    out.flush();
}

} // namespace Vst
} // namespace Steinberg
