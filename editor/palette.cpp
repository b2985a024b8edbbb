/*
 * Makes the scale-label font and draws the three-layer panel motif from the palette colours.
 */
#include "editor/palette.h"

namespace Steinberg {
namespace Vst {

VSTGUI::SharedPointer<VSTGUI::CFontDesc> makeScaleLabelFont()
{
    return VSTGUI::makeOwned<VSTGUI::CFontDesc>(kScaleLabelFontName, kScaleLabelFontSize, 0);
}

void drawPanelMotif(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, VSTGUI::CCoord offset)
{
    using VSTGUI::CRect;
    context->setFillColor(kShadowColor);
    context->drawRect(rect, VSTGUI::kDrawFilled);
    context->setFillColor(kPanelColor);
    // Example: rect (0,0,100,50) with offset 5 puts the panel at (-5,5,95,55).
    context->drawRect(CRect(rect.left - offset, rect.top + offset, rect.right - offset, rect.bottom + offset),
                      VSTGUI::kDrawFilled);
    context->setFillColor(kTintColor);
    context->drawRect(rect, VSTGUI::kDrawFilled);
}

} // namespace Vst
} // namespace Steinberg
