/*
 * Implements three button controls that draw themselves as flat rectangles and report to their
 * listener through CControl's edit gesture (beginEdit, valueChanged, endEdit). A kick button holds
 * its maximum while the left button or a press key is held inside it, and drops back to its
 * minimum on release. An on/off button flips between minimum and maximum on each press. A text
 * button draws a titled rectangle and works either as a kick button, by forwarding to the base
 * class, or as a switch that flips on release.
 */
#include "toolkit/cbuttons.h"

namespace VSTGUI {

namespace {
// Drawn without anti-aliasing, filled first and then framed with a 1-wide line, which drawRect
// places inside `size`.
void drawPlainButton(CDrawContext* context, const CRect& size, bool on, const CColor& offColor,
                     const CColor& onColor, const CColor& frameColor)
{
    context->setDrawMode(kAliasing);
    context->setFillColor(on ? onColor : offColor);
    context->drawRect(size, kDrawFilled);
    context->setLineWidth(1.);
    context->setFrameColor(frameColor);
    context->drawRect(size, kDrawStroked);
}

// Return, Enter and Space count as a press; callers check the modifiers themselves.
bool isPressKey(const VstKeyCode& key)
{
    return key.virt == VKEY_RETURN || key.virt == VKEY_ENTER || key.virt == VKEY_SPACE;
}
} // namespace

// Kick button

CKickButton::CKickButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                         const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset)
{}

CKickButton::CKickButton(const CRect& size, IControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                         CBitmap* background, const CPoint& offset)
    : CKickButton(size, listener, tag, background, offset)
{}

void CKickButton::draw(CDrawContext* context)
{
    // Lit when the value lies above the middle of the range: with min 0 and max 1, a value of 1
    // passes 1 > 0.5 and takes the light colour.
    drawPlainButton(context, size, value > vmin + getRange() / 2.f, CColor(80, 80, 80, 255),
                    CColor(170, 170, 170, 255), CColor(20, 20, 20, 255));
    setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Each press is one edit gesture, so the listener hears begin here and end in onMouseUp.
    entryValue = value;
    pressed = true;
    beginEdit();
    // Reuses the move logic, so a press inside the button already jumps the value to the maximum.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!pressed)
        return kMouseEventNotHandled;
    // Maximum while the pointer is inside, minimum when it is dragged out; the listener hears only
    // real changes.
    const float newValue = size.pointInside(where) ? getMax() : getMin();
    if (newValue != value) {
        value = newValue;
        invalid();
        valueChanged();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!pressed)
        return kMouseEventNotHandled;
    pressed = false;
    // Every release goes back to the minimum, even when the pointer was dragged outside.
    if (value != getMin()) {
        value = getMin();
        invalid();
        valueChanged();
    }
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseCancel()
{
    // Ends the gesture through onMouseUp, which resets to the minimum and closes the edit.
    CPoint outside(size.left - 1, size.top - 1);
    return onMouseUp(outside, CButtonState());
}

int32_t CKickButton::onKeyDown(VstKeyCode& keyCode)
{
    // Only an unmodified press key is taken; -1 leaves any other key to the caller.
    if (!isPressKey(keyCode) || keyCode.modifier != 0)
        return -1;
    // Key repeat while already pressed is swallowed, so one hold never opens a second edit
    // gesture.
    if (!pressed) {
        CPoint inside = size.getCenter();
        onMouseDown(inside, CButtonState(kLButton));
    }
    return 1;
}

int32_t CKickButton::onKeyUp(VstKeyCode& keyCode)
{
    // The release is not checked for modifiers, so the key still ends the press if a modifier was
    // pressed meanwhile.
    if (!isPressKey(keyCode) || !pressed)
        return -1;
    CPoint inside = size.getCenter();
    onMouseUp(inside, CButtonState(kLButton));
    return 1;
}

// On/off button

COnOffButton::COnOffButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                           int32_t style)
    : CControl(size, listener, tag, background), style(style)
{}

