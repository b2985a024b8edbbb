/*
 * Helpers for tests that query an edit controller as a host does. They convert between UTF-16 and
 * UTF-8, read every parameter info, turn values into text and back, and move component and
 * controller state as byte vectors through memory streams. Failures that leave nothing to compare
 * throw, while calls whose result code is under test return that code. StderrCapture redirects
 * file descriptor 2 into a temporary file from construction until finish or destruction.
 */
#include "tests/host/controller_queries.h"
#include "tests/host/hosted_plugin.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace zvktest {

using namespace Steinberg;
using namespace Steinberg::Vst;

std::string toUtf8(const TChar* text)
{
    std::string out;
    for (; text && *text; ++text) {
        char32_t c = *text;
        // A high surrogate followed by a low one forms a single code point: 0xD83D 0xDE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is then written as four bytes.
        if (c >= 0xD800 && c <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[1]) - 0xDC00);
            ++text;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// ASCII and Latin-1 are all the tests need.
std::u16string toUtf16(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // A lead byte of 0xC0 or above is read as a two-byte sequence: 0xC3 0xA9 gives (0x03 << 6)
        // | 0x29 = 0xE9. A lone lead byte at the end of the text is kept as it is.
        if (c >= 0xC0 && i + 1 < text.size()) {
            out += char16_t(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::vector<ParameterInfo> readParameterInfos(IEditController& controller)
{
    std::vector<ParameterInfo> infos;
    const int32 count = controller.getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        // Any refused index aborts the whole read with an exception that names the index.
        if (controller.getParameterInfo(i, info) != kResultOk)
            throw std::runtime_error("getParameterInfo refused index " + std::to_string(i));
        infos.push_back(info);
    }
    return infos;
}

ParamText paramText(IEditController& controller, ParamID id, ParamValue normalized)
{
    String128 text{};
    if (controller.getParamStringByValue(id, normalized, text) != kResultOk)
        return {false, {}};
    return {true, toUtf8(text)};
}

ParamValueFromText paramValue(IEditController& controller, ParamID id, const std::u16string& text)
{
    // getParamValueByString takes a non-const buffer, so the caller's text is copied first.
    std::u16string copy = text;
    // The preset lets a test tell whether the controller wrote a value, even when it refused.
    ParamValue value = kUntouched;
    const tresult result = controller.getParamValueByString(id, copy.data(), value);
    return {result, value};
}

Bytes componentStateBytes(IComponent& component)
{
    MemoryStream stream;
    if (component.getState(&stream) != kResultOk)
        throw std::runtime_error("component getState failed");
    return bytesOf(&stream);
}

Bytes controllerStateBytes(IEditController& controller)
{
    MemoryStream stream;
    if (controller.getState(&stream) != kResultOk)
        throw std::runtime_error("controller getState failed");
    return bytesOf(&stream);
}

std::string storedText(IEditController* controller)
{
    Bytes bytes;
    try {
        // The failure is caught so that a missing state reads as a marker instead of throwing.
        bytes = controllerStateBytes(*controller);
    } catch (const std::runtime_error&) {
        return "<no state>";
    }
    std::string text;
    // Byte 0 is skipped. Units are then read little-endian from byte 1 until a zero unit or the
    // end of the bytes, so the bytes x, 'H', 0, 'i', 0, 0, 0 give "Hi".
    for (size_t i = 1; i + 1 < bytes.size(); i += 2) {
        const unsigned unit = bytes[i] | (bytes[i + 1] << 8);
        if (unit == 0)
            break;
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

tresult setComponentStateBytes(IEditController& controller, const Bytes& bytes)
{
    return controller.setComponentState(streamWith(bytes));
}

tresult setControllerStateBytes(IEditController& controller, const Bytes& bytes)
{
    return controller.setState(streamWith(bytes));
}

tresult setComponentBytes(IComponent& component, const Bytes& bytes)
{
    return component.setState(streamWith(bytes));
}

tresult handComponentState(IComponent& component, IEditController& controller)
{
    // The component's saved state goes straight into the controller's setComponentState.
    return setComponentStateBytes(controller, componentStateBytes(component));
}

StderrCapture::StderrCapture()
{
    char name[] = "/tmp/zvk-stderr-XXXXXX";
    captureFd = mkstemp(name);
    if (captureFd < 0)
        throw std::runtime_error("mkstemp failed");
    path = name;
    // Flushing first sends anything already buffered to the real stderr, so it stays out of the
    // capture.
    std::fflush(stderr);
    savedFd = dup(STDERR_FILENO);
    // Descriptor 2 now writes to the temporary file, and savedFd keeps the original for finish.
    dup2(captureFd, STDERR_FILENO);
}

std::string StderrCapture::finish()
{
    // The capture has already finished, so a second call, such as the one from the destructor,
    // returns an empty string.
    if (savedFd < 0)
        return {};
    std::fflush(stderr);
    dup2(savedFd, STDERR_FILENO);
    close(savedFd);
    savedFd = -1;
    std::string text;
    // The captured writes moved the shared file offset, so reading starts again at the beginning.
    lseek(captureFd, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(captureFd, buffer, sizeof(buffer))) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(captureFd);
    captureFd = -1;
    // The temporary file is removed once its text has been read.
    unlink(path.c_str());
    return text;
}

StderrCapture::~StderrCapture()
{
    finish();
}

} // namespace zvktest
