/*
 * Handles the knob's value mapping, mouse, wheel and key input, and vector drawing. Angles map a
 * normalized value onto an arc and back. onMouseDown picks a drag mode and records the entry
 * value, onMouseMoved derives new values from it, and onMouseUp or onMouseCancel ends the edit
 * begun on mouse down. Every input change goes through setValueAndNotify, which clamps the value
 * and notifies only on a real change. CKnob paints the corona outline, then the corona, then the
 * handle.
 */
#include "toolkit/cknob.h"

#include "toolkit/cframe.h"

#include <cmath>

namespace VSTGUI {

namespace {
constexpr double kTwoPi = 2. * M_PI;
float clampUnit(float v)
{
    // NaN fails both tests and becomes 0.
    return v > 1.f ? 1.f : (v >= 0.f ? v : 0.f);
}
} // namespace

CKnobBase::CKnobBase(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
    : CControl(size, listener, tag, background), startAngle(static_cast<float>(3. * M_PI / 4.)),
      rangeAngle(static_cast<float>(3. * M_PI / 2.))
{}

void CKnobBase::setStartAngle(float val)
{
    startAngle = val;
    setDirty();
}

void CKnobBase::setRangeAngle(float val)
{
    rangeAngle = val;
    setDirty();
}

void CKnobBase::valueToPoint(CPoint& point) const
{
    // Example: a 40 by 40 view with inset 3 and value 0 gives alpha 3/4 pi and the point (7.98,
    // 32.02), lower left. The radii are each half-size minus inset, so non-square views follow an
    // ellipse.
    const double alpha = startAngle + getValueNormalized() * rangeAngle;
    const CPoint c(getWidth() / 2., getHeight() / 2.);
    point.x = c.x + std::cos(alpha) * (c.x - inset);
    point.y = c.y + std::sin(alpha) * (c.y - inset);
}

float CKnobBase::valueFromPoint(CPoint& point) const
{
    const CPoint c(getWidth() / 2., getHeight() / 2.);
    const double alpha = std::atan2(point.y - c.y, point.x - c.x);
    const double range = std::fabs(static_cast<double>(rangeAngle));
    if (range == 0.)
        return 0.f;
    // t is the angle from the start, measured in the direction the range runs and wrapped into 0
    // to 2 pi. Example with the defaults: the top centre gives atan2 = -pi/2, t = -5/4 pi + 2 pi =
    // 3/4 pi, and the value 0.5.
    double t = (alpha - startAngle) * (rangeAngle < 0 ? -1. : 1.);
    t = std::fmod(t, kTwoPi);
    if (t < 0)
        t += kTwoPi;
    if (t <= range)
        return static_cast<float>(t / range);
    // In the gap between the ends: the nearer end.
    return (t - range) < (kTwoPi - t) ? 1.f : 0.f;
}

int32_t CKnobBase::effectiveKnobMode() const
{
    // The knob's own mode wins. Otherwise the frame's mode applies, and a knob without a frame
    // uses circular mode.
    if (knobMode >= 0)
        return knobMode;
    if (auto* frame = getFrame())
        return frame->getKnobMode();
    return kCircularMode;
}

void CKnobBase::setValueAndNotify(float normalized)
{
    const float old = value;
    setValueNormalized(clampUnit(normalized));
    bounceValue();
    // Notification only on change, so repeated moves that land on the same value send nothing.
    if (value != old) {
        invalid();
        valueChanged();
    }
}

CMouseEventResult CKnobBase::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // That path does not begin an edit or start tracking, so later moves and releases are ignored.
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;

    // This edit is closed by endEdit in onMouseUp or onMouseCancel.
    beginEdit();
    tracking = true;
    firstPoint = lastPoint = where;
    entryValue = getValueNormalized();
    oldButton = buttons;
    dragMode = effectiveKnobMode();
    if (buttons.getModifierState() & kShift)
        dragMode = kLinearMode;
    if (dragMode == kLinearMode) {
        // 200 pixels for the whole range; Shift makes it finer.
        range = 200.f;
        if (buttons.getModifierState() & kShift)
            range *= zoomFactor * 4.f;
        coef = 1.f / range;
        return kMouseEventHandled;
    }
    CPoint local = where;
    // where is in the parent's coordinates; valueFromPoint needs the view's own.
    local.offset(-size.left, -size.top);
    startValue = valueFromPoint(local);
    // Only plain circular mode jumps to the clicked angle; relative mode keeps the value until the
    // mouse moves.
    if (dragMode == kCircularMode)
        setValueAndNotify(startValue);
    return kMouseEventHandled;
}

CMouseEventResult CKnobBase::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!tracking)
        return kMouseEventNotHandled;
    if (where == lastPoint)
        return kMouseEventHandled;
    lastPoint = where;
    float v = getValueNormalized();
    if (dragMode == kLinearMode) {
        // Upward and rightward motion both add. Example: entry 0.5 moved up 50 pixels at coef
        // 1/200 gives 0.75. The value is measured from the first point, not from the last move.
        const double diff = (firstPoint.y - where.y) + (where.x - firstPoint.x);
        v = static_cast<float>(entryValue + diff * coef);
    } else {
        CPoint local = where;
        local.offset(-size.left, -size.top);
        const float pointValue = valueFromPoint(local);
        // Relative mode adds the angular change since the click to the entry value.
        if (dragMode == kRelativCircularMode)
            v = entryValue + (pointValue - startValue);
        else if (std::fabs(pointValue - v) <= 0.5f)
            v = pointValue; // no jump across the gap between the ends
    }
    setValueAndNotify(v);
    return kMouseEventHandled;
}

