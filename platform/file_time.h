#pragma once

#include <cstdint>

namespace zvk::platform {

// Seconds from 1601-01-01 00:00 UTC (the file-time epoch) to 1970-01-01 00:00 UTC.
constexpr std::uint64_t kFileTimeEpochOffsetSeconds = 11644473600ull;
constexpr std::uint64_t kFileTimeTicksPerSecond = 10000000ull;

// A Unix time (seconds and nanoseconds since 1970) as 100-ns ticks since 1601-01-01 UTC.
std::uint64_t fileTimeTicksFromUnix(std::int64_t seconds, long nanoseconds);

// The system clock now, as 100-ns ticks since 1601-01-01 UTC.
std::uint64_t currentFileTimeTicks();

} // namespace zvk::platform
