/*
 * Implements the root view of a window: it owns the platform window, passes its paint, mouse and
 * key callbacks into the view tree, and keeps the zoom, size and keyboard focus. setZoom and
 * setSize both go through the editor's beforeSizeChange veto before takeSize updates the bounds
 * and tells the window. Focus changes and view removal keep focusView and mouseDownView from
 * naming views that are gone.
 */
#include "toolkit/cframe.h"

namespace VSTGUI {

int32_t VSTGUIEditorInterface::getKnobMode() const
{
    // This is the default when the editor does not override it, and CFrame::getKnobMode also falls
    // back to it when there is no editor.
    return kCircularMode;
}

CFrame::CFrame(const CRect& inSize, VSTGUIEditorInterface* editor) : CViewContainer(inSize), editor(editor)
{
    // The frame is the root: always attached, so that its views know it from the start.
    setParentFrame(this);
    attachedFlag = true;
}

CFrame::~CFrame()
{
    removeAll();
    platformWindow.reset();
}

bool CFrame::open(void* parent, PlatformType type)
{
    // A frame has at most one window, so a second open fails instead of replacing the first.
    if (platformWindow)
        return false;
    PlatformWindowFactory factory = getPlatformWindowFactory();
    if (!factory)
        return false;
    platformWindow = factory(*this, parent, type);
    if (!platformWindow)
        return false;
    invalid();
    return true;
}

void CFrame::setPlatformWindow(std::unique_ptr<IPlatformWindow> window)
{
    platformWindow = std::move(window);
    invalid();
}

void CFrame::close()
{
    setFocusView(nullptr);
    removeAll();
    platformWindow.reset();
    // This comes last because, if it drops the last reference, the frame is destroyed and no
    // member may be touched afterwards.
    forget();
}

CRect CFrame::getUnzoomedSize() const
{
    // The frame's size divided by the zoom, with the origin at 0,0; for example, 400x300 at zoom 2
    // gives 200x150.
    return CRect(0, 0, size.getWidth() / zoom, size.getHeight() / zoom);
}

bool CFrame::setZoom(double zoomFactor)
{
    // The negated comparison rejects NaN along with zero and negative factors.
    if (!(zoomFactor > 0.))
        return false;
    if (zoomFactor == zoom)
        return true;
    const CRect unzoomed = getUnzoomedSize();
    // The top-left corner stays put; for example, going from zoom 2 to 1.5 at 400x300 gives
    // 200x150 unzoomed and then 300x225.
    const CRect newSize(size.left, size.top, size.left + unzoomed.getWidth() * zoomFactor,
                        size.top + unzoomed.getHeight() * zoomFactor);
    // If the editor refuses, the zoom and the size stay unchanged.
    if (editor && !editor->beforeSizeChange(newSize, size))
        return false;
    zoom = zoomFactor;
    setTransform(CGraphicsTransform().scale(zoom, zoom));
    takeSize(newSize);
    return true;
}

// The frame's new rectangle, passed on to its window and redrawn.
void CFrame::takeSize(const CRect& newSize)
{
    size = newSize;
    mouseableArea = newSize;
    if (platformWindow)
        platformWindow->setSize(size);
    invalid();
}

bool CFrame::setSize(CCoord width, CCoord height)
{
    const CRect newSize(size.left, size.top, size.left + width, size.top + height);
    // An unchanged size succeeds without asking the editor.
    if (newSize == size)
        return true;
    if (editor && !editor->beforeSizeChange(newSize, size))
        return false;
    takeSize(newSize);
    return true;
}

void CFrame::idle()
{
    if (inIdle)
        return;
    inIdle = true;
    SharedPointer<CFrame> keep(this);
    invalidateDirtyViews();
    inIdle = false;
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView)
        return;
    if (view && !isChild(view, true))
        return;
    // focusView is set before the old view is told, so a setFocusView call from inside looseFocus
    // sees the new state; the check below then skips takeFocus if that inner call moved focus
    // elsewhere.
    CView* old = focusView;
    focusView = view;
    if (old) {
        SharedPointer<CView> keep(old);
        old->looseFocus();
        if (focusDrawing)
            old->invalid();
    }
    if (focusView && focusView == view) {
        focusView->takeFocus();
        if (focusDrawing)
            focusView->invalid();
    }
    if (platformWindow)
        platformWindow->setWantsKeyboard(focusView != nullptr);
}

