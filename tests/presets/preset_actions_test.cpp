// The editor's preset actions with the real controller: building the text, applying a parsed
// preset as edits, loading and saving preset files.
#include "tests/presets/preset_test_support.h"

#include "controller/preset_text.h"
#include "processor/parameter_ids.h"

#include <cstring>
#include <string>
#include <unistd.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace zvktest {
namespace {

std::string halves()
{
    return uniformPresetText(0.5);
}

// A preset whose values differ row by row: row i holds (i + 1) / 32.
std::string steps(const char* header = "ZVK 010000")
{
    std::string text = std::string(header) + "\n";
    // Each k/32 has at most five decimals, so std::to_string's six-decimal output is exact; for
    // example 21/32 prints as 0.656250.
    for (int i = 0; i < kPresetRowCount; ++i)
        text += std::string(kPresetRows[i].key) + " " + std::to_string((i + 1) / 32.0) + "\n";
    return text;
}

using PresetActionsTest = PresetEditorTest;

TEST_F(PresetActionsTest, CopyBuildsTheTextOfTheCurrentValues)
{
    setAllStored(0.5);
    press(kCopyPresetTag);
    EXPECT_EQ(std::string(editor->presetTextBuffer), halves());
    // The copied text uses LF line ends. The saved file in the save test is 470 bytes, 22 more:
    // one CR for the header and one for each of the 21 rows.
    EXPECT_EQ(std::strlen(editor->presetTextBuffer), 448u);
    EXPECT_STREQ(editor->getStatusText(), "Preset to Clipboard");
    EXPECT_TRUE(recorder.edits.empty()) << "copying performs no edit";
}

TEST_F(PresetActionsTest, ApplyingSetsAndPerformsTheTwentyOneValuesWithoutGestures)
{
    controller->setParamNormalized(kBypassId, 1.0);
    controller->setParamNormalized(kBypAllId, 1.0);
    controller->setParamNormalized(kSizeId, 0.6);
    // snprintf copies the text and cuts it at the buffer size with a NUL, so parsePresetText
    // always reads a terminated string.
    std::snprintf(editor->importTextBuffer, sizeof(editor->importTextBuffer), "%s", steps().c_str());
    ASSERT_TRUE(editor->parsePresetText());
    editor->applyPresetValues();

    std::string order;
    for (const RecordedEdit& e : recorder.edits) {
        EXPECT_EQ(e.kind, RecordedEdit::Perform) << "no begin or end edit";
        order += std::to_string(e.id) + " ";
    }
    // The edits come in row order, one Perform per row. The checks below show that bypass,
    // bypass-all and size keep their earlier values.
    EXPECT_EQ(order, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 21 22 ");
    for (int i = 0; i < kPresetRowCount; ++i) {
        // The value passes through float; for k/32 this is exact, so plain equality holds.
        const double expected = static_cast<float>((i + 1) / 32.0);
        EXPECT_EQ(param(kPresetRows[i].id), expected) << kPresetRows[i].key;
        EXPECT_EQ(performed(kPresetRows[i].id), std::vector<double>{expected}) << kPresetRows[i].key;
    }
    EXPECT_EQ(param(kBypassId), 1.0);
    EXPECT_EQ(param(kBypAllId), 1.0);
    EXPECT_EQ(param(kSizeId), 0.6);
}

TEST_F(PresetActionsTest, ValuesTravelAsSinglePrecision)
{
    // Only the first row carries a real key; the filler rows use the key k, and parsing must still
    // succeed.
    std::string text = "ZVK 010000\nGain 0.3\n";
    for (int i = 1; i < kPresetRowCount; ++i)
        text += "k 0.5\n";
    std::snprintf(editor->importTextBuffer, sizeof(editor->importTextBuffer), "%s", text.c_str());
    ASSERT_TRUE(editor->parsePresetText());
    editor->applyPresetValues();
    // 0.3 is stored as the float nearest to it, 0.300000011920928955..., widened to double.
    EXPECT_EQ(param(kGainId), static_cast<double>(0.3f));
    editor->exportPresetText();
    // Printed with ten decimals, that float reads 0.3000000119, so the export shows the
    // single-precision value and not 0.3.
    EXPECT_NE(std::strstr(editor->presetTextBuffer, "\nGain 0.3000000119\n"), nullptr);
}

// Mended: the host is sent the clamped value too, not 1.5, so the processor's gains stay in
// their range.
TEST_F(PresetActionsTest, OutOfRangeValuesAreClampedForTheHostAsWell)
{
    // The first three rows are pushed outside [0, 1]. 1.5 and 1e30 become 1 and -0.25 becomes 0,
    // both in the stored value and in the edit sent.
    std::string text = "ZVK 010000\nGain 1.5\nVolume -0.25\nHiPass 1e30\n";
    for (int i = 3; i < kPresetRowCount; ++i)
        text += "k 0.5\n";
    std::snprintf(editor->importTextBuffer, sizeof(editor->importTextBuffer), "%s", text.c_str());
    ASSERT_TRUE(editor->parsePresetText());
    editor->applyPresetValues();
    EXPECT_EQ(param(kGainId), 1.0);
    EXPECT_EQ(performed(kGainId), std::vector<double>{1.0});
    EXPECT_EQ(param(kVolumeId), 0.0);
    EXPECT_EQ(performed(kVolumeId), std::vector<double>{0.0});
    EXPECT_EQ(performed(kHiPassId), std::vector<double>{1.0});
}

// Mended: "nan" or "inf" anywhere makes the preset invalid, so nothing at all is applied.
TEST_F(PresetActionsTest, NonFiniteValuesApplyNothing)
{
    const std::string folder = freshFolder("non-finite");
    for (const char* bad : {"nan", "-nan", "inf", "-inf", "NAN", "Infinity"}) {
        std::string text = steps();
        // std::to_string(4 / 32.0) is 0.125000, the same text steps() wrote for the fourth row, so
        // find locates the Tilt line.
        const std::string tilt = "Tilt " + std::to_string(4 / 32.0);
        text.replace(text.find(tilt), tilt.size(), std::string("Tilt ") + bad);
        writeFile(folder + "/p.zvk", text);
        std::snprintf(editor->selectedPresetPath, sizeof(editor->selectedPresetPath), "%s/p.zvk",
                      folder.c_str());
        editor->loadPresetFile();
        // The recorder is not cleared between values, so an empty list after each one also means
        // none of the earlier ones applied.
        EXPECT_TRUE(recorder.edits.empty()) << bad;
    }
}

struct LoadCase {
    const char* name;
    std::string bytes;
    bool applies;
};

TEST_F(PresetActionsTest, LoadingAFile)
{
    const std::string folder = freshFolder("load");
    std::string crlf = withCrLineEnds(steps());
    // Unlike paste, loading accepts another product word. Only the first 9,999 bytes are read, so
    // 9,990 leading spaces push the rows past that bound. A NUL byte also rejects the file.
    const LoadCase cases[] = {
        {"LF line ends", steps(), true},
        {"CR LF line ends", crlf, true},
        {"another product word", steps("XYZ 010000"), true},
        {"old version", steps("ZVK 9999"), false},
        {"not a preset", "Hello there, this is some text\n", false},
        {"empty", "", false},
        {"preset within the first 9,999 bytes", steps() + std::string(20000, 'x'), true},
        {"preset past 9,999 bytes", std::string(9990, ' ') + steps(), false},
        {"binary with a NUL", std::string("ZVK 010000\0", 11) + steps(), false},
    };
    for (const auto& c : cases) {
        // Gain is reset to 0.9 for each case. A preset that applies sets it to its row value 1/32;
        // any other case leaves 0.9.
        controller->setParamNormalized(kGainId, 0.9);
        recorder.edits.clear();
        writeFile(folder + "/case.zvk", c.bytes);
        std::snprintf(editor->selectedPresetPath, sizeof(editor->selectedPresetPath), "%s/case.zvk",
                      folder.c_str());
        editor->loadPresetFile();
        EXPECT_EQ(!recorder.edits.empty(), c.applies) << c.name;
        EXPECT_EQ(param(kGainId), c.applies ? static_cast<double>(1 / 32.f) : 0.9) << c.name;
        // However large the file, the import buffer holds at most kMaxPresetTextBytes.
        EXPECT_LE(std::strlen(editor->importTextBuffer), kMaxPresetTextBytes) << c.name;
    }
    // A file that cannot be opened: nothing happens.
    recorder.edits.clear();
    std::snprintf(editor->selectedPresetPath, sizeof(editor->selectedPresetPath), "%s/missing.zvk",
                  folder.c_str());
    editor->loadPresetFile();
    // A folder path does not load as a preset either, and neither call may perform an edit.
    std::snprintf(editor->selectedPresetPath, sizeof(editor->selectedPresetPath), "%s", folder.c_str());
    editor->loadPresetFile();
    EXPECT_TRUE(recorder.edits.empty());
}

TEST_F(PresetActionsTest, SavingAppendsTheExtensionUnlessThePathContainsIt)
{
    const std::string folder = freshFolder("save");
    std::system(("mkdir -p '" + folder + "/my.zvk.presets'").c_str());
    // The match is case-sensitive, so bright.ZVK still gets .zvk appended. Any .zvk in the path,
    // even in a folder name, stops the append.
    const struct {
        std::string chosen;
        std::string written;
    } cases[] = {
        {folder + "/bright", folder + "/bright.zvk"},
        {folder + "/bright.ZVK", folder + "/bright.ZVK.zvk"},
        {folder + "/dark.zvk", folder + "/dark.zvk"},
        {folder + "/my.zvk.presets/warm", folder + "/my.zvk.presets/warm"},
    };
    setAllStored(0.5);
    for (const auto& c : cases) {
        std::snprintf(editor->selectedPresetPath, sizeof(editor->selectedPresetPath), "%s", c.chosen.c_str());
        editor->savePresetFile();
        // savePresetFile stores the path it actually wrote back into selectedPresetPath.
        EXPECT_EQ(std::string(editor->selectedPresetPath), c.written);
        ASSERT_TRUE(fileExists(c.written)) << c.written;
        const std::string bytes = readFile(c.written);
        EXPECT_EQ(bytes.size(), 470u) << c.written;
        EXPECT_EQ(bytes, withCrLineEnds(halves())) << c.written;
    }
    // Only the extended name is created, never the bare path chosen.
    EXPECT_FALSE(fileExists(folder + "/bright"));
    EXPECT_TRUE(recorder.edits.empty()) << "saving performs no edit";
}

TEST_F(PresetActionsTest, SavingReplacesAnExistingFileAndTheSavedFileLoadsBack)
{
    const std::string folder = freshFolder("roundtrip");
    // The old 5000-byte file is longer than the new text, so the exact match below shows it was
    // replaced and not written over in place.
    writeFile(folder + "/a.zvk", std::string(5000, 'z'));
    std::snprintf(editor->importTextBuffer, sizeof(editor->importTextBuffer), "%s", steps().c_str());
    ASSERT_TRUE(editor->parsePresetText());
    editor->applyPresetValues();
    std::snprintf(editor->selectedPresetPath, sizeof(editor->selectedPresetPath), "%s/a.zvk", folder.c_str());
    editor->savePresetFile();
    EXPECT_EQ(readFile(folder + "/a.zvk"), withCrLineEnds(editor->presetTextBuffer));

    setAllStored(0.0);
    recorder.edits.clear();
    // loadPresetFile reads from selectedPresetPath, which still names a.zvk from the save.
    editor->loadPresetFile();
    for (int i = 0; i < kPresetRowCount; ++i)
        EXPECT_EQ(param(kPresetRows[i].id), static_cast<float>((i + 1) / 32.0)) << kPresetRows[i].key;
}

TEST_F(PresetActionsTest, SavingWhereNoFileCanBeMadeStillBuildsTheText)
{
    setAllStored(0.5);
    std::snprintf(editor->selectedPresetPath, sizeof(editor->selectedPresetPath), "/nonexistent-folder/x/y");
    editor->savePresetFile();
    EXPECT_EQ(std::string(editor->presetTextBuffer), halves());
    EXPECT_FALSE(fileExists("/nonexistent-folder/x/y.zvk"));
}

TEST_F(PresetActionsTest, SavingOverALinkLeavesItsTargetAlone)
{
    const std::string folder = freshFolder("link");
    writeFile(folder + "/target.txt", "keep");
    // a.zvk is a symbolic link to target.txt; saving must not write through it.
    ASSERT_EQ(symlink((folder + "/target.txt").c_str(), (folder + "/a.zvk").c_str()), 0);
    setAllStored(0.5);
    std::snprintf(editor->selectedPresetPath, sizeof(editor->selectedPresetPath), "%s/a.zvk", folder.c_str());
    editor->savePresetFile();
    EXPECT_EQ(readFile(folder + "/target.txt"), "keep");
    EXPECT_EQ(std::string(editor->presetTextBuffer), halves()) << "the text is built all the same";
}

TEST_F(PresetActionsTest, APathWithoutRoomForTheExtensionIsRefused)
{
    // 996 bytes and the NUL: ".zvk" would run past the field.
    std::string path = "/tmp/";
    path += std::string(996 - path.size(), 'a');
    std::snprintf(editor->selectedPresetPath, sizeof(editor->selectedPresetPath), "%s", path.c_str());
    editor->savePresetFile();
    EXPECT_EQ(std::string(editor->selectedPresetPath), path);
    // 995 bytes: the extension fits exactly.
    path.pop_back();
    std::snprintf(editor->selectedPresetPath, sizeof(editor->selectedPresetPath), "%s", path.c_str());
    editor->savePresetFile();
    // 995 characters plus .zvk give 999, and the NUL takes the last byte.
    EXPECT_EQ(std::string(editor->selectedPresetPath), path + ".zvk");
}

} // namespace
} // namespace zvktest
