#include "channel/server_request.h"

#include "platform/channel_server_settings.h"
#include "platform/https_post.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Steinberg {
namespace Vst {
namespace {

// The last reply; emptied before every transfer. Requests run one at a time on the
// host's main thread.
std::string gServerReply;

} // namespace

ChannelServer defaultChannelServer()
{
    return {zvk::platform::defaultChannelEndpoint(), zvk::platform::defaultChannelCaBundle(),
            zvk::platform::kHttpsConnectTimeoutMs, zvk::platform::kHttpsTotalTimeoutMs};
}

bool sendServerRequest(std::uint32_t productCode, char* buffer, std::size_t bufferSize,
                       const ChannelServer& server)
{
    if (!buffer || bufferSize == 0)
        return false;
    char body[64];
    std::snprintf(body, sizeof(body), "product=%u&check=1", static_cast<unsigned>(productCode));

    zvk::platform::HttpsPostRequest request;
    request.url = server.endpoint;
    request.caBundle = server.caBundle;
    request.body = body;
    request.connectTimeoutMs = server.connectTimeoutMs;
    request.totalTimeoutMs = server.totalTimeoutMs;
    // Nothing past what the buffer can take is ever read, so nothing more is kept.
    request.replyLimit = bufferSize - 1;
    if (!zvk::platform::httpsPost(request, gServerReply))
        return false;

    std::size_t length = strnlen(gServerReply.data(), gServerReply.size());
    std::memcpy(buffer, gServerReply.data(), length);
    buffer[length] = '\0';
    return true;
}

} // namespace Vst
} // namespace Steinberg
