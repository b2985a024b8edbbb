#pragma once
// VST3Editor: an editor built at run time from a UI description, with controls bound to the
// edit controller's parameters by tag, and the delegate through which the controller supplies
// custom views and sub-controllers.
#include "pluginterfaces/vst/vsttypes.h"
#include "toolkit/crect.h"
#include "toolkit/icontroller.h"
#include "toolkit/vstguibase.h"
#include "toolkit/vstguieditor.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace VSTGUI {

class CControl;
class CView;
class IUIDescription;
class UIAttributes;
class UIDescription;
class VST3Editor;

// What the editor asks of its controller while it builds and runs.
class IVST3EditorDelegate {
public:
    virtual ~IVST3EditorDelegate() = default;

    // A view for a `custom-view-name`; null leaves the place empty.
    virtual CView* createCustomView(UTF8StringPtr name, const UIAttributes& attributes,
                                    const IUIDescription* description, VST3Editor* editor) = 0;
    // Every view the description creates passes through here; the result replaces it.
    virtual CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* description,
                              VST3Editor* editor) = 0;
    // The controller for a container's `sub-controller` attribute; null uses the editor.
    virtual IController* createSubController(UTF8StringPtr name, const IUIDescription* description,
                                             VST3Editor* editor) = 0;
    // The parameter under a point of the frame (for the host's context menu).
    virtual bool findParameter(const CPoint& pos, Steinberg::Vst::ParamID& paramID, VST3Editor* editor) = 0;
    // A parameter the editor must not hand to the host.
    virtual bool isPrivateParameter(const Steinberg::Vst::ParamID paramID) = 0;
    virtual void didOpen(VST3Editor* editor) = 0;
    virtual void willClose(VST3Editor* editor) = 0;
};

// Defaults that leave everything to the editor.
class VST3EditorDelegate : public IVST3EditorDelegate {
public:
    CView* createCustomView(UTF8StringPtr, const UIAttributes&, const IUIDescription*, VST3Editor*) override
    {
        return nullptr;
    }
    CView* verifyView(CView* view, const UIAttributes&, const IUIDescription*, VST3Editor*) override
    {
        return view;
    }
    IController* createSubController(UTF8StringPtr, const IUIDescription*, VST3Editor*) override
    {
        return nullptr;
    }
    bool findParameter(const CPoint&, Steinberg::Vst::ParamID&, VST3Editor*) override { return false; }
    bool isPrivateParameter(const Steinberg::Vst::ParamID) override { return false; }
    void didOpen(VST3Editor*) override {}
    void willClose(VST3Editor*) override {}
};

class VST3Editor : public VSTGUIEditor, public IController {
public:
    // Reads the description `xmlFile` from the bundle's Contents/Resources; `templateName` is
    // the template `open` builds.
    VST3Editor(Steinberg::Vst::EditController* controller, UTF8StringPtr templateName, UTF8StringPtr xmlFile);
    ~VST3Editor() override;

    // Builds the frame from the template and shows it in `parent` (an X11 window id). A null
    // parent builds the frame without a window, for rendering off screen. False, with no
    // frame left, when the description or its template cannot be loaded.
    bool PLUGIN_API open(void* parent, const PlatformType& type = PlatformType::kDefaultNative) override;
    void PLUGIN_API close() override;

    // Scales the frame; a shown editor asks the host for its new size.
    void setZoomFactor(double factor);
    double getZoomFactor() const { return zoomFactor; }

    // IControlListener: controls bound by tag edit their parameter through the controller.
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;

    // IController, while the description builds the template.
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override;
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;
    IController* createSubController(UTF8StringPtr name, const IUIDescription* description) override;

    Steinberg::Vst::EditController* getController() const { return controller; }
    IVST3EditorDelegate* getDelegate() const { return delegate; }

    // The folder the description and the fonts are read from: the module's own
    // Contents/Resources unless set otherwise (tests that link the editor directly).
    static std::string getResourceFolder();
    static void setResourceFolder(const std::string& folder);

protected:
    void onIdle() override;

private:
    class ParameterBinding;

    void bindControls(CView* view);
    ParameterBinding* bindingFor(Steinberg::Vst::ParamID id) const;
    void releaseBindings();
    bool isParameter(int32_t tag) const;

    std::string templateName;
    std::string xmlFile;
    IVST3EditorDelegate* delegate = nullptr;
    std::unique_ptr<UIDescription> description;
    std::vector<ParameterBinding*> bindings;
    std::thread::id uiThread;
};

} // namespace VSTGUI
