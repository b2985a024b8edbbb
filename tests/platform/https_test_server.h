#pragma once
// The HTTPS test servers of https_test_server.py, run as a child process for the length
// of a test suite: a good server, one whose certificate names another host, one signed
// by a CA the client does not know, and one that accepts and never answers.
#include <string>
#include <sys/types.h>

namespace zvktest {

class HttpsTestServer {
public:
    HttpsTestServer() = default;
    ~HttpsTestServer() { stop(); }
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    // Makes the certificates in a fresh temporary folder and starts the listeners.
    // False with error() when the server did not come up.
    bool start();
    void stop();

    const std::string& error() const { return lastError; }
    const std::string& caBundle() const { return caPath; }

    std::string goodUrl(const std::string& path) const { return url(goodPort, path); }
    std::string wrongHostUrl() const { return url(wrongHostPort, "/ok"); }
    std::string untrustedUrl() const { return url(untrustedPort, "/ok"); }
    std::string silentUrl() const { return url(silentPort, "/ok"); }
    // A port on 127.0.0.1 that nothing listens on.
    static std::string closedPortUrl();

private:
    static std::string url(int port, const std::string& path);

    pid_t child = -1;
    int stdinPipe = -1;
    std::string folder;
    std::string caPath;
    int goodPort = 0;
    int wrongHostPort = 0;
    int untrustedPort = 0;
    int silentPort = 0;
    std::string lastError;
};

} // namespace zvktest
