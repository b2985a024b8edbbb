/*
 * Returns the build-configured message server endpoint and CA bundle as C strings.
 */
#include "platform/channel_server_settings.h"

#include "channel_server_config.h"

namespace zvk::platform {

const char* defaultChannelEndpoint()
{
    return ZVK_CHANNEL_ENDPOINT;
}
const char* defaultChannelCaBundle()
{
    return ZVK_CHANNEL_CA_BUNDLE;
}

} // namespace zvk::platform
