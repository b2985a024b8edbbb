/*
 * Owns a private xcb connection and one child window inside the host's window. create checks the
 * parent's screen and pixel format, then creates the window, maps it and waits for a round trip
 * before it returns. processEvents sends pending events through handleEvent to the WindowClient
 * and collects areas to repaint in a cairo region. drawInvalid has the client paint that region
 * into an ARGB32 image and copies it to the window with PutImage, in bands that fit the server's
 * request limit. Keyboard focus goes through XEmbedClient while embedded; otherwise it uses
 * SetInputFocus and remembers the earlier focus for the release.
 */
#include "toolkit/x11/x11_window.h"

#include <cairo.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace VSTGUI {
namespace X11 {

// What needs drawing, and the picture in memory that it is drawn into. Views are drawn into
// an image surface and copied to the window with PutImage: cairo's own xcb surfaces keep
// per-connection data keyed by the connection's address, which goes stale when an editor
// closes its connection and a later one gets the same address.
struct Window::Region {
    // Starts empty, and drawInvalid replaces it with a fresh empty region after each paint.
    cairo_region_t* region = cairo_region_create();
    // Created on the first paint at the window's size, and dropped on resize so that it is made
    // again at the new size.
    cairo_surface_t* image = nullptr;
    // Graphics context for PutImage, 0 until the first paint; ~Window frees it.
    uint32_t gc = 0;
    ~Region()
    {
        cairo_region_destroy(region);
        if (image)
            cairo_surface_destroy(image);
    }
};

// The keyboard mapping, read once: keysyms per keycode, from the server.
struct Window::Keymap {
    uint8_t minKeycode = 0;
    // 0 means no mapping has been read, and translateKey then yields no key.
    int perKeycode = 0;
    // A flat table: keycode k's entries start at (k - minKeycode) * perKeycode.
    std::vector<uint32_t> keysyms;
};

namespace {

// Asks for the parent's geometry, which gives its root window and depth, then finds the screen
// with that root. Returns null when the request fails, for example when no window has that id.
// `depth` is later used for the child window and for PutImage.
xcb_screen_t* screenOf(xcb_connection_t* connection, xcb_window_t parent, uint8_t& depth)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, parent), nullptr);
    if (!geometry)
        return nullptr;
    const xcb_window_t root = geometry->root;
    depth = geometry->depth;
    free(geometry);
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        if (it.data->root == root)
            return it.data;
    return nullptr;
}

// The window's pixels must be 32 bits in little-endian order, as cairo's ARGB32 lays them out.
bool drawsWith32BitPixels(xcb_connection_t* connection, uint8_t depth)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Only depths 24 and 32 with least-significant-byte-first image order pass.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || (depth != 24 && depth != 32))
        return false;
    // The first pixmap format listed for this depth decides whether pixels take 32 bits.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth)
            return it.data->bits_per_pixel == 32;
    return false;
}

// Mod1 is reported as alt.
uint32_t modifiersOf(uint16_t state)
{
    uint32_t result = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        result |= WindowClient::kShift;
    if (state & XCB_MOD_MASK_CONTROL)
        result |= WindowClient::kControl;
    if (state & XCB_MOD_MASK_1)
        result |= WindowClient::kAlt;
    return result;
}

// The buttons held during a motion event, read from its state mask.
uint32_t heldButtonsOf(uint16_t state)
{
    uint32_t result = 0;
    if (state & XCB_BUTTON_MASK_1)
        result |= WindowClient::kLeft;
    if (state & XCB_BUTTON_MASK_2)
        result |= WindowClient::kMiddle;
    if (state & XCB_BUTTON_MASK_3)
        result |= WindowClient::kRight;
    return result;
}

// Only buttons 1 to 3 count. handleEvent turns 4 and 5 into wheel steps before calling this, and
// other buttons give 0.
uint32_t buttonOf(xcb_button_t button)
{
    switch (button) {
    case 1:
        return WindowClient::kLeft;
    case 2:
        return WindowClient::kMiddle;
    case 3:
        return WindowClient::kRight;
    default:
        return 0;
    }
}

