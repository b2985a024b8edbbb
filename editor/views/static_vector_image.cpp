/*
 * Replaces a kick button's drawing with one closed vector band filled by a vertical gradient from
 * clear to faint white. shape picks one of five outlines, and proportion sets how far across the
 * width the S-curved end reaches. The outline is built from viewRect, which is set from the
 * construction size. The path and gradient are made per draw and released at its end.
 */
#include "editor/views/static_vector_image.h"

namespace Steinberg {
namespace Vst {

using VSTGUI::CPoint;

namespace {

// Leaves `from` and arrives at `to` horizontally, with 50-pixel control arms whatever the width.
void addSCurve(VSTGUI::CGraphicsPath* path, const CPoint& from, const CPoint& to)
{
    // Example: from (0,0) to (60,40) the control points are (50,0) and (10,40); on a span under
    // 100 pixels the arms cross.
    path->addBezierCurve(CPoint(from.x + 50, from.y), CPoint(to.x - 50, to.y), to);
}

} // namespace

DemoGain_StaticVectorImage::DemoGain_StaticVectorImage(const VSTGUI::CRect& size,
                                                       VSTGUI::IControlListener* listener, int32_t tag,
                                                       VSTGUI::CBitmap* background,
                                                       const VSTGUI::CPoint& offset)
    : CKickButton(size, listener, tag, background, offset), viewRect(size)
{}

DemoGain_StaticVectorImage::~DemoGain_StaticVectorImage() = default;

void DemoGain_StaticVectorImage::draw(VSTGUI::CDrawContext* context)
{
    VSTGUI::CGraphicsPath* path = context->createGraphicsPath();
    VSTGUI::CGradient* gradient =
        VSTGUI::CGradient::create(0.0, 1.0, VSTGUI::kTransparentCColor, VSTGUI::CColor(255, 255, 255, 45));
    // If either object could not be made, the other is released and nothing is drawn.
    if (!path || !gradient) {
        if (path)
            path->forget();
        if (gradient)
            gradient->forget();
        return;
    }

    const double left = viewRect.left, top = viewRect.top, right = viewRect.right, bottom = viewRect.bottom;
    const double width = right - left;
    // Example: width 200 and proportion 0.3 put the curve's end 60 pixels in from the left edge.
    const double f = proportion;
    CPoint gradientFrom(left, top), gradientTo(left, bottom);

    switch (shape) {
    // The curve falls from the top-left corner to the bottom edge, then the band runs along the
    // bottom to the right and closes along the top.
    case 1:
        path->beginSubpath(CPoint(left, top));
        addSCurve(path, CPoint(left, top), CPoint(left + f * width, bottom));
        path->addLine(CPoint(right, bottom));
        path->addLine(CPoint(right, top));
        break;
    // Both ends are curved, rising back to the top-right corner.
    case 2:
        path->beginSubpath(CPoint(left, top));
        addSCurve(path, CPoint(left, top), CPoint(left + f * width, bottom));
        path->addLine(CPoint(right - f * width, bottom));
        addSCurve(path, CPoint(right - f * width, bottom), CPoint(right, top));
        break;
    // A straight top edge ends in a curve down to the bottom-right corner; the gradient runs
    // bottom to top, so the faint white sits at the top.
    case 3:
        path->beginSubpath(CPoint(left, bottom));
        path->addLine(CPoint(left, top));
        path->addLine(CPoint(left + (1 - f) * width, top));
        addSCurve(path, CPoint(left + (1 - f) * width, top), CPoint(right, bottom));
        gradientFrom = CPoint(left, bottom);
        gradientTo = CPoint(left, top);
        break;
    // A mirror of shape 1 that rises from the bottom-left corner, with the gradient flipped as in
    // shape 3.
    case 4:
        path->beginSubpath(CPoint(left, bottom));
        addSCurve(path, CPoint(left, bottom), CPoint(left + f * width, top));
        path->addLine(CPoint(right, top));
        path->addLine(CPoint(right, bottom));
        gradientFrom = CPoint(left, bottom);
        gradientTo = CPoint(left, top);
        break;
    // Shape 0 and any unlisted value: a straight bottom edge, then a curve up to the top-right
    // corner.
    default:
        path->beginSubpath(CPoint(left, top));
        path->addLine(CPoint(left, bottom));
        path->addLine(CPoint(left + (1 - f) * width, bottom));
        addSCurve(path, CPoint(left + (1 - f) * width, bottom), CPoint(right, top));
        break;
    }
    // Closing joins the last point back to the start, giving the band its straight edge.
    path->closeSubpath();

    // Non-even-odd fill, with no extra transform.
    context->fillLinearGradient(path, *gradient, gradientFrom, gradientTo, false, nullptr);
    path->forget();
    gradient->forget();
}

} // namespace Vst
} // namespace Steinberg
