#pragma once
// The client side of XEmbed (protocol version 0), for a window that lives inside a host's
// window: the _XEMBED_INFO it shows the embedder, and what it keeps of the embedder's
// _XEMBED messages (who embeds it, whether it has the keyboard, whether input is blocked).
// Hosts that only reparent never send a message, and the window works as a plain child.
#include <cstdint>

struct xcb_connection_t;
struct xcb_client_message_event_t;

namespace VSTGUI {
namespace X11 {

class XEmbedClient {
public:
    enum Message : uint32_t {
        kEmbeddedNotify = 0,
        kWindowActivate = 1,
        kWindowDeactivate = 2,
        kRequestFocus = 3,
        kFocusIn = 4,
        kFocusOut = 5,
        kFocusNext = 6,
        kFocusPrev = 7,
        kModalityOn = 10,
        kModalityOff = 11,
    };
    static constexpr uint32_t kVersion = 0;
    static constexpr uint32_t kFlagMapped = 1 << 0;

    // What a message means for the window's content.
    enum class Effect { kNone, kKeyboardLost };

    // Interns the protocol's atoms (whatever the host looked up before) and sets _XEMBED_INFO
    // on `window`; call before the window is mapped. Waits for the server once.
    XEmbedClient(xcb_connection_t* connection, uint32_t window);

    // Handles an _XEMBED message sent to the window; anything else is left alone.
    Effect handle(const xcb_client_message_event_t& event);
    // The window moved to another parent: whoever embedded it no longer does.
    void reparented(uint32_t parent);
    // The window is gone (its parent was destroyed): nothing more is sent.
    void windowDestroyed();

    bool embedded() const { return embedder != 0; }
    uint32_t embedderWindow() const { return embedder; }
    bool active() const { return windowActive; }
    bool hasFocus() const { return focused; }
    // The embedder shows a modal dialog: the window takes no input meanwhile.
    bool modal() const { return blocked; }

    // Asks the embedder to move its focus to us; keys then come while we have it.
    void requestFocus(uint32_t time);
    // Passes the focus on to the embedder's next widget, when we have it.
    void passFocusOn(uint32_t time);

private:
    void send(uint32_t message, uint32_t time);
    void forgetEmbedder();

    xcb_connection_t* connection;
    uint32_t window;
    uint32_t xembedAtom = 0;
    uint32_t embedder = 0;
    bool windowActive = false;
    bool focused = false;
    bool blocked = false;
};

} // namespace X11
} // namespace VSTGUI
