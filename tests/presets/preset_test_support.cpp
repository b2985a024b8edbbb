/*
 * Implements the helpers the preset tests share. These cover environment variables changed for a
 * scope, preset text with one value in every row, scratch folders, and whole-file reads and
 * writes. They also drive xclip through popen and provide a zenity shell script that records its
 * arguments and answers from files. PresetEditorTest builds on EditorFixture and opens the editor
 * in SetUp. It lets tests set stored values, press controls by tag and read back the edits the
 * recorder collected.
 */
#include "tests/presets/preset_test_support.h"

#include "controller/preset_text.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace zvktest {

ScopedEnv::ScopedEnv(const char* variable, std::optional<std::string> value) : name(variable)
{
    // The old value is copied before setenv can change the storage getenv returned. With no old
    // value, saved stays empty and the destructor unsets the variable.
    if (const char* old = std::getenv(variable))
        saved = old;
    if (value)
        setenv(variable, value->c_str(), 1);
    else
        unsetenv(variable);
}

ScopedEnv::~ScopedEnv()
{
    if (saved)
        setenv(name.c_str(), saved->c_str(), 1);
    else
        unsetenv(name.c_str());
}

std::string uniformPresetText(double value)
{
    double values[kPresetRowCount];
    for (double& v : values)
        v = value;
    return writePresetText(values);
}

std::string freshFolder(const std::string& name)
{
    const std::string dir = std::string(ZVK_PRESET_TEST_DIR) + "/" + name;
    // Anything left from an earlier run is removed first. mkdir creates only the last level, so
    // ZVK_PRESET_TEST_DIR must already exist.
    std::system(("rm -rf '" + dir + "'").c_str());
    mkdir(dir.c_str(), 0755);
    return dir;
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

bool fileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::optional<std::string> xclipGet()
{
    FILE* pipe = popen("xclip -selection clipboard -o 2>/dev/null", "r");
    if (!pipe)
        return std::nullopt;
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
        text.append(chunk, got);
    // A nonzero exit status gives nullopt rather than partial text.
    if (pclose(pipe) != 0)
        return std::nullopt;
    return text;
}

bool xclipSet(const std::string& text)
{
    // The background xclip must not hold the test runner's output pipes open.
    FILE* pipe = popen("xclip -selection clipboard -i >/dev/null 2>&1", "w");
    if (!pipe)
        return false;
    fwrite(text.data(), 1, text.size(), pipe);
    if (pclose(pipe) != 0)
        return false;
    // xclip takes the selection in the background after it returns.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Polls every 5 ms for up to 2 s until reading the clipboard gives back the same bytes.
    while (std::chrono::steady_clock::now() < deadline) {
        if (xclipGet() == text)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

FakeZenity::FakeZenity()
    : dir(freshFolder("fake-zenity")),
      path("PATH", dir + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"))
{
    const std::string script = dir + "/zenity";
    // The script writes one argument per line to args and prints answer if that file exists. It
    // exits with the code in exit_code, or 1 when that file is missing.
    writeFile(script, "#!/bin/sh\n"
                      "dir=$(dirname \"$0\")\n"
                      "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$dir/args\"\n"
                      "[ -f \"$dir/answer\" ] && cat \"$dir/answer\"\n"
                      "exit $(cat \"$dir/exit_code\" 2>/dev/null || echo 1)\n");
    chmod(script.c_str(), 0755);
}

void FakeZenity::answer(const std::string& path, int exitCode)
{
    // An empty path writes an empty answer, so the script prints nothing.
    writeFile(dir + "/answer", path.empty() ? "" : path + "\n");
    writeFile(dir + "/exit_code", std::to_string(exitCode));
}

std::string FakeZenity::arguments() const
{
    return readFile(dir + "/args");
}

void PresetEditorTest::SetUp()
{
    EditorFixture::SetUp();
    ASSERT_NE(openEditor(), nullptr);
}

void PresetEditorTest::setAllStored(double value)
{
    // The values are set on the controller directly; the copy and save tests expect this to record
    // no edit.
    for (const PresetRow& row : kPresetRows)
        controller->setParamNormalized(row.id, value);
}

void PresetEditorTest::press(int32_t tag)
{
    VSTGUI::CControl* button = nullptr;
    std::vector<VSTGUI::CControl*> controls;
    // All controls are searched recursively, and the last one with the tag wins.
    editor->getFrame()->getChildViewsOfType<VSTGUI::CControl>(controls, true);
    for (VSTGUI::CControl* c : controls)
        if (c->getTag() == tag)
            button = c;
    // An ASSERT in a helper returns only from press; the calling test keeps running after the
    // failure is recorded.
    ASSERT_NE(button, nullptr) << "no control with tag " << tag;
    // Setting 1, then 0, each followed by valueChanged, acts as a press and release of the button.
    button->setValue(1.f);
    editor->valueChanged(button);
    button->setValue(0.f);
    editor->valueChanged(button);
}

std::vector<double> PresetEditorTest::performed(Vst::ParamID id) const
{
    std::vector<double> values;
    // Only Perform edits count, in the order recorded.
    for (const RecordedEdit& e : recorder.editsOf(id))
        if (e.kind == RecordedEdit::Perform)
            values.push_back(e.value);
    return values;
}

std::string PresetEditorTest::presetText() const
{
    // Reads the controller's current normalized values in row order and formats them as
    // writePresetText does for a saved preset.
    double values[kPresetRowCount];
    for (int i = 0; i < kPresetRowCount; ++i)
        values[i] = controller->getParamNormalized(kPresetRows[i].id);
    return writePresetText(values);
}

} // namespace zvktest
