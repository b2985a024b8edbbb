/*
 * Runs the HTTPS test servers as a python3 child process and learns where they listen. start makes
 * a temporary folder, forks, connects the child's stdin and stdout to two pipes and reads one line
 * of key=value fields giving the CA path and four ports. stop closes the stdin pipe, ends and
 * reaps the child and removes the folder. The URLs are built from those ports on 127.0.0.1.
 */
#include "tests/platform/https_test_server.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <netinet/in.h>
#include <signal.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef ZVK_HTTPS_TEST_SERVER_SCRIPT
#error "ZVK_HTTPS_TEST_SERVER_SCRIPT must name https_test_server.py"
#endif

namespace zvktest {

std::string HttpsTestServer::url(int port, const std::string& path)
{
    return "https://127.0.0.1:" + std::to_string(port) + path;
}

std::string HttpsTestServer::closedPortUrl()
{
    // Bind an ephemeral port, learn its number, and close it again.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in the zeroed address lets the system pick a free port, getsockname reads the number
    // back, and once the socket is closed nothing listens there.
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    int port = ntohs(address.sin_port);
    close(probe);
    return url(port, "/ok");
}

bool HttpsTestServer::start()
{
    char pattern[] = "/tmp/zvk-https-XXXXXX";
    if (!mkdtemp(pattern)) {
        lastError = "mkdtemp failed";
        return false;
    }
    folder = pattern;

    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        lastError = "pipe failed";
        return false;
    }
    child = fork();
    // In the child, stdin and stdout become the pipe ends, all four original ends are closed, and
    // the script gets the folder as its only argument. _exit(127) ends the child if exec fails,
    // without running the parent's cleanup.
    if (child == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        execl("/usr/bin/python3", "python3", ZVK_HTTPS_TEST_SERVER_SCRIPT, folder.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    // The parent keeps only the write end of the child's stdin, which stop closes.
    stdinPipe = toChild[1];

    FILE* out = fdopen(fromChild[0], "r");
    char line[1024] = {};
    // Blocks until the child prints its first line; a failed fdopen or end of file counts as
    // failure.
    bool gotLine = out && std::fgets(line, sizeof(line), out);
    if (out)
        std::fclose(out);
    if (!gotLine) {
        lastError = "the test server printed nothing";
        stop();
        return false;
    }

    std::istringstream fields(line);
    std::string field;
    // Tokens without '=' and unknown keys are skipped. For example, "good=40001" sets goodPort to
    // 40001.
    while (fields >> field) {
        auto equals = field.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = field.substr(0, equals);
        std::string value = field.substr(equals + 1);
        if (key == "ca")
            caPath = value;
        else if (key == "good")
            goodPort = std::atoi(value.c_str());
        else if (key == "wronghost")
            wrongHostPort = std::atoi(value.c_str());
        else if (key == "untrusted")
            untrustedPort = std::atoi(value.c_str());
        else if (key == "silent")
            silentPort = std::atoi(value.c_str());
    }
    // atoi gives 0 for text that is not a number, so a bad port fails here just as a missing port
    // or ca field does.
    if (caPath.empty() || !goodPort || !wrongHostPort || !untrustedPort || !silentPort) {
        lastError = std::string("unexpected server line: ") + line;
        stop();
        return false;
    }
    return true;
}

void HttpsTestServer::stop()
{
    // Each step resets its handle, so stop can run more than once, for example from a failed start
    // and again from the destructor.
    if (stdinPipe >= 0) {
        close(stdinPipe);
        stdinPipe = -1;
    }
    if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        child = -1;
    }
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        folder.clear();
    }
}

} // namespace zvktest
