#pragma once
// Text buffers and scale-label placement shared by the large knob and the needle meter.
#include "toolkit/vstgui.h"

#include <cstdint>
#include <cstdio>

namespace Steinberg {
namespace Vst {

constexpr int kTitleTextSize = 20;
constexpr int kUnitTextSize = 10;
constexpr int kLabelTextSize = 10;
constexpr int kMaxScaleLabels = 11;

using ScaleLabelTexts = char[kMaxScaleLabels][kLabelTextSize];

// Bounded copy into a fixed text buffer; an over-long text is cut, never written past the end.
template <int N>
inline void copyText(char (&buffer)[N], const char* text)
{
    std::snprintf(buffer, N, "%s", text ? text : "");
}

// Labels "0" .. "10": the index of each scale mark.
void setIndexLabels(ScaleLabelTexts& labels);

// Base-line start of scale label `index` of `count`, spread from `startAngle` to `endAngle`
// (radians, clockwise on screen) on a circle of `radius` about `centre`. The label is pulled
// left by a share of its width and down by a share of the font size, so that labels on the
// left side end at the circle and labels at the bottom hang below it.
VSTGUI::CPoint scaleLabelPoint(const VSTGUI::CPoint& centre, double radius, double startAngle,
                               double endAngle, int32_t index, int32_t count, VSTGUI::CCoord textWidth);

// Draws `count` labels (2..11) at their points in the context's current font and font colour.
void drawScaleLabels(VSTGUI::CDrawContext* context, const ScaleLabelTexts& labels, int32_t count,
                     double startAngle, double endAngle, const VSTGUI::CPoint& centre, double radius);

// Base-line start that centres `text` horizontally on `centreX`.
VSTGUI::CPoint centredTextPoint(VSTGUI::CDrawContext* context, const char* text, VSTGUI::CCoord centreX,
                                VSTGUI::CCoord baseLine);

// The Arial 16 font of knob and meter texts, set at size 16 with the font's own style.
void setScaleLabelFont(VSTGUI::CDrawContext* context, VSTGUI::CFontDesc* font);

} // namespace Vst
} // namespace Steinberg