void COnOffButton::draw(CDrawContext* context)
{
    drawPlainButton(context, size, getValueNormalized() > 0.5f, offColor, onColor, frameColor);
    setDirty(false);
}

void COnOffButton::toggle()
{
    beginEdit();
    // Above half the range counts as on and goes to the minimum; anything else goes to the
    // maximum.
    value = getValueNormalized() > 0.5f ? getMin() : getMax();
    invalid();
    valueChanged();
    endEdit();
}

// Switches on the press, like the familiar toolkit's on/off button.
CMouseEventResult COnOffButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    toggle();
    // Everything happens on the press, so no moves or release are asked for.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult COnOffButton::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    // A release after the press has nothing left to do.
    return kMouseEventHandled;
}
CMouseEventResult COnOffButton::onMouseCancel()
{
    return kMouseEventHandled;
}

int32_t COnOffButton::onKeyDown(VstKeyCode& keyCode)
{
    if (!isPressKey(keyCode) || keyCode.modifier != 0)
        return -1;
    toggle();
    return 1;
}

// Text button

CTextButton::CTextButton(const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr title,
                         Style style)
    : CKickButton(size, listener, tag, nullptr), title(title), style(style)
{
    // The font starts as null, so this takes the first reference on the system font.
    setFont(kSystemFont);
}

CTextButton::CTextButton(const CTextButton& b)
    : CKickButton(b), title(b.title), style(b.style), textColor(b.textColor),
      textColorHighlighted(b.textColorHighlighted), frameColor(b.frameColor),
      frameColorHighlighted(b.frameColorHighlighted), backColor(b.backColor),
      backColorHighlighted(b.backColorHighlighted)
{
    // The copied font pointer is not shared as is: setFont takes a reference of the copy's own.
    setFont(b.font);
}

CTextButton::~CTextButton()
{
    // Gives up the reference that setFont holds.
    setFont(nullptr);
}

void CTextButton::setFont(CFontRef f)
{
    // Takes the new reference before dropping the old one, so setting the same font again never
    // drops its last reference.
    if (f)
        f->remember();
    if (font)
        font->forget();
    font = f;
    setDirty();
}

void CTextButton::draw(CDrawContext* context)
{
    // The same midpoint test as the kick button; in the switch style this shows the on state.
    const bool highlighted = value > vmin + getRange() / 2.f;
    context->setDrawMode(kAntiAliasing);
    context->setFillColor(highlighted ? backColorHighlighted : backColor);
    context->drawRect(size, kDrawFilled);
    context->setLineWidth(1.);
    context->setFrameColor(highlighted ? frameColorHighlighted : frameColor);
    context->drawRect(size, kDrawStroked);
    if (!title.empty()) {
        // With no font set, the system font is used.
        context->setFont(font ? font : kSystemFont);
        context->setFontColor(highlighted ? textColorHighlighted : textColor);
        context->drawString(title, size, kCenterText);
    }
    setDirty(false);
}

CMouseEventResult CTextButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (style == kKickStyle)
        return CKickButton::onMouseDown(where, buttons);
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The switch only records the press here; the value flips on release.
    trackingOnOff = true;
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (style == kKickStyle)
        return CKickButton::onMouseMoved(where, buttons);
    return trackingOnOff ? kMouseEventHandled : kMouseEventNotHandled;
}

CMouseEventResult CTextButton::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (style == kKickStyle)
        return CKickButton::onMouseUp(where, buttons);
    if (!trackingOnOff)
        return kMouseEventNotHandled;
    trackingOnOff = false;
    // Releasing outside the button cancels the flip, but the edit gesture still ends.
    if (size.pointInside(where)) {
        value = getValueNormalized() > 0.5f ? getMin() : getMax();
        invalid();
        valueChanged();
    }
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseCancel()
{
    if (style == kKickStyle)
        return CKickButton::onMouseCancel();
    // A cancelled press never flips the value; it only closes the edit that was opened.
    if (trackingOnOff) {
        trackingOnOff = false;
        endEdit();
    }
    return kMouseEventHandled;
}

} // namespace VSTGUI
