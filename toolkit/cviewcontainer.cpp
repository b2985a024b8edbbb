/*
 * Manages a list of child views for a container view: it adds and removes children, hit-tests and
 * draws them, and routes mouse and wheel events to them. Children live in the container's child
 * coordinates, which are offset to the container's top-left corner and then mapped through its
 * transform; every entry point converts the incoming point or rectangle once before using it. A
 * mouse press that a child handles makes that child the mouseDownView. Later move, up and cancel
 * events go only to that child until it lets go or is removed. Loops over children iterate a copy
 * of the list, so a callback may add or remove views while the loop runs.
 */
#include "toolkit/cviewcontainer.h"

#include "toolkit/cframe.h"

#include <algorithm>

namespace VSTGUI {

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other), backgroundColor(other.backgroundColor), transform(other.transform)
{
    // Each child is cloned through newCopy, and a clone that is not a CView is skipped. Children
    // are appended in the original order, so the stacking order is kept.
    for (auto* child : other.children)
        if (auto* copy = dynamic_cast<CView*>(child->newCopy()))
            addView(copy);
}

CViewContainer::~CViewContainer()
{
    // withForget defaults to true, so each child also loses the container's reference.
    removeAll();
}

void CViewContainer::beforeDelete()
{
    // Children go first, so that an owned sub-controller still hears about them.
    removeAll();
    CView::beforeDelete();
}

bool CViewContainer::addView(CView* view)
{
    // Only direct children count as duplicates; a view already nested deeper can still be added
    // here.
    if (!view || isChild(view))
        return false;
    // The last child in the list is drawn last, and getViewAt checks the list from the back, so a
    // new view ends up on top.
    children.push_back(view);
    // A detached container leaves its children detached; attached() attaches them later, when the
    // container itself is attached.
    if (isAttached()) {
        view->attached(this);
        view->invalid();
    }
    return true;
}

bool CViewContainer::addView(CView* view, const CRect& mouseableArea, bool mouseEnabled)
{
    if (!addView(view))
        return false;
    // The area and mouse flag are set after addView, so an attached view is already attached and
    // invalidated before they apply.
    view->setMouseableArea(mouseableArea);
    view->setMouseEnabled(mouseEnabled);
    return true;
}

bool CViewContainer::addView(CView* view, CView* before)
{
    if (!view || isChild(view))
        return false;
    // If before is null or not a child, find returns end() and the view is appended, just as the
    // one-argument addView does.
    auto it = std::find(children.begin(), children.end(), before);
    children.insert(it, view);
    if (isAttached()) {
        view->attached(this);
        view->invalid();
    }
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end())
        return false;
    // The redraw request goes out while the view is still in the list.
    view->invalid();
    children.erase(it);
    // Dropping the capture stops later move and up events from reaching a view that is no longer a
    // child.
    if (mouseDownView == view)
        mouseDownView = nullptr;
    if (view->isAttached())
        view->removed(this);
    // forget comes last because it may delete the view, and nothing may touch the view after that.
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    // Each removeView erases one entry, so the loop ends. Views are removed from the back, which
    // is the reverse of the order they were added.
    while (!children.empty())
        removeView(children.back(), withForget);
    mouseDownView = nullptr;
    return true;
}

bool CViewContainer::isChild(CView* view, bool deep) const
{
    for (auto* child : children) {
        if (child == view)
            return true;
        // The search is depth-first: a match inside a child container is found before the siblings
        // that come after it.
        if (deep)
            if (auto* c = child->asViewContainer())
                if (c->isChild(view, true))
                    return true;
    }
    return false;
}

