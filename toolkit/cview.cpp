/*
 * CView's base behaviour: a reference-counted background bitmap, an owned controller, an atomic
 * dirty flag, invalidation passed up to the parent container, attach and remove bookkeeping,
 * coordinate conversion along the parent chain and listener notification. Mouse and wheel handlers
 * return not-implemented defaults for subclasses to override. Listener callbacks run over a copy
 * of the list and skip listeners removed meanwhile, so a callback may unregister listeners.
 */
#include "toolkit/cview.h"

#include "toolkit/cframe.h"
#include "toolkit/cviewcontainer.h"
#include "toolkit/icontroller.h"

namespace VSTGUI {

// The mouseable area starts equal to the size.
CView::CView(const CRect& size) : size(size), mouseableArea(size) {}

// Parent, frame, listeners, controller, attached state and dirty flag are not copied; the copy
// starts detached with its own reference on the background.
CView::CView(const CView& v)
    : CBaseObject(v), size(v.size), mouseableArea(v.mouseableArea), background(v.background),
      mouseEnabled(v.mouseEnabled), visible(v.visible), transparent(v.transparent), wantsFocus(v.wantsFocus),
      alphaValue(v.alphaValue)
{
    if (background)
        background->remember();
}

CView::~CView()
{
    deleteOwnedController();
    if (background)
        background->forget();
}

void CView::beforeDelete()
{
    // Listeners hear viewWillDelete before the list is cleared; the controller is released here,
    // so the destructor's later call finds nothing.
    forEachListener([this](IViewListener* l) { l->viewWillDelete(this); });
    listeners.clear();
    deleteOwnedController();
}

void CView::deleteOwnedController()
{
    IController* c = ownedController;
    // The member is cleared before the release, so a nested call finds nothing and cannot release
    // it twice.
    ownedController = nullptr;
    if (!c)
        return;
    // Reference-counted controllers are forgotten, others deleted.
    if (auto* ref = dynamic_cast<IReference*>(c))
        ref->forget();
    else
        delete c;
}

void CView::setController(IController* controller)
{
    // Setting the current controller again is a no-op; otherwise it would be deleted and then
    // stored.
    if (controller == ownedController)
        return;
    deleteOwnedController();
    ownedController = controller;
}

void CView::draw(CDrawContext* context) {}

void CView::drawRect(CDrawContext* context, const CRect& updateRect)
{
    draw(context);
    setDirty(false);
}

void CView::setDirty(bool state)
{
    // Relaxed atomic store, so the flag can be set from another thread.
    dirty.store(state, std::memory_order_relaxed);
}

void CView::invalidRect(const CRect& rect)
{
    // Nothing happens while detached, hidden or without a parent; a parent that is not a container
    // drops the request.
    if (!attachedFlag || !visible || !parentView)
        return;
    if (auto* container = parentView->asViewContainer())
        container->invalidChildRect(rect);
}

CMouseEventResult CView::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseCancel()
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                    const CButtonState& buttons)
{
    return false;
}

void CView::setVisible(bool state)
{
    if (visible == state)
        return;
    // Invalidates before hiding, since invalidRect ignores hidden views, and after showing.
    if (!state)
        invalid();
    visible = state;
    if (state)
        invalid();
}

void CView::setBackground(CBitmap* bitmap)
{
    if (bitmap)
        bitmap->remember();
    if (background)
        background->forget();
    background = bitmap;
    setDirty();
}

void CView::setViewSize(const CRect& rect, bool doInvalid)
{
    // An unchanged rectangle does nothing, and listeners are not told.
    if (rect == size)
        return;
    const CRect oldSize = size;
    if (doInvalid)
        invalid();
    size = rect;
    // The mouseable area is reset to the new size, dropping any custom area.
    mouseableArea = rect;
    // Both the old and the new area are invalidated; listeners receive the old size.
    if (doInvalid)
        invalid();
    forEachListener([&](IViewListener* l) { l->viewSizeChanged(this, oldSize); });
}

CRect CView::getVisibleViewSize() const
{
    CRect r = size;
    // The parent container's area in its own coordinates is mapped back through its transform into
    // this view's coordinates and intersected with the size.
    if (auto* container = parentView ? parentView->asViewContainer() : nullptr) {
        CRect area = container->getViewSize();
        area.originize();
        container->getTransform().inverseTransform(area);
        r.bound(area);
    }
    return r;
}

bool CView::attached(CView* parent)
{
    // Fails when already attached or given no parent; the frame is taken from the parent.
    if (attachedFlag || !parent)
        return false;
    parentView = parent;
    parentFrame = parent->getFrame();
    attachedFlag = true;
    forEachListener([this](IViewListener* l) { l->viewAttached(this); });
    return true;
}

bool CView::removed(CView* parent)
{
    if (!attachedFlag)
        return false;
    // The frame is told first, while the parent pointers are still set.
    if (parentFrame)
        parentFrame->onViewRemoved(this);
    forEachListener([this](IViewListener* l) { l->viewRemoved(this); });
    parentView = nullptr;
    parentFrame = nullptr;
    attachedFlag = false;
    return true;
}

// Walks up to the frame, applying each container's fromChildCoordinates from the innermost
// outwards.
CPoint& CView::localToFrame(CPoint& point) const
{
    const CView* parent = parentView;
    while (parent && parent != parentFrame) {
        if (auto* container = parent->asViewContainer())
            container->fromChildCoordinates(point);
        parent = parent->getParentView();
    }
    return point;
}

// Gathers the same chain and applies toChildCoordinates from the outermost inwards, the reverse
// order of localToFrame.
CPoint& CView::frameToLocal(CPoint& point) const
{
    std::vector<const CViewContainer*> chain;
    for (const CView* parent = parentView; parent && parent != parentFrame; parent = parent->getParentView())
        if (auto* container = parent->asViewContainer())
            chain.push_back(container);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->toChildCoordinates(point);
    return point;
}

void CView::takeFocus()
{
    forEachListener([this](IViewListener* l) { l->viewTookFocus(this); });
}

void CView::looseFocus()
{
    forEachListener([this](IViewListener* l) { l->viewLostFocus(this); });
}

void CView::registerViewListener(IViewListener* listener)
{
    // Null and duplicate listeners are ignored.
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void CView::unregisterViewListener(IViewListener* listener)
{
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end())
        listeners.erase(it);
}

} // namespace VSTGUI
