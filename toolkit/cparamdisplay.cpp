/*
 * Draws a control's float value as text. draw paints the back and frame through drawBack, then,
 * unless kNoTextStyle is set, insets the view rectangle by textInset and hands getDisplayText's
 * string to drawPlatformText. The string comes from the optional valueToString callback, or else
 * from printf formatting with valuePrecision digits. The font is reference counted: setFont takes
 * the new reference before dropping the old, and the destructor releases it by setting null.
 */
#include "toolkit/cparamdisplay.h"

#include <cstdio>

namespace VSTGUI {

// No listener and tag -1 are passed to CControl; font starts null, so setFont(kNormalFont) only
// takes a reference and has nothing to release.
CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, -1, background), font(nullptr), style(style)
{
    setFont(kNormalFont);
    setWantsFocus(false);
}

// font starts null here, so setFont takes this copy's own reference to p.font and the two copies
// can each release it.
CParamDisplay::CParamDisplay(const CParamDisplay& p)
    : CControl(p), font(nullptr), fontColor(p.fontColor), backColor(p.backColor), frameColor(p.frameColor),
      shadowColor(p.shadowColor), horiTxtAlign(p.horiTxtAlign), textInset(p.textInset), style(p.style),
      frameWidth(p.frameWidth), roundRectRadius(p.roundRectRadius), antialias(p.antialias),
      valuePrecision(p.valuePrecision), valueToString(p.valueToString)
{
    setFont(p.font);
}

CParamDisplay::~CParamDisplay()
{
    setFont(nullptr);
}

// Remembering before forgetting keeps the font alive when the current font is set again; a null
// fontID just releases the current one.
void CParamDisplay::setFont(CFontRef fontID)
{
    if (fontID)
        fontID->remember();
    if (font)
        font->forget();
    font = fontID;
    setDirty();
}

UTF8String CParamDisplay::getDisplayText() const
{
    // Zeroed buffer of the 256 bytes the callback's signature promises it.
    char text[256] = {0};
    if (valueToString && valueToString(value, text, const_cast<CParamDisplay*>(this))) {
        // Forces termination in case the callback filled all 256 bytes.
        text[255] = 0;
        return UTF8String(text);
    }
    // Callback missing or returning false: e.g. value 0.5 with precision 2 gives "0.50".
    std::snprintf(text, sizeof(text), "%.*f", static_cast<int>(valuePrecision), static_cast<double>(value));
    return UTF8String(text);
}

void CParamDisplay::drawBack(CDrawContext* context)
{
    if (style & kNoDrawStyle)
        return;
    const bool round = (style & kRoundRectStyle) != 0;
    CGraphicsPath roundPath;
    if (round) {
        CRect r = size;
        // The round path is inset by half the frame width so a stroke centred on it stays inside
        // size.
        r.inset(frameWidth / 2., frameWidth / 2.);
        // Radius is clamped to half the width and height so the corner arcs cannot cross; e.g. a
        // 40x10 view with frame 1 is inset to 39x9, rad = min(6, 19.5, 4.5) = 4.5.
        const CCoord rad = std::min({roundRectRadius, r.getWidth() / 2., r.getHeight() / 2.});
        roundPath.addArc(CRect(r.left, r.top, r.left + 2 * rad, r.top + 2 * rad), 180, 270, true);
        roundPath.addArc(CRect(r.right - 2 * rad, r.top, r.right, r.top + 2 * rad), 270, 360, true);
        roundPath.addArc(CRect(r.right - 2 * rad, r.bottom - 2 * rad, r.right, r.bottom), 0, 90, true);
        roundPath.addArc(CRect(r.left, r.bottom - 2 * rad, r.left + 2 * rad, r.bottom), 90, 180, true);
        roundPath.closeSubpath();
        context->setDrawMode(kAntiAliasing);
    }
    // The fill is skipped for a transparent view or a fully transparent back colour; the same path
    // or rectangle is then reused for the frame.
    if (!getTransparency() && backColor.alpha > 0) {
        context->setFillColor(backColor);
        if (round)
            context->drawGraphicsPath(&roundPath, CDrawContext::kPathFilled);
        else
            context->drawRect(size, kDrawFilled);
    }
    // The frame is skipped with kNoFrame, a fully transparent frame colour or a zero width.
    if (!(style & kNoFrame) && frameColor.alpha > 0 && frameWidth > 0) {
        context->setFrameColor(frameColor);
        context->setLineWidth(frameWidth);
        if (round)
            context->drawGraphicsPath(&roundPath, CDrawContext::kPathStroked);
        else
            context->drawRect(size, kDrawStroked);
    }
}

void CParamDisplay::drawPlatformText(CDrawContext* context, const UTF8String& string, const CRect& rect)
{
    if (string.empty())
        return;
    // A null font falls back to kNormalFont.
    context->setFont(font ? font : kNormalFont);
    if (style & kShadowText) {
        context->setFontColor(shadowColor);
        // The shadow is drawn first, one unit right and down, so the main text lands on top of it.
        context->drawString(string, CRect(rect).offset(1, 1), horiTxtAlign, antialias);
    }
    context->setFontColor(fontColor);
    context->drawString(string, rect, horiTxtAlign, antialias);
}

void CParamDisplay::draw(CDrawContext* context)
{
    drawBack(context);
    if (!(style & kNoTextStyle)) {
        CRect textRect = size;
        textRect.inset(textInset.x, textInset.y);
        drawPlatformText(context, getDisplayText(), textRect);
    }
    setDirty(false);
}

} // namespace VSTGUI
