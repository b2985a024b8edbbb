// libFuzzer target: any bytes as a server reply.
#include "channel/channel_reply.h"

#include <sstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace Steinberg::Vst;
    // The reply as the request leaves it: possibly without a NUL inside the buffer.
    std::vector<char> reply(data, data + size);
    ChannelEntry entry{};
    std::int8_t count = 0;
    std::ostringstream log;
    static char line[20000];
    DiagnosticsReport report(log, line, sizeof(line));
    parseChannelReply(reply.data(), reply.size(), entry, count, report);
    if (entry.cMessage1[kChannelTextSize - 1] != '\0' || entry.cMessage2[kChannelTextSize - 1] != '\0' ||
        entry.cMessage3[kChannelTextSize - 1] != '\0')
        __builtin_trap();
    return 0;
}
