#pragma once
// The product-message cache file "chcon": a count byte, then per entry (2308 bytes)
// the creation time (8 bytes), the lifetime (2 bytes, both little-endian), nine texts
// of 255 bytes each without terminator and three reserved bytes.
#include "channel/channel_entry.h"

#include <cstddef>
#include <istream>
#include <ostream>

namespace Steinberg {
namespace Vst {

constexpr std::size_t kChannelTextBytesInFile = 255;
constexpr std::size_t kChannelEntryBytesInFile = 2308;

// <productFolder>/cache/chcon; false (and empty) without a product folder or when the
// path does not fit.
bool formChannelCachePath(const char* productFolder, char* path, std::size_t pathSize);

// Reads the count byte and as many entries as the count rule allows: a count byte of
// 3..127 reads 3 entries, 1 or 2 that many, 0 or a negative value none. Returns the
// resulting count. Reads are not checked: a file that ends early leaves the field being
// read with the bytes that were left and every later field as it was; every text is
// NUL-terminated after its 255 bytes all the same.
std::int8_t readChannelEntries(std::istream& in, ChannelEntry entries[kMaxChannelEntries]);

// Writes the count byte and the first count entries (none for a negative count).
void writeChannelEntries(std::ostream& out, const ChannelEntry entries[kMaxChannelEntries],
                         std::int8_t count);

} // namespace Vst
} // namespace Steinberg
