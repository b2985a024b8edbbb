// libFuzzer target for the preset text reader: any bytes, no crash, no undefined behaviour,
// and a valid result always means what the reader promises.
#include "controller/preset_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Steinberg::Vst;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The editor hands the reader at most 9,999 bytes and a NUL.
    const size_t kept = size < kMaxPresetTextBytes ? size : kMaxPresetTextBytes;
    std::string text(reinterpret_cast<const char*>(data), kept);

    char header[kPresetHeaderWordSize];
    float version = 0.f;
    float values[kParsedPresetSlots];
    const bool valid = parsePresetText(text.c_str(), header, version, values);

    if (std::strlen(header) > kPresetHeaderWordSize - 1)
        std::abort();
    for (int i = kPresetRowCount; i < kParsedPresetSlots; ++i)
        if (values[i] != 0.f)
            std::abort();
    if (valid) {
        if (!(version >= kMinPresetVersion) || !std::isfinite(version))
            std::abort();
        for (int i = 0; i < kPresetRowCount; ++i)
            if (!std::isfinite(values[i]))
                std::abort();
        // What was read can be written and read again.
        double widened[kPresetRowCount];
        for (int i = 0; i < kPresetRowCount; ++i)
            widened[i] = values[i];
        const std::string again = writePresetText(widened);
        if (again.size() >= kPresetTextCapacity || !parsePresetText(again.c_str(), header, version, values))
            std::abort();
    }
    (void)hasPresetProductWord(text.c_str());
    return 0;
}
