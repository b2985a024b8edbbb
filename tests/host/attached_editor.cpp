/*
 * Drives a plug-in editor through the sequence a Linux host uses. open loads the bundle, sets up a
 * HostedPlugin with the recorder as component handler, creates the "editor" view, sizes an X11
 * window to it and attaches the view there; close undoes this in reverse. Tests then pump the
 * frame's run loop and move the pointer with xdotool, in screen pixels scaled by the measured
 * zoom.
 */
#include "tests/host/attached_editor.h"

#include <cstdlib>

using namespace Steinberg;

namespace zvktest {

namespace {
constexpr uint32_t kPanelRgb = 0x343434;
constexpr double kUnzoomedWidth = 410;
} // namespace

AttachedEditor::~AttachedEditor()
{
    close();
}

bool AttachedEditor::open(const std::string& bundle)
{
    if (!module.load(bundle)) {
        lastError = module.error();
        return false;
    }
    plugin = std::make_unique<HostedPlugin>(module);
    if (!plugin->setUp()) {
        lastError = plugin->error();
        return false;
    }
    plugin->controller->setComponentHandler(&recorder);
    view = plugin->controller->createView("editor");
    if (!view) {
        lastError = "no view \"editor\"";
        return false;
    }
    view->setFrame(&plugFrame);
    view->getSize(&size);
    // The view reports its zoomed size, so an 820-pixel-wide editor gives zoom 2, and screenX(100)
    // is then 200.
    zoom = size.getWidth() / kUnzoomedWidth;
    window = std::make_unique<X11HostWindow>(size.getWidth(), size.getHeight());
    if (!window->valid()) {
        lastError = "no host window (is DISPLAY set?)";
        return false;
    }
    // The X11 window id travels as the parent pointer for kPlatformTypeX11EmbedWindowID.
    if (view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(window->windowId())),
                       kPlatformTypeX11EmbedWindowID) != kResultOk) {
        lastError = "attached refused";
        return false;
    }
    return true;
}

void AttachedEditor::close()
{
    // The view is told it is removed before its frame is cleared and its reference dropped. Each
    // pointer is reset, so a second close, including the one from the destructor, does nothing.
    if (view) {
        view->removed();
        view->setFrame(nullptr);
        view->release();
        view = nullptr;
    }
    // The handler is cleared before teardown, so the controller keeps no pointer to the recorder
    // past this point.
    if (plugin) {
        plugin->controller->setComponentHandler(nullptr);
        plugin->tearDown();
        plugin.reset();
    }
}

bool AttachedEditor::waitUntilShown(std::chrono::milliseconds timeout)
{
    return plugFrame.runUntil(
        [&] {
            const Screenshot shot = window->screenshot();
            const size_t area = static_cast<size_t>(size.getWidth()) * size.getHeight();
            // The editor counts as shown when the screenshot is non-empty and more than a third of
            // the view's pixels lie within 2 of the panel colour.
            return shot.width > 0 && shot.countNear(kPanelRgb, 2) > area / 3;
        },
        timeout);
}

std::string AttachedEditor::pointerTo(double x, double y) const
{
    return " mousemove --window " + std::to_string(window->windowId()) + " " + std::to_string(screenX(x)) +
           " " + std::to_string(screenY(y)) + " ";
}

bool AttachedEditor::xdotool(const std::string& commands)
{
    const std::string command = "xdotool " + commands;
    // std::system returns 0 only when the shell command exited successfully.
    return std::system(command.c_str()) == 0;
}

} // namespace zvktest
