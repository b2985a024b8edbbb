#pragma once
// The preset text: the line "ZVK 010000", then one line per stored parameter with its key and
// its normalized value in ten decimals. Writer and reader are pure functions; the editor's
// preset actions feed them from the controller, files and the clipboard.
// Standard library only, so the reader can be fuzzed on its own.
#include "processor/parameter_ids.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Steinberg {
namespace Vst {

struct PresetRow {
    const char* key; // written for the reader's eye only; parsing goes by position
    uint32_t id;
};

constexpr int kPresetRowCount = 21;
extern const PresetRow kPresetRows[kPresetRowCount];

constexpr std::size_t kPresetHeaderWordSize = 43; // 42 characters and the NUL
constexpr int kParsedPresetSlots = 200;
constexpr float kMinPresetVersion = 10000.f;
// Text buffers of the editor: 9,999 bytes of text and the NUL.
constexpr std::size_t kPresetTextCapacity = 10000;
constexpr std::size_t kMaxPresetTextBytes = kPresetTextCapacity - 1;
// Where the product word must lie, wholly, for clipboard text.
constexpr std::size_t kProductWordWindow = 19;

// The text with LF line ends, values in row order.
std::string writePresetText(const double (&values)[kPresetRowCount]);

// Every LF becomes CR LF, as preset files carry it.
std::string withCrLineEnds(const std::string& text);

// Reads the NUL-terminated text as white-space-separated items: the header word, the version,
// then 21 times a key (skipped) and a value. All slots of values are zeroed first; slots 0..20
// take the values in row order. True when all 23 items converted, the header word has at most
// 42 characters, the version is at least 10000 and every number is finite.
bool parsePresetText(const char* text, char (&headerWord)[kPresetHeaderWordSize], float& version,
                     float (&values)[kParsedPresetSlots]);

// True when "ZVK" (case-sensitive) lies wholly within the first 19 characters.
bool hasPresetProductWord(const char* text);

// Preset files end in ".zvk"; a path that contains it anywhere is taken as it is.
bool presetPathNeedsExtension(const char* path);
constexpr const char* kPresetFileExtension = ".zvk";

} // namespace Vst
} // namespace Steinberg
