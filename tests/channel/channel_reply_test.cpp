/*
 * Tests parseChannelReply, which reads a reply of five bracketed fields into one channel entry:
 * three texts, a creation time and a lifetime in days. It also sets the entry count and logs one
 * line for each stored field. parse() pre-fills the entry, the count and the log with markers, so
 * each case shows what the parser changed and what it left. A reply that does not start with '<'
 * changes nothing. A reply whose fields stop early is rejected after the fields that closed have
 * been stored.
 */
#include "channel/channel_reply.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

using namespace Steinberg::Vst;

struct Parsed {
    ChannelReplyResult result;
    ChannelEntry entry;
    std::int8_t count;
    std::string report;
};

Parsed parse(const std::string& reply)
{
    // Value-initialised, then given markers that show whether the parser touched the count, the
    // first text and both numbers.
    Parsed p{};
    p.count = 5;
    std::strcpy(p.entry.cMessage1, "earlier");
    p.entry.ullcreatedon = -7;
    p.entry.idurationdays = -7;
    std::ostringstream log;
    char line[20000];
    DiagnosticsReport report(log, line, sizeof(line));
    std::string buffer = reply; // its own NUL ends the text
    // The size passed includes the string's terminating NUL, so the parser sees the whole reply
    // and where it ends.
    p.result = parseChannelReply(buffer.c_str(), buffer.size() + 1, p.entry, p.count, report);
    p.report = log.str();
    return p;
}

TEST(ChannelReply, WellFormedReplyFillsTheFirstEntry)
{
    Parsed p = parse("<Hello><World><!><13300000000><30>");
    EXPECT_EQ(p.result, ChannelReplyResult::stored);
    EXPECT_EQ(p.count, 1);
    EXPECT_STREQ(p.entry.cMessage1, "Hello");
    EXPECT_STREQ(p.entry.cMessage2, "World");
    EXPECT_STREQ(p.entry.cMessage3, "!");
    EXPECT_EQ(p.entry.ullcreatedon, 13300000000);
    EXPECT_EQ(p.entry.idurationdays, 30);
    EXPECT_EQ(p.report, "cMessage1: Hello\n"
                        "cMessage2: World\n"
                        "cMessage3: !\n"
                        "ullcreatedon: 13300000000\n"
                        "idurationdays: 30\n");
}

TEST(ChannelReply, ReplyWithoutLeadingBracketIsNoMessage)
{
    // Anything but '<' as the first byte, even a leading space or an empty reply, leaves count,
    // entry and log as they were.
    for (const char* reply : {"Service unavailable", "", " <a><b><c><1><2>"}) {
        SCOPED_TRACE(reply);
        Parsed p = parse(reply);
        EXPECT_EQ(p.result, ChannelReplyResult::noMessage);
        EXPECT_EQ(p.count, 5) << "the count is left alone";
        EXPECT_STREQ(p.entry.cMessage1, "earlier");
        EXPECT_EQ(p.report, "");
    }
}