// Two left presses within 400 ms and within 4 pixels on each axis make a double click.
constexpr uint32_t kDoubleClickMs = 400;
constexpr int kDoubleClickDistance = 4;

} // namespace

std::unique_ptr<Window> Window::create(uint32_t parent, int width, int height, WindowClient& client)
{
    // Bad arguments are rejected before any connection is opened.
    if (parent == 0 || width <= 0 || height <= 0)
        return nullptr;
    // Each window opens its own connection to the display named by the environment.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return nullptr;
    }
    uint8_t depth = 0;
    xcb_screen_t* screen = screenOf(connection, parent, depth);
    if (!screen || !drawsWith32BitPixels(connection, depth)) { // no such parent, or pixels we cannot fill
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_window_t window = xcb_generate_id(connection);
    // With no background pixmap, the server leaves exposed areas as they are until they are
    // painted. The event mask lists every event handleEvent acts on. Structure notify brings the
    // reparent and destroy events.
    const uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK;
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                   XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                   XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS |
                                   XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE};
    // Checked, so that xcb_request_check below can wait for the server's answer to this request.
    xcb_void_cookie_t cookie = xcb_create_window_checked(
        connection, XCB_COPY_FROM_PARENT, window, parent, 0, 0, static_cast<uint16_t>(width),
        static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, mask, values);
    // Embedders read _XEMBED_INFO as soon as `attached` returns: it is set before the map.
    auto embedding = std::make_unique<XEmbedClient>(connection, window);
    // Waits for the server. If creating the window failed, the connection is closed and nothing is
    // returned.
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        free(error);
        xcb_disconnect(connection);
        return nullptr;
    }
    // GetInputFocus is used only because it needs a reply. Waiting for that reply ensures the
    // create, map and embedding requests have all been handled.
    xcb_map_window(connection, window);
    // Once more to the server and back, so that the window is complete when the host looks.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return std::unique_ptr<Window>(
        new Window(connection, window, depth, width, height, client, std::move(embedding)));
}

Window::Window(xcb_connection_t* connection, uint32_t window, uint8_t depth, int width, int height,
               WindowClient& client, std::unique_ptr<XEmbedClient> embedding)
    : connection(connection), window(window), depth(depth), size{width, height}, client(client),
      invalid(new Region), keymap(new Keymap), embedding(std::move(embedding))
{}

Window::~Window()
{
    // The window is destroyed only if the server has not already destroyed it. The flush sends
    // these last requests before the connection closes.
    if (invalid->gc)
        xcb_free_gc(connection, invalid->gc);
    if (!destroyed)
        xcb_destroy_window(connection, window);
    xcb_flush(connection);
    xcb_disconnect(connection);
}

int Window::fileDescriptor() const
{
    return xcb_get_file_descriptor(connection);
}

void Window::processEvents()
{
    // A broken connection is neither read nor drawn.
    if (xcb_connection_has_error(connection))
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        handleEvent(event);
        free(event);
    }
    // Painting happens once, after all pending events, so several exposes and invalidations merge
    // into one paint.
    drawInvalid();
    xcb_flush(connection);
}

