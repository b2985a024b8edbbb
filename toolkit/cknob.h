#pragma once
// Rotary knob: the value follows circular or vertical mouse drags, the wheel and the arrow
// keys; drawn as a handle line or circle, with an optional corona.

#include "toolkit/ccontrol.h"

namespace VSTGUI {

class CKnobBase : public CControl, public CMouseWheelEditingSupport {
public:
    CKnobBase(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background);
    CKnobBase(const CKnobBase& k) = default;

    // Angles in radians, clockwise on screen from 3 o'clock (y down); the default start is
    // 3/4 pi (7:30) and the range 3/2 pi (clockwise to 4:30).
    virtual void setStartAngle(float val);
    virtual float getStartAngle() const { return startAngle; }
    virtual void setRangeAngle(float val);
    virtual float getRangeAngle() const { return rangeAngle; }
    // Point of the handle for the current value, in the view's own coordinates (0,0 at top-left).
    virtual void valueToPoint(CPoint& point) const;
    // Value for a point in the view's own coordinates.
    virtual float valueFromPoint(CPoint& point) const;
    virtual void setInsetValue(CCoord val) { inset = val; }
    virtual CCoord getInsetValue() const { return inset; }
    // How much finer a Shift drag is (linear drags take 200 pixels for the whole range).
    virtual void setZoomFactor(float val) { zoomFactor = val; }
    virtual float getZoomFactor() const { return zoomFactor; }
    // Knob mode for this knob; -1 follows the frame's editor.
    void setKnobMode(int32_t mode) { knobMode = mode; }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

protected:
    int32_t effectiveKnobMode() const;
    void setValueAndNotify(float v);

    float startAngle;
    float rangeAngle;
    float zoomFactor{1.5f};
    CCoord inset{3.};
    int32_t knobMode{-1};

    // Drag state
    bool tracking{false};
    int32_t dragMode{kCircularMode};
    CPoint firstPoint;
    CPoint lastPoint;
    float entryValue{0.f};
    float startValue{0.f};
    float range{0.f};
    float coef{0.f};
    CButtonState oldButton;
};

class CKnob : public CKnobBase {
public:
    enum DrawStyle {
        kLegacyHandleLineDrawing = 0,
        kHandleCircleDrawing = 1 << 0,
        kCoronaDrawing = 1 << 1,
        kCoronaFromCenter = 1 << 2,
        kCoronaInverted = 1 << 3,
        kCoronaLineDashDot = 1 << 4,
        kCoronaOutline = 1 << 5,
        kCoronaLineCapButt = 1 << 6,
        kSkipHandleDrawing = 1 << 7
    };

    CKnob(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint(0, 0), int32_t drawStyle = kLegacyHandleLineDrawing);
    CKnob(const CKnob& k);
    ~CKnob() override;

    CBaseObject* newCopy() const override { return new CKnob(*this); }

    void draw(CDrawContext* context) override;
    virtual void drawHandle(CDrawContext* context);
    virtual void drawHandleAsLine(CDrawContext* context) const;
    virtual void drawHandleAsCircle(CDrawContext* context) const;
    virtual void drawCorona(CDrawContext* context) const;
    virtual void drawCoronaOutline(CDrawContext* context) const;

    void setDrawStyle(int32_t style)
    {
        drawStyle = style;
        setDirty();
    }
    int32_t getDrawStyle() const { return drawStyle; }
    void setCoronaColor(const CColor& c)
    {
        coronaColor = c;
        setDirty();
    }
    CColor getCoronaColor() const { return coronaColor; }
    void setColorShadowHandle(const CColor& c)
    {
        colorShadowHandle = c;
        setDirty();
    }
    CColor getColorShadowHandle() const { return colorShadowHandle; }
    void setColorHandle(const CColor& c)
    {
        colorHandle = c;
        setDirty();
    }
    CColor getColorHandle() const { return colorHandle; }
    void setHandleLineWidth(CCoord w)
    {
        handleLineWidth = w;
        setDirty();
    }
    CCoord getHandleLineWidth() const { return handleLineWidth; }
    void setCoronaInset(CCoord i)
    {
        coronaInset = i;
        setDirty();
    }
    CCoord getCoronaInset() const { return coronaInset; }
    void setCoronaOutlineWidthAdd(CCoord w)
    {
        coronaOutlineWidthAdd = w;
        setDirty();
    }
    CCoord getCoronaOutlineWidthAdd() const { return coronaOutlineWidthAdd; }
    virtual void setHandleBitmap(CBitmap* bitmap);
    CBitmap* getHandleBitmap() const { return handleBitmap; }

protected:
    // Path of the corona arc from the start angle to the value (or the centre).
    void addArc(CGraphicsPath* path, const CRect& r, double startAngle, double sweepAngle) const;

    CPoint offset;
    int32_t drawStyle;
    CColor colorHandle{kWhiteCColor};
    CColor colorShadowHandle{CColor(0x1c, 0x1c, 0x1c, 0xff)};
    CColor coronaColor{kWhiteCColor};
    CCoord handleLineWidth{1.};
    CCoord coronaInset{0.};
    CCoord coronaOutlineWidthAdd{2.};
    CBitmap* handleBitmap{nullptr};
};

} // namespace VSTGUI
