#pragma once
// Conversions between the SDK's UTF-16 strings and the UTF-8 that VSTGUI and stdio use.
// Malformed input never throws: bad sequences become U+FFFD.
#include <cstddef>
#include <string>

namespace Steinberg {
namespace Vst {

// Up to the first NUL or maxUnits units, whichever comes first.
std::string utf16ToUtf8(const char16_t* text, std::size_t maxUnits);
std::u16string utf8ToUtf16(const char* text);

// True when every surrogate up to the NUL stands in a proper pair.
bool isWellFormedUtf16(const char16_t* text);

// Copies at most maxUnits units of text (fewer at a NUL) and then a NUL: dest needs maxUnits + 1.
void copyUtf16Bounded(char16_t* dest, const char16_t* text, std::size_t maxUnits);

} // namespace Vst
} // namespace Steinberg
