/*
 * Binds the controls of a UI description's template to an edit controller's parameters. The
 * constructor reads the description from the module's Resources folder and takes the template's
 * size as the base size. open builds the view tree with the editor as its IController and creates
 * one ParameterBinding per bound parameter. Control edits go to the controller through
 * valueChanged and the begin/end pair, while parameter changes come back through the bindings.
 * close, or the destructor, lets go of the bindings before the frame closes.
 */
#include "toolkit/vst3editor.h"

#include "base/source/fobject.h"
#include "public.sdk/source/vst/vstparameters.h"
#include "toolkit/ccontrol.h"
#include "toolkit/cframe.h"
#include "toolkit/font_registry.h"
#include "toolkit/uidescription.h"

#include <algorithm>
#include <atomic>
#include <dlfcn.h>

using namespace Steinberg;

namespace VSTGUI {

// Ties one parameter to the controls that show it. As a dependent of the controller's
// Parameter it hears every change; a change on another thread only marks it pending, and the
// UI thread's idle tick applies it.
class VST3Editor::ParameterBinding : public FObject {
public:
    // Holds a reference to the parameter and subscribes to its changes until dropParameter;
    // uiThread decides whether a change is shown at once or deferred.
    ParameterBinding(Vst::Parameter* parameter, std::thread::id uiThread)
        : parameter(parameter), uiThread(uiThread)
    {
        parameter->addRef();
        parameter->addDependent(this);
    }
    ~ParameterBinding() override { dropParameter(); }

    Vst::ParamID id() const { return paramId; }
    void addControl(CControl* control)
    {
        // The binding keeps its own reference, so the control outlives its removal from the view
        // tree until releaseControls.
        control->remember();
        controls.push_back(control);
        // A new control shows the parameter's current value at once, not only after the next
        // change.
        show(control);
    }
    void applyPending()
    {
        // exchange clears the flag in the same step it is read, so a change marked after this
        // point stays pending for the next tick.
        if (pending.exchange(false))
            showAll();
    }
    // Lets go of the controls (before the frame that owns them closes).
    void releaseControls()
    {
        for (CControl* c : controls)
            c->forget();
        controls.clear();
    }

    // kWillDestroy lets go of the parameter; afterwards every later change is ignored and show
    // does nothing.
    void PLUGIN_API update(FUnknown* changedUnknown, int32 message) override
    {
        if (message == IDependent::kWillDestroy) {
            dropParameter();
            return;
        }
        if (message != IDependent::kChanged || !parameter)
            return;
        // Off the UI thread only the atomic flag is set; onIdle then calls applyPending on the UI
        // thread.
        if (std::this_thread::get_id() == uiThread)
            showAll();
        else
            pending = true;
    }

private:
    void show(CControl* control)
    {
        if (!parameter)
            return;
        // The control takes the parameter's normalized value (0 to 1) as a float, and setDirty
        // makes it redraw.
        control->setValueNormalized(static_cast<float>(parameter->getNormalized()));
        control->setDirty(true);
    }
    void showAll()
    {
        for (CControl* c : controls)
            show(c);
    }
    void dropParameter()
    {
        // Both the destructor and kWillDestroy call this; the null check makes the second call do
        // nothing.
        if (!parameter)
            return;
        parameter->removeDependent(this);
        parameter->release();
        parameter = nullptr;
    }

