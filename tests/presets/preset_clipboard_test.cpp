// Copy and paste through the real X11 clipboard, with xclip as the other program.
#include "tests/presets/preset_test_support.h"

#include "controller/preset_text.h"
#include "processor/parameter_ids.h"
#include "toolkit/clipboard.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace zvktest {
namespace {

std::string filled(double value, const char* header = "ZVK 010000")
{
    std::string text = uniformPresetText(value);
    // Replaces the first 10 bytes, the length of ZVK 010000, with another header; the value rows
    // stay as uniformPresetText wrote them.
    return header + text.substr(std::strlen("ZVK 010000"));
}

class PresetClipboardTest : public PresetEditorTest {
protected:
    void SetUp() override
    {
        // Skipping here, before the base SetUp, leaves the editor unopened when there is no
        // display or no xclip on PATH.
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        if (std::system("command -v xclip >/dev/null") != 0)
            GTEST_SKIP() << "no xclip";
        PresetEditorTest::SetUp();
    }
};

TEST_F(PresetClipboardTest, CopyPutsTheTextWhereOtherProgramsReadItEvenAfterTheEditorClosed)
{
    setAllStored(0.5);
    // Putting other text on the clipboard first means a match afterwards can only come from the
    // copy.
    ASSERT_TRUE(xclipSet("something else"));
    press(kCopyPresetTag);
    EXPECT_EQ(xclipGet(), filled(0.5));
    EXPECT_STREQ(editor->getStatusText(), "Preset to Clipboard");

    editor->close();
    editor->release();
    editor = nullptr;
    EXPECT_EQ(xclipGet(), filled(0.5)) << "the text outlives the editor";
}

TEST_F(PresetClipboardTest, SavingReplacesTheClipboardToo)
{
    setAllStored(0.25);
    ASSERT_TRUE(xclipSet("something else"));
    // The chosen name s has no extension, so the file written is s.zvk; only the clipboard is
    // checked here.
    std::snprintf(editor->selectedPresetPath, sizeof(editor->selectedPresetPath), "%s/s",
                  freshFolder("clipboard-save").c_str());
    editor->savePresetFile();
    EXPECT_EQ(xclipGet(), filled(0.25));
}

TEST_F(PresetClipboardTest, PastesPresetTextFromAnotherProgram)
{
    ASSERT_TRUE(xclipSet(filled(0.75)));
    press(kPastePresetTag);
    EXPECT_STREQ(editor->getStatusText(), "Preset From Clipboard");
    for (const PresetRow& row : kPresetRows) {
        EXPECT_EQ(param(row.id), 0.75) << row.key;
        EXPECT_EQ(performed(row.id), std::vector<double>{0.75}) << row.key;
    }
}

struct PasteCase {
    const char* name;
    std::string text;
    bool applies;
};

TEST_F(PresetClipboardTest, PasteChecksTheProductWordAndThePreset)
{
    // ZVK must sit within the first 19 bytes: after 16 spaces it ends at byte 19, after 17 spaces
    // at byte 20. The match is case-sensitive, and unlike loading a file, XYZ alone is refused.
    const PasteCase cases[] = {
        {"16 spaces before the header", std::string(16, ' ') + filled(0.75), true},
        {"17 spaces before the header", std::string(17, ' ') + filled(0.75), false},
        {"product word in lower case", filled(0.75, "zvk 010000"), false},
        {"another product word", filled(0.75, "XYZ 010000"), false},
        {"product word later in the first 19", filled(0.75, "XYZ_ZVK 010000"), true},
        {"plain words", "Dear diary, ZVK is great.", false},
        {"old version", filled(0.75, "ZVK 9999"), false},
        {"CR LF line ends", withCrLineEnds(filled(0.75)), true},
        {"longer than 9,999 bytes, preset first", filled(0.75) + std::string(20000, '#'), true},
    };
    for (const auto& c : cases) {
        // All rows start at 0.5 in each case, so Mix reads 0.75 only when the paste applied.
        setAllStored(0.5);
        recorder.edits.clear();
        ASSERT_TRUE(xclipSet(c.text)) << c.name;
        press(kPastePresetTag);
        EXPECT_STREQ(editor->getStatusText(), c.applies ? "Preset From Clipboard" : "Failed From Clipboard")
            << c.name;
        EXPECT_EQ(param(kMixId), c.applies ? 0.75 : 0.5) << c.name;
        EXPECT_EQ(recorder.edits.empty(), !c.applies) << c.name;
        EXPECT_LE(std::strlen(editor->importTextBuffer), kMaxPresetTextBytes) << c.name;
    }
}

TEST_F(PresetClipboardTest, WithoutADisplayCopyKeepsTheTextAndPasteFails)
{
    ASSERT_TRUE(xclipSet(filled(0.75)));
    setAllStored(0.5);
    {
        // std::nullopt unsets DISPLAY for this block; the old value comes back when the block
        // ends.
        ScopedEnv noDisplay("DISPLAY", std::nullopt);
        press(kCopyPresetTag);
        // Without a display, copy still builds the text and reports success, while paste and the
        // toolkit calls report failure.
        EXPECT_EQ(std::string(editor->presetTextBuffer), filled(0.5));
        EXPECT_STREQ(editor->getStatusText(), "Preset to Clipboard");
        press(kPastePresetTag);
        EXPECT_STREQ(editor->getStatusText(), "Failed From Clipboard");
        std::string text;
        EXPECT_FALSE(VSTGUI::Clipboard::getText(text, 100));
        EXPECT_FALSE(VSTGUI::Clipboard::setText("x"));
    }
    EXPECT_TRUE(recorder.edits.empty());
    EXPECT_EQ(xclipGet(), filled(0.75)) << "the clipboard was not touched";
}

TEST_F(PresetClipboardTest, WithoutXclipBothFailCleanly)
{
    // PATH points at an empty folder, so no xclip can be started.
    ScopedEnv emptyPath("PATH", freshFolder("no-xclip"));
    setAllStored(0.5);
    press(kCopyPresetTag);
    EXPECT_EQ(std::string(editor->presetTextBuffer), filled(0.5));
    press(kPastePresetTag);
    EXPECT_STREQ(editor->getStatusText(), "Failed From Clipboard");
}

TEST_F(PresetClipboardTest, ToolkitClipboardRoundTripKeepsTheBytesAndHonoursTheBound)
{
    // CR LF, a tab and a two-byte UTF-8 character check that the bytes pass through unchanged in
    // both directions.
    const std::string text = "line one\r\nline two\ttabbed \xc3\xa4\n";
    ASSERT_TRUE(VSTGUI::Clipboard::setText(text));
    EXPECT_EQ(xclipGet(), text);
    std::string back;
    ASSERT_TRUE(VSTGUI::Clipboard::getText(back, 1000));
    EXPECT_EQ(back, text);
    // A bound of 4 returns only the first four bytes.
    ASSERT_TRUE(VSTGUI::Clipboard::getText(back, 4));
    EXPECT_EQ(back, "line");
}

} // namespace
} // namespace zvktest

