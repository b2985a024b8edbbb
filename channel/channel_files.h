#pragma once
// The cache file and server halves of the product message, as the controller runs them,
// kept apart from the controller so that they can be driven on their own.
#include "channel/channel_entry.h"
#include "channel/diagnostics_report.h"
#include "channel/server_request.h"
#include "platform/plain_file_output.h"

#include <cstddef>
#include <fstream>

namespace Steinberg {
namespace Vst {

// Resets count to 0, then reads <productFolder>/cache/chcon through in when it opens.
// False, with "Product channel file NOT found...", when it does not.
bool readChannelCacheFile(std::ifstream& in, const char* productFolder,
                          ChannelEntry entries[kMaxChannelEntries], std::int8_t& count,
                          DiagnosticsReport& report);

// Writes count and entries to <productFolder>/cache/chcon through out. False when the
// file cannot be opened (a link or no regular file in its place); write errors are not checked.
bool writeChannelCacheFile(zvk::platform::PlainFileOutput& out, const char* productFolder,
                           const ChannelEntry entries[kMaxChannelEntries], std::int8_t count,
                           DiagnosticsReport& report);

// Requests the message into replyBuffer and parses a reply that begins with "<" into
// first. True when the request completed and the reply was not rejected.
bool fetchChannelMessage(const ChannelServer& server, char* replyBuffer, std::size_t replySize,
                         ChannelEntry& first, std::int8_t& count, DiagnosticsReport& report);

} // namespace Vst
} // namespace Steinberg
