#pragma once
// Rendering into memory, for tests and pictures: a frame at its zoom, or any single view.

#include "toolkit/ccolor.h"
#include "toolkit/crect.h"

#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CFrame;
class CView;

// An ARGB image in memory.
class OffscreenImage {
public:
    OffscreenImage() = default;
    OffscreenImage(int width, int height); // transparent black
    int getWidth() const;
    int getHeight() const;
    bool isValid() const { return surface != nullptr; }
    // Straight (not premultiplied) colour of a pixel; transparent black outside the image.
    CColor getPixel(int x, int y) const;
    bool writePng(const std::string& path) const;
    cairo_surface_t* getSurface() const { return surface.get(); }

private:
    std::shared_ptr<cairo_surface_t> surface;
};

// The whole frame at its zoom (image size = the frame's view size, device pixels).
OffscreenImage renderToImage(CFrame& frame);
// One view (and its children) as it draws itself, its view size scaled by scale, on a
// background colour (transparent by default). The view need not be attached.
OffscreenImage renderViewToImage(CView& view, double scale = 1.,
                                 const CColor& background = kTransparentCColor);

} // namespace VSTGUI
