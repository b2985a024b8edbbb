// The editor's preset actions: copy to and paste from the clipboard, save to and load from a
// preset file. The text itself is the preset codec's; values go through the edit controller.
#include "controller/preset_text.h"
#include "editor/my_vst3_editor2.h"
#include "platform/plain_file_output.h"
#include "toolkit/clipboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace Steinberg {
namespace Vst {

namespace {

// The path field is filled by the file dialog; without a NUL inside it, it is no path.
bool isTerminated(const char* text, std::size_t capacity)
{
    return std::memchr(text, 0, capacity) != nullptr;
}

void copyBounded(char* dest, std::size_t capacity, const char* text, std::size_t length)
{
    const std::size_t kept = std::min(length, capacity - 1);
    std::memcpy(dest, text, kept);
    dest[kept] = 0;
}

} // namespace

void myVST3Editor2::exportPresetText()
{
    EditController* controller = getController();
    double values[kPresetRowCount] = {};
    for (int row = 0; row < kPresetRowCount; ++row)
        values[row] = controller ? controller->getParamNormalized(kPresetRows[row].id) : 0.;
    const std::string text = writePresetText(values);
    copyBounded(presetTextBuffer, sizeof(presetTextBuffer), text.c_str(), text.size());
    // A clipboard that cannot be set changes nothing else: the buffer holds the text anyway.
    VSTGUI::Clipboard::setText(presetTextBuffer);
}

bool myVST3Editor2::parsePresetText()
{
    return Vst::parsePresetText(importTextBuffer, presetHeaderWord, presetVersion, parsedPresetValues);
}

void myVST3Editor2::applyPresetValues()
{
    EditController* controller = getController();
    if (!controller)
        return;
    for (int row = 0; row < kPresetRowCount; ++row) {
        // The parameter clamps what it stores; the host gets the same clamped value, so the
        // processor never sees a normalized value outside 0..1.
        const double value = std::clamp(static_cast<double>(parsedPresetValues[row]), 0., 1.);
        const ParamID id = kPresetRows[row].id;
        controller->setParamNormalized(id, value);
        controller->performEdit(id, value);
    }
}

void myVST3Editor2::loadPresetFile()
{
    if (!isTerminated(selectedPresetPath, sizeof(selectedPresetPath)) || selectedPresetPath[0] == 0)
        return;
    std::FILE* file = std::fopen(selectedPresetPath, "rb");
    if (!file)
        return;
    // CR LF and LF alike: the parser takes any white space as a separator.
    const std::size_t got = std::fread(importTextBuffer, 1, kMaxPresetTextBytes, file);
    importTextBuffer[got] = 0;
    std::fclose(file);
    if (parsePresetText())
        applyPresetValues();
}

void myVST3Editor2::savePresetFile()
{
    exportPresetText();
    if (!isTerminated(selectedPresetPath, sizeof(selectedPresetPath)) || selectedPresetPath[0] == 0)
        return;
    if (presetPathNeedsExtension(selectedPresetPath)) {
        const std::size_t length = std::strlen(selectedPresetPath);
        const std::size_t extension = std::strlen(kPresetFileExtension);
        // No room for the extension: refused rather than saved under a cut name.
        if (length + extension >= sizeof(selectedPresetPath))
            return;
        std::memcpy(selectedPresetPath + length, kPresetFileExtension, extension + 1);
    }
    const std::string text = withCrLineEnds(presetTextBuffer);
    // Not through a link, and only into a regular file.
    const int fd = zvk::platform::openPlainFileForWriting(selectedPresetPath, true);
    if (fd < 0)
        return;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

bool myVST3Editor2::pastePresetFromClipboard()
{
    std::string text;
    if (!VSTGUI::Clipboard::getText(text, kMaxPresetTextBytes))
        return false;
    copyBounded(importTextBuffer, sizeof(importTextBuffer), text.data(), text.size());
    if (!hasPresetProductWord(importTextBuffer))
        return false;
    if (!parsePresetText())
        return false;
    applyPresetValues();
    return true;
}

} // namespace Vst
} // namespace Steinberg
