// The message group of the editor through the built bundle, in a real X11 window: real key
// presses into the text edit, the send button, and what the processor prints.
#include "tests/host/attached_editor.h"
#include "tests/host/controller_queries.h"
#include "tests/host/private_data_home.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Steinberg;
using namespace std::chrono_literals;

namespace zvktest {
namespace {

// Standard error goes to a file while the object lives.
class CapturedStderr {
public:
    // Flushes stderr first so that earlier buffered output still reaches the old target. It keeps
    // a duplicate of the original descriptor, points descriptor 2 at the truncated file and closes
    // the extra descriptor.
    explicit CapturedStderr(std::string file) : path(std::move(file))
    {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~CapturedStderr() { restore(); }
    // Flushes before reading so that everything written through stderr so far is in the file.
    std::string text()
    {
        std::fflush(stderr);
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Puts the saved descriptor back. Resetting it to -1 makes any later call, such as the one
    // from the destructor, do nothing.
    void restore()
    {
        if (saved >= 0) {
            std::fflush(stderr);
            dup2(saved, STDERR_FILENO);
            close(saved);
            saved = -1;
        }
    }

private:
    std::string path;
    int saved = -1;
};

class MessageX11Test : public ::testing::Test {
protected:
    // Set once for the whole suite, before any editor opens.
    static void SetUpTestSuite() { usePrivateDataHome(); }
    void SetUp() override
    {
        // Skips rather than fails when there is no display or no xdotool to send input.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        if (std::system("command -v xdotool >/dev/null") != 0)
            GTEST_SKIP() << "no xdotool";
        ASSERT_TRUE(editor.open(ZVK_BUNDLE_SO)) << editor.error();
        ASSERT_TRUE(editor.waitUntilShown(5s));
    }

    AttachedEditor editor;
};

TEST_F(MessageX11Test, TypingLeavingAndSendingReachTheControllerAndTheProcessor)
{
    Vst::IEditController* controller = editor.plugin->controller;
    ASSERT_EQ(storedText(controller), "Hello Fifth!");

    std::string typed;
    // 200 characters cycling through the 36 letters and digits.
    for (int i = 0; i < 200; ++i)
        typed += "abcdefghijklmnopqrstuvwxyz0123456789"[i % 36];

    // Into the edit (30, 532)-(320, 552): the caret lands at the end of "Hello Fifth!".
    ASSERT_TRUE(AttachedEditor::xdotool(editor.pointerTo(100, 542) + "click 1"));
    editor.plugFrame.runFor(300ms);
    // Twelve backspaces remove the twelve characters of "Hello Fifth!" and leave the edit empty.
    ASSERT_TRUE(AttachedEditor::xdotool("key --repeat 12 --delay 5 BackSpace"));
    ASSERT_TRUE(AttachedEditor::xdotool("type --delay 3 " + typed));
    editor.plugFrame.runFor(300ms);
    EXPECT_EQ(storedText(controller), "Hello Fifth!") << "stored only when the edit is left";
    // Return leaves the edit, which stores the text cut to its first 127 characters.
    ASSERT_TRUE(AttachedEditor::xdotool("key Return"));
    EXPECT_TRUE(editor.plugFrame.runUntil([&] { return storedText(controller) != "Hello Fifth!"; }, 5s));
    EXPECT_EQ(storedText(controller), typed.substr(0, 127));

    // Capture starts only here, so the printed lines checked below come from the send alone.
    CapturedStderr err(std::string(ZVK_MESSAGE_TEST_DIR) + "/stderr.txt");
    // The send button (330, 532)-(380, 552).
    ASSERT_TRUE(AttachedEditor::xdotool(editor.pointerTo(355, 542) + "click 1"));
    auto& passed = editor.plugin->toProcessor->messages;
    const size_t before = passed.size();
    EXPECT_TRUE(editor.plugFrame.runUntil(
        [&] { return passed.size() >= before + 2 && passed.back().id == "BinaryMessage"; }, 5s));
    const std::string printed = err.text();
    // Restored before the asserts so that failure output reaches the real stderr.
    err.restore();

    ASSERT_GE(passed.size(), before + 2);
    EXPECT_EQ(passed[before].id, "TextMessage");
    // The text message carries all 200 characters, not the 127 that were stored.
    EXPECT_EQ(passed[before].text, typed);
    const std::string textLine = "[AGain] received: " + typed + "\n";
    const std::string binaryLine = "[AGain] received the binary message!\n";
    const size_t textAt = printed.find(textLine);
    const size_t binaryAt = printed.find(binaryLine);
    ASSERT_NE(textAt, std::string::npos) << printed;
    ASSERT_NE(binaryAt, std::string::npos) << printed;
    EXPECT_LT(textAt, binaryAt);
    EXPECT_EQ(editor.recorder.edits.size(), 0u) << "the send button performs no edit";

    // Closed: the restored state meets no sub-controller any more.
    editor.view->removed();
    editor.view->setFrame(nullptr);
    editor.view->release();
    editor.view = nullptr;
    MemoryStream state;
    ASSERT_EQ(controller->getState(&state), kResultOk);
    state.seek(0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(controller->setState(&state), kResultOk);
}

} // namespace
} // namespace zvktest
