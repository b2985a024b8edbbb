#include "toolkit/clipboard.h"

#include "toolkit/child_process.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace VSTGUI {
namespace Clipboard {

namespace {

constexpr const char* kHelper = "xclip";
// Generous for a local X server, short enough that a hung owner cannot freeze the editor.
constexpr int kHelperTimeoutMs = 2000;
// The helper takes the selection in the background after it has returned; wait for that.
constexpr int kOwnershipWaitMs = 1000;
constexpr int kOwnershipPollMs = 5;

bool haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

bool readSelection(std::string& text, std::size_t maxBytes)
{
    ChildProcessOptions options;
    options.captureOutput = true;
    options.maxOutput = maxBytes;
    options.timeoutMs = kHelperTimeoutMs;
    auto result = runChildProcess({kHelper, "-selection", "clipboard", "-o"}, options);
    if (!result.started || result.timedOut || result.exitCode != 0)
        return false;
    text = std::move(result.output);
    return true;
}

} // namespace

bool setText(const std::string& text)
{
    if (!haveDisplay())
        return false;
    ChildProcessOptions options;
    options.input = &text;
    options.timeoutMs = kHelperTimeoutMs;
    const auto result = runChildProcess({kHelper, "-selection", "clipboard", "-i"}, options);
    if (!result.started || result.timedOut || result.exitCode != 0)
        return false;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOwnershipWaitMs);
    std::string current;
    do {
        if (readSelection(current, text.size() + 1) && current == text)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kOwnershipPollMs));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool getText(std::string& text, std::size_t maxBytes)
{
    if (!haveDisplay())
        return false;
    return readSelection(text, maxBytes);
}

} // namespace Clipboard
} // namespace VSTGUI
