/*
 * Runs the product-message start-up in a fixed order: the cache read first, the server fetch only
 * when that fails, then the expiry check on the first entry. A failed fetch ends the run early, so
 * the entry's active flag is left as it was.
 */
#include "channel/channel_steps.h"

namespace Steinberg {
namespace Vst {

std::uint64_t channelExpiryTicks(const ChannelEntry& entry)
{
    // The day count is signed 16-bit and is widened through int64, so its sign carries into the
    // wrapping product. For example, 30 days created at 13000000000 seconds gives 30 *
    // 864000000000 + 13000000000 * 10000000 ticks.
    auto days = static_cast<std::uint64_t>(static_cast<std::int64_t>(entry.idurationdays));
    auto seconds = static_cast<std::uint64_t>(entry.ullcreatedon);
    return days * kTicksPerDay + seconds * kTicksPerSecond;
}

void applyChannelExpiry(ChannelEntry& entry, std::uint64_t now, DiagnosticsReport& report)
{
    std::uint64_t expires = channelExpiryTicks(entry);
    report.line("Channel expires: %llu. Now is: %llu.\n", static_cast<unsigned long long>(expires),
                static_cast<unsigned long long>(now));
    // The comparison is strict, so at now == expires the message already counts as inactive.
    if (now < expires) {
        entry.active = 1;
        report.line("Message is active.\n");
    } else {
        entry.active = 0;
        report.line("Message NOT active.\n");
    }
}

void runChannelSteps(const ChannelSteps& steps, ChannelEntry& first, DiagnosticsReport& report)
{
    bool fromCache = steps.readCache();
    report.line("Local channel: %s\n", fromCache ? "y" : "n");
    if (!fromCache) {
        bool fetched = steps.fetch();
        report.line("Remote channel: %s\n", fetched ? "y" : "n");
        if (!fetched)
            return;
        // The fetched message is not written to the cache: the next start fetches again.
        auto createdTicks = static_cast<std::uint64_t>(first.ullcreatedon) * kTicksPerSecond;
        auto days = static_cast<std::int64_t>(first.idurationdays);
        // The day count goes through %llu, so a negative value prints as its unsigned 64-bit wrap;
        // for example, -1 prints as 18446744073709551615.
        report.line("(SOSPESO) Salvato channel in locale. Created On %llu. Duration: %llu\n",
                    static_cast<unsigned long long>(createdTicks), static_cast<unsigned long long>(days));
    }
    // This runs for a cached or a freshly fetched entry alike.
    applyChannelExpiry(first, steps.now(), report);
}

} // namespace Vst
} // namespace Steinberg