CMouseEventResult CKnobBase::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!tracking)
        return kMouseEventNotHandled;
    tracking = false;
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnobBase::onMouseCancel()
{
    if (!tracking)
        return kMouseEventNotHandled;
    tracking = false;
    // Cancel restores the value from before the drag before closing the edit.
    setValueAndNotify(entryValue);
    endEdit();
    return kMouseEventHandled;
}

bool CKnobBase::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                        const CButtonState& buttons)
{
    if (!getMouseEnabled())
        return false;
    float step = wheelInc;
    if (buttons.getModifierState() & kShift)
        step *= 0.1f;
    const float d = (buttons & kMouseWheelInverted) ? -distance : distance;
    // The wheel step forms one edit of its own.
    beginEdit();
    setValueAndNotify(getValueNormalized() + d * step);
    endEdit();
    return true;
}

int32_t CKnobBase::onKeyDown(VstKeyCode& keyCode)
{
    float direction = 0.f;
    switch (keyCode.virt) {
    case VKEY_UP:
    case VKEY_RIGHT:
        direction = 1.f;
        break;
    case VKEY_DOWN:
    case VKEY_LEFT:
        direction = -1.f;
        break;
    default:
        // -1 leaves other keys unhandled; 1 reports the arrow key as used.
        return -1;
    }
    float step = wheelInc;
    if (keyCode.modifier & MODIFIER_SHIFT)
        step *= 0.1f;
    beginEdit();
    setValueAndNotify(getValueNormalized() + direction * step);
    endEdit();
    return 1;
}

CKnob::CKnob(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset, int32_t drawStyle)
    : CKnobBase(size, listener, tag, background), offset(offset), drawStyle(drawStyle)
{
    setHandleBitmap(handle);
}

CKnob::CKnob(const CKnob& k)
    : CKnobBase(k), offset(k.offset), drawStyle(k.drawStyle), colorHandle(k.colorHandle),
      colorShadowHandle(k.colorShadowHandle), coronaColor(k.coronaColor), handleLineWidth(k.handleLineWidth),
      coronaInset(k.coronaInset), coronaOutlineWidthAdd(k.coronaOutlineWidthAdd)
{
    // A copy never inherits a drag in progress.
    tracking = false;
    // The copy takes its own reference to the shared handle bitmap.
    setHandleBitmap(k.handleBitmap);
}

CKnob::~CKnob()
{
    // Releases the reference this knob holds.
    setHandleBitmap(nullptr);
}

void CKnob::setHandleBitmap(CBitmap* bitmap)
{
    // The new bitmap is retained before the old one is released, so setting the same bitmap again
    // cannot release it.
    if (bitmap)
        bitmap->remember();
    if (handleBitmap)
        handleBitmap->forget();
    handleBitmap = bitmap;
    setDirty();
}

void CKnob::draw(CDrawContext* context)
{
    if (drawStyle & kCoronaOutline)
        drawCoronaOutline(context);
    if (drawStyle & kCoronaDrawing)
        drawCorona(context);
    if (handleBitmap)
        drawHandle(context);
    else if (!(drawStyle & kSkipHandleDrawing)) {
        if (drawStyle & kHandleCircleDrawing)
            drawHandleAsCircle(context);
        else
            drawHandleAsLine(context);
    }
    // Each part is drawn over the ones before it, so the handle stays on top of the corona.
    setDirty(false);
}

