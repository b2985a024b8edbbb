#pragma once
// The server's product-message reply: "<cMessage1><cMessage2><cMessage3><createdOn><days>".
// Each field ends at the first ">" from its start; the next field starts two characters
// later (the "<" between them is skipped unread); anything after the fifth ">" is ignored.
#include "channel/channel_entry.h"
#include "channel/diagnostics_report.h"

#include <cstddef>

namespace Steinberg {
namespace Vst {

enum class ChannelReplyResult {
    noMessage, // the reply does not begin with "<": nothing parsed, count untouched
    stored,    // all five fields stored
    rejected,  // a field had no ">"; fields before it keep their new values
};

// Parses the reply text (up to its first NUL, never past replySize) into entry, writing
// one report line per stored field. A reply that begins with "<" sets count to 1 first.
// Texts keep at most 255 characters; the creation time saturates at the 64-bit limits;
// the lifetime keeps the low 16 bits of its value.
ChannelReplyResult parseChannelReply(const char* reply, std::size_t replySize, ChannelEntry& entry,
                                     std::int8_t& count, DiagnosticsReport& report);

} // namespace Vst
} // namespace Steinberg
