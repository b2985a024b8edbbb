/*
 * Renders a frame or a single view into an in-memory cairo ARGB32 image and reads it back. Each
 * render sizes an OffscreenImage from the view size, draws through a CDrawContext opened on its
 * surface, then flushes the surface. getPixel and writePng read that flushed surface. A default or
 * failed image has no surface; width and height then read as 0, pixels as transparent black, and
 * writePng returns false.
 */
#include "toolkit/offscreen.h"

#include "toolkit/cdrawcontext.h"
#include "toolkit/cframe.h"

#include <cairo.h>

#include <cmath>

namespace VSTGUI {

namespace {
// Width and height below 1 are raised to 1, so a zero-sized view still yields a 1×1 image. On a
// cairo error it returns an empty pointer, which isValid reports as false.
std::shared_ptr<cairo_surface_t> makeSurface(int width, int height)
{
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return {};
    }
    return std::shared_ptr<cairo_surface_t>(s, cairo_surface_destroy);
}

// Rounds up, ignoring tiny float error: 100.0000000001 gives 100, while 100.5 gives 101.
int pixels(CCoord c)
{
    return static_cast<int>(std::ceil(c - 1e-9));
}
} // namespace

OffscreenImage::OffscreenImage(int width, int height) : surface(makeSurface(width, height)) {}

int OffscreenImage::getWidth() const
{
    return surface ? cairo_image_surface_get_width(surface.get()) : 0;
}
int OffscreenImage::getHeight() const
{
    return surface ? cairo_image_surface_get_height(surface.get()) : 0;
}

CColor OffscreenImage::getPixel(int x, int y) const
{
    if (!surface || x < 0 || y < 0 || x >= getWidth() || y >= getHeight())
        return CColor(0, 0, 0, 0);
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Each ARGB32 pixel is one native-endian 32-bit word, alpha in the top byte, and rows are
    // stride bytes apart.
    const uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    const uint8_t a = static_cast<uint8_t>(argb >> 24);
    if (a == 0)
        return CColor(0, 0, 0, 0);
    // Cairo stores colour premultiplied by alpha; this divides it back out with rounding. With a =
    // 128 and c = 64: (64·255 + 64) / 128 = 128. A channel above alpha is clamped to 255.
    auto unpremultiply = [a](uint32_t c) {
        return static_cast<uint8_t>(std::min(255u, (c * 255u + a / 2u) / a));
    };
    return CColor(unpremultiply((argb >> 16) & 0xFF), unpremultiply((argb >> 8) & 0xFF),
                  unpremultiply(argb & 0xFF), a);
}

bool OffscreenImage::writePng(const std::string& path) const
{
    return surface && cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

OffscreenImage renderToImage(CFrame& frame)
{
    const CRect size = frame.getViewSize();
    OffscreenImage image(pixels(size.getWidth()), pixels(size.getHeight()));
    if (!image.isValid())
        return image;
    {
        // The block ends the context's lifetime before the surface is flushed and returned.
        CDrawContext context(image.getSurface());
        frame.platformDrawRect(&context, CRect(0, 0, size.getWidth(), size.getHeight()));
    }
    cairo_surface_flush(image.getSurface());
    return image;
}

OffscreenImage renderViewToImage(CView& view, double scale, const CColor& background)
{
    // Also catches NaN, since a NaN comparison is false, so any non-positive or NaN scale draws at
    // 1.
    if (!(scale > 0.))
        scale = 1.;
    const CRect size = view.getViewSize();
    OffscreenImage image(pixels(size.getWidth() * scale), pixels(size.getHeight() * scale));
    if (!image.isValid())
        return image;
    {
        CDrawContext context(image.getSurface());
        // Filled in image pixels, before the transform is set, so it covers the whole image
        // whatever the scale.
        if (background.alpha > 0) {
            context.setFillColor(background);
            context.drawRect(CRect(0, 0, image.getWidth(), image.getHeight()), kDrawFilled);
        }
        CGraphicsTransform t;
        t.translate(-size.left, -size.top);
        t.scale(scale, scale);
        // The view draws in its own coordinates (clip and dirty rect are its view size) while this
        // transform, held until the block ends, moves and scales it onto the image.
        CDrawContext::Transform placed(context, t);
        context.setClipRect(size);
        view.drawRect(&context, size);
    }
    cairo_surface_flush(image.getSurface());
    return image;
}

} // namespace VSTGUI
