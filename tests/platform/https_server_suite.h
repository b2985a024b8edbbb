#pragma once
// A test suite that runs against the HTTPS test servers: they start once before the
// suite's first test and stop after its last, and each request goes out as the
// controller sends it, to a given address and trusting the test CA.
#include "channel/server_request.h"
#include "tests/platform/https_test_server.h"

#include <gtest/gtest.h>

#include <string>

namespace zvktest {

class HttpsServerSuite : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new HttpsTestServer;
        if (!server->start())
            FAIL() << server->error();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    // The controller's server settings aimed at url (which must outlive the result).
    static Steinberg::Vst::ChannelServer serverAt(const std::string& url)
    {
        Steinberg::Vst::ChannelServer where = Steinberg::Vst::defaultChannelServer();
        where.endpoint = url.c_str();
        where.caBundle = server->caBundle().c_str();
        return where;
    }

    static inline HttpsTestServer* server = nullptr;
};

} // namespace zvktest
