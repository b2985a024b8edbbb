/*
 * Gives view tests a controller with one automatable parameter per id from 0 to kInLevelLId except
 * 23, a recording component handler hooked on for the object's lifetime, and mouse helpers that
 * call a view's handlers directly. DependentLinks puts itself in front of the current update
 * handler, noting each dependent link on the way through.
 */
#include "tests/views/view_test_controller.h"

#include "processor/parameter_ids.h"

#include "pluginterfaces/base/ustring.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace zvktest {

ViewTestController::ViewTestController()
{
    // The bound is inclusive; a step count of 1 makes the on/off and bypass ids two-state toggles,
    // all others continuous.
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
    // Unhooked so that a controller still referenced elsewhere cannot call into the recorder,
    // which is destroyed with this object.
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

DependentLinks::DependentLinks() : next(FObject::getUpdateHandler())
{
    // The previous handler is kept and put back by the destructor, so nested instances must end in
    // reverse order of creation.
    FObject::setUpdateHandler(this);
}

DependentLinks::~DependentLinks()
{
    FObject::setUpdateHandler(next);
}

tresult PLUGIN_API DependentLinks::addDependent(FUnknown* object, IDependent* dependent)
{
    links.emplace_back(object, dependent);
    // The link is recorded even when there is no handler behind, in which case kResultFalse is
    // returned.
    return next ? next->addDependent(object, dependent) : kResultFalse;
}

tresult PLUGIN_API DependentLinks::removeDependent(FUnknown* object, IDependent* dependent)
{
    // A null object or dependent stands for all of them.
    links.erase(std::remove_if(links.begin(), links.end(),
                               [&](const auto& link) {
                                   // Every matching link goes, duplicates included; a null
                                   // argument matches anything.
                                   return (!object || link.first == object) &&
                                          (!dependent || link.second == dependent);
                               }),
                links.end());
    return next ? next->removeDependent(object, dependent) : kResultFalse;
}

tresult PLUGIN_API DependentLinks::triggerUpdates(FUnknown* object, int32 message)
{
    return next ? next->triggerUpdates(object, message) : kResultFalse;
}

tresult PLUGIN_API DependentLinks::deferUpdates(FUnknown* object, int32 message)
{
    return next ? next->deferUpdates(object, message) : kResultFalse;
}

tresult PLUGIN_API DependentLinks::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IUpdateHandler)
    QUERY_INTERFACE(iid, obj, IUpdateHandler::iid, IUpdateHandler)
    *obj = nullptr;
    return kNoInterface;
}

std::vector<double> performedValues(const EditRecorder& recorder, ParamID id)
{
    std::vector<double> values;
    // Begin, end and other edit kinds are skipped; order is the recorder's.
    for (const auto& edit : recorder.editsOf(id))
        if (edit.kind == RecordedEdit::Perform)
            values.push_back(edit.value);
    return values;
}

} // namespace zvktest
