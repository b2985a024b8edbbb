/*
 * Checks the conversion from Unix seconds and nanoseconds to 100-nanosecond ticks counted from
 * 1601, and that the current tick count follows the system clock. For example, 999 ns gives 9
 * ticks with the rest dropped, and 1700000000.5 s adds 17000000000000000 + 5000000 ticks to the
 * 1970 value.
 */
#include "platform/file_time.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using namespace zvk::platform;

TEST(FileTime, UnixTimesMapToTicksSince1601)
{
    struct Case {
        std::int64_t seconds;
        long nanoseconds;
        std::uint64_t ticks;
    };
    const Case cases[] = {
        {0, 0, 116444736000000000ull},                  // 1970-01-01
        {0, 999, 116444736000000009ull},                // sub-tick nanoseconds are dropped
        {1700000000, 500000000, 133444736005000000ull}, // 2023-11-14 22:13:20.5
        {-11644473600, 0, 0ull},                        // 1601-01-01 itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileTimeTicksFromUnix(c.seconds, c.nanoseconds), c.ticks) << c.seconds;
}

TEST(FileTime, NowFollowsTheSystemClock)
{
    // Brackets the reading between the whole second before it and one second later, since time()
    // drops fractions of a second.
    std::uint64_t before = fileTimeTicksFromUnix(std::time(nullptr), 0);
    std::uint64_t now = currentFileTimeTicks();
    std::uint64_t after = fileTimeTicksFromUnix(std::time(nullptr) + 1, 0);
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

} // namespace
