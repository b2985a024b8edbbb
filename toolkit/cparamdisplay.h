/*
 * Declares CParamDisplay's appearance state. Every setter stores its value and marks the view
 * dirty; the drawing code reads these fields on the next draw, so no setter draws by itself.
 */
#pragma once
// A control that shows its value as text, with back colour, frame and font.

#include "toolkit/ccontrol.h"

#include <functional>

namespace VSTGUI {

class CParamDisplay : public CControl {
public:
    // Bits of the style mask, combined with OR; drawBack reads kNoDrawStyle, kRoundRectStyle and
    // kNoFrame, draw reads kNoTextStyle and drawPlatformText reads kShadowText.
    enum Style {
        kShadowText = 1 << 2,
        k3DIn = 1 << 3,
        k3DOut = 1 << 4,
        kNoTextStyle = 1 << 11,
        kNoDrawStyle = 1 << 12,
        kRoundRectStyle = 1 << 13,
        kNoFrame = 1 << 14
    };
    using ValueToStringFunction =
        std::function<bool(float value, char utf8String[256], CParamDisplay* display)>;

    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    CParamDisplay(const CParamDisplay& p);
    ~CParamDisplay() override;

    // Goes through the copy constructor, which takes its own font reference.
    CBaseObject* newCopy() const override { return new CParamDisplay(*this); }

    // Takes a reference on the new font and releases the old one; null is allowed and drawing then
    // uses kNormalFont.
    virtual void setFont(CFontRef fontID);
    CFontRef getFont() const { return font; }
    virtual void setFontColor(CColor color)
    {
        fontColor = color;
        setDirty();
    }
    CColor getFontColor() const { return fontColor; }
    virtual void setBackColor(CColor color)
    {
        backColor = color;
        setDirty();
    }
    CColor getBackColor() const { return backColor; }
    virtual void setFrameColor(CColor color)
    {
        frameColor = color;
        setDirty();
    }
    CColor getFrameColor() const { return frameColor; }
    virtual void setShadowColor(CColor color)
    {
        shadowColor = color;
        setDirty();
    }
    CColor getShadowColor() const { return shadowColor; }
    virtual void setHoriAlign(CHoriTxtAlign hAlign)
    {
        horiTxtAlign = hAlign;
        setDirty();
    }
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }
    virtual void setTextInset(const CPoint& p)
    {
        textInset = p;
        setDirty();
    }
    CPoint getTextInset() const { return textInset; }
    virtual void setStyle(int32_t val)
    {
        style = val;
        setDirty();
    }
    int32_t getStyle() const { return style; }
    virtual void setFrameWidth(CCoord w)
    {
        frameWidth = w;
        setDirty();
    }
    CCoord getFrameWidth() const { return frameWidth; }
    virtual void setRoundRectRadius(CCoord r)
    {
        roundRectRadius = r;
        setDirty();
    }
    CCoord getRoundRectRadius() const { return roundRectRadius; }
    virtual void setAntialias(bool state)
    {
        antialias = state;
        setDirty();
    }
    bool getAntialias() const { return antialias; }
    // Digits after the decimal point in the fallback formatting; unlike the other setters it is
    // not virtual.
    void setPrecision(uint8_t precision)
    {
        valuePrecision = precision;
        setDirty();
    }
    uint8_t getPrecision() const { return valuePrecision; }
    // An empty function restores the numeric formatting.
    void setValueToStringFunction(const ValueToStringFunction& f)
    {
        valueToString = f;
        setDirty();
    }

    void draw(CDrawContext* context) override;

protected:
    // The text shown; the value formatted here, the label's text in CTextLabel.
    virtual UTF8String getDisplayText() const;
    void drawBack(CDrawContext* context);
    virtual void drawPlatformText(CDrawContext* context, const UTF8String& string, const CRect& rect);

    // Counted reference, may be null.
    CFontRef font;
    CColor fontColor{kWhiteCColor};
    CColor backColor{kBlackCColor};
    CColor frameColor{kBlackCColor};
    CColor shadowColor{kRedCColor};
    CHoriTxtAlign horiTxtAlign{kCenterText};
    // Subtracted from each side of the view before the text is placed: x left and right, y top and
    // bottom.
    CPoint textInset;
    // Bitmask of Style values.
    int32_t style;
    // Line width of the frame, also used to inset the rounded path.
    CCoord frameWidth{1.};
    // Requested corner radius; drawBack clamps it to fit the view.
    CCoord roundRectRadius{6.};
    bool antialias{true};
    uint8_t valuePrecision{2};
    // Optional; empty means printf formatting of the value.
    ValueToStringFunction valueToString;
};

} // namespace VSTGUI
