#pragma once
// The frame's native window on X11: an X11::Window whose drawing and input go to a CFrame.
#include "toolkit/platform_window.h"
#include "toolkit/x11/x11_window.h"

#include <memory>

namespace VSTGUI {
namespace X11 {

class FrameWindow : public IPlatformWindow, private WindowClient {
public:
    // A child window of `parent` (an X11 window id) of the frame's device size; null on failure.
    static std::unique_ptr<FrameWindow> open(uint32_t parent, CFrame& frame);
    // Makes CFrame::open create these windows for kX11EmbedWindowID parents.
    static void installAsPlatformFactory();

    int fileDescriptor() const { return window->fileDescriptor(); }
    uint32_t windowId() const { return window->windowId(); }
    // Handles pending events and draws what is invalid.
    void processEvents() { window->processEvents(); }
    // Follows the host's size (its onSize), never on its own.
    void resize(int width, int height) { window->resize(width, height); }

    // IPlatformWindow
    void invalidRect(const CRect& deviceRect) override;
    // The frame's new size waits for the host's onSize: a no-op here.
    bool setSize(const CRect& deviceSize) override { return true; }
    void setWantsKeyboard(bool wanted) override;

private:
    explicit FrameWindow(CFrame& frame) : frame(frame) {}

    void drawArea(cairo_t* context, double x, double y, double width, double height) override;
    void mouseDown(double x, double y, uint32_t buttons) override;
    void mouseMoved(double x, double y, uint32_t buttons) override;
    void mouseUp(double x, double y, uint32_t buttons) override;
    void mouseExited() override;
    void mouseWheel(double x, double y, double distance, uint32_t modifiers) override;
    bool keyDown(const Key& key) override;
    void keyboardLost() override;

    CFrame& frame;
    std::unique_ptr<Window> window;
};

} // namespace X11
} // namespace VSTGUI
