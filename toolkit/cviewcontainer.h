#pragma once
// A view holding child views. Children are placed in the container's own coordinates
// (origin at the container's top-left corner, then the container's transform).

#include "toolkit/cview.h"

#include <functional>
#include <vector>

namespace VSTGUI {

class CViewContainer : public CView {
public:
    explicit CViewContainer(const CRect& size);
    CViewContainer(const CViewContainer& other); // copies the children too
    ~CViewContainer() override;

    CBaseObject* newCopy() const override { return new CViewContainer(*this); }
    CViewContainer* asViewContainer() override { return this; }
    const CViewContainer* asViewContainer() const override { return this; }

    // Children: addView takes over the caller's reference.
    virtual bool addView(CView* view);
    virtual bool addView(CView* view, const CRect& mouseableArea, bool mouseEnabled = true);
    virtual bool addView(CView* view, CView* before);
    // withForget: drop the container's reference (usually deleting the view).
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    bool isChild(CView* view, bool deep = false) const;
    uint32_t getNbViews() const { return static_cast<uint32_t>(children.size()); }
    CView* getView(uint32_t index) const { return index < children.size() ? children[index] : nullptr; }
    bool hasChildren() const { return !children.empty(); }
    void forEachChild(const std::function<void(CView*)>& f) const;
    // Topmost visible child under the point (container's parent coordinates); with deep,
    // descends into containers. mouseEnabledOnly skips views with the mouse switched off.
    CView* getViewAt(const CPoint& where, bool deep = false, bool mouseEnabledOnly = false) const;
    template <class T>
    void getChildViewsOfType(std::vector<T*>& result, bool deep = false) const
    {
        for (auto* v : children) {
            if (auto* t = dynamic_cast<T*>(v))
                result.push_back(t);
            if (deep)
                if (auto* c = v->asViewContainer())
                    c->getChildViewsOfType<T>(result, deep);
        }
    }

    void setBackgroundColor(const CColor& color);
    CColor getBackgroundColor() const { return backgroundColor; }
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);

    // Transform of the children's coordinates (used for the frame's zoom).
    void setTransform(const CGraphicsTransform& t);
    const CGraphicsTransform& getTransform() const { return transform; }
    // From this container's parent coordinates to its children's coordinates, and back.
    CPoint& toChildCoordinates(CPoint& p) const;
    CPoint& fromChildCoordinates(CPoint& p) const;
    CRect& rectFromChildCoordinates(CRect& r) const;
    // A child asks for a redraw of a rectangle in the children's coordinates.
    void invalidChildRect(const CRect& rect);

    // CView
    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void invalidRect(const CRect& rect) override;
    void setViewSize(const CRect& rect, bool invalid = true) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;

    // Dirty children are invalidated (frame idle).
    void invalidateDirtyViews();
    // Child that currently receives the mouse after a press, if any.
    CView* getMouseDownView() const { return mouseDownView; }

protected:
    void beforeDelete() override;
    void drawChildren(CDrawContext* context, const CRect& updateRect);

    std::vector<CView*> children;
    CView* mouseDownView{nullptr};

private:
    CColor backgroundColor{kTransparentCColor};
    CGraphicsTransform transform;
};

} // namespace VSTGUI
