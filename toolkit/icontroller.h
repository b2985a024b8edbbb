#pragma once
// The controller a UI description talks to while it builds views: custom views,
// sub-controllers, tags and listeners, and a last look at every view it made.

#include "toolkit/icontrollistener.h"
#include "toolkit/uiattributes.h"
#include "toolkit/vstguibase.h"

namespace VSTGUI {

class CView;
class IUIDescription;

class IController : public IControlListener {
public:
    // A tag for a control-tag name; registeredTag is the number the description gives it
    // (-1 when the name is unknown).
    virtual int32_t getTagForName(UTF8StringPtr name, int32_t registeredTag) const { return registeredTag; }
    // Listener of a control with the given control-tag name.
    virtual IControlListener* getControlListener(UTF8StringPtr controlTagName) { return this; }
    // Called for elements with "custom-view-name"; the result's one reference goes to the caller.
    virtual CView* createView(const UIAttributes& attributes, const IUIDescription* description)
    {
        return nullptr;
    }
    // Called for every view made, after its children; returns the view to place.
    virtual CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* description)
    {
        return view;
    }
    // Called for containers with "sub-controller"; the container owns the result.
    virtual IController* createSubController(UTF8StringPtr name, const IUIDescription* description)
    {
        return nullptr;
    }
};

} // namespace VSTGUI
