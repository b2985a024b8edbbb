#pragma once
// A strict XEmbed embedder, standing in for hosts that embed the plug-in's window with the
// protocol: a top-level window on its own connection that reads the client's _XEMBED_INFO,
// talks to it in _XEMBED messages, holds the X keyboard focus itself and forwards key presses
// to the client only while the client has the embedder's focus. It never interns the
// protocol's atoms: it only looks up those that exist.
#include "tests/host/x11_host_window.h"

#include <cstdint>
#include <vector>

namespace zvktest {

class XEmbedEmbedder {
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
    static constexpr uint32_t kFocusCurrent = 0;
    static constexpr uint32_t kMappedFlag = 1 << 0;

    struct Info {
        bool present = false;
        uint32_t version = 0;
        uint32_t flags = 0;
    };

    // Opens its own connection to $DISPLAY and maps a top-level window of the given size.
    XEmbedEmbedder(int width, int height);
    ~XEmbedEmbedder();
    XEmbedEmbedder(const XEmbedEmbedder&) = delete;
    XEmbedEmbedder& operator=(const XEmbedEmbedder&) = delete;

    bool valid() const { return window != 0; }
    uint32_t windowId() const { return window; }
    // The window the plug-in made inside ours; 0 when there is none.
    uint32_t client() const;
    // Whether the server knows an atom of that name (looked up, never created).
    bool atomExists(const char* name) const;
    // The client's _XEMBED_INFO; not present when the property or its atoms are missing.
    Info readInfo(uint32_t client) const;

    // Sends an _XEMBED message to the client, as an embedder does.
    void send(uint32_t client, uint32_t message, uint32_t detail = 0, uint32_t data1 = 0, uint32_t data2 = 0);
    // Sends a client message of another type or format, which the client must ignore.
    void sendForeign(uint32_t client, const char* type, uint8_t format);
    // Embeds `client`: EMBEDDED_NOTIFY, then WINDOW_ACTIVATE and FOCUS_IN, and takes the
    // X keyboard focus for our own window.
    void embed(uint32_t client);

    // Reads what arrived: the client's _XEMBED messages are recorded; REQUEST_FOCUS is
    // answered with FOCUS_IN and FOCUS_NEXT with FOCUS_OUT; key presses are forwarded to
    // the client while it has the focus.
    void pump();
    // The _XEMBED messages the client sent us, in order.
    const std::vector<uint32_t>& received() const { return messages; }
    bool clientHasFocus() const { return focusedClient != 0; }
    // Takes the focus from the client, as when the user clicks another widget of the host.
    void takeFocusFromClient();

    void unmap(uint32_t target);
    void map(uint32_t target);
    // Moves the client into another window (another host's, say).
    void reparent(uint32_t client, uint32_t newParent);
    // Destroys our window, and the client with it, as a host that closes before detaching.
    void destroy();
    // Who has the X keyboard focus.
    uint32_t inputFocus() const;
    Screenshot screenshot() const { return screenshotOf(connection, window); }

private:
    uint32_t lookUp(const char* name) const;
    bool viewable() const;
    void sync() const;

    xcb_connection_t* connection = nullptr;
    uint32_t window = 0;
    uint32_t xembedAtom = 0;
    uint32_t focusedClient = 0;
    std::vector<uint32_t> messages;
};

} // namespace zvktest
