/*
 * Implements the value, range, tag and edit-gesture state that every control shares. Setters
 * change the value and mark the view dirty without telling anyone. The listener hears about a
 * change only when a subclass calls valueChanged, and about a gesture through beginEdit and
 * endEdit, which nest by counting.
 */
#include "toolkit/ccontrol.h"

namespace VSTGUI {

CControl::CControl(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag)
{
    setBackground(background);
    setWantsFocus(true);
}

CControl::CControl(const CControl& c)
    : CView(c), listener(c.listener), tag(c.tag), value(c.value), vmin(c.vmin), vmax(c.vmax),
      oldValue(c.oldValue), defaultValue(c.defaultValue), wheelInc(c.wheelInc)
{}

CControl::~CControl() = default;

void CControl::setValue(float val)
{
    if (val != value) {
        value = val;
        setDirty(true);
    }
}

// An empty range gives 0 instead of dividing by zero. For min 0, max 10 and value 5 this gives
// 0.5; a reversed range also works, as min 10, max 0 and value 2 give 0.8.
float CControl::getValueNormalized() const
{
    const float r = getRange();
    if (r == 0.f)
        return 0.f;
    return (value - vmin) / r;
}

void CControl::setValueNormalized(float val)
{
    // Above 1 clamps to 1, and below 0 or NaN goes to 0, before mapping back into the range.
    if (val > 1.f)
        val = 1.f;
    else if (!(val >= 0.f)) // also NaN
        val = 0.f;
    setValue(vmin + val * getRange());
}

void CControl::bounceValue()
{
    // Sorts the bounds so that a reversed range clamps too; a NaN value fails both tests and ends
    // at the lower bound.
    const float lo = std::min(vmin, vmax);
    const float hi = std::max(vmin, vmax);
    if (value > hi)
        value = hi;
    else if (!(value >= lo))
        value = lo;
}

bool CControl::checkDefaultValue(CButtonState button)
{
    // The modifiers must be exactly Control: Control with Shift does not reset.
    if (!button.isLeftButton() || button.getModifierState() != kControl)
        return false;
    const float old = value;
    beginEdit();
    setValue(defaultValue);
    bounceValue();
    if (value != old) {
        invalid();
        valueChanged();
    }
    endEdit();
    return true;
}

void CControl::setTag(int32_t val)
{
    // The listener hears the old tag before the change and the new one after it.
    if (listener)
        listener->controlTagWillChange(this);
    tag = val;
    if (listener)
        listener->controlTagDidChange(this);
}

void CControl::beginEdit()
{
    // Nested gestures count up; only the outermost begin reaches the listener.
    if (++editing == 1 && listener)
        listener->controlBeginEdit(this);
}

void CControl::endEdit()
{
    // An endEdit without a matching beginEdit is ignored, so the count never goes negative.
    if (editing <= 0)
        return;
    if (--editing == 0 && listener)
        listener->controlEndEdit(this);
}

void CControl::valueChanged()
{
    if (listener)
        listener->valueChanged(this);
}

bool CControl::isDirty() const
{
    return CView::isDirty();
}
void CControl::setDirty(bool val)
{
    CView::setDirty(val);
}

void CControl::draw(CDrawContext* context)
{
    setDirty(false);
}

} // namespace VSTGUI
