#include "channel/channel_reply.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace Steinberg {
namespace Vst {
namespace {

constexpr int kReplyFields = 5;

void storeText(char (&text)[kChannelTextSize], const char* field, std::size_t length)
{
    std::size_t kept = length < kChannelTextSize - 1 ? length : kChannelTextSize - 1;
    std::memcpy(text, field, kept);
    std::memset(text + kept, 0, kChannelTextSize - kept);
}

// Decimal, leading blanks and a sign allowed, stops at the first other character, no
// digits give 0, out of range gives the nearest 64-bit limit.
std::int64_t parseCreatedOn(const std::string& field)
{
    return std::strtoll(field.c_str(), nullptr, 10);
}

// An int conversion kept in 16 bits (70000 -> 4464, 40000 -> -25536), done without the
// undefined behaviour of atoi on overflow.
std::int16_t parseDurationDays(const std::string& field)
{
    long long value = std::strtoll(field.c_str(), nullptr, 10);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(value)));
}

void storeField(int index, const char* field, std::size_t length, ChannelEntry& entry,
                DiagnosticsReport& report)
{
    switch (index) {
    case 0:
        storeText(entry.cMessage1, field, length);
        report.line("cMessage1: %s\n", entry.cMessage1);
        break;
    case 1:
        storeText(entry.cMessage2, field, length);
        report.line("cMessage2: %s\n", entry.cMessage2);
        break;
    case 2:
        storeText(entry.cMessage3, field, length);
        report.line("cMessage3: %s\n", entry.cMessage3);
        break;
    case 3:
        entry.ullcreatedon = parseCreatedOn(std::string(field, length));
        report.line("ullcreatedon: %llu\n", static_cast<unsigned long long>(entry.ullcreatedon));
        break;
    default:
        entry.idurationdays = parseDurationDays(std::string(field, length));
        report.line("idurationdays: %d\n", static_cast<int>(entry.idurationdays));
        break;
    }
}

} // namespace

ChannelReplyResult parseChannelReply(const char* reply, std::size_t replySize, ChannelEntry& entry,
                                     std::int8_t& count, DiagnosticsReport& report)
{
    if (!reply || replySize == 0)
        return ChannelReplyResult::noMessage;
    const std::size_t length = strnlen(reply, replySize);
    if (length == 0 || reply[0] != '<')
        return ChannelReplyResult::noMessage;

    count = 1;
    std::size_t start = 1;
    for (int index = 0; index < kReplyFields; ++index) {
        // A field that starts at or past the end (the reply stopped right after the
        // previous ">") has no ">" either.
        const void* close = start < length ? std::memchr(reply + start, '>', length - start) : nullptr;
        if (!close)
            return ChannelReplyResult::rejected;
        std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(close) - reply);
        storeField(index, reply + start, stop - start, entry, report);
        start = stop + 2;
    }
    return ChannelReplyResult::stored;
}

} // namespace Vst
} // namespace Steinberg
