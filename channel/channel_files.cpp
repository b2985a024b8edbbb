/*
 * The product channel's read, write and fetch steps each form the cache path or send the request,
 * log the outcome to the report, and return entries and count through parameters. Reading sets
 * count to 0 before anything else, so a missing file leaves zero entries.
 */
#include "channel/channel_files.h"

#include "channel/channel_cache.h"
#include "channel/channel_reply.h"
#include "channel/channel_steps.h"
#include "channel/data_folders.h"
#include "platform/folders.h"

namespace Steinberg {
namespace Vst {

bool readChannelCacheFile(std::ifstream& in, const char* productFolder,
                          ChannelEntry entries[kMaxChannelEntries], std::int8_t& count,
                          DiagnosticsReport& report)
{
    count = 0;
    char path[kSubFolderPathSize];
    // Only a regular file is a cache: a folder would read as an empty one.
    if (formChannelCachePath(productFolder, path, sizeof(path)) && opensAsPlainFile(path, false))
        in.open(path, std::ios::in | std::ios::binary);
    // The stream stays closed when the path did not fit, when it is not a plain file, or when
    // opening fails.
    if (!in.is_open()) {
        report.line("Product channel file NOT found...\n");
        return false;
    }
    report.line("Product channel file found...\n");
    count = readChannelEntries(in, entries);
    in.close();
    // Clearing the eof and fail bits a short read may have set lets the caller's stream be opened
    // again.
    in.clear();
    return true;
}

bool writeChannelCacheFile(zvk::platform::PlainFileOutput& out, const char* productFolder,
                           const ChannelEntry entries[kMaxChannelEntries], std::int8_t count,
                           DiagnosticsReport& report)
{
    char path[kSubFolderPathSize];
    if (formChannelCachePath(productFolder, path, sizeof(path)))
        out.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        // When the path could not be formed, it is empty here, because formatWhole cleared it.
        report.line("Couldn't generate channel file in path:\n%s\n", path);
        return false;
    }
    report.line("Storing channel file in path:\n%s\n", path);
    writeChannelEntries(out, entries, count);
    out.close();
    return true;
}

bool fetchChannelMessage(const ChannelServer& server, char* replyBuffer, std::size_t replySize,
                         ChannelEntry& first, std::int8_t& count, DiagnosticsReport& report)
{
    if (!sendServerRequest(kChannelProductCode, replyBuffer, replySize, server)) {
        report.line("Couldn't connect to server (kGetChannel)...\n");
        return false;
    }
    report.line("Connected to server (kGetChannel)...\n");
    report.line("\n\nChannel buf:\n%s\n\n", replyBuffer);
    // Every parse result except rejected counts as success.
    return parseChannelReply(replyBuffer, replySize, first, count, report) != ChannelReplyResult::rejected;
}

} // namespace Vst
} // namespace Steinberg
