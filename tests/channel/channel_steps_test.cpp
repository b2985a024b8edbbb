/*
 * Tests the channel steps, first with stub callbacks and then against a real HTTPS server.
 * ChannelStepsReport wires ChannelSteps to three lambdas: a cache read that logs "<cache>" only
 * when it succeeds, a fetch that always logs "<fetch>", and a fixed clock. The markers fall
 * between the report lines, so the log shows which steps ran and in what order. ChannelExpiry
 * checks channelExpiryTicks and applyChannelExpiry directly on a table of cases, including ones
 * that wrap. ChannelFetch calls fetchChannelMessage against the test server and checks the parsed
 * entry, the count and the report.
 */
#include "channel/channel_files.h"
#include "channel/channel_steps.h"
#include "tests/platform/https_server_suite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

using namespace Steinberg::Vst;

class ChannelStepsReport : public testing::Test {
protected:
    void run(bool cacheRead, bool fetched, std::uint64_t now)
    {
        // The cache and fetch lambdas capture cacheRead and fetched by reference, which is sound
        // because they are only called inside runChannelSteps below. The clock copies now.
        ChannelSteps steps{[&] {
                               if (cacheRead)
                                   log << "<cache>";
                               return cacheRead;
                           },
                           [&] {
                               log << "<fetch>";
                               return fetched;
                           },
                           [now] { return now; }};
        // The steps write into the shared entry and report. "Local channel" follows the cache call
        // and "Remote channel" follows the fetch call.
        runChannelSteps(steps, entry, report);
    }

    ChannelEntry entry{};
    std::ostringstream log;
    char line[20000];
    // The report is declared after log and line because members are built in declaration order,
    // and its constructor takes both of them.
    DiagnosticsReport report{log, line, sizeof(line)};
};

TEST_F(ChannelStepsReport, CacheReadSkipsTheServer)
{
    entry.ullcreatedon = 13300000000;
    entry.idurationdays = 30;
    // 13300000000 seconds times 10^7 is 133000000000000000 ticks, and 30 days is 2592000 seconds,
    // or 25920000000000 ticks. Their sum, 133025920000000000, is one above now, so the message is
    // active.
    run(true, true, 133025919999999999ull);
    EXPECT_EQ(log.str(), "<cache>Local channel: y\n"
                         "Channel expires: 133025920000000000. Now is: 133025919999999999.\n"
                         "Message is active.\n");
    EXPECT_EQ(entry.active, 1);
}

TEST_F(ChannelStepsReport, FailedFetchEndsTheSteps)
{
    entry.active = 1;
    // A failed fetch skips the expiry step, so the active flag preset to 1 is left as it was.
    run(false, false, 0);
    EXPECT_EQ(log.str(), "Local channel: n\n<fetch>Remote channel: n\n");
    EXPECT_EQ(entry.active, 1) << "no expiry step";
}

TEST_F(ChannelStepsReport, FetchedMessageIsReportedNotStoredAndAged)
{
    entry.ullcreatedon = 13300000000;
    // Minus one day takes away 864000000000 ticks, giving 132999136000000000, which is below now,
    // so the message is not active. The Duration line prints -1 as an unsigned 64-bit value.
    entry.idurationdays = -1;
    run(false, true, 133025920000000000ull);
    EXPECT_EQ(log.str(), "Local channel: n\n<fetch>Remote channel: y\n"
                         "(SOSPESO) Salvato channel in locale. Created On 133000000000000000. "
                         "Duration: 18446744073709551615\n"
                         "Channel expires: 132999136000000000. Now is: 133025920000000000.\n"
                         "Message NOT active.\n");
    EXPECT_EQ(entry.active, 0);
}

TEST(ChannelExpiry, TicksAndTheActiveFlag)
{
    struct Case {
        std::int64_t createdOn;
        std::int16_t days;
        std::uint64_t now;
        std::uint64_t expires;
        bool active;
    };
    // Each expected expiry equals (createdOn + days * 86400) * 10^7, taken modulo 2^64. The entry
    // is active only when now is strictly below that value.
    const Case cases[] = {
        {13300000000, 30, 0, 133025920000000000ull, true},
        {13300000000, 30, 133025920000000000ull, 133025920000000000ull, false}, // equal is expired
        {13300000000, 30, 133025920000000001ull, 133025920000000000ull, false},
        {0, 0, 1, 0, false},                      // a zero entry is never active
        {0, -1, 0, 0ull - 864000000000ull, true}, // wraps to a huge unsigned value
        {INT64_MAX, 0, 0, static_cast<std::uint64_t>(INT64_MAX) * 10000000ull, true}, // wraps, no UB
    };
    for (const Case& c : cases) {
        ChannelEntry entry{};
        entry.ullcreatedon = c.createdOn;
        entry.idurationdays = c.days;
        // Streaming createdOn and days names the failing row, since the loop itself has no index.
        EXPECT_EQ(channelExpiryTicks(entry), c.expires) << c.createdOn << " " << c.days;
        std::ostringstream log;
        char line[256];
        DiagnosticsReport report(log, line, sizeof(line));
        applyChannelExpiry(entry, c.now, report);
        EXPECT_EQ(entry.active, c.active ? 1 : 0) << c.createdOn << " " << c.days;
    }
}

// The fetch half against a real HTTPS server, as the controller runs it.
class ChannelFetch : public zvktest::HttpsServerSuite {
protected:
    bool fetch(const std::string& url)
    {
        // Returns whether the server was reached. The raw reply goes to replyBuffer, and the
        // parsed fields go to entry and count.
        return fetchChannelMessage(serverAt(url), replyBuffer, sizeof(replyBuffer), entry, count, report);
    }

    // The "stale" contents let UnreachableServer show that the buffer is not touched when no
    // connection is made.
    char replyBuffer[20000] = "stale";
    ChannelEntry entry{};
    std::int8_t count = 0;
    std::ostringstream log;
    char line[20000];
    DiagnosticsReport report{log, line, sizeof(line)};
};

TEST_F(ChannelFetch, WellFormedReply)
{
    // The five bracketed fields of the reply fill cMessage1 to cMessage3, ullcreatedon and
    // idurationdays, in that order.
    ASSERT_TRUE(fetch(server->goodUrl("/ok")));
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(entry.cMessage1, "Hello");
    EXPECT_EQ(log.str(), "Connected to server (kGetChannel)...\n"
                         "\n\nChannel buf:\n<Hello><World><!><13300000000><30>\n\n"
                         "cMessage1: Hello\ncMessage2: World\ncMessage3: !\n"
                         "ullcreatedon: 13300000000\nidurationdays: 30\n");
}

TEST_F(ChannelFetch, ErrorPageCountsAsFetchedWithoutMessage)
{
    // A reply without bracketed fields still returns true, because the server answered, but count
    // stays 0 and only the raw text is reported.
    ASSERT_TRUE(fetch(server->goodUrl("/unavailable")));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(log.str(), "Connected to server (kGetChannel)...\n\n\nChannel buf:\nService unavailable\n\n");
}

TEST_F(ChannelFetch, UnreachableServer)
{
    EXPECT_FALSE(fetch(zvktest::HttpsTestServer::closedPortUrl()));
    EXPECT_STREQ(replyBuffer, "stale");
    EXPECT_EQ(log.str(), "Couldn't connect to server (kGetChannel)...\n");
}

} // namespace
