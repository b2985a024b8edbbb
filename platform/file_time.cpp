#include "platform/file_time.h"

#include <ctime>

namespace zvk::platform {

std::uint64_t fileTimeTicksFromUnix(std::int64_t seconds, long nanoseconds)
{
    // Unsigned arithmetic: a clock before 1601 wraps instead of overflowing a signed value.
    std::uint64_t sinceEpoch = static_cast<std::uint64_t>(seconds) + kFileTimeEpochOffsetSeconds;
    return sinceEpoch * kFileTimeTicksPerSecond + static_cast<std::uint64_t>(nanoseconds / 100);
}

std::uint64_t currentFileTimeTicks()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return fileTimeTicksFromUnix(now.tv_sec, now.tv_nsec);
}

} // namespace zvk::platform
