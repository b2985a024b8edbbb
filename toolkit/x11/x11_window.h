#pragma once
// A child window inside a host's X11 window, on its own xcb connection, drawn with cairo.
// It never runs a loop of its own: the owner polls `fileDescriptor()` and calls
// `processEvents()` from the host's run loop, and on every timer tick as well.
// It speaks XEmbed to hosts that embed with it, and works as a plain child in those that
// only reparent.
#include "toolkit/x11/xembed_client.h"

#include <cstdint>
#include <memory>

typedef struct _cairo cairo_t;
struct xcb_connection_t;

namespace VSTGUI {
namespace X11 {

// Where the window's input and drawing go. Coordinates are window pixels.
class WindowClient {
public:
    enum Modifier : uint32_t { kShift = 1 << 0, kControl = 1 << 1, kAlt = 1 << 2 };
    enum Button : uint32_t { kLeft = 1 << 0, kMiddle = 1 << 1, kRight = 1 << 2, kDoubleClick = 1 << 3 };
    enum VirtualKey : int32_t {
        kKeyNone = 0,
        kKeyBack,
        kKeyTab,
        kKeyReturn,
        kKeyEscape,
        kKeyDelete,
        kKeyLeft,
        kKeyRight,
        kKeyUp,
        kKeyDown,
        kKeyHome,
        kKeyEnd,
        kKeyEnter
    };
    struct Key {
        char32_t character; // 0 for keys without a character
        VirtualKey virt;
        uint32_t modifiers;
    };

    virtual ~WindowClient() = default;
    // Draw the area (x, y, width, height) into `context`, which is clipped to it.
    virtual void drawArea(cairo_t* context, double x, double y, double width, double height) = 0;
    virtual void mouseDown(double x, double y, uint32_t buttons) = 0;
    virtual void mouseMoved(double x, double y, uint32_t buttons) = 0;
    virtual void mouseUp(double x, double y, uint32_t buttons) = 0;
    virtual void mouseExited() = 0;
    // `distance` > 0 for the wheel turned up (away from the user).
    virtual void mouseWheel(double x, double y, double distance, uint32_t modifiers) = 0;
    // True when the key was used.
    virtual bool keyDown(const Key& key) = 0;
    // The embedder moved its keyboard focus elsewhere: typing stops reaching us.
    virtual void keyboardLost() {}
};

class Window {
public:
    // Connects to the display and creates a mapped child of `parent`; null when that fails.
    static std::unique_ptr<Window> create(uint32_t parent, int width, int height, WindowClient& client);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int fileDescriptor() const;
    uint32_t windowId() const { return window; }

    // Handles every pending event, then draws what has been invalidated.
    void processEvents();
    // Marks an area for drawing at the next `processEvents`.
    void invalidate(double x, double y, double width, double height);
    void resize(int width, int height);
    int width() const { return size[0]; }
    int height() const { return size[1]; }
    // Asks for the keyboard, so typing reaches the window: from the embedder when embedded,
    // else from the X server.
    void requestKeyboardFocus();
    // Gives the keyboard back: to the embedder's next widget, or to whichever window had it
    // before, when we still hold it.
    void releaseKeyboardFocus();

private:
    Window(xcb_connection_t* connection, uint32_t window, uint8_t depth, int width, int height,
           WindowClient& client, std::unique_ptr<XEmbedClient> embedding);
    void handleEvent(void* event);
    // Keyboard and button input, dropped while the embedder blocks us for a modal dialog.
    bool takesInput() const;
    void drawInvalid();
    void copyToWindow(int x, int y, int width, int height);
    WindowClient::Key translateKey(uint8_t keycode, uint16_t state);

    xcb_connection_t* connection;
    uint32_t window;
    uint8_t depth;
    int size[2];
    WindowClient& client;
    struct Region;
    std::unique_ptr<Region> invalid;
    struct Keymap;
    std::unique_ptr<Keymap> keymap;
    std::unique_ptr<XEmbedClient> embedding;
    bool destroyed = false; // with its parent, by the host
    uint32_t lastEventTime = 0;
    // Who had the keyboard before we took it without XEmbed (1: the window under the pointer).
    uint32_t focusBefore = 1;
    uint8_t focusBeforeRevert = 1;
    uint32_t lastPressTime = 0;
    int lastPressX = -100, lastPressY = -100;
};

} // namespace X11
} // namespace VSTGUI
