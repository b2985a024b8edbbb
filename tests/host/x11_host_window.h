#pragma once
// A top-level X11 window standing in for a host's editor window, with a screenshot of what
// is shown in it (the plug-in's child window included).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct xcb_connection_t;

namespace zvktest {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, row by row

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Number of pixels whose colour is within `tolerance` per channel of `rgb`.
    size_t countNear(uint32_t rgb, int tolerance) const;
    // Writes a binary PPM, for looking at a failure.
    bool writePpm(const char* path) const;
};

// What a window shows now, read over `connection` (empty when it is not viewable).
Screenshot screenshotOf(xcb_connection_t* connection, uint32_t window);

class X11HostWindow {
public:
    // Opens its own connection to $DISPLAY and maps a window of the given size.
    X11HostWindow(int width, int height);
    ~X11HostWindow();
    X11HostWindow(const X11HostWindow&) = delete;
    X11HostWindow& operator=(const X11HostWindow&) = delete;

    bool valid() const { return window != 0; }
    uint32_t windowId() const { return window; }
    void resize(int width, int height);
    // The windows the plug-in created inside ours.
    std::vector<uint32_t> children() const;
    // Width and height of one of the windows inside ours (0, 0 when it is gone).
    std::pair<int, int> sizeOf(uint32_t child) const;
    // The contents of the window as they are shown now.
    Screenshot screenshot() const;

private:
    xcb_connection_t* connection = nullptr;
    uint32_t window = 0;
};

} // namespace zvktest