int32_t CFrame::getKnobMode() const
{
    return editor ? editor->getKnobMode() : kCircularMode;
}

void CFrame::onViewRemoved(CView* view)
{
    if (view == focusView)
        setFocusView(nullptr);
    if (mouseDownView == view)
        mouseDownView = nullptr;
}

void CFrame::invalidRect(const CRect& rect)
{
    if (!platformWindow || !isVisible())
        return;
    CRect r = rect;
    // Requests are cut to the frame's bounds, and an empty result sends nothing to the window.
    r.bound(size);
    if (!r.isEmpty())
        platformWindow->invalidRect(r);
}

bool CFrame::removeView(CView* view, bool withForget)
{
    return CViewContainer::removeView(view, withForget);
}
bool CFrame::removeAll(bool withForget)
{
    return CViewContainer::removeAll(withForget);
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CViewContainer::drawRect(context, updateRect);
    // The focus ring is drawn after the children, so it lies on top of them.
    if (!focusDrawing || !focusView || !focusView->isVisible())
        return;
    CRect r = focusView->getViewSize();
    CPoint topLeft = r.getTopLeft();
    CPoint bottomRight = r.getBottomRight();
    focusView->localToFrame(topLeft);
    focusView->localToFrame(bottomRight);
    context->saveGlobalState();
    // The corners are in unzoomed frame coordinates, so the frame's zoom transform is pushed for
    // this scope.
    CDrawContext::Transform zoomed(*context, getTransform());
    context->setFrameColor(focusColor);
    context->setLineWidth(focusWidth);
    context->setDrawMode(kAntiAliasing);
    CRect focusRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    focusRect.extend(focusWidth, focusWidth);
    context->drawRect(focusRect, kDrawStroked);
    context->restoreGlobalState();
}

void CFrame::platformDrawRect(CDrawContext* context, const CRect& rect)
{
    CRect r = rect;
    r.bound(size);
    if (r.isEmpty())
        return;
    context->saveGlobalState();
    context->setClipRect(r);
    // When the background is not fully opaque, old pixels are cleared first so they do not show
    // through.
    if (getBackgroundColor().alpha < 255)
        context->clearRect(r);
    drawRect(context, r);
    context->restoreGlobalState();
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // A click anywhere else ends keyboard entry.
    if (focusView) {
        CView* hit = getViewAt(where, true, true);
        if (hit != focusView)
            setFocusView(nullptr);
    }
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Holds the frame alive while the handlers run, since a handler may close it.
    SharedPointer<CFrame> keep(this);
    return onMouseDown(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> keep(this);
    return onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> keep(this);
    return onMouseUp(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseExited(CPoint& where, const CButtonState& buttons)
{
    return kMouseEventHandled;
}

bool CFrame::platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                  const CButtonState& buttons)
{
    SharedPointer<CFrame> keep(this);
    return onWheel(where, axis, distance, buttons);
}

namespace {

// Hands a key to the focus view, if there is one, while the frame and the view are held.
bool sendKeyToFocusView(CFrame* frame, CView* focusView, VstKeyCode& keyCode,
                        int32_t (CView::*handler)(VstKeyCode&))
{
    if (!focusView)
        return false;
    SharedPointer<CFrame> keep(frame);
    SharedPointer<CView> view(focusView);
    // Only a handler result of 1 counts as handled; any other value returns false.
    return (view->*handler)(keyCode) == 1;
}

} // namespace

bool CFrame::platformOnKeyDown(VstKeyCode& keyCode)
{
    return sendKeyToFocusView(this, focusView, keyCode, &CView::onKeyDown);
}

bool CFrame::platformOnKeyUp(VstKeyCode& keyCode)
{
    return sendKeyToFocusView(this, focusView, keyCode, &CView::onKeyUp);
}

} // namespace VSTGUI
