#pragma once
// One product message and the process-wide table of them, shared by every controller.
#include <cstddef>
#include <cstdint>

namespace Steinberg {
namespace Vst {

constexpr std::size_t kChannelTextSize = 256; // 255 characters and a NUL
constexpr int kMaxChannelEntries = 3;

struct ChannelEntry {
    std::uint8_t active;              // set by the last expiry check; never stored in the cache
    std::int64_t ullcreatedon;        // seconds since 1601-01-01 00:00 UTC
    std::int16_t idurationdays;       // lifetime in days
    char cMessage1[kChannelTextSize]; // the text the editor shows
    char cMessage2[kChannelTextSize];
    char cMessage3[kChannelTextSize];
    char reservedTexts[6][kChannelTextSize]; // carried by the cache file only
    std::uint8_t reservedBytes[3];
};

extern ChannelEntry gChannelEntries[kMaxChannelEntries];
// Valid entries: 0 to 3, or a negative value taken from a cache file.
extern std::int8_t gChannelEntryCount;

} // namespace Vst
} // namespace Steinberg
