/*
 * Sends one HTTPS POST through libcurl and gathers the reply into the caller's string. httpsPost
 * rejects a missing URL and hands over to transfer. transfer sets up a global init and an easy
 * handle, both released by their destructors when it returns. It applies the verification and
 * time-limit options and points the write callback at a ResponseCollector on its own stack.
 * appendResponseBytes then bounds how many reply bytes are kept.
 */
#include "platform/https_post.h"

#include <curl/curl.h>

namespace zvk::platform {

std::size_t appendResponseBytes(char* data, std::size_t size, std::size_t count, void* collector)
{
    auto* target = static_cast<ResponseCollector*>(collector);
    if (!target || !target->bytes)
        return 0;
    // Returning 0 when size * count would wrap makes libcurl abort the transfer rather than report
    // a wrong length.
    if (count != 0 && size > static_cast<std::size_t>(-1) / count)
        return 0;
    std::size_t total = size * count;
    std::size_t kept = target->bytes->size();
    // With limit 10 and 8 bytes kept, a 5-byte chunk appends 2 and still returns 5, so libcurl
    // carries on.
    if (kept < target->limit) {
        std::size_t room = target->limit - kept;
        target->bytes->append(data, total < room ? total : room);
    }
    return total;
}

namespace {

// One easy handle per transfer, released on every path.
struct EasyHandle {
    CURL* curl = curl_easy_init();
    ~EasyHandle()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

struct GlobalInit {
    GlobalInit() { curl_global_init(CURL_GLOBAL_ALL); }
    ~GlobalInit() { curl_global_cleanup(); }
};

bool transfer(const HttpsPostRequest& request, std::string& reply)
{
    // Global init and cleanup run around each single call.
    GlobalInit global;
    EasyHandle handle;
    CURL* curl = handle.curl;
    if (!curl)
        return false;

    curl_easy_setopt(curl, CURLOPT_URL, request.url);
    // Only HTTPS, with the certificate chain and the host name checked.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (request.caBundle && *request.caBundle)
        curl_easy_setopt(curl, CURLOPT_CAINFO, request.caBundle);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body ? request.body : "");
    // Time limits without signals: the host process owns its signal handlers.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);

    ResponseCollector collector{&reply, request.replyLimit};
    if (curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendResponseBytes) != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &collector) != CURLE_OK)
        return false;

    // The reply is cleared only once setup has succeeded, so an early return leaves it unchanged.
    reply.clear();
    return curl_easy_perform(curl) == CURLE_OK;
}

} // namespace

bool httpsPost(const HttpsPostRequest& request, std::string& reply)
{
    if (!request.url || !*request.url)
        return false;
    return transfer(request, reply);
}

} // namespace zvk::platform
