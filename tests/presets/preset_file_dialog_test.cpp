// The load and save buttons through the file dialog: a stand-in zenity first on PATH answers
// the way the real one does (the chosen path on standard output, exit 1 on cancel).
#include "tests/presets/preset_test_support.h"

#include "controller/preset_text.h"
#include "processor/parameter_ids.h"
#include "toolkit/file_selector.h"

#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace zvktest {
namespace {

std::string quarters()
{
    return uniformPresetText(0.25);
}

bool hasLine(const std::string& lines, const std::string& line)
{
    // A newline is prepended so the first line can match too. Each argument ends with a newline,
    // as the zenity script writes them.
    return ("\n" + lines).find("\n" + line + "\n") != std::string::npos;
}

class PresetFileDialogTest : public PresetEditorTest {
protected:
    // Built with the fixture, before SetUp opens the editor, so PATH already leads to the zenity
    // script. PATH is restored when the fixture is destroyed.
    FakeZenity zenity;
};

TEST_F(PresetFileDialogTest, LoadAsksForAZvkFileAndAppliesIt)
{
    const std::string folder = freshFolder("dialog-load");
    writeFile(folder + "/quarters.zvk", withCrLineEnds(quarters()));
    zenity.answer(folder + "/quarters.zvk");
    press(kLoadPresetTag);

    const std::string args = zenity.arguments();
    EXPECT_TRUE(hasLine(args, "--file-selection")) << args;
    EXPECT_TRUE(hasLine(args, "--title=Choose A Preset File To Load")) << args;
    EXPECT_TRUE(hasLine(args, "--file-filter=ZVK | *.zvk")) << args;
    EXPECT_FALSE(hasLine(args, "--save")) << args;
    // The chosen path is kept in selectedPresetPath. The file, written with CR LF, still loads
    // every row as 0.25.
    EXPECT_EQ(std::string(editor->selectedPresetPath), folder + "/quarters.zvk");
    for (const PresetRow& row : kPresetRows)
        EXPECT_EQ(param(row.id), 0.25) << row.key;
    EXPECT_EQ(editor->presetFileSelector, nullptr) << "the selector is released when the action ends";
    EXPECT_STREQ(editor->getStatusText(), "---") << "load shows no status";
}

TEST_F(PresetFileDialogTest, SaveAsksWithOverwriteConfirmationAndWritesTheFile)
{
    const std::string folder = freshFolder("dialog-save");
    setAllStored(0.25);
    zenity.answer(folder + "/mine");
    press(kSavePresetTag);

    const std::string args = zenity.arguments();
    EXPECT_TRUE(hasLine(args, "--file-selection")) << args;
    EXPECT_TRUE(hasLine(args, "--save")) << args;
    EXPECT_TRUE(hasLine(args, "--confirm-overwrite")) << args;
    EXPECT_TRUE(hasLine(args, "--title=Choose A Preset File To Save")) << args;
    EXPECT_TRUE(hasLine(args, "--file-filter=ZVK | *.zvk")) << args;
    // The name mine gets .zvk appended, and the file holds the CR LF form of the text.
    EXPECT_EQ(readFile(folder + "/mine.zvk"), withCrLineEnds(quarters()));
    EXPECT_STREQ(editor->getStatusText(), "---");
}

TEST_F(PresetFileDialogTest, ACancelledDialogDoesNothing)
{
    const std::string folder = freshFolder("dialog-cancel");
    writeFile(folder + "/quarters.zvk", quarters());
    for (int32_t tag : {kLoadPresetTag, kSavePresetTag}) {
        std::strcpy(editor->selectedPresetPath, "untouched");
        // An empty answer with exit code 1 is a plain cancel.
        zenity.answer("", 1);
        press(tag);
        // Some dialogs print a path and still report cancel: the exit code decides.
        zenity.answer(folder + "/quarters.zvk", 1);
        press(tag);
        EXPECT_STREQ(editor->selectedPresetPath, "untouched") << tag;
        EXPECT_STREQ(editor->getStatusText(), "---") << tag;
    }
    EXPECT_TRUE(recorder.edits.empty());
    // Had the second save gone ahead, .zvk would have been appended to the answered path.
    EXPECT_FALSE(fileExists(folder + "/quarters.zvk.zvk"));
}

TEST_F(PresetFileDialogTest, NoZenityDoesNothing)
{
    // Declared after the fixture's zenity, this PATH to an empty folder wins, so no zenity can be
    // started.
    ScopedEnv emptyPath("PATH", freshFolder("empty-path"));
    std::strcpy(editor->selectedPresetPath, "untouched");
    press(kLoadPresetTag);
    press(kSavePresetTag);
    EXPECT_STREQ(editor->selectedPresetPath, "untouched");
    EXPECT_TRUE(recorder.edits.empty());
    EXPECT_STREQ(editor->getStatusText(), "---");
}

TEST_F(PresetFileDialogTest, APathOf1000BytesOrMoreIsRefused)
{
    std::strcpy(editor->selectedPresetPath, "untouched");
    // With its NUL, this path needs 1001 bytes, so both actions refuse it.
    zenity.answer("/" + std::string(999, 'p')); // 1000 bytes
    press(kLoadPresetTag);
    press(kSavePresetTag);
    EXPECT_STREQ(editor->selectedPresetPath, "untouched");

    zenity.answer("/" + std::string(998, 'p')); // 999 bytes: fits
    press(kLoadPresetTag);
    EXPECT_EQ(std::strlen(editor->selectedPresetPath), 999u);
    // The 999-byte path names no file, so loading keeps the path but applies nothing.
    EXPECT_TRUE(recorder.edits.empty()) << "no such file: nothing applied";
}

TEST(FileSelector, ArgumentsKeepEveryValueInItsOwnOption)
{
    auto* selector = VSTGUI::CNewFileSelector::create(nullptr, VSTGUI::CNewFileSelector::kSelectFile);
    // The title looks like an option and like shell syntax. It must stay inside a single --title=
    // argument, with each value its own element of the command vector.
    selector->setTitle("--save; rm -rf ~ \"quoted\"");
    selector->addFileExtension(VSTGUI::CFileExtension("ZVK", "zvk"));
    const auto command = selector->buildCommand();
    ASSERT_GE(command.size(), 4u);
    EXPECT_EQ(command[0], "zenity");
    EXPECT_EQ(command[1], "--file-selection");
    EXPECT_EQ(command[2], "--title=--save; rm -rf ~ \"quoted\"");
    EXPECT_EQ(command[3], "--file-filter=ZVK | *.zvk");
    // Before the dialog has run, no file is selected, and index 0 gives nullptr.
    EXPECT_EQ(selector->getNumSelectedFiles(), 0u);
    EXPECT_EQ(selector->getSelectedFile(0), nullptr);
    selector->forget();
}

} // namespace
} // namespace zvktest
