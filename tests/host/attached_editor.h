#pragma once
// The plug-in's editor shown as a Linux host shows it: the bundle loaded, processor and
// controller set up with a recording component handler, the view "editor" attached to a
// host window with "X11EmbedWindowID", and the host's run loop to pump it.
#include "tests/host/edit_recorder.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/loaded_module.h"
#include "tests/host/run_loop_plug_frame.h"
#include "tests/host/x11_host_window.h"

#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <memory>
#include <string>

namespace zvktest {

class AttachedEditor {
public:
    AttachedEditor() = default;
    ~AttachedEditor();
    AttachedEditor(const AttachedEditor&) = delete;
    AttachedEditor& operator=(const AttachedEditor&) = delete;

    // Loads and sets up the plug-in and attaches its editor; false with error().
    bool open(const std::string& bundle);
    // Removes and releases the view, then tears the plug-in down.
    void close();
    // Pumps the run loop until the editor's panel colour covers a third of the view.
    bool waitUntilShown(std::chrono::milliseconds timeout);

    // "mousemove" to an unzoomed editor coordinate, for a chain of xdotool commands.
    std::string pointerTo(double x, double y) const;
    // Runs "xdotool <commands>"; true when it succeeded.
    static bool xdotool(const std::string& commands);
    // Screen pixel of an unzoomed editor coordinate.
    int screenX(double x) const { return static_cast<int>(x * zoom); }
    int screenY(double y) const { return static_cast<int>(y * zoom); }

    const std::string& error() const { return lastError; }

    LoadedModule module;
    std::unique_ptr<HostedPlugin> plugin;
    EditRecorder recorder;
    RunLoopPlugFrame plugFrame;
    std::unique_ptr<X11HostWindow> window;
    Steinberg::IPlugView* view = nullptr;
    Steinberg::ViewRect size;
    // The editor's zoom as its size on screen shows it (410 pixels wide unzoomed).
    double zoom = 1.0;

private:
    std::string lastError;
};

} // namespace zvktest
