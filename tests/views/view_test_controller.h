#pragma once
// An edit controller with plain parameters 0..22 and 24 (default 0), a recording component
// handler, and helpers to press, move and release on a view the way the frame does.
#include "tests/host/edit_recorder.h"
#include "toolkit/vstgui.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <memory>
#include <utility>

namespace zvktest {

class ViewTestController : public Steinberg::Vst::EditControllerEx1 {
public:
    ViewTestController();
};

// One controller with a recorder attached; the controller outlives every view of a test.
struct ControllerWithRecorder {
    EditRecorder recorder;
    Steinberg::IPtr<ViewTestController> controller;

    ControllerWithRecorder();
    ~ControllerWithRecorder();
    void set(Steinberg::Vst::ParamID id, double value) { controller->setParamNormalized(id, value); }
    double get(Steinberg::Vst::ParamID id) { return controller->getParamNormalized(id); }
};

VSTGUI::CMouseEventResult press(VSTGUI::CView& view, double x, double y,
                                VSTGUI::CButtonState buttons = VSTGUI::CButtonState(VSTGUI::kLButton));
VSTGUI::CMouseEventResult moveTo(VSTGUI::CView& view, double x, double y,
                                 VSTGUI::CButtonState buttons = VSTGUI::CButtonState(VSTGUI::kLButton));
VSTGUI::CMouseEventResult releaseAt(VSTGUI::CView& view, double x, double y,
                                    VSTGUI::CButtonState buttons = VSTGUI::CButtonState(VSTGUI::kLButton));

// A new view owned by the returned pointer. (Views that are also FObjects make an unqualified
// owned() ambiguous between the toolkit's and the SDK's.)
template <class T, class... Args>
VSTGUI::SharedPointer<T> makeView(Args&&... args)
{
    return VSTGUI::owned(new T(std::forward<Args>(args)...));
}

// The values of the performEdit calls for one parameter, in order.
std::vector<double> performedValues(const EditRecorder& recorder, Steinberg::Vst::ParamID id);

} // namespace zvktest
