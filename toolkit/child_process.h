#pragma once
// Runs a helper program without a shell: an argument vector looked up on PATH, text into its
// standard input, its standard output collected up to a bound, and a bounded wait (the child is
// killed when the time runs out). The host's other descriptors are not handed down.
#include <cstddef>
#include <string>
#include <vector>

namespace VSTGUI {

struct ChildProcessOptions {
    const std::string* input{nullptr}; // written to the child's standard input, then closed
    bool captureOutput{false};         // otherwise standard output goes to /dev/null
    std::size_t maxOutput{0};          // bytes kept; the rest is read and dropped
    int timeoutMs{-1};                 // < 0: wait as long as it runs
};

struct ChildProcessResult {
    bool started{false};  // false: not found or could not be spawned
    bool timedOut{false}; // killed after timeoutMs
    int exitCode{-1};     // the exit status when the child exited normally, else -1
    std::string output;
};

ChildProcessResult runChildProcess(const std::vector<std::string>& argv, const ChildProcessOptions& options);

} // namespace VSTGUI
