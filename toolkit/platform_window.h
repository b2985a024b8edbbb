#pragma once
// What the frame needs of a native window. The window calls the frame's platform*
// entry points (drawing, mouse, keys) on the UI thread.

#include "toolkit/crect.h"
#include "toolkit/vstguibase.h"

#include <memory>

namespace VSTGUI {

class CFrame;

class IPlatformWindow {
public:
    virtual ~IPlatformWindow() = default;
    // Area to redraw, in device pixels (the frame's zoomed coordinates).
    virtual void invalidRect(const CRect& deviceRect) = 0;
    // New window size in device pixels.
    virtual bool setSize(const CRect& deviceSize) = 0;
    // A view started (true) or stopped (false) taking typed keys: the window asks for the
    // keyboard, or gives it back.
    virtual void setWantsKeyboard(bool wanted) {}
};

// Creates the native window of a frame inside a parent of the given type; nullptr when
// the type is not supported or the window cannot be made.
using PlatformWindowFactory = std::unique_ptr<IPlatformWindow> (*)(CFrame& frame, void* parent,
                                                                   PlatformType type);

// The factory CFrame::open uses (set once by the platform glue).
void setPlatformWindowFactory(PlatformWindowFactory factory);
PlatformWindowFactory getPlatformWindowFactory();

} // namespace VSTGUI
