/*
 * Declares three button controls built on CControl, each drawn as a coloured rectangle instead of
 * a bitmap. The kick button keeps the press state that its mouse and key handlers share. The
 * on/off button keeps the colours for its off, on and frame states. The text button adds a title,
 * a reference-counted font, a colour pair for each part, and a style that chooses kick or switch
 * behaviour.
 */
#pragma once
// Buttons: a kick button (max while pressed, min when released), an on/off switch and a
// titled button in either behaviour. Without bitmaps they draw plain coloured rectangles.

#include "toolkit/ccontrol.h"

namespace VSTGUI {

// Holds the maximum while pressed and the minimum otherwise, driven by the left button or by an
// unmodified Return, Enter or Space.
class CKickButton : public CControl, public IMultiBitmapControl {
public:
    CKickButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                const CPoint& offset = CPoint(0, 0));
    CKickButton(const CRect& size, IControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint(0, 0));
    CKickButton(const CKickButton& b) = default;

    // Copies through the defaulted copy constructor, so the press state is copied along.
    CBaseObject* newCopy() const override { return new CKickButton(*this); }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;

protected:
    // Stored from the constructor.
    CPoint offset;
    // The value at the start of the last press.
    float entryValue{0.f};
    // True between press and release; move and release events are ignored while it is false.
    bool pressed{false};
};

// Flips between minimum and maximum on each left press or unmodified Return, Enter or Space.
class COnOffButton : public CControl, public IMultiBitmapControl {
public:
    // Bit flags for the style value, which is only stored and returned.
    enum { kPreListenerUpdate = 1 << 0, kPostListenerUpdate = 1 << 1 };

    COnOffButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                 CBitmap* background = nullptr, int32_t style = kPreListenerUpdate);
    COnOffButton(const COnOffButton& b) = default;

    CBaseObject* newCopy() const override { return new COnOffButton(*this); }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

    int32_t getStyle() const { return style; }
    void setStyle(int32_t s) { style = s; }

    // Colours of the vector drawing (off, on, frame).
    void setOffColor(const CColor& c)
    {
        offColor = c;
        setDirty();
    }
    void setOnColor(const CColor& c)
    {
        onColor = c;
        setDirty();
    }
    void setFrameColor(const CColor& c)
    {
        frameColor = c;
        setDirty();
    }

protected:
    // Flips the value as one complete edit gesture, so the listener hears begin, change and end
    // together.
    void toggle();

    int32_t style;
    bool pressed{false};
    // The grey off colour, the blue on colour and the dark frame colour, drawn in the vector look.
    CColor offColor{CColor(70, 70, 70, 255)};
    CColor onColor{CColor(0, 162, 232, 255)};
    CColor frameColor{CColor(20, 20, 20, 255)};
};

// A button with a title, as a kick button (kKickStyle) or an on/off switch (kOnOffStyle).
class CTextButton : public CKickButton {
public:
    // Kick style forwards every mouse event to CKickButton; on/off style flips the value when the
    // button is released inside it.
    enum Style { kKickStyle = 0, kOnOffStyle };

    CTextButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                UTF8StringPtr title = nullptr, Style style = kKickStyle);
    // Written by hand so that the copy takes its own reference on the font.
    CTextButton(const CTextButton& b);
    ~CTextButton() override;

    CBaseObject* newCopy() const override { return new CTextButton(*this); }

    void setTitle(const UTF8String& t)
    {
        title = t;
        setDirty();
    }
    const UTF8String& getTitle() const { return title; }
    // Takes a reference on the new font and gives up the old one; null is allowed and draws in the
    // system font.
    void setFont(CFontRef f);
    CFontRef getFont() const { return font; }
    void setTextColor(const CColor& c)
    {
        textColor = c;
        setDirty();
    }
    CColor getTextColor() const { return textColor; }
    void setTextColorHighlighted(const CColor& c)
    {
        textColorHighlighted = c;
        setDirty();
    }
    void setFrameColor(const CColor& c)
    {
        frameColor = c;
        setDirty();
    }
    void setFrameColorHighlighted(const CColor& c)
    {
        frameColorHighlighted = c;
        setDirty();
    }
    void setBackColor(const CColor& c)
    {
        backColor = c;
        setDirty();
    }
    void setBackColorHighlighted(const CColor& c)
    {
        backColorHighlighted = c;
        setDirty();
    }
    // Changes only how the next press is handled; nothing is marked dirty, since draw does not
    // look at the style.
    void setStyle(Style s) { style = s; }
    Style getStyle() const { return style; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;

private:
    UTF8String title;
    Style style;
    // The font is reference-counted, through setFont only.
    CFontRef font{nullptr};
    CColor textColor{kBlackCColor};
    CColor textColorHighlighted{kWhiteCColor};
    CColor frameColor{kBlackCColor};
    CColor frameColorHighlighted{kBlackCColor};
    CColor backColor{CColor(220, 220, 220, 255)};
    CColor backColorHighlighted{CColor(90, 90, 90, 255)};
    // True between a press and its release or cancel in on/off style, so that each beginEdit meets
    // one endEdit.
    bool trackingOnOff{false};
};

} // namespace VSTGUI
