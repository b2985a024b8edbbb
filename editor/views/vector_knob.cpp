/*
 * Draws a knob as a shaded disc under the base CKnob handle, with all geometry taken from the
 * rectangle given at construction, so a later resize moves nothing.
 */
#include "editor/views/vector_knob.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

DemoGain_VectorKnob::DemoGain_VectorKnob(const CRect& size, IControlListener* listener, int32_t tag,
                                         CBitmap* background, CBitmap* handle, const CPoint& offset,
                                         int32_t drawStyle)
    : CKnob(size, listener, tag, background, handle, offset, drawStyle), viewRect(size)
{}

DemoGain_VectorKnob::~DemoGain_VectorKnob() = default;

void DemoGain_VectorKnob::draw(CDrawContext* context)
{
    context->setDrawMode(kAntiAliasing);

    CGraphicsPath* disc = context->createGraphicsPath();
    // Two stops from lighter to darker grey; the points passed to fillLinearGradient stretch them
    // from the view's top to its bottom.
    CGradient* shade = CGradient::create(0, 1, CColor(90, 90, 90, 255), CColor(60, 60, 60, 255));
    if (disc && shade) {
        // Inset by 1 on each side so the 1-wide outline stays inside the view.
        disc->addEllipse(CRect(viewRect.left + 1, viewRect.top + 1, viewRect.right - 1, viewRect.bottom - 1));
        // Lighter at the top, darker at the bottom.
        context->fillLinearGradient(disc, *shade, CPoint(0, viewRect.top), CPoint(0, viewRect.bottom));
        context->setFrameColor(kBlackCColor);
        context->setLineWidth(1);
        context->drawGraphicsPath(disc, CDrawContext::kPathStroked);
    }
    // Each object is released on its own, so one that was created is freed even when the other
    // failed.
    if (disc)
        disc->forget();
    if (shade)
        shade->forget();

    // The base knob's handle, always: no background bitmap and no skip flag here.
    if (getHandleBitmap()) {
        drawHandle(context);
    } else {
        // With no handle bitmap the draw-style bits choose the look: the corona outline goes under
        // the corona, and the handle is a circle or, without that bit, a line.
        const int32_t style = getDrawStyle();
        if (style & kCoronaOutline)
            drawCoronaOutline(context);
        if (style & kCoronaDrawing)
            drawCorona(context);
        if (style & kHandleCircleDrawing)
            drawHandleAsCircle(context);
        else
            drawHandleAsLine(context);
    }
    setDirty(false);
}

} // namespace Vst
} // namespace Steinberg