void CViewContainer::forEachChild(const std::function<void(CView*)>& f) const
{
    // f runs on a snapshot, so it may add or remove children without invalidating the loop.
    auto copy = children;
    for (auto* child : copy)
        f(child);
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep, bool mouseEnabledOnly) const
{
    CPoint p = where;
    // Example: for a container at left 10 and top 20 with an identity transform, the point (15,25)
    // becomes (5,5). The child coordinates of this container are the parent coordinates of a
    // nested container, so the recursive call takes p unchanged.
    toChildCoordinates(p);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* v = *it;
        if (!v->isVisible() || (mouseEnabledOnly && !v->getMouseEnabled()))
            continue;
        if (!v->getViewSize().pointInside(p))
            continue;
        if (deep)
            if (auto* c = v->asViewContainer())
                if (CView* inner = c->getViewAt(p, true, mouseEnabledOnly))
                    return inner;
        // With deep set, a nested container that has no matching child at the point returns
        // itself.
        return v;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    backgroundColor = color;
    // This only marks the container dirty; the repaint waits for invalidateDirtyViews instead of
    // invalidating now.
    setDirty();
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& updateRect)
{
    // A fully transparent colour draws nothing, and that is the default background.
    if (backgroundColor.alpha == 0)
        return;
    CRect r = updateRect;
    // updateRect and size are both in parent coordinates, so the fill never spills outside the
    // container.
    r.bound(size);
    context->setFillColor(backgroundColor);
    context->drawRect(r, kDrawFilled);
}

void CViewContainer::setTransform(const CGraphicsTransform& t)
{
    transform = t;
    invalid();
}

CPoint& CViewContainer::toChildCoordinates(CPoint& p) const
{
    // The offset comes before the inverse transform. fromChildCoordinates applies the two steps in
    // the opposite order, so the two calls undo each other.
    p.offset(-size.left, -size.top);
    return transform.inverseTransform(p);
}

CPoint& CViewContainer::fromChildCoordinates(CPoint& p) const
{
    transform.transform(p);
    return p.offset(size.left, size.top);
}

CRect& CViewContainer::rectFromChildCoordinates(CRect& r) const
{
    transform.transform(r);
    return r.offset(size.left, size.top);
}

void CViewContainer::invalidChildRect(const CRect& rect)
{
    CRect r = rect;
    rectFromChildCoordinates(r);
    r.bound(size);
    // The rectangle is cut to the container's bounds, and one that lies wholly outside them
    // requests no redraw.
    if (!r.isEmpty())
        invalidRect(r);
}

void CViewContainer::invalidRect(const CRect& rect)
{
    CView::invalidRect(rect);
}

void CViewContainer::setViewSize(const CRect& rect, bool doInvalid)
{
    CView::setViewSize(rect, doInvalid);
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, size);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    // Example: with size (10,20,110,120), an identity transform and updateRect (0,0,50,50),
    // clipped becomes (10,20,50,50), and local later becomes (0,0,40,30) in child coordinates.
    CRect clipped = updateRect;
    clipped.bound(size);
    if (clipped.isEmpty())
        return;
    context->saveGlobalState();
    CRect oldClip;
    context->getClipRect(oldClip);
    // The new clip is intersected with the caller's clip, so a nested container can never paint
    // outside its ancestors.
    clipped.bound(oldClip);
    context->setClipRect(clipped);
    // The background is drawn before the child transform is set, in the same parent coordinates as
    // clipped.
    if (!getTransparency())
        drawBackgroundRect(context, clipped);
    {
        CGraphicsTransform toParent = transform;
        toParent.translate(size.left, size.top);
        // The scoped transform covers only this block, so restoreGlobalState below runs with the
        // caller's transform in place again.
        CDrawContext::Transform scoped(*context, toParent);
        CRect local = clipped;
        toParent.inverseTransform(local);
        drawChildren(context, local);
    }
    context->restoreGlobalState();
    // Clearing the dirty flag after painting stops invalidateDirtyViews from asking for the same
    // repaint again.
    setDirty(false);
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& updateRect)
{
    auto copy = children;
    for (auto* child : copy) {
        if (!child->isVisible())
            continue;
        CRect r = child->getViewSize();
        r.bound(updateRect);
        // Children that lie outside the update area, or that decline it through checkUpdate, are
        // skipped without saving any state.
        if (r.isEmpty() || !child->checkUpdate(r))
            continue;
        // Each child gets its own saved state, so its clip and alpha do not leak to the siblings
        // drawn after it.
        context->saveGlobalState();
        CRect clip;
        context->getClipRect(clip);
        context->setClipRect(r.bound(clip));
        if (child->getAlphaValue() < 1.f)
            context->setGlobalAlpha(context->getGlobalAlpha() * child->getAlphaValue());
        child->drawRect(context, r);
        child->setDirty(false);
        context->restoreGlobalState();
    }
}

