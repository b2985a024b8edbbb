#pragma once
// Lines of the diagnostics report: each formatted into the controller's line buffer,
// written to the report stream and flushed at once, so a crash later loses nothing.
// A stream that is not open simply drops the lines.
#include <cstddef>
#include <ostream>

namespace Steinberg {
namespace Vst {

class DiagnosticsReport {
public:
    DiagnosticsReport(std::ostream& out, char* lineBuffer, std::size_t lineBufferSize);

    // printf-style; a line longer than the buffer is cut to fit it.
    void line(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::ostream& out;
    char* lineBuffer;
    std::size_t lineBufferSize;
};

} // namespace Vst
} // namespace Steinberg
