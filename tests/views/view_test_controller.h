#pragma once
// An edit controller with plain parameters 0..22 and 24 (default 0), a recording component
// handler, and helpers to press, move and release on a view the way the frame does.
#include "tests/host/edit_recorder.h"
#include "toolkit/vstgui.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include "pluginterfaces/base/iupdatehandler.h"

#include <memory>
#include <utility>
#include <vector>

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

// Stands in front of the update handler while it lives and counts the dependents added to
// objects and not yet removed; every call is passed on, so updates still arrive. Pointers
// are only compared, never followed: a view may be gone when its link is checked.
class DependentLinks : public Steinberg::IUpdateHandler {
public:
    DependentLinks();
    ~DependentLinks();
    DependentLinks(const DependentLinks&) = delete;
    DependentLinks& operator=(const DependentLinks&) = delete;

    size_t live() const { return links.size(); }

    Steinberg::tresult PLUGIN_API addDependent(Steinberg::FUnknown* object,
                                               Steinberg::IDependent* dependent) override;
    Steinberg::tresult PLUGIN_API removeDependent(Steinberg::FUnknown* object,
                                                  Steinberg::IDependent* dependent) override;
    Steinberg::tresult PLUGIN_API triggerUpdates(Steinberg::FUnknown* object,
                                                 Steinberg::int32 message) override;
    Steinberg::tresult PLUGIN_API deferUpdates(Steinberg::FUnknown* object,
                                               Steinberg::int32 message) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    Steinberg::IUpdateHandler* next;
    std::vector<std::pair<Steinberg::FUnknown*, Steinberg::IDependent*>> links;
};

// The values of the performEdit calls for one parameter, in order.
std::vector<double> performedValues(const EditRecorder& recorder, Steinberg::Vst::ParamID id);

} // namespace zvktest
