/*
 * Fills, places and draws the scale labels of the large knob and the needle meter. Each label's
 * angle is spread linearly over the arc, and its base-line point is shifted by shares of its width
 * and of the font size.
 */
#include "editor/views/scale_labels.h"

#include "editor/palette.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

void setIndexLabels(ScaleLabelTexts& labels)
{
    for (int i = 0; i < kMaxScaleLabels; ++i)
        std::snprintf(labels[i], kLabelTextSize, "%d", i);
}

VSTGUI::CPoint scaleLabelPoint(const VSTGUI::CPoint& centre, double radius, double startAngle,
                               double endAngle, int32_t index, int32_t count, VSTGUI::CCoord textWidth)
{
    // Example: with 11 labels, index 5 lands halfway between startAngle and endAngle; count must
    // be at least 2 or this divides by zero.
    const double a = startAngle + index * (endAngle - startAngle) / (count - 1);
    // Both shares are taken in single precision.
    const float pullLeft = std::fabs(static_cast<float>(std::sin(a / 2)));
    // At a = π/2 (bottom on screen) the share is 1, so the label drops by half the 16-point size,
    // 8 pixels.
    const float pullDown = std::fabs(static_cast<float>(std::sin(a / 2 + M_PI / 4)));
    const double x = centre.x + radius * std::cos(a) - pullLeft * textWidth;
    const double y = centre.y + radius * std::sin(a) + pullDown * kScaleLabelFontSize * 0.5;
    return VSTGUI::CPoint(x, y);
}

void drawScaleLabels(VSTGUI::CDrawContext* context, const ScaleLabelTexts& labels, int32_t count,
                     double startAngle, double endAngle, const VSTGUI::CPoint& centre, double radius)
{
    // Counts outside 2..11 draw nothing, which also keeps the angle division away from zero.
    if (count < 2 || count > kMaxScaleLabels)
        return;
    for (int32_t i = 0; i < count; ++i) {
        // An empty label is skipped but keeps its slot, so the other labels do not move.
        if (labels[i][0] == 0)
            continue;
        const VSTGUI::CCoord width = context->getStringWidth(labels[i]);
        context->drawString(labels[i],
                            scaleLabelPoint(centre, radius, startAngle, endAngle, i, count, width));
    }
}

VSTGUI::CPoint centredTextPoint(VSTGUI::CDrawContext* context, const char* text, VSTGUI::CCoord centreX,
                                VSTGUI::CCoord baseLine)
{
    return VSTGUI::CPoint(centreX - context->getStringWidth(text) / 2, baseLine);
}

void setScaleLabelFont(VSTGUI::CDrawContext* context, VSTGUI::CFontDesc* font)
{
    context->setFont(font, kScaleLabelFontSize, -1);
}

} // namespace Vst
} // namespace Steinberg
