#pragma once
// The product-message steps of the controller's initialize: the cache, else the server,
// then the expiry of the first entry, each with its report lines.
#include "channel/channel_entry.h"
#include "channel/diagnostics_report.h"

#include <cstdint>
#include <functional>

namespace Steinberg {
namespace Vst {

constexpr std::uint32_t kChannelProductCode = 87;
constexpr std::uint64_t kTicksPerSecond = 10000000ull;
constexpr std::uint64_t kTicksPerDay = 864000000000ull;

struct ChannelSteps {
    std::function<bool()> readCache;    // true when the cache file was read
    std::function<bool()> fetch;        // true when a reply was received and not rejected
    std::function<std::uint64_t()> now; // 100-ns ticks since 1601-01-01 UTC
};

void runChannelSteps(const ChannelSteps& steps, ChannelEntry& first, DiagnosticsReport& report);

// (days * 86400 + seconds) * 10^7 in 64-bit arithmetic that wraps.
std::uint64_t channelExpiryTicks(const ChannelEntry& entry);

// Sets the entry's active flag from now < expiry (both unsigned) and reports both.
void applyChannelExpiry(ChannelEntry& entry, std::uint64_t now, DiagnosticsReport& report);

} // namespace Vst
} // namespace Steinberg
