#pragma once
// VST3Editor: an editor built at run time from a UI description, with controls bound to the
// edit controller's parameters by tag, and the delegate through which the controller supplies
// custom views and sub-controllers.
#include "pluginterfaces/vst/vsttypes.h"
#include "toolkit/crect.h"
#include "toolkit/vstguibase.h"

namespace VSTGUI {

class CView;
class IController;
class IUIDescription;
class UIAttributes;
class VST3Editor;

// What the editor asks of its controller while it builds and runs.
class IVST3EditorDelegate
{
public:
    virtual ~IVST3EditorDelegate() = default;

    // A view for a `custom-view-name`; null leaves the place empty.
    virtual CView* createCustomView(UTF8StringPtr name, const UIAttributes& attributes,
                                    const IUIDescription* description, VST3Editor* editor) = 0;
    // Every view the description creates passes through here; the result replaces it.
    virtual CView* verifyView(CView* view, const UIAttributes& attributes,
                              const IUIDescription* description, VST3Editor* editor) = 0;
    // The controller for a container's `sub-controller` attribute; null uses the editor.
    virtual IController* createSubController(UTF8StringPtr name, const IUIDescription* description,
                                             VST3Editor* editor) = 0;
    // The parameter under a point of the frame (for the host's context menu).
    virtual bool findParameter(const CPoint& pos, Steinberg::Vst::ParamID& paramID,
                               VST3Editor* editor) = 0;
    // A parameter the editor must not hand to the host.
    virtual bool isPrivateParameter(const Steinberg::Vst::ParamID paramID) = 0;
    virtual void didOpen(VST3Editor* editor) = 0;
    virtual void willClose(VST3Editor* editor) = 0;
};

// Defaults that leave everything to the editor.
class VST3EditorDelegate : public IVST3EditorDelegate
{
public:
    CView* createCustomView(UTF8StringPtr name, const UIAttributes& attributes,
                            const IUIDescription* description, VST3Editor* editor) override
    {
        return nullptr;
    }
    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* description,
                      VST3Editor* editor) override
    {
        return view;
    }
    IController* createSubController(UTF8StringPtr name, const IUIDescription* description,
                                     VST3Editor* editor) override
    {
        return nullptr;
    }
    bool findParameter(const CPoint& pos, Steinberg::Vst::ParamID& paramID, VST3Editor* editor) override
    {
        return false;
    }
    bool isPrivateParameter(const Steinberg::Vst::ParamID paramID) override { return false; }
    void didOpen(VST3Editor* editor) override {}
    void willClose(VST3Editor* editor) override {}
};

} // namespace VSTGUI