void Window::handleEvent(void* rawEvent)
{
    auto* event = static_cast<xcb_generic_event_t*>(rawEvent);
    // The mask clears the bit that marks events sent by another client, so such events match their
    // plain types.
    const uint8_t type = event->response_type & 0x7f;
    // While the embedder reports a modal state, presses and keys are dropped. Releases, motion and
    // all other events still pass.
    if ((type == XCB_BUTTON_PRESS || type == XCB_KEY_PRESS) && !takesInput())
        return;
    switch (type) {
    case XCB_EXPOSE: {
        auto* e = reinterpret_cast<xcb_expose_event_t*>(event);
        invalidate(e->x, e->y, e->width, e->height);
        break;
    }
    case XCB_BUTTON_PRESS: {
        auto* e = reinterpret_cast<xcb_button_press_event_t*>(event);
        // Buttons 4 and 5 are wheel steps of +1 and -1. They never reach mouseDown and never
        // affect double clicks.
        if (e->detail == 4 || e->detail == 5) {
            client.mouseWheel(e->event_x, e->event_y, e->detail == 4 ? 1.0 : -1.0, modifiersOf(e->state));
            break;
        }
        // The press's timestamp is kept for focus requests made through XEmbed.
        lastEventTime = e->time;
        // The button sits in the low byte and the modifiers in the next byte, which is how
        // FrameWindow's buttonState unpacks them.
        uint32_t buttons = buttonOf(e->detail) | modifiersOf(e->state) << 8;
        if (e->detail == 1) {
            // Example: presses at t=1000 and t=1300, 2 pixels apart, make a double click.
            // lastPressTime then resets to 0, so a third press at t=1500 starts a new pair and is
            // not a double.
            const bool again = lastPressTime != 0 && e->time - lastPressTime < kDoubleClickMs &&
                               std::abs(e->event_x - lastPressX) <= kDoubleClickDistance &&
                               std::abs(e->event_y - lastPressY) <= kDoubleClickDistance;
            if (again)
                buttons |= WindowClient::kDoubleClick;
            lastPressTime = again ? 0 : e->time;
            lastPressX = e->event_x;
            lastPressY = e->event_y;
        }
        // Only buttons 1 to 3 reach mouseDown. Other buttons are dropped here but still update
        // lastEventTime.
        if (buttons & 0xff)
            client.mouseDown(e->event_x, e->event_y, buttons);
        break;
    }
    case XCB_BUTTON_RELEASE: {
        auto* e = reinterpret_cast<xcb_button_release_event_t*>(event);
        // Releases of wheel and other buttons give 0 and are ignored.
        if (const uint32_t button = buttonOf(e->detail))
            client.mouseUp(e->event_x, e->event_y, button | modifiersOf(e->state) << 8);
        break;
    }
    case XCB_MOTION_NOTIFY: {
        auto* e = reinterpret_cast<xcb_motion_notify_event_t*>(event);
        client.mouseMoved(e->event_x, e->event_y, heldButtonsOf(e->state) | modifiersOf(e->state) << 8);
        break;
    }
    case XCB_LEAVE_NOTIFY:
        client.mouseExited();
        break;
    case XCB_KEY_PRESS: {
        auto* e = reinterpret_cast<xcb_key_press_event_t*>(event);
        // A timestamp of XCB_CURRENT_TIME is not stored, so the last real time stays.
        if (e->time != XCB_CURRENT_TIME)
            lastEventTime = e->time;
        const WindowClient::Key key = translateKey(e->detail, e->state);
        // Keys that give neither a character nor a virtual key, such as bare modifiers, do not
        // reach the client.
        if (key.character || key.virt)
            client.keyDown(key);
        break;
    }
    case XCB_MAPPING_NOTIFY:
        // An empty table makes translateKey fetch the new mapping on the next key.
        keymap->keysyms.clear();
        break;
    case XCB_CLIENT_MESSAGE:
        // Only the keyboard-lost result of an XEmbed message is passed on to the client.
        if (embedding->handle(*reinterpret_cast<xcb_client_message_event_t*>(event)) ==
            XEmbedClient::Effect::kKeyboardLost)
            client.keyboardLost();
        break;
    case XCB_REPARENT_NOTIFY: {
        auto* e = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
        // Structure events may also concern other windows, so only this window's reparenting is
        // passed on.
        if (e->window == window)
            embedding->reparented(e->parent);
        break;
    }
    case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window) {
            // Once set, painting, focus changes and the destroy request in ~Window are all
            // skipped.
            destroyed = true;
            embedding->windowDestroyed();
        }
        break;
    default:
        break;
    }
}

void Window::invalidate(double x, double y, double width, double height)
{
    // The area grows by a pixel on each side and covers fractional edges. Example: x=10.5, y=20,
    // w=5, h=5 gives left 9, top 19, width int(15.5)+2-9 = 8 and height 27-19 = 8.
    const int left = static_cast<int>(x) - 1;
    const int top = static_cast<int>(y) - 1;
    const cairo_rectangle_int_t rect{left, top, static_cast<int>(x + width) + 2 - left,
                                     static_cast<int>(y + height) + 2 - top};
    cairo_region_union_rectangle(invalid->region, &rect);
}

bool Window::takesInput() const
{
    return !embedding->modal();
}

