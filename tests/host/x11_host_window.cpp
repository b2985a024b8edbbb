/*
 * Opens a test window on the X server and reads back what it shows. X11HostWindow owns its
 * connection and top-level window, and each call that changes the window ends with an input-focus
 * round trip, so the server has acted before the test goes on. screenshotOf fetches the window's
 * geometry and then its image, keeping the low 24 bits of each pixel. Screenshot counts pixels by
 * colour and can dump the result as a PPM.
 */
#include "tests/host/x11_host_window.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <xcb/xcb.h>

namespace zvktest {

size_t Screenshot::countNear(uint32_t rgb, int tolerance) const
{
    size_t count = 0;
    for (uint32_t p : pixels) {
        bool near = true;
        // Shifts 0, 8 and 16 compare blue, green and red, and the top byte is ignored. With rgb
        // 0x808080 and a tolerance of 4, 0x83807E counts, since every channel differs by at most
        // 3.
        for (int shift = 0; shift <= 16; shift += 8) {
            const int a = static_cast<int>((p >> shift) & 0xff);
            const int b = static_cast<int>((rgb >> shift) & 0xff);
            near = near && std::abs(a - b) <= tolerance;
        }
        count += near ? 1 : 0;
    }
    return count;
}

bool Screenshot::writePpm(const char* path) const
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    // A binary PPM is a header, then three bytes per pixel in red, green, blue order taken from
    // 0x00RRGGBB. An empty shot writes only the header.
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (uint32_t p : pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, file);
    }
    return std::fclose(file) == 0;
}

X11HostWindow::X11HostWindow(int width, int height)
{
    // A server that lost its last client resets and refuses connections for a moment.
    for (int attempt = 0; attempt < 20; ++attempt) {
        connection = xcb_connect(nullptr, nullptr);
        if (connection && !xcb_connection_has_error(connection))
            break;
        if (connection)
            xcb_disconnect(connection);
        connection = nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!connection) {
        std::fprintf(stderr, "X11HostWindow: cannot connect to the display: %s\n", std::strerror(errno));
        return;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    window = xcb_generate_id(connection);
    // Black background, the only window value set.
    const uint32_t values[] = {screen->black_pixel};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(connection, window);
    // Waiting for the reply makes the server process the create and map first, so the window
    // exists before the constructor returns; the reply itself is discarded.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

X11HostWindow::~X11HostWindow()
{
    if (connection) {
        if (window)
            xcb_destroy_window(connection, window);
        xcb_disconnect(connection);
    }
}

void X11HostWindow::resize(int width, int height)
{
    const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

std::vector<uint32_t> X11HostWindow::children() const
{
    std::vector<uint32_t> result;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree)
        return result;
    const xcb_window_t* ids = xcb_query_tree_children(tree);
    // Only direct children, in the order the server reports them.
    result.assign(ids, ids + xcb_query_tree_children_length(tree));
    free(tree);
    return result;
}

std::pair<int, int> X11HostWindow::sizeOf(uint32_t child) const
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, child), nullptr);
    // A failed geometry request, as for a destroyed child, gives 0 by 0.
    if (!geometry)
        return {0, 0};
    const std::pair<int, int> size(geometry->width, geometry->height);
    free(geometry);
    return size;
}

Screenshot X11HostWindow::screenshot() const
{
    return screenshotOf(connection, window);
}

Screenshot screenshotOf(xcb_connection_t* connection, uint32_t window)
{
    Screenshot shot;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return shot;
    const int width = geometry->width;
    const int height = geometry->height;
    free(geometry);
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
                            nullptr);
    if (!image)
        return shot;
    // A 24-bit visual comes as 32 bits per pixel, blue in the low byte.
    const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
    const size_t count = static_cast<size_t>(xcb_get_image_data_length(image)) / 4;
    // A reply shorter than width times height pixels leaves the shot empty, with width and height
    // 0.
    if (count >= static_cast<size_t>(width) * height) {
        shot.width = width;
        shot.height = height;
        shot.pixels.resize(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < shot.pixels.size(); ++i)
            shot.pixels[i] = data[i] & 0xffffff;
    }
    free(image);
    return shot;
}

} // namespace zvktest