namespace zvktest {
namespace {

// A stand-in xclip running the given script, in a fresh folder put first on PATH, and a
// display no X server answers on; both undone when the object goes.
struct StandInXclip {
    // write runs in the initializer, so the script exists before path and display are set; folder
    // is declared first, so it is ready for those members.
    StandInXclip(const std::string& folderName, const std::string& script)
        : folder(write(freshFolder(folderName), script))
    {}

    static std::string write(const std::string& folder, const std::string& script)
    {
        writeFile(folder + "/xclip", script);
        chmod((folder + "/xclip").c_str(), 0755);
        return folder;
    }

    const std::string folder;
    // The folder comes before /usr/bin:/bin, so its xclip is found first. The destructors restore
    // DISPLAY first, then PATH.
    ScopedEnv path{"PATH", folder + ":/usr/bin:/bin"};
    // No X server answers on :4242, but DISPLAY is set, so the clipboard code goes on to start
    // xclip.
    ScopedEnv display{"DISPLAY", std::string(":4242")};
};

// An owner that never answers must not freeze the editor: the helper is killed in time.
TEST(ClipboardHelper, AHungOwnerIsGivenUpAfterABoundedWait)
{
    // exec lets sleep keep the shell's pid, so the pid file names the process that must be killed.
    StandInXclip xclip("hung-xclip", "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 30\n");
    const auto start = std::chrono::steady_clock::now();
    std::string text;
    EXPECT_FALSE(VSTGUI::Clipboard::getText(text, 100));
    // The helper would sleep for 30 seconds; returning in under 5 shows that getText stopped
    // waiting on its own.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    const int pid = std::atoi(readFile(xclip.folder + "/pid").c_str());
    ASSERT_GT(pid, 0);
    // kill with signal 0 still succeeds on an unreaped zombie, so a failure here means the process
    // was killed and waited for.
    EXPECT_NE(kill(pid, 0), 0) << "the helper was killed and reaped";
}

} // namespace
} // namespace zvktest

namespace zvktest {
namespace {

// A helper that quits without reading its input must not take the host down with SIGPIPE.
TEST(ClipboardHelper, AHelperThatStopsReadingDoesNotRaiseSigpipe)
{
    StandInXclip xclip("deaf-xclip", "#!/bin/sh\nexit 0\n");
    // 4 << 20 is 4 MiB, far more than a pipe buffer holds, so writing goes on after the script has
    // exited. The call must return false, and the test process must survive.
    EXPECT_FALSE(VSTGUI::Clipboard::setText(std::string(4 << 20, 'x')));
}

} // namespace
} // namespace zvktest
