/*
 * Implements IController by passing every call to a wrapped controller and answering with a
 * neutral default when none is set. Without one, a tag name keeps its registered tag, a view
 * passes verification unchanged, nothing is created, control notifications are dropped, and the
 * listener asked for is this object itself.
 */
#pragma once
// A controller that forwards everything to another (which may be none).

#include "toolkit/icontroller.h"

namespace VSTGUI {

class DelegationController : public IController {
public:
    explicit DelegationController(IController* controller) : controller(controller) {}

    int32_t getTagForName(UTF8StringPtr name, int32_t registeredTag) const override
    {
        return controller ? controller->getTagForName(name, registeredTag) : registeredTag;
    }
    IControlListener* getControlListener(UTF8StringPtr name) override
    {
        // Returning this instead of null gives callers a listener that is always usable. Without a
        // wrapped controller, its notification methods do nothing.
        return controller ? controller->getControlListener(name) : this;
    }
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override
    {
        return controller ? controller->createView(attributes, description) : nullptr;
    }
    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* description) override
    {
        // The fallback returns the view unchanged, so the view is kept as it is rather than
        // replaced or dropped.
        return controller ? controller->verifyView(view, attributes, description) : view;
    }
    IController* createSubController(UTF8StringPtr name, const IUIDescription* description) override
    {
        return controller ? controller->createSubController(name, description) : nullptr;
    }
    void valueChanged(CControl* control) override
    {
        if (controller)
            controller->valueChanged(control);
    }
    void controlBeginEdit(CControl* control) override
    {
        if (controller)
            controller->controlBeginEdit(control);
    }
    void controlEndEdit(CControl* control) override
    {
        if (controller)
            controller->controlEndEdit(control);
    }
    void controlTagWillChange(CControl* control) override
    {
        if (controller)
            controller->controlTagWillChange(control);
    }
    void controlTagDidChange(CControl* control) override
    {
        if (controller)
            controller->controlTagDidChange(control);
    }

protected:
    // The wrapped controller may be null, and every method checks it before forwarding.
    IController* controller;
};

} // namespace VSTGUI
