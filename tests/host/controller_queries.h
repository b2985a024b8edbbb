#pragma once
// What a host asks of an edit controller: parameter infos and texts, and the processor's
// state handed over as hosts do after loading a project.
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zvktest {

using Bytes = std::vector<uint8_t>;

std::string toUtf8(const Steinberg::Vst::TChar* text);
std::u16string toUtf16(const std::string& text);

// Every info the controller reports, index 0 to getParameterCount - 1.
std::vector<Steinberg::Vst::ParameterInfo> readParameterInfos(Steinberg::Vst::IEditController& controller);

// getParamStringByValue as UTF-8; empty with ok false when the controller refuses.
struct ParamText {
    bool ok;
    std::string text;
};
ParamText paramText(Steinberg::Vst::IEditController& controller, Steinberg::Vst::ParamID id,
                    Steinberg::Vst::ParamValue normalized);

// getParamValueByString from UTF-8 (or raw UTF-16) text; value stays `untouched` when refused.
struct ParamValueFromText {
    Steinberg::tresult result;
    Steinberg::Vst::ParamValue value;
};
constexpr double kUntouched = -12345.0;
ParamValueFromText paramValue(Steinberg::Vst::IEditController& controller, Steinberg::Vst::ParamID id,
                              const std::u16string& text);

// The bytes a stream-writing call produces (getState of a component or of a controller).
Bytes componentStateBytes(Steinberg::Vst::IComponent& component);
Bytes controllerStateBytes(Steinberg::Vst::IEditController& controller);

// The message text the controller's state holds (its UTF-16 field after the first byte),
// ASCII kept and anything else as '?'; "<no state>" when getState fails.
std::string storedText(Steinberg::Vst::IEditController* controller);

// Feeds bytes to a stream-reading call.
Steinberg::tresult setComponentStateBytes(Steinberg::Vst::IEditController& controller, const Bytes& bytes);
Steinberg::tresult setControllerStateBytes(Steinberg::Vst::IEditController& controller, const Bytes& bytes);
Steinberg::tresult setComponentBytes(Steinberg::Vst::IComponent& component, const Bytes& bytes);

// The processor's state handed to the controller, as a host does after setState.
Steinberg::tresult handComponentState(Steinberg::Vst::IComponent& component,
                                      Steinberg::Vst::IEditController& controller);

// Standard error of this process, captured at the file-descriptor level (the plug-in writes
// to it from its own copy of the C runtime's stream).
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    // Stops capturing and returns what was written.
    std::string finish();

private:
    int savedFd = -1;
    int captureFd = -1;
    std::string path;
};

} // namespace zvktest
