/*
 * Acts as an XEmbed embedder toward a plug-in window on the same X server. The constructor
 * connects with retries and maps a grey top-level window that also selects key presses. send and
 * embed address the first child as the client and keep track in focusedClient of which client
 * holds the embedder's focus. pump drains incoming events to record the client's _XEMBED messages,
 * answer focus requests and forward keys. Most calls end with sync, a focus-query round trip that
 * makes the server act on the requests before the test looks again.
 */
#include "tests/host/xembed_embedder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <xcb/xcb.h>

namespace zvktest {

XEmbedEmbedder::XEmbedEmbedder(int width, int height)
{
    // A server that lost its last client resets and refuses connections for a moment.
    for (int attempt = 0; attempt < 20 && !connection; ++attempt) {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (!connection) {
        std::fprintf(stderr, "XEmbedEmbedder: cannot connect to the display\n");
        return;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    window = xcb_generate_id(connection);
    // A grey that the editor never paints, so that our own area shows in pictures.
    const uint32_t values[] = {0x808080, XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char title[] = "XEmbed embedder";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    // A window manager that is still starting up may drop the first request.
    for (int attempt = 0; attempt < 3 && !viewable(); ++attempt) {
        xcb_map_window(connection, window);
        sync();
        for (int wait = 0; wait < 50 && !viewable(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool XEmbedEmbedder::viewable() const
{
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    // A failed reply counts as not viewable.
    const bool result = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return result;
}

XEmbedEmbedder::~XEmbedEmbedder()
{
    if (connection) {
        if (window)
            xcb_destroy_window(connection, window);
        xcb_disconnect(connection);
    }
}

void XEmbedEmbedder::sync() const
{
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

uint32_t XEmbedEmbedder::lookUp(const char* name) const
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const uint32_t atom = reply->atom;
    free(reply);
    return atom;
}

bool XEmbedEmbedder::atomExists(const char* name) const
{
    return lookUp(name) != XCB_ATOM_NONE;
}

uint32_t XEmbedEmbedder::client() const
{
    if (!window)
        return 0;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree)
        return 0;
    // Only the first child is taken as the client. No children, or a destroyed window, gives 0.
    const uint32_t child = xcb_query_tree_children_length(tree) > 0 ? xcb_query_tree_children(tree)[0] : 0;
    free(tree);
    return child;
}

XEmbedEmbedder::Info XEmbedEmbedder::readInfo(uint32_t client) const
{
    Info info;
    const uint32_t atom = lookUp("_XEMBED_INFO");
    if (atom == XCB_ATOM_NONE)
        return info;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, client, atom, atom, 0, 2), nullptr);
    if (!reply)
        return info;
    if (reply->type == atom && reply->format == 32 && xcb_get_property_value_length(reply) >= 8) {
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        info.present = true;
        info.version = values[0];
        info.flags = values[1];
    }
    free(reply);
    return info;
}

void XEmbedEmbedder::send(uint32_t client, uint32_t message, uint32_t detail, uint32_t data1, uint32_t data2)
{
    // Looked up lazily, because the client creates the atom. Until the atom exists, the event goes
    // out with type XCB_ATOM_NONE and the lookup is retried on the next call.
    if (xembedAtom == XCB_ATOM_NONE)
        xembedAtom = lookUp("_XEMBED");
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = client;
    event.type = xembedAtom;
    // The XEmbed layout: time, message code, detail, then two data words.
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = message;
    event.data.data32[2] = detail;
    event.data.data32[3] = data1;
    event.data.data32[4] = data2;
    // With an empty event mask, the server delivers the event to the client that created the
    // window.
    xcb_send_event(connection, 0, client, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // FOCUS_IN marks the client as focused, while FOCUS_OUT and EMBEDDED_NOTIFY clear the mark.
    if (message == kFocusIn)
        focusedClient = client;
    else if (message == kFocusOut || message == kEmbeddedNotify)
        focusedClient = 0;
    sync();
}

void XEmbedEmbedder::sendForeign(uint32_t client, const char* type, uint8_t format)
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = format;
    event.window = client;
    event.type = lookUp(type);
    // Filler words go into all five slots, whatever the format. A type name the server does not
    // know gives XCB_ATOM_NONE.
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = 0xdeadbeef;
    xcb_send_event(connection, 0, client, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    sync();
}

void XEmbedEmbedder::embed(uint32_t client)
{
    // data1 names our window as the embedder. EMBEDDED_NOTIFY clears the focus mark, so FOCUS_IN
    // must come after it for clientHasFocus to be true at the end.
    send(client, kEmbeddedNotify, 0, window, 0);
    send(client, kWindowActivate);
    send(client, kFocusIn, kFocusCurrent);
    // Our window keeps the keyboard; the client gets keys from us.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    sync();
}

void XEmbedEmbedder::pump()
{
    if (xembedAtom == XCB_ATOM_NONE)
        xembedAtom = lookUp("_XEMBED");
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        // The mask drops the bit the server sets on events delivered through send_event, so the
        // client's messages still match XCB_CLIENT_MESSAGE.
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
            // Only format-32 _XEMBED messages addressed to our own window are recorded; all others
            // are skipped without a reply.
            if (e->type != xembedAtom || e->format != 32 || e->window != window)
                break;
            const uint32_t message = e->data.data32[1];
            messages.push_back(message);
            // Replies go to the current first child, not to the window named in the message.
            // FOCUS_PREV and every other code are only recorded.
            const uint32_t from = client();
            if (message == kRequestFocus && from)
                send(from, kFocusIn, kFocusCurrent);
            else if (message == kFocusNext && from) // our next widget takes the focus
                send(from, kFocusOut);
            break;
        }
        case XCB_KEY_PRESS:
            if (focusedClient) {
                auto forwarded = *reinterpret_cast<xcb_key_press_event_t*>(event);
                // The copy is retargeted at the focused client with no child. Because of the
                // key-press mask, it reaches only clients that selected key presses on that
                // window. A flush takes the place of sync here.
                forwarded.event = focusedClient;
                forwarded.child = XCB_NONE;
                xcb_send_event(connection, 0, focusedClient, XCB_EVENT_MASK_KEY_PRESS,
                               reinterpret_cast<const char*>(&forwarded));
                xcb_flush(connection);
            }
            break;
        default:
            break;
        }
        free(event);
    }
}

void XEmbedEmbedder::takeFocusFromClient()
{
    if (focusedClient)
        send(focusedClient, kFocusOut);
}

void XEmbedEmbedder::unmap(uint32_t target)
{
    xcb_unmap_window(connection, target);
    sync();
}

void XEmbedEmbedder::map(uint32_t target)
{
    xcb_map_window(connection, target);
    sync();
}

void XEmbedEmbedder::reparent(uint32_t client, uint32_t newParent)
{
    // A client that is moved away loses our focus, so keys stop being forwarded to it.
    if (focusedClient == client)
        focusedClient = 0;
    xcb_reparent_window(connection, client, newParent, 0, 0);
    sync();
}

void XEmbedEmbedder::destroy()
{
    focusedClient = 0;
    xcb_destroy_window(connection, window);
    // With window 0, the destructor skips destroying it, client() answers 0 and valid() turns
    // false.
    window = 0;
    sync();
}

uint32_t XEmbedEmbedder::inputFocus() const
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    // A failed reply gives 0, the same value as no focus.
    if (!reply)
        return 0;
    const uint32_t focus = reply->focus;
    free(reply);
    return focus;
}

} // namespace zvktest
