#pragma once
// A view with a value in [min, max], a tag and a listener that hears its changes.

#include "toolkit/cview.h"
#include "toolkit/icontrollistener.h"

namespace VSTGUI {

// Marker interfaces kept for the familiar class layout.
class IFocusDrawing {
public:
    virtual ~IFocusDrawing() = default;
};
class CMouseWheelEditingSupport {
public:
    virtual ~CMouseWheelEditingSupport() = default;
};
class IMultiBitmapControl {
public:
    virtual ~IMultiBitmapControl() = default;
};

class CControl : public CView, public IFocusDrawing {
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = 0,
             CBitmap* background = nullptr);
    CControl(const CControl& c);
    ~CControl() override;

    CBaseObject* newCopy() const override { return nullptr; }

    // Value in the control's own range; setValue clamps nothing (bounceValue does).
    virtual void setValue(float val);
    virtual float getValue() const { return value; }
    virtual void setValueNormalized(float val);
    virtual float getValueNormalized() const;
    virtual void setMin(float val) { vmin = val; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float val) { vmax = val; }
    virtual float getMax() const { return vmax; }
    float getRange() const { return vmax - vmin; }
    virtual void setOldValue(float val) { oldValue = val; }
    virtual float getOldValue() const { return oldValue; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void setWheelInc(float val) { wheelInc = val; }
    virtual float getWheelInc() const { return wheelInc; }
    // Clamps the value into [min, max].
    virtual void bounceValue();
    // Control-click (left button with Control) resets to the default value; true when it did.
    virtual bool checkDefaultValue(CButtonState button);

    virtual void setTag(int32_t val);
    virtual int32_t getTag() const { return tag; }
    virtual void setListener(IControlListener* l) { listener = l; }
    IControlListener* getListener() const { return listener; }

    // Edit gestures: the listener hears controlBeginEdit on the first begin and
    // controlEndEdit on the last end.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }
    // Tells the listener that the value changed.
    virtual void valueChanged();

    bool isDirty() const;
    void setDirty(bool val = true) override;

    void draw(CDrawContext* context) override;

protected:
    IControlListener* listener;
    int32_t tag;
    float value{0.f};
    float vmin{0.f};
    float vmax{1.f};
    float oldValue{1.f};
    float defaultValue{0.5f};
    float wheelInc{0.1f};
    int32_t editing{0};
};

} // namespace VSTGUI
