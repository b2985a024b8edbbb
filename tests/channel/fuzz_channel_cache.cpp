// libFuzzer target: any bytes as the cache file "chcon".
#include "channel/channel_cache.h"

#include <sstream>
#include <string>

// Feeds the bytes to readChannelEntries as a stream. It traps when the count exceeds
// kMaxChannelEntries, or when an entry's cMessage1 or sixth reserved text lacks its final
// terminator.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace Steinberg::Vst;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ChannelEntry entries[kMaxChannelEntries] = {};
    std::int8_t count = readChannelEntries(in, entries);
    if (count > kMaxChannelEntries)
        __builtin_trap();
    for (int i = 0; i < count; ++i)
        if (entries[i].cMessage1[kChannelTextSize - 1] != '\0' ||
            entries[i].reservedTexts[5][kChannelTextSize - 1] != '\0')
            __builtin_trap();
    return 0;
}
