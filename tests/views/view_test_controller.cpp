#include "tests/views/view_test_controller.h"

#include "processor/parameter_ids.h"

#include "pluginterfaces/base/ustring.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace zvktest {

ViewTestController::ViewTestController()
{
    for (ParamID id = 0; id <= kInLevelLId; ++id) {
        if (id == 23)
            continue;
        const bool toggle = id == kHOnOffId || id == kEnvOnOffId || id == kBypassId;
        parameters.addParameter(USTRING("P"), nullptr, toggle ? 1 : 0, 0.0, ParameterInfo::kCanAutomate, id);
    }
}

ControllerWithRecorder::ControllerWithRecorder() : controller(Steinberg::owned(new ViewTestController))
{
    controller->setComponentHandler(&recorder);
}

ControllerWithRecorder::~ControllerWithRecorder()
{
    controller->setComponentHandler(nullptr);
}

VSTGUI::CMouseEventResult press(VSTGUI::CView& view, double x, double y, VSTGUI::CButtonState buttons)
{
    VSTGUI::CPoint where(x, y);
    return view.onMouseDown(where, buttons);
}

VSTGUI::CMouseEventResult moveTo(VSTGUI::CView& view, double x, double y, VSTGUI::CButtonState buttons)
{
    VSTGUI::CPoint where(x, y);
    return view.onMouseMoved(where, buttons);
}

VSTGUI::CMouseEventResult releaseAt(VSTGUI::CView& view, double x, double y, VSTGUI::CButtonState buttons)
{
    VSTGUI::CPoint where(x, y);
    return view.onMouseUp(where, buttons);
}

std::vector<double> performedValues(const EditRecorder& recorder, ParamID id)
{
    std::vector<double> values;
    for (const auto& edit : recorder.editsOf(id))
        if (edit.kind == RecordedEdit::Perform)
            values.push_back(edit.value);
    return values;
}

} // namespace zvktest
