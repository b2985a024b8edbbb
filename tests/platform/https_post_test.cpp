// The product-message request against real HTTPS servers on 127.0.0.1.
#include "channel/server_request.h"
#include "platform/https_post.h"
#include "tests/platform/https_server_suite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

using namespace Steinberg::Vst;
using Clock = std::chrono::steady_clock;

// Replies longer than the buffer keep kReplySize - 1 bytes plus the closing NUL.
constexpr std::size_t kReplySize = 20000;
constexpr const char* kWellFormed = "<Hello><World><!><13300000000><30>";

class ServerRequest : public zvktest::HttpsServerSuite {
protected:
    // "untouched" marks the buffer so that each test can tell whether a request wrote into it.
    void SetUp() override { std::strcpy(buffer, "untouched"); }

    // The request as the controller makes it, to the given address and with the test CA.
    bool request(const std::string& url)
    {
        // The number 87 goes into the posted form, as the /echo reply "product=87&check=1" shows.
        return sendServerRequest(87, buffer, sizeof(buffer), serverAt(url));
    }

    char buffer[kReplySize];
};

TEST_F(ServerRequest, CompletedTransfersCopyTheReply)
{
    struct Case {
        const char* path;
        std::string reply;
    };
    // Every case completes and overwrites the buffer, including the error page and the empty
    // reply.
    const Case cases[] = {
        {"/ok", kWellFormed}, {"/error", "<html>Not here</html>"},  // an error status still completes
        {"/empty", ""},       {"/echo", "POST product=87&check=1"}, // the form body, posted
        {"/nul", "before"},                                         // the text ends at a NUL byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::strcpy(buffer, "untouched");
        ASSERT_TRUE(request(server->goodUrl(c.path)));
        EXPECT_EQ(std::string(buffer), c.reply);
    }
}

TEST_F(ServerRequest, LongReplyIsCutToTheBuffer)
{
    ASSERT_TRUE(request(server->goodUrl("/long")));
    // 20000 x's arrive, and 19999 of them are kept plus the NUL.
    EXPECT_EQ(std::strlen(buffer), kReplySize - 1);
    EXPECT_EQ(std::string(buffer), std::string(kReplySize - 1, 'x'));
}

TEST_F(ServerRequest, SecondReplyHoldsNothingOfTheFirst)
{
    // A long reply followed by a short one leaves nothing of the long one behind.
    ASSERT_TRUE(request(server->goodUrl("/long")));
    ASSERT_TRUE(request(server->goodUrl("/ok")));
    EXPECT_STREQ(buffer, kWellFormed);

    // /count answers differently each time. The second reply must not contain the first, so the
    // buffer is replaced, not appended to.
    ASSERT_TRUE(request(server->goodUrl("/count")));
    std::string first = buffer;
    ASSERT_TRUE(request(server->goodUrl("/count")));
    EXPECT_NE(std::string(buffer), first);
    EXPECT_EQ(std::string(buffer).find(first), std::string::npos);
}

TEST_F(ServerRequest, FailedTransfersLeaveTheBufferAlone)
{
    struct Case {
        const char* name;
        std::string url;
    };
    // A refused connection, a wrong host name, an unknown CA and a plain http URL all return false
    // and write nothing.
    const Case cases[] = {
        {"nobody listens", zvktest::HttpsTestServer::closedPortUrl()},
        {"certificate for another host", server->wrongHostUrl()},
        {"certificate from an unknown CA", server->untrustedUrl()},
        {"plain HTTP is refused", "http://127.0.0.1:1/ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::strcpy(buffer, "untouched");
        EXPECT_FALSE(request(c.url));
        EXPECT_STREQ(buffer, "untouched");
    }
}

TEST_F(ServerRequest, SystemStoreDoesNotTrustTheTestCa)
{
    // With an empty caBundle the request does not trust the test CA, so even the good server is
    // refused.
    ChannelServer where = defaultChannelServer();
    std::string url = server->goodUrl("/ok");
    where.endpoint = url.c_str();
    where.caBundle = "";
    EXPECT_FALSE(sendServerRequest(87, buffer, sizeof(buffer), where));
    EXPECT_STREQ(buffer, "untouched");
}

TEST_F(ServerRequest, EmptyEndpointFailsWithoutTrying)
{
    ChannelServer where = defaultChannelServer();
    where.endpoint = "";
    // Returning in under 100 ms shows the call gives up without any network attempt.
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(sendServerRequest(87, buffer, sizeof(buffer), where));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_STREQ(buffer, "untouched");
}

// A server that accepts and never answers must not hold the caller past the limits:
// the connect limit covers the TLS handshake, the total limit a reply that never comes.
TEST_F(ServerRequest, SilentServersEndWithinTheTimeLimits)
{
    struct Case {
        const char* name;
        std::string url;
        long limitMs;
    };
    const Case cases[] = {
        {"no TLS handshake", server->silentUrl(), zvk::platform::kHttpsConnectTimeoutMs},
        {"no reply after the handshake", server->goodUrl("/hang"), zvk::platform::kHttpsTotalTimeoutMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock::time_point start = Clock::now();
        EXPECT_FALSE(request(c.url));
        auto elapsed = Clock::now() - start;
        // A limit of L ms must take at least L - 500 ms and less than L + 4000 ms, so the call
        // neither gives up early nor hangs.
        EXPECT_GE(elapsed, std::chrono::milliseconds(c.limitMs - 500)) << "it did wait for the server";
        EXPECT_LT(elapsed, std::chrono::milliseconds(c.limitMs + 4000));
        EXPECT_STREQ(buffer, "untouched");
    }
}

TEST(AppendResponseBytes, CollectsUpToItsLimitAndNeedsATarget)
{
    char data[] = "abcdef";
    // Without a collector nothing is taken and 0 is returned.
    EXPECT_EQ(zvk::platform::appendResponseBytes(data, 1, 6, nullptr), 0u);

    std::string bytes;
    zvk::platform::ResponseCollector collector{&bytes, 4};
    // With limit 4 the first 3 bytes are stored. Of the next 3 only "d" fits, yet all 3 are
    // reported as taken, leaving "abcd".
    EXPECT_EQ(zvk::platform::appendResponseBytes(data, 1, 3, &collector), 3u);
    EXPECT_EQ(zvk::platform::appendResponseBytes(data + 3, 1, 3, &collector), 3u)
        << "bytes past the limit are accepted";
    EXPECT_EQ(bytes, "abcd");
}

} // namespace
