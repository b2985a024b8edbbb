#pragma once
// The product-message request: a form POST over HTTPS whose reply text lands in the
// caller's buffer.
#include <cstddef>
#include <cstdint>

namespace Steinberg {
namespace Vst {

struct ChannelServer {
    const char* endpoint; // empty: no request is made
    const char* caBundle; // empty: the system's certificate store
    long connectTimeoutMs;
    long totalTimeoutMs;
};

// The server as the build configured it, with the standard time limits.
ChannelServer defaultChannelServer();

// POSTs "product=<code>&check=1". True when the transfer completed (an HTTP error status
// included): the reply, up to its first NUL and at most bufferSize - 1 characters, is then
// in buffer. False when nothing could be sent or the transfer failed; buffer is untouched.
bool sendServerRequest(std::uint32_t productCode, char* buffer, std::size_t bufferSize,
                       const ChannelServer& server);

} // namespace Vst
} // namespace Steinberg
