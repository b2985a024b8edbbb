#pragma once
// The host's IPlugView for a toolkit frame on Linux. The frame lives in a child window of the
// host's window; events and the idle timer run only through the host's Linux::IRunLoop, and no
// X11 connection exists before `attached` (hosts scan plug-ins without a display).
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "toolkit/cframe.h"
#include "toolkit/vstguibase.h"

#include <cstdint>
#include <memory>

namespace VSTGUI {

namespace X11 {
class FrameWindow;
}

class VSTGUIEditor : public Steinberg::Vst::EditorView,
                     public Steinberg::IPlugViewContentScaleSupport,
                     public VSTGUIEditorInterface,
                     public CBaseObject {
public:
    VSTGUIEditor(Steinberg::Vst::EditController* controller, Steinberg::ViewRect* size = nullptr);
    ~VSTGUIEditor() override;

    // Builds the frame and opens it inside `parent` (CFrame::open makes the X11 window).
    virtual bool PLUGIN_API open(void* parent,
                                 const PlatformType& platformType = PlatformType::kDefaultNative) = 0;
    virtual void PLUGIN_API close() = 0;

    // The idle timer's period; the frame is idled and pending X events drained on every tick.
    void setIdleRate(int32_t milliseconds);
    int32_t getIdleRate() const { return idleRate; }

    // The editor's VST 3 reference count serves the toolkit's remember/forget too.
    void remember() override { addRef(); }
    void forget() override { release(); }

    // IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    // Keys the host passes on while its own window has the keyboard.
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                            Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

    // IPlugViewContentScaleSupport: the host's scale multiplies with the editor's own zoom.
    Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;
    double getContentScaleFactor() const { return contentScale; }

    OBJ_METHODS(VSTGUIEditor, Steinberg::Vst::EditorView)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::IPlugViewContentScaleSupport)
    END_DEFINE_INTERFACES(Steinberg::Vst::EditorView)
    REFCOUNT_METHODS(Steinberg::Vst::EditorView)

    // One timer tick: what the run loop's timer calls.
    void onTimerTick();
    // Pending X events: what the run loop calls when the connection's descriptor is readable.
    void onEventsPending();

protected:
    // The frame's scale changed (zoom or content scale): scale the frame and, when it is shown,
    // ask the host for the new size.
    void applyScale(double zoom);
    // The unzoomed size of what the editor shows; the view's size is this times the scale.
    void setBaseSize(const CPoint& size);
    // Called on each timer tick before the frame is idled.
    virtual void onIdle() {}

    double zoomFactor = 1.0;
    CPoint baseSize;

private:
    class EventHandler;
    class TimerHandler;

    void registerWithRunLoop();
    void unregisterFromRunLoop();
    Steinberg::ViewRect scaledFrameSize() const;
    // The frame's X11 window, owned by the frame; null while there is none.
    X11::FrameWindow* frameWindow() const;

    Steinberg::Linux::IRunLoop* runLoop = nullptr;
    EventHandler* eventHandler = nullptr;
    TimerHandler* timerHandler = nullptr;
    int32_t idleRate = 100;
    double contentScale = 1.0;
};

} // namespace VSTGUI
