/*
 * Keeps the client side of XEmbed for one window. The constructor interns the two protocol atoms
 * and publishes _XEMBED_INFO. `handle` then filters client messages down to _XEMBED ones and
 * updates the activation, focus and modality flags. An embed notice resets those flags and records
 * the embedder, falling back to the window's parent. Reparenting elsewhere or destruction forgets
 * the embedder. Outgoing focus messages go through `send`, which stays silent unless an embedder
 * is known, the window still exists and the atom was interned.
 */
#include "toolkit/x11/xembed_client.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace VSTGUI {
namespace X11 {

namespace {

xcb_intern_atom_cookie_t internAtom(xcb_connection_t* connection, const char* name)
{
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
}

uint32_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // A missing reply becomes XCB_ATOM_NONE, which the rest of the class reads as "protocol
    // unavailable".
    if (!reply)
        return XCB_ATOM_NONE;
    const uint32_t atom = reply->atom;
    free(reply);
    return atom;
}

} // namespace

XEmbedClient::XEmbedClient(xcb_connection_t* connection, uint32_t window)
    : connection(connection), window(window)
{
    // Both intern requests go out before either reply is awaited, so the constructor waits on the
    // server once rather than twice.
    const xcb_intern_atom_cookie_t infoCookie = internAtom(connection, "_XEMBED_INFO");
    const xcb_intern_atom_cookie_t xembedCookie = internAtom(connection, "_XEMBED");
    const uint32_t info = atomOf(connection, infoCookie);
    xembedAtom = atomOf(connection, xembedCookie);
    // Without the info atom no property is set, so embedders see no XEmbed support and the window
    // stays a plain child.
    if (info == XCB_ATOM_NONE)
        return;
    // Mapped: we map ourselves for hosts that only reparent, and an embedder may map us too.
    const uint32_t value[] = {kVersion, kFlagMapped};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, info, info, 32, 2, value);
}

XEmbedClient::Effect XEmbedClient::handle(const xcb_client_message_event_t& event)
{
    // Format 32 guarantees data32 holds the time in word 0, the message code in word 1 and the
    // embedder in word 3.
    if (xembedAtom == XCB_ATOM_NONE || event.type != xembedAtom || event.format != 32 ||
        event.window != window)
        return Effect::kNone;
    const uint32_t message = event.data.data32[1];
    // The embed notice is the only message accepted before an embedder is known, since it is what
    // establishes one.
    if (message == kEmbeddedNotify) {
        // A new embedder starts from scratch; it tells us about activation and focus next.
        forgetEmbedder();
        embedder = event.data.data32[3];
        if (embedder == 0) { // not named: our parent embeds us
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
            if (tree) {
                embedder = tree->parent;
                free(tree);
            }
        }
        return Effect::kNone;
    }
    if (!embedded()) // only the embedder speaks to us
        return Effect::kNone;
    switch (message) {
    case kWindowActivate:
        windowActive = true;
        break;
    case kWindowDeactivate:
        windowActive = false;
        break;
    case kFocusIn:
        focused = true;
        break;
    case kFocusOut:
        focused = false;
        // Only focus loss is reported, so the window can tell its client that typing stops.
        return Effect::kKeyboardLost;
    case kModalityOn:
        blocked = true;
        break;
    case kModalityOff:
        blocked = false;
        break;
    default: // requests meant for an embedder, accelerators, later versions' messages
        break;
    }
    return Effect::kNone;
}

void XEmbedClient::reparented(uint32_t parent)
{
    if (parent != embedder)
        forgetEmbedder();
}

void XEmbedClient::windowDestroyed()
{
    forgetEmbedder();
    window = 0;
}

void XEmbedClient::forgetEmbedder()
{
    embedder = 0;
    windowActive = false;
    focused = false;
    blocked = false;
}

void XEmbedClient::requestFocus(uint32_t time)
{
    send(kRequestFocus, time);
}

void XEmbedClient::passFocusOn(uint32_t time)
{
    // A window without the focus does nothing here, so the embedder's focus is not moved on from
    // some other widget.
    if (!focused)
        return;
    send(kFocusNext, time);
}

void XEmbedClient::send(uint32_t message, uint32_t time)
{
    if (!embedded() || window == 0 || xembedAtom == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t event;
    // Zeroing fills the unused data words and padding, so the event goes out with defined bytes.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = embedder;
    event.type = xembedAtom;
    event.data.data32[0] = time;
    event.data.data32[1] = message;
    // With no event mask and no propagation, the event goes only to the client that created the
    // embedder window.
    xcb_send_event(connection, 0, embedder, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
}

} // namespace X11
} // namespace VSTGUI
