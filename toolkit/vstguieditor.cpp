/*
 * Hosts a toolkit frame in a VST3 plug-in view on Linux with X11. attached checks the platform
 * type, takes the host's run loop from the plug frame, opens the frame through the subclass's
 * open, and registers an event handler on the window's descriptor and an idle timer. removed
 * unregisters them, closes the frame and releases the run loop. Sizes are a base size times zoom
 * times the host's content scale, and checkSizeConstraint pins each host resize to that product.
 * Timer ticks run onIdle and the frame's idle, then drain pending window events.
 */
#include "toolkit/vstguieditor.h"

#include "toolkit/cframe.h"
#include "toolkit/x11/x11_frame_window.h"

#include <cmath>
#include <cstring>

using namespace Steinberg;

namespace VSTGUI {

namespace {

// Reference counting and interface look-up of a run-loop callback; the host may hold it, so
// it lives until the last release. It forwards to the editor only while `editor` is set.
template <class Interface>
class RunLoopHandler : public Interface {
public:
    // The creator holds the first reference; the editor gives it up in unregisterFromRunLoop.
    explicit RunLoopHandler(VSTGUIEditor* editor) : editor(editor) {}
    virtual ~RunLoopHandler() = default;
    // After detach, callbacks the host still delivers do nothing.
    void detach() { editor = nullptr; }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        // Answers only for FUnknown and Interface, adding a reference the caller must release.
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Interface::iid)) {
            this->addRef();
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++refCount; }
    uint32 PLUGIN_API release() override
    {
        const uint32 count = --refCount;
        // The handler deletes itself when the host and the editor have both released it.
        if (count == 0)
            delete this;
        return count;
    }

protected:
    VSTGUIEditor* editor;

private:
    uint32 refCount = 1;
};

} // namespace

// Run-loop callbacks; the editor detaches them before it goes away.
class VSTGUIEditor::EventHandler : public RunLoopHandler<Linux::IEventHandler> {
public:
    using RunLoopHandler::RunLoopHandler;
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override
    {
        if (editor)
            editor->onEventsPending();
    }
};

class VSTGUIEditor::TimerHandler : public RunLoopHandler<Linux::ITimerHandler> {
public:
    using RunLoopHandler::RunLoopHandler;
    void PLUGIN_API onTimer() override
    {
        if (editor)
            editor->onTimerTick();
    }
};

VSTGUIEditor::VSTGUIEditor(Vst::EditController* controller, ViewRect* size) : EditorView(controller, size)
{
    // Makes frames created from now on use X11 windows.
    X11::FrameWindow::installAsPlatformFactory();
}

VSTGUIEditor::~VSTGUIEditor()
{
    // Unregisters before the run loop is released, so the host holds no handler that refers to
    // this editor.
    unregisterFromRunLoop();
    if (runLoop)
        runLoop->release();
}

X11::FrameWindow* VSTGUIEditor::frameWindow() const
{
    return frame ? dynamic_cast<X11::FrameWindow*>(frame->getPlatformWindow()) : nullptr;
}

tresult PLUGIN_API VSTGUIEditor::isPlatformTypeSupported(FIDString type)
{
    return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::attached(void* parent, FIDString type)
{
    // Only a non-null X11 parent is accepted, and only while nothing is attached or open.
    if (!parent || isPlatformTypeSupported(type) != kResultTrue || isAttached() || frame)
        return kResultFalse;
    // Without the host's run loop there is nowhere to receive events: we start no thread of our own.
    Linux::IRunLoop* loop = nullptr;
    if (!plugFrame ||
        plugFrame->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&loop)) != kResultOk ||
        !loop)
        return kResultFalse;
    // Stored before open because the subclass's open may already call setIdleRate or applyScale,
    // which check it.
    runLoop = loop;
    if (!open(parent, PlatformType::kX11EmbedWindowID)) {
        runLoop->release();
        runLoop = nullptr;
        return kResultFalse;
    }
    // open succeeds with a null parent or a frame that has no X11 window; the host needs a shown
    // window, so the attach is undone.
    if (!frameWindow()) { // a frame without a window on screen is of no use to the host
        if (frame)
            close();
        runLoop->release();
        runLoop = nullptr;
        return kResultFalse;
    }
    // rect is set before the base attached so the host reads the scaled size.
    rect = scaledFrameSize();
    registerWithRunLoop();
    return CPluginView::attached(parent, type);
}

tresult PLUGIN_API VSTGUIEditor::removed()
{
    // Undoes attached in reverse: handlers first, then the frame, then the run loop.
    unregisterFromRunLoop();
    if (frame)
        close();
    if (runLoop) {
        runLoop->release();
        runLoop = nullptr;
    }
    return CPluginView::removed();
}

tresult PLUGIN_API VSTGUIEditor::onSize(ViewRect* newSize)
{
    if (!newSize)
        return kInvalidArgument;
    CPluginView::onSize(newSize);
    if (X11::FrameWindow* window = frameWindow())
        window->resize(newSize->getWidth(), newSize->getHeight());
    return kResultTrue;
}

