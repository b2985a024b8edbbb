#pragma once
// A component handler that records every edit the plug-in reports, in order.
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <string>
#include <vector>

namespace zvktest {

struct RecordedEdit {
    enum Kind { Begin, Perform, End, Restart } kind;
    Steinberg::Vst::ParamID id;
    double value; // performEdit's value, restartComponent's flags
};

class EditRecorder : public Steinberg::Vst::IComponentHandler {
public:
    std::vector<RecordedEdit> edits;

    // Edits of one parameter, in order.
    std::vector<RecordedEdit> editsOf(Steinberg::Vst::ParamID id) const;
    // "B19 P19 E19"-style summary of the recorded calls for one parameter.
    std::string gestureOf(Steinberg::Vst::ParamID id) const;

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    // Lives on the test's stack: reference counting is a no-op.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

} // namespace zvktest