void Window::drawInvalid()
{
    if (destroyed)
        return;
    // The one-pixel margin from invalidate can reach outside the window, for example to -1, so the
    // region is clipped to the window.
    const cairo_rectangle_int_t all{0, 0, size[0], size[1]};
    cairo_region_intersect_rectangle(invalid->region, &all);
    if (cairo_region_is_empty(invalid->region))
        return;
    // The image is made on first use. If making it fails, the region is kept and the paint is
    // tried again on the next call.
    if (!invalid->image) {
        invalid->image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size[0], size[1]);
        if (cairo_surface_status(invalid->image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(invalid->image);
            invalid->image = nullptr;
            return;
        }
    }
    if (!invalid->gc) {
        invalid->gc = xcb_generate_id(connection);
        xcb_create_gc(connection, invalid->gc, window, 0, nullptr);
    }

    cairo_rectangle_int_t extents;
    // The client is asked for the bounding box of all rectangles, but the clip below limits the
    // paint to the rectangles themselves.
    cairo_region_get_extents(invalid->region, &extents);
    cairo_t* context = cairo_create(invalid->image);
    for (int i = 0, n = cairo_region_num_rectangles(invalid->region); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(invalid->region, i, &r);
        cairo_rectangle(context, r.x, r.y, r.width, r.height);
    }
    cairo_clip(context);
    client.drawArea(context, extents.x, extents.y, extents.width, extents.height);
    cairo_destroy(context);
    // The flush makes sure cairo's drawing is in the pixel data before it is copied out.
    cairo_surface_flush(invalid->image);

    // Each rectangle is copied on its own, so pixels in the bounding box outside the region are
    // not sent.
    for (int i = 0, n = cairo_region_num_rectangles(invalid->region); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(invalid->region, i, &r);
        copyToWindow(r.x, r.y, r.width, r.height);
    }
    cairo_region_destroy(invalid->region);
    invalid->region = cairo_region_create();
}

void Window::copyToWindow(int x, int y, int width, int height)
{
    // 32 bits per pixel in the server's byte order: on the little-endian machines we build
    // for, cairo's ARGB32 is exactly that layout for a 24-bit TrueColor visual.
    const unsigned char* data = cairo_image_surface_get_data(invalid->image);
    const int stride = cairo_image_surface_get_stride(invalid->image);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // The server's limit is given in 4-byte units, and 64 bytes are left for the request header.
    // Example: 262143 units is 1048572 bytes, and a 500-pixel-wide area has 2000-byte rows, so
    // (1048572-64)/2000 gives 524 rows per request. At least one row is always sent.
    const size_t maxRequestBytes = static_cast<size_t>(xcb_get_maximum_request_length(connection)) * 4;
    const size_t rowsPerRequest = std::max<size_t>(1, (maxRequestBytes - 64) / rowBytes);
    std::vector<unsigned char> band;
    for (int top = y; top < y + height;) {
        const int rows =
            static_cast<int>(std::min<size_t>(rowsPerRequest, static_cast<size_t>(y + height - top)));
        band.resize(rowBytes * rows);
        for (int row = 0; row < rows; ++row)
            std::memcpy(&band[row * rowBytes], data + static_cast<size_t>(top + row) * stride + x * 4,
                        rowBytes);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, invalid->gc,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(rows), static_cast<int16_t>(x),
                      static_cast<int16_t>(top), 0, depth, static_cast<uint32_t>(band.size()), band.data());
        top += rows;
    }
}

void Window::resize(int width, int height)
{
    // A non-positive or unchanged size does nothing.
    if (width <= 0 || height <= 0 || (width == size[0] && height == size[1]))
        return;
    size[0] = width;
    size[1] = height;
    const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    if (invalid->image) { // a new backing picture of the new size
        cairo_surface_destroy(invalid->image);
        invalid->image = nullptr;
    }
    // The whole window is repainted on the next processEvents.
    invalidate(0, 0, width, height);
    xcb_flush(connection);
}

