#pragma once
// The editor's colours and fonts, shared by its custom views, and the panel motif they draw
// behind their contents: a dark panel shifted against a translucent shadow under a warm tint.
#include "toolkit/vstgui.h"

namespace Steinberg {
namespace Vst {

inline constexpr VSTGUI::CColor kPanelColor(52, 52, 52, 255);
inline constexpr VSTGUI::CColor kLegendColor(215, 215, 208, 200);
inline constexpr VSTGUI::CColor kShadowColor(0, 0, 0, 40);
inline constexpr VSTGUI::CColor kUnitColor(0, 162, 232, 255);
inline constexpr VSTGUI::CColor kTintColor(233, 214, 144, 20);
inline constexpr VSTGUI::CColor kOutlineColor(100, 100, 100, 255);

// Title, unit and scale labels of the large knob and the meter. The size also places the labels.
constexpr const char* kScaleLabelFontName = "Arial";
constexpr VSTGUI::CCoord kScaleLabelFontSize = 16;

// A new Arial 16 plain font; a drawing routine keeps the one it made until the module unloads.
VSTGUI::SharedPointer<VSTGUI::CFontDesc> makeScaleLabelFont();

// Shadow over the rectangle, the panel shifted left and down by `offset`, the tint on top.
// The panel leaves a strip `offset` wide at the top and right where only the shadow shows.
void drawPanelMotif(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, VSTGUI::CCoord offset);

} // namespace Vst
} // namespace Steinberg
