#pragma once
// What the preset tests share: an editor opened off screen with the real controller, the
// preset buttons pressed as the user presses them, files, environment changes that undo
// themselves, xclip as the other program on the clipboard, and a stand-in zenity.
#include "tests/editor/editor_fixture.h"

#include <chrono>
#include <optional>
#include <string>

namespace zvktest {

// Sets (or, with nullopt, removes) an environment variable until the object goes.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name;
    std::optional<std::string> saved;
};

// The preset text with every row at one value.
std::string uniformPresetText(double value);

// A fresh folder under the test's build folder.
std::string freshFolder(const std::string& name);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

// xclip from the test's side; get waits until the selection has an owner with text.
bool xclipSet(const std::string& text);
std::optional<std::string> xclipGet();

// A zenity on a folder put first on PATH: it records its arguments, prints the answer and
// exits with the given code.
class FakeZenity {
public:
    FakeZenity();
    void answer(const std::string& path, int exitCode = 0);
    std::string arguments() const; // one per line
    const std::string& folder() const { return dir; }

private:
    std::string dir;
    ScopedEnv path;
};

class PresetEditorTest : public EditorFixture {
protected:
    void SetUp() override;
    // Sets every stored preset parameter to one value.
    void setAllStored(double value);
    // The press (1) and release (0) of a preset button, each through the editor's dispatch.
    void press(int32_t tag);
    double param(Steinberg::Vst::ParamID id) const { return controller->getParamNormalized(id); }
    // performEdit values the host received for one parameter, in order.
    std::vector<double> performed(Steinberg::Vst::ParamID id) const;
    // The preset text of the controller's current values.
    std::string presetText() const;
};

} // namespace zvktest
