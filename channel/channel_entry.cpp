#include "channel/channel_entry.h"

namespace Steinberg {
namespace Vst {

ChannelEntry gChannelEntries[kMaxChannelEntries] = {};
std::int8_t gChannelEntryCount = 0;

} // namespace Vst
} // namespace Steinberg