namespace {

// Offers a mouse event at `p` (in child coordinates) to the children that take it there,
// topmost first, each held while `visit` runs; a change to the list meanwhile does not
// disturb the walk. Stops at the first child for which `visit` returns true.
template <class Visit>
void visitChildrenAt(const std::vector<CView*>& children, const CPoint& p, const CButtonState& buttons,
                     Visit visit)
{
    auto copy = children;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        // Holding a reference keeps the child alive if the handler removes it from the container.
        SharedPointer<CView> v(*it);
        if (!v->getMouseEnabled() || !v->isVisible() || !v->hitTest(p, buttons))
            continue;
        if (visit(v.get()))
            return;
    }
}

} // namespace

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    CPoint p = where;
    toChildCoordinates(p);
    CMouseEventResult outcome = kMouseEventNotHandled;
    visitChildrenAt(children, p, buttons, [&](CView* v) {
        // Each child gets its own copy of the point, so a handler that moves it does not shift the
        // point for the next child.
        CPoint childWhere = p;
        const CMouseEventResult result = v->onMouseDown(childWhere, buttons);
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented) {
            // A transparent child that does not handle the press lets it through to the child
            // below. An opaque child ends the walk with its result, even when that result is "not
            // handled".
            if (v->getTransparency())
                return false;
        } else if (result == kMouseEventHandled && isChild(v))
            mouseDownView = v;
        outcome = result;
        return true;
    });
    return outcome;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Moves are forwarded only while a child holds the capture; nothing hover-like is sent to the
    // other children.
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> v(mouseDownView);
    CPoint p = where;
    toChildCoordinates(p);
    const CMouseEventResult result = v->onMouseMoved(p, buttons);
    // The capture is released only if the handler did not already move it to another view.
    if (result == kMouseMoveEventHandledButDontNeedMoreEvents && mouseDownView == v.get())
        mouseDownView = nullptr;
    return result;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> v(mouseDownView);
    // The capture is cleared before the handler runs, so it ends even if the handler removes the
    // view or starts a new press.
    mouseDownView = nullptr;
    CPoint p = where;
    toChildCoordinates(p);
    return v->onMouseUp(p, buttons);
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> v(mouseDownView);
    mouseDownView = nullptr;
    return v->onMouseCancel();
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons)
{
    CPoint p = where;
    toChildCoordinates(p);
    bool handled = false;
    visitChildrenAt(children, p, buttons, [&](CView* v) {
        handled = v->onWheel(p, axis, distance, buttons);
        // The walk stops at a child that handles the wheel event, and also at an opaque child that
        // does not. Only transparent children pass the event to the child below.
        return handled || !v->getTransparency();
    });
    return handled;
}

bool CViewContainer::attached(CView* parent)
{
    // If the base class refuses the attachment, the children are left detached.
    if (!CView::attached(parent))
        return false;
    auto copy = children;
    for (auto* child : copy)
        child->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached())
        return false;
    // Children are detached before the container itself, while the container is still attached.
    auto copy = children;
    for (auto* child : copy)
        child->removed(this);
    mouseDownView = nullptr;
    return CView::removed(parent);
}

void CViewContainer::invalidateDirtyViews()
{
    if (!isVisible())
        return;
    if (isDirty()) {
        // A dirty container invalidates its whole area and skips its subtree, because that area
        // already covers every child.
        invalid();
        return;
    }
    auto copy = children;
    for (auto* child : copy) {
        // Nested containers recurse on their own, and each checks its own visibility and dirty
        // state before looking at its children.
        if (auto* c = child->asViewContainer())
            c->invalidateDirtyViews();
        else if (child->isDirty() && child->isVisible())
            child->invalid();
    }
}

} // namespace VSTGUI
