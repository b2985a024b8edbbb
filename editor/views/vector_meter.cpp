/*
 * Draws an input meter as a needle swinging over a scale arc whose pivot lies below the view.
 * needleAngle maps the control's value to a screen angle, and the needle and its offset shadow
 * share one vector, so they stay parallel.
 */
#include "editor/views/vector_meter.h"

#include "editor/palette.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

// The label angles run from -135 to -45 degrees, in radians, a 90-degree span.
DemoGain_VectorMeter::DemoGain_VectorMeter(const CRect& size, IControlListener* listener, int32_t tag,
                                           CBitmap* background, CBitmap* handle, const CPoint& offset,
                                           int32_t drawStyle)
    : CKnob(size, listener, tag, background, handle, offset, drawStyle), startAngle(-3.0 * M_PI / 4.0),
      endAngle(-M_PI / 4.0), viewRect(size)
{
    copyText(title, "INPUT LEVEL");
    copyText(unit, "dBfs");
    setIndexLabels(labels);
}

DemoGain_VectorMeter::~DemoGain_VectorMeter() = default;

double DemoGain_VectorMeter::needleAngle(float value)
{
    // For value 0.25, rest is 0.75, giving 7π/4 − 3π/8 = 11π/8, or 247.5 degrees; with y pointing
    // down, growing angles swing the needle clockwise.
    const float rest = 1.0f - value;
    return 7.0 * M_PI / 4.0 - rest * (M_PI / 2.0);
}

void DemoGain_VectorMeter::draw(CDrawContext* context)
{
    static SharedPointer<CFontDesc> scaleLabelFont = makeScaleLabelFont();

    context->setDrawMode(kAntiAliasing);
    const CCoord width = viewRect.getWidth();
    const CCoord height = viewRect.getHeight();
    const CCoord half = width / 2;
    const CCoord centreX = viewRect.left + half;
    // The pivot lies below the view, so only the upper part of the dial shows.
    const CPoint pivot(centreX, viewRect.bottom + 0.125 * height);
    const double needleLength = 0.9 * half;
    // The shadow pivot sits left of and below the pivot by 0.05 of the half width.
    const CPoint shadowPivot(centreX - 0.05 * half, pivot.y + 0.05 * half);

    drawPanelMotif(context, viewRect, 0.1 * half);

    setScaleLabelFont(context, scaleLabelFont);
    const CPoint titlePoint = centredTextPoint(context, title, centreX, viewRect.bottom - 0.2 * height);
    const CPoint unitPoint = centredTextPoint(context, unit, centreX, viewRect.bottom - 0.4 * height);
    context->setFontColor(kLegendColor);
    drawScaleLabels(context, labels, labelCount, startAngle, endAngle, pivot, 0.425 * width);
    context->drawString(title, titlePoint);
    context->drawString(unit, unitPoint);

    // Alpha 10 keeps the two glow discs faint; both centre at the pivot's height, below the view.
    context->setFillColor(CColor(220, 200, 0, 10));
    const double glowRadius = 0.15 * width;
    for (double side : {-1.0, 1.0}) {
        const double x = centreX + side * 0.2 * width;
        context->drawEllipse(
            CRect(x - glowRadius, pivot.y - glowRadius, x + glowRadius, pivot.y + glowRadius), kDrawFilled);
    }

    context->setFrameColor(kLegendColor);
    context->setLineWidth(3);
    if (CGraphicsPath* arc = context->createGraphicsPath()) {
        // The arc's box spans the view's width and centres on the pivot, so its radius is the half
        // width. It runs between 315 and 225 degrees, the needle's range.
        arc->addArc(CRect(viewRect.left, pivot.y - half, centreX + half, pivot.y + half), 315, 225, false);
        context->drawGraphicsPath(arc, CDrawContext::kPathStroked);
        arc->forget();
    }
    // The frame is stroked after the glow and the arc, over them.
    context->drawRect(viewRect, kDrawStroked);

    const double angle = needleAngle(static_cast<float>(getValue()));
    // A needle 0.9 of the half width long keeps its tip inside the arc.
    const CPoint needle(needleLength * std::cos(angle), needleLength * std::sin(angle));
    // The shadow goes first so the needle is drawn over it.
    context->setFrameColor(kShadowColor);
    context->drawLine(shadowPivot, CPoint(shadowPivot.x + needle.x, shadowPivot.y + needle.y));
    context->setFrameColor(kLegendColor);
    context->drawLine(pivot, CPoint(pivot.x + needle.x, pivot.y + needle.y));
    setDirty(false);
}

} // namespace Vst
} // namespace Steinberg
