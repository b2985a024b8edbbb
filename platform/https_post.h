#pragma once

#include <cstddef>
#include <string>

namespace zvk::platform {

// Limits that keep a caller's thread (a host's main thread) from hanging on a dead
// network: connecting, name lookup included, and the whole transfer.
constexpr long kHttpsConnectTimeoutMs = 3000;
constexpr long kHttpsTotalTimeoutMs = 5000;

struct HttpsPostRequest {
    const char* url = nullptr;      // null or empty: fails at once, nothing is sent
    const char* caBundle = nullptr; // null or empty: the system's certificate store
    const char* body = "";          // form-encoded, sent as is
    long connectTimeoutMs = kHttpsConnectTimeoutMs;
    long totalTimeoutMs = kHttpsTotalTimeoutMs;
    std::size_t replyLimit = static_cast<std::size_t>(-1); // bytes kept of the reply
};

// Where appendResponseBytes collects a reply: bytes past limit are accepted and dropped,
// so a long reply still completes while memory stays bounded.
struct ResponseCollector {
    std::string* bytes = nullptr;
    std::size_t limit = static_cast<std::size_t>(-1);
};

// libcurl write callback. Appends size * count bytes (as far as the collector's limit
// allows) and returns size * count; without a collector it returns 0, which makes libcurl
// end the transfer with an error.
std::size_t appendResponseBytes(char* data, std::size_t size, std::size_t count, void* collector);

// POSTs the body over HTTPS with the server's certificate chain and host name verified.
// reply is emptied before the transfer and then holds what the server sent. Returns true
// when the transfer completed, an HTTP error status included; false when nothing could be
// sent, the connection or TLS verification failed, or a time limit ran out.
bool httpsPost(const HttpsPostRequest& request, std::string& reply);

} // namespace zvk::platform
