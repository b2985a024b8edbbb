#pragma once
// The base view: a rectangle in its parent's coordinates that draws itself and takes
// mouse, wheel and key events.

#include "toolkit/cbitmap.h"
#include "toolkit/cbuttonstate.h"
#include "toolkit/cdrawcontext.h"
#include "toolkit/iviewlistener.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace VSTGUI {

class CFrame;
class CViewContainer;
class IController;

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    CView(const CView& view);
    ~CView() override;

    CBaseObject* newCopy() const override { return new CView(*this); }

    // Drawing
    virtual void draw(CDrawContext* context);
    // updateRect in the same coordinates as the view size; the default calls draw.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual bool checkUpdate(const CRect& updateRect) const { return updateRect.rectOverlap(size); }
    // Dirty views are redrawn on the frame's next idle. Safe to call from any thread.
    virtual void setDirty(bool state = true);
    bool isDirty() const { return dirty.load(std::memory_order_relaxed); }
    // Asks for a redraw of the whole view / of a rectangle in the view's parent coordinates.
    virtual void invalid() { invalidRect(size); }
    virtual void invalidRect(const CRect& rect);

    // Mouse; where is in the view's parent coordinates (like the view size).
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons)
    {
        return kMouseEventNotImplemented;
    }
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons)
    {
        return kMouseEventNotImplemented;
    }
    // distance: wheel steps, positive up/away. Returns true when handled.
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
    {
        return onWheel(where, kMouseWheelAxisY, distance, buttons);
    }
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = -1)
    {
        return mouseableArea.pointInside(where);
    }

    // Keys (sent to the focus view): 1 handled, -1 not handled.
    virtual int32_t onKeyDown(VstKeyCode& keyCode) { return -1; }
    virtual int32_t onKeyUp(VstKeyCode& keyCode) { return -1; }

    void setMouseEnabled(bool enable = true) { mouseEnabled = enable; }
    bool getMouseEnabled() const { return mouseEnabled; }
    void setVisible(bool state);
    bool isVisible() const { return visible; }
    void setTransparency(bool val) { transparent = val; }
    bool getTransparency() const { return transparent; }
    void setAlphaValue(float alpha)
    {
        alphaValue = alpha;
        setDirty();
    }
    float getAlphaValue() const { return alphaValue; }
    void setWantsFocus(bool state) { wantsFocus = state; }
    bool getWantsFocus() const { return wantsFocus; }
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return background; }

    // Size
    const CRect& getViewSize() const { return size; }
    virtual void setViewSize(const CRect& rect, bool invalid = true);
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }
    const CRect& getMouseableArea() const { return mouseableArea; }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    CRect getVisibleViewSize() const;
    virtual bool sizeToFit() { return false; }

    // Hierarchy
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return attachedFlag; }
    CView* getParentView() const { return parentView; }
    CFrame* getFrame() const { return parentFrame; }
    virtual CViewContainer* asViewContainer() { return nullptr; }
    virtual const CViewContainer* asViewContainer() const { return nullptr; }
    // Converts between the view's parent coordinates and frame (unzoomed) coordinates.
    CPoint& localToFrame(CPoint& point) const;
    CPoint& frameToLocal(CPoint& point) const;

    // Focus
    virtual void takeFocus();
    virtual void looseFocus();

    // Listeners (not owned)
    void registerViewListener(IViewListener* listener);
    void unregisterViewListener(IViewListener* listener);

    // Controller owned by this view (a sub-controller of the UI description); deleted (or
    // forgotten, if reference counted) after the view's children when the view goes.
    void setController(IController* controller);
    IController* getController() const { return ownedController; }

protected:
    void beforeDelete() override;
    template <class F>
    void forEachListener(F f)
    {
        auto copy = listeners;
        for (auto* l : copy)
            if (std::find(listeners.begin(), listeners.end(), l) != listeners.end())
                f(l);
    }
    void setParentView(CView* parent) { parentView = parent; }
    void setParentFrame(CFrame* frame) { parentFrame = frame; }

    CRect size;
    CRect mouseableArea;

private:
    friend class CViewContainer;
    friend class CFrame;
    void deleteOwnedController();

    CView* parentView{nullptr};
    CFrame* parentFrame{nullptr};
    CBitmap* background{nullptr};
    IController* ownedController{nullptr};
    std::vector<IViewListener*> listeners;
    std::atomic<bool> dirty{false};
    bool mouseEnabled{true};
    bool visible{true};
    bool transparent{false};
    bool wantsFocus{false};
    bool attachedFlag{false};
    float alphaValue{1.f};
};

} // namespace VSTGUI