TEST(ChannelReply, MissingBracketRejectsAfterStoringWhatCame)
{
    struct Case {
        const char* reply;
        const char* message1; // as it stands afterwards
        int fieldsReported;
    };
    // The number of reported lines shows how many fields were stored before the reply ran out:
    // "<A" stores none, "<A><B><C><1>" stores four.
    const Case cases[] = {
        {"<A>", "A", 1},                                     // ends right after the first ">"
        {"<A><B", "A", 1},                                   // second field never closes
        {"<A", "earlier", 0},                                // first field never closes
        {"<", "earlier", 0},       {"<A><B><C><1>", "A", 4}, // the lifetime is missing
        {"<A><B><C><1><", "A", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Parsed p = parse(c.reply);
        EXPECT_EQ(p.result, ChannelReplyResult::rejected);
        EXPECT_EQ(p.count, 1) << "the count is set before parsing";
        EXPECT_STREQ(p.entry.cMessage1, c.message1);
        int lines = 0;
        for (char ch : p.report)
            lines += ch == '\n';
        EXPECT_EQ(lines, c.fieldsReported);
    }
}

TEST(ChannelReply, FieldRules)
{
    struct Case {
        const char* name;
        std::string reply;
        std::string message1, message2, message3;
        std::int64_t createdOn;
        std::int16_t days;
    };
    // The character after each closing '>' is skipped whatever it is, so "<a>xb>" reads "a" and
    // then "b". The lifetime keeps its low 16 bits: 70000 − 65536 = 4464 and 40000 − 65536 =
    // −25536. Numbers accept leading spaces and a sign, stop at the first other character and
    // saturate at the int64 limits. A huge lifetime gives −1, which matches the low 16 bits of
    // INT64_MAX.
    const Case cases[] = {
        {"empty fields", "<><><><><>", "", "", "", 0, 0},
        {"separator is skipped unread", "<a>xb>yc>z5>w6>", "a", "b", "c", 5, 6},
        {"tail after the fifth field ignored", "<a><b><c><1><2>trailing<junk>", "a", "b", "c", 1, 2},
        {"lifetime keeps 16 bits", "<a><b><c><1><70000>", "a", "b", "c", 1, 4464},
        {"lifetime wraps negative", "<a><b><c><1><40000>", "a", "b", "c", 1, -25536},
        {"negative lifetime", "<a><b><c><1><-3>", "a", "b", "c", 1, -3},
        {"numbers stop at other characters", "<a><b><c><  +12ab><7 days>", "a", "b", "c", 12, 7},
        {"no digits give 0", "<a><b><c><soon><x>", "a", "b", "c", 0, 0},
        {"creation time saturates high", "<a><b><c><99999999999999999999><1>", "a", "b", "c", INT64_MAX, 1},
        {"creation time saturates low", "<a><b><c><-99999999999999999999><1>", "a", "b", "c", INT64_MIN, 1},
        {"huge lifetime", "<a><b><c><1><99999999999999999999>", "a", "b", "c", 1, -1},
        {"long text cut to 255", "<" + std::string(300, 'L') + "><b><c><1><2>", std::string(255, 'L'), "b",
         "c", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed p = parse(c.reply);
        EXPECT_EQ(p.result, ChannelReplyResult::stored);
        EXPECT_EQ(std::string(p.entry.cMessage1), c.message1);
        EXPECT_EQ(std::string(p.entry.cMessage2), c.message2);
        EXPECT_EQ(std::string(p.entry.cMessage3), c.message3);
        EXPECT_EQ(p.entry.ullcreatedon, c.createdOn);
        EXPECT_EQ(p.entry.idurationdays, c.days);
    }
}

TEST(ChannelReply, ReportPrintsTheStoredValues)
{
    Parsed p = parse("<a><b><c><-5><40000>");
    // The creation time is printed unsigned, so -5 shows as 2^64 − 5 = 18446744073709551611. The
    // lifetime is printed as its stored signed value.
    EXPECT_NE(p.report.find("ullcreatedon: 18446744073709551611\n"), std::string::npos);
    EXPECT_NE(p.report.find("idurationdays: -25536\n"), std::string::npos);
}

TEST(ChannelReply, NeverReadsPastTheBuffer)
{
    // No NUL inside the given size: the text ends at the size.
    const char reply[] = {'<', 'a', '>', '<', 'b', '>', '<', 'c', '>', '<', '1', '>', '<', '2'};
    ChannelEntry entry{};
    std::int8_t count = 0;
    std::ostringstream log;
    char line[256];
    DiagnosticsReport report(log, line, sizeof(line));
    EXPECT_EQ(parseChannelReply(reply, sizeof(reply), entry, count, report), ChannelReplyResult::rejected);
    // The fourth field closed and was stored before the text ran out at the size, so the rejection
    // comes after it.
    EXPECT_EQ(entry.ullcreatedon, 1);
}

} // namespace