void Window::requestKeyboardFocus()
{
    if (destroyed || xcb_connection_has_error(connection))
        return;
    // While embedded, focus is asked of the embedder through XEmbed, with the last event's
    // timestamp.
    if (embedding->embedded()) {
        embedding->requestFocus(lastEventTime);
    } else {
        xcb_get_input_focus_reply_t* current =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        // The earlier focus is only recorded when another window holds it. A repeated request
        // therefore does not overwrite it with this window.
        if (current && current->focus != window) {
            focusBefore = current->focus;
            focusBeforeRevert = current->revert_to;
        }
        free(current);
        // If this window goes away, focus falls back to its parent.
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    }
    xcb_flush(connection);
}

void Window::releaseKeyboardFocus()
{
    if (destroyed || xcb_connection_has_error(connection))
        return;
    if (embedding->embedded()) {
        // While embedded, the embedder is told through XEmbed to move focus on.
        embedding->passFocusOn(lastEventTime);
    } else {
        // Only while it is still ours: the host may have moved the keyboard on already.
        xcb_get_input_focus_reply_t* current =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        if (current && current->focus == window)
            xcb_set_input_focus(connection, focusBeforeRevert, focusBefore, XCB_CURRENT_TIME);
        free(current);
    }
    xcb_flush(connection);
}

WindowClient::Key Window::translateKey(uint8_t keycode, uint16_t state)
{
    // The mapping is fetched on the first key after start or after a mapping change.
    if (keymap->keysyms.empty()) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        // The count covers every keycode from minimum to maximum, for example 8 to 255 gives 248.
        const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
        if (reply) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            keymap->keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
            keymap->perKeycode = reply->keysyms_per_keycode;
            keymap->minKeycode = setup->min_keycode;
            free(reply);
        }
    }
    WindowClient::Key key{0, WindowClient::kKeyNone, modifiersOf(state)};
    // With no mapping, or a keycode below the mapped range, the key carries only its modifiers.
    if (keymap->perKeycode == 0 || keycode < keymap->minKeycode)
        return key;
    // Example: with minKeycode 8 and 4 keysyms per keycode, keycode 38 starts at (38-8)*4 = 120.
    const size_t base = static_cast<size_t>(keycode - keymap->minKeycode) * keymap->perKeycode;
    if (base >= keymap->keysyms.size())
        return key;
    const bool shifted = (state & XCB_MOD_MASK_SHIFT) != 0;
    uint32_t sym = keymap->keysyms[base];
    // Shift takes the second keysym when there is one. Otherwise Caps Lock uppercases only the
    // letters a to z, so 'a' with Lock becomes 'A'.
    if (shifted && keymap->perKeycode > 1 && keymap->keysyms[base + 1] != 0)
        sym = keymap->keysyms[base + 1];
    else if ((state & XCB_MOD_MASK_LOCK) && sym >= 'a' && sym <= 'z')
        sym -= 'a' - 'A';

    // Keysyms listed here become virtual keys and carry no character.
    switch (sym) {
    case 0xff08:
        key.virt = WindowClient::kKeyBack;
        break;
    case 0xff09:
        key.virt = WindowClient::kKeyTab;
        break;
    case 0xff0d:
        key.virt = WindowClient::kKeyReturn;
        break;
    case 0xff1b:
        key.virt = WindowClient::kKeyEscape;
        break;
    case 0xffff:
        key.virt = WindowClient::kKeyDelete;
        break;
    case 0xff50:
        key.virt = WindowClient::kKeyHome;
        break;
    case 0xff51:
        key.virt = WindowClient::kKeyLeft;
        break;
    case 0xff52:
        key.virt = WindowClient::kKeyUp;
        break;
    case 0xff53:
        key.virt = WindowClient::kKeyRight;
        break;
    case 0xff54:
        key.virt = WindowClient::kKeyDown;
        break;
    case 0xff57:
        key.virt = WindowClient::kKeyEnd;
        break;
    case 0xff8d:
        key.virt = WindowClient::kKeyEnter;
        break;
    default:
        // Latin-1 keysyms are their code points; newer ones carry the code point plus 0x01000000.
        if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff))
            key.character = sym;
        else if (sym >= 0x01000100 && sym <= 0x0110ffff)
            key.character = sym - 0x01000000;
        break;
    }
    return key;
}

} // namespace X11
} // namespace VSTGUI