namespace {

// The SDK's virtual key codes and modifier bits are laid out as the toolkit's.
VstKeyCode keyCodeOf(char16 key, int16 keyCode, int16 modifiers)
{
    VstKeyCode code;
    code.character = static_cast<int32_t>(key);
    // Only codes 1 to 255 pass; any other becomes 0 (no virtual key), and only the low four
    // modifier bits are kept.
    code.virt = static_cast<unsigned char>(keyCode > 0 && keyCode < 256 ? keyCode : 0);
    code.modifier = static_cast<unsigned char>(modifiers & 0x0f);
    return code;
}

} // namespace

tresult PLUGIN_API VSTGUIEditor::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
    VstKeyCode code = keyCodeOf(key, keyCode, modifiers);
    return frame && frame->platformOnKeyDown(code) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
    VstKeyCode code = keyCodeOf(key, keyCode, modifiers);
    return frame && frame->platformOnKeyUp(code) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::checkSizeConstraint(ViewRect* newRect)
{
    if (!newRect)
        return kInvalidArgument;
    // The size follows the zoom only.
    const ViewRect size = scaledFrameSize();
    // Left and top stay where the host put them. With base 400 x 300, zoom 1.5 and content scale
    // 2, any request becomes 1200 x 900.
    newRect->right = newRect->left + size.getWidth();
    newRect->bottom = newRect->top + size.getHeight();
    return kResultTrue;
}

tresult PLUGIN_API VSTGUIEditor::setContentScaleFactor(ScaleFactor factor)
{
    // Zero, negative, NaN and infinite factors are refused; the current zoom is then reapplied
    // with the new scale.
    if (!(factor > 0.f) || !std::isfinite(factor))
        return kInvalidArgument;
    contentScale = factor;
    applyScale(zoomFactor);
    return kResultTrue;
}

void VSTGUIEditor::setIdleRate(int32_t milliseconds)
{
    // Non-positive rates and the current rate are ignored.
    if (milliseconds <= 0 || milliseconds == idleRate)
        return;
    idleRate = milliseconds;
    // A registered timer keeps its old interval until it is unregistered and registered again.
    if (timerHandler && runLoop) {
        runLoop->unregisterTimer(timerHandler);
        runLoop->registerTimer(timerHandler, static_cast<Linux::TimerInterval>(idleRate));
    }
}

void VSTGUIEditor::onTimerTick()
{
    if (!frame)
        return;
    // The subclass's idle work runs before the frame's own idle.
    onIdle();
    frame->idle();
    // Some hosts never report the descriptor as readable: drain the queue here as well.
    if (X11::FrameWindow* window = frameWindow())
        window->processEvents();
}

void VSTGUIEditor::onEventsPending()
{
    if (X11::FrameWindow* window = frameWindow())
        window->processEvents();
}

void VSTGUIEditor::setBaseSize(const CPoint& size)
{
    // With a frame, rect changes only through applyScale and the host's onSize.
    baseSize = size;
    if (!frame)
        rect = scaledFrameSize();
}

void VSTGUIEditor::applyScale(double zoom)
{
    zoomFactor = zoom;
    // The frame gets the product of zoom and content scale.
    if (frame)
        frame->setZoom(zoomFactor * contentScale);
    const ViewRect scaled = scaledFrameSize();
    ViewRect wanted(rect.left, rect.top, rect.left + scaled.getWidth(), rect.top + scaled.getHeight());
    // An unchanged size asks the host for nothing.
    if (wanted.getWidth() == rect.getWidth() && wanted.getHeight() == rect.getHeight())
        return;
    if (!frameWindow()) { // not shown in a host window yet: nothing to ask
        rect = wanted;
        return;
    }
    // The host resizes its window and answers with onSize, which resizes ours.
    if (plugFrame)
        plugFrame->resizeView(this, &wanted);
}

ViewRect VSTGUIEditor::scaledFrameSize() const
{
    const double scale = zoomFactor * contentScale;
    // Rounded to the nearest pixel: a base of 333 at scale 1.5 gives 499.5, which becomes 500.
    return ViewRect(0, 0, static_cast<int32>(std::lround(baseSize.x * scale)),
                    static_cast<int32>(std::lround(baseSize.y * scale)));
}

void VSTGUIEditor::registerWithRunLoop()
{
    X11::FrameWindow* window = frameWindow();
    // Registration happens only when a run loop and an X11 window both exist.
    if (!runLoop || !window)
        return;
    eventHandler = new EventHandler(this);
    timerHandler = new TimerHandler(this);
    runLoop->registerEventHandler(eventHandler, window->fileDescriptor());
    runLoop->registerTimer(timerHandler, static_cast<Linux::TimerInterval>(idleRate));
}

void VSTGUIEditor::unregisterFromRunLoop()
{
    if (eventHandler) {
        // Each handler is unregistered, detached, then released; detach keeps late callbacks from
        // reaching an editor being torn down.
        if (runLoop)
            runLoop->unregisterEventHandler(eventHandler);
        eventHandler->detach();
        eventHandler->release();
        eventHandler = nullptr;
    }
    if (timerHandler) {
        if (runLoop)
            runLoop->unregisterTimer(timerHandler);
        timerHandler->detach();
        timerHandler->release();
        timerHandler = nullptr;
    }
}

} // namespace VSTGUI