    Vst::Parameter* parameter;
    // Runs after parameter is set because it is declared after it, so the id stays readable after
    // dropParameter.
    const Vst::ParamID paramId = parameter->getInfo().id;
    std::thread::id uiThread;
    std::vector<CControl*> controls;
    std::atomic<bool> pending{false};
};

namespace {

// A function-local static holds the folder set by setResourceFolder; empty means no override.
std::string& resourceFolderOverride()
{
    static std::string folder;
    return folder;
}

std::string parentFolder(const std::string& path)
{
    // For "/a/b/c.so" this gives "/a/b"; with no slash it gives ".".
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

std::string VST3Editor::getResourceFolder()
{
    if (!resourceFolderOverride().empty())
        return resourceFolderOverride();
    // This module's file is <bundle>/Contents/<arch>-linux/ZVK.so.
    Dl_info info{};
    // Asking dladdr about a function of this module yields the path of the loaded module file, not
    // of the host.
    if (!dladdr(reinterpret_cast<void*>(&VST3Editor::getResourceFolder), &info) || !info.dli_fname)
        return {};
    // For "<bundle>/Contents/x86_64-linux/m.so", two parent steps give "<bundle>/Contents", and
    // "/Resources" is appended.
    return parentFolder(parentFolder(info.dli_fname)) + "/Resources";
}

void VST3Editor::setResourceFolder(const std::string& folder)
{
    resourceFolderOverride() = folder;
}

VST3Editor::VST3Editor(Vst::EditController* controller, UTF8StringPtr templateName, UTF8StringPtr xmlFile)
    : VSTGUIEditor(controller), templateName(templateName ? templateName : ""),
      xmlFile(xmlFile ? xmlFile : ""), delegate(dynamic_cast<IVST3EditorDelegate*>(controller))
{
    // The idle timer runs every 300 ms; it drives onIdle, which applies pending parameter changes.
    setIdleRate(300);
    // Reading the description needs no display; it gives the host the size before attaching.
    auto parsed = std::make_unique<UIDescription>(getResourceFolder() + "/" + this->xmlFile);
    // Only a bare file name is accepted, so the description always comes from the Resources folder
    // itself. The description is kept only when it parses, which makes open fail otherwise.
    if (this->xmlFile.find('/') == std::string::npos && parsed->parse()) {
        description = std::move(parsed);
        CPoint size;
        if (description->getTemplateSize(this->templateName.c_str(), size))
            setBaseSize(size);
    }
}

VST3Editor::~VST3Editor()
{
    // close already releases the bindings; the second call covers an editor that never opened or
    // was closed before.
    if (frame)
        close();
    releaseBindings();
}

bool PLUGIN_API VST3Editor::open(void* parent, const PlatformType& type)
{
    // A second open while a frame exists, or an editor whose description failed to parse, is
    // refused.
    if (frame || !description)
        return false;
    // Recorded before bindControls, because each binding takes this id to tell UI-thread changes
    // from others.
    uiThread = std::this_thread::get_id();

    // Fonts are registered at most once per process; the flag is set only on success, so a failed
    // attempt is retried at the next open.
    static bool fontsRegistered = false;
    if (!fontsRegistered)
        fontsRegistered = registerFontsFolder(getResourceFolder() + "/fonts");

    CView* root = description->createView(templateName.c_str(), this);
    if (!root)
        return false;
    // The base size follows the built root view, even if it differs from the template size read in
    // the constructor.
    setBaseSize(CPoint(root->getWidth(), root->getHeight()));
    frame = new CFrame(CRect(0, 0, root->getWidth(), root->getHeight()), this);
    frame->addView(root);
    // Runs after the root is in the frame so the search covers the whole tree.
    bindControls(frame);
    // Applies the stored zoom, so a reopened editor keeps the scale it had.
    applyScale(zoomFactor);

    // With a null parent the frame stays unshown; if opening in the parent fails, close tears down
    // what was built.
    if (parent && !frame->open(parent, type)) {
        close();
        return false;
    }
    if (delegate)
        delegate->didOpen(this);
    return true;
}

void PLUGIN_API VST3Editor::close()
{
    if (!frame)
        return;
    // The delegate is told while the views still exist.
    if (delegate)
        delegate->willClose(this);
    // Bindings let go of their controls before the frame that owns them closes.
    releaseBindings();
    CFrame* closing = frame;
    // Cleared first, so calls made while the frame closes see the editor as closed.
    frame = nullptr;
    closing->close();
}

void VST3Editor::setZoomFactor(double factor)
{
    // Written as a negation so that NaN is rejected along with zero and negative factors.
    if (!(factor > 0.0))
        return;
    applyScale(factor);
}

bool VST3Editor::isParameter(int32_t tag) const
{
    // Negative tags are never parameters; a tag counts only when the controller knows a parameter
    // with that id.
    return tag >= 0 && controller &&
           controller->getParameterObject(static_cast<Vst::ParamID>(tag)) != nullptr;
}

void VST3Editor::valueChanged(CControl* control)
{
    if (!control || !isParameter(control->getTag()))
        return;
    const auto id = static_cast<Vst::ParamID>(control->getTag());
    const Vst::ParamValue value = control->getValueNormalized();
    // The controller's own value is set first, then the edit is reported to the host.
    controller->setParamNormalized(id, value);
    controller->performEdit(id, value);
}

void VST3Editor::controlBeginEdit(CControl* control)
{
    if (control && isParameter(control->getTag()))
        controller->beginEdit(static_cast<Vst::ParamID>(control->getTag()));
}

void VST3Editor::controlEndEdit(CControl* control)
{
    if (control && isParameter(control->getTag()))
        controller->endEdit(static_cast<Vst::ParamID>(control->getTag()));
}

CView* VST3Editor::createView(const UIAttributes& attributes, const IUIDescription* source)
{
    const std::string* name = attributes.getAttributeValue("custom-view-name");
    // Only description nodes with custom-view-name reach the delegate; without a delegate the
    // place stays empty.
    if (!name || !delegate)
        return nullptr;
    return delegate->createCustomView(name->c_str(), attributes, source, this);
}

CView* VST3Editor::verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* source)
{
    return delegate ? delegate->verifyView(view, attributes, source, this) : view;
}

IController* VST3Editor::createSubController(UTF8StringPtr name, const IUIDescription* source)
{
    return delegate && name ? delegate->createSubController(name, source, this) : nullptr;
}

void VST3Editor::bindControls(CView* view)
{
    CViewContainer* container = view->asViewContainer();
    if (!container)
        return;
    std::vector<CControl*> controls;
    // The search goes through nested containers too, so controls at any depth are bound.
    container->getChildViewsOfType<CControl>(controls, true);
    for (CControl* control : controls) {
        // Controls that report to a sub-controller are that controller's business.
        if (control->getListener() != this || !isParameter(control->getTag()))
            continue;
        const auto id = static_cast<Vst::ParamID>(control->getTag());
        // Several controls with the same tag share one binding, which updates them all.
        ParameterBinding* binding = bindingFor(id);
        if (!binding) {
            binding = new ParameterBinding(controller->getParameterObject(id), uiThread);
            bindings.push_back(binding);
        }
        binding->addControl(control);
    }
}

VST3Editor::ParameterBinding* VST3Editor::bindingFor(Vst::ParamID id) const
{
    auto it =
        std::find_if(bindings.begin(), bindings.end(), [id](ParameterBinding* b) { return b->id() == id; });
    return it == bindings.end() ? nullptr : *it;
}

void VST3Editor::releaseBindings()
{
    for (ParameterBinding* binding : bindings) {
        // Controls are forgotten first; release then drops the editor's reference to the binding,
        // whose destructor unsubscribes from the parameter.
        binding->releaseControls();
        binding->release();
    }
    bindings.clear();
}

void VST3Editor::onIdle()
{
    // Called from the idle timer on the UI thread, which is where deferred changes must be shown.
    for (ParameterBinding* binding : bindings)
        binding->applyPending();
}

} // namespace VSTGUI