// Bitmaps are not drawn by this toolkit; a handle bitmap shows as the vector handle.
void CKnob::drawHandle(CDrawContext* context)
{
    drawHandleAsLine(context);
}

void CKnob::drawHandleAsLine(CDrawContext* context) const
{
    CPoint where;
    valueToPoint(where);
    CPoint origin(getWidth() / 2., getHeight() / 2.);
    where.offset(size.left, size.top);
    origin.offset(size.left, size.top);
    context->setDrawMode(kAntiAliasing);
    context->setLineWidth(handleLineWidth);
    context->setFrameColor(colorShadowHandle);
    // The shadow is offset by (1,1) and drawn first, so the handle line covers it.
    context->drawLine(CPoint(where).offset(1, 1), CPoint(origin).offset(1, 1));
    context->setFrameColor(colorHandle);
    context->drawLine(where, origin);
}

void CKnob::drawHandleAsCircle(CDrawContext* context) const
{
    CPoint where;
    valueToPoint(where);
    where.offset(size.left, size.top);
    // Radius at least 2, so an inset of 0 still leaves a visible dot.
    const CCoord radius = std::max<CCoord>(2., inset);
    CRect r(where.x - radius, where.y - radius, where.x + radius, where.y + radius);
    context->setDrawMode(kAntiAliasing);
    context->setLineWidth(handleLineWidth);
    context->setFrameColor(colorShadowHandle);
    context->setFillColor(colorHandle);
    context->drawEllipse(r, kDrawFilledAndStroked);
}

void CKnob::addArc(CGraphicsPath* path, const CRect& r, double startRadians, double sweepRadians) const
{
    const double startDegrees = startRadians * 180. / M_PI;
    const double endDegrees = (startRadians + sweepRadians) * 180. / M_PI;
    // Example: the default start of 3/4 pi becomes 135 degrees, and the full range ends at 405. A
    // negative sweep runs counterclockwise.
    path->addArc(r, startDegrees, endDegrees, sweepRadians > 0);
}

void CKnob::drawCorona(CDrawContext* context) const
{
    CRect r = size;
    // Half the line width is inset so the stroke stays inside the view.
    r.inset(coronaInset + handleLineWidth / 2., coronaInset + handleLineWidth / 2.);
    if (r.isEmpty())
        return;
    double v = getValueNormalized();
    double from = startAngle;
    double sweep = v * rangeAngle;
    if (drawStyle & kCoronaInverted) {
        from = startAngle + v * rangeAngle;
        sweep = (1. - v) * rangeAngle;
    }
    if (drawStyle & kCoronaFromCenter) {
        // This is checked after the inverted case, so from-centre wins when both flags are set.
        // Example: value 0.25 with the default range gives the sweep -3/8 pi, which runs
        // counterclockwise from the middle.
        from = startAngle + rangeAngle / 2.;
        sweep = (v - 0.5) * rangeAngle;
    }
    if (sweep == 0.)
        return;
    CGraphicsPath path;
    addArc(&path, r, from, sweep);
    context->setDrawMode(kAntiAliasing);
    context->setFrameColor(coronaColor);
    context->setLineWidth(handleLineWidth);
    CLineStyle style((drawStyle & kCoronaLineCapButt) ? CLineStyle::kLineCapButt : CLineStyle::kLineCapRound);
    if (drawStyle & kCoronaLineDashDot)
        style.setDashLengths({2., 2.});
    context->setLineStyle(style);
    context->drawGraphicsPath(&path, CDrawContext::kPathStroked);
    // The solid style is restored so later drawing is not dashed.
    context->setLineStyle(kLineSolid);
}

void CKnob::drawCoronaOutline(CDrawContext* context) const
{
    CRect r = size;
    r.inset(coronaInset + handleLineWidth / 2., coronaInset + handleLineWidth / 2.);
    if (r.isEmpty())
        return;
    CGraphicsPath path;
    addArc(&path, r, startAngle, rangeAngle);
    context->setDrawMode(kAntiAliasing);
    context->setFrameColor(colorShadowHandle);
    // The outline is wider than the corona line by coronaOutlineWidthAdd, and draw paints it
    // first, so it shows as a border around the corona.
    context->setLineWidth(handleLineWidth + coronaOutlineWidthAdd);
    context->setLineStyle(
        CLineStyle((drawStyle & kCoronaLineCapButt) ? CLineStyle::kLineCapButt : CLineStyle::kLineCapRound));
    context->drawGraphicsPath(&path, CDrawContext::kPathStroked);
    context->setLineStyle(kLineSolid);
}

} // namespace VSTGUI
