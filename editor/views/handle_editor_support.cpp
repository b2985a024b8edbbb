/*
 * Supplies the geometry helpers, parameter links, edit sending and drawing steps that handle
 * editors share, plus the HandleEditorView base. A derived view links itself to parameter objects
 * as a dependent. update then takes each kChanged notice through takeValue, updateLayout and
 * setDirty, while a kWillDestroy notice calls unlinkAll. setViewSize and layOutFirst store the
 * rectangle before updateLayout reads it.
 */
#include "editor/views/handle_editor_support.h"

#include "editor/palette.h"

#include <algorithm>

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

CRect plotAreaOf(const CRect& viewRect)
{
    const double leftIn = viewRect.left + kPlotInset;
    const double rightIn = viewRect.right - kPlotInset;
    const double topIn = viewRect.top + kPlotInset;
    const double bottomIn = viewRect.bottom - kPlotInset;
    // Example: a view 100 wide from 0 gives 12..88, and a view 20 wide gives 8..12 instead of the
    // inverted 12..8.
    return CRect(std::min(leftIn, rightIn), std::min(topIn, bottomIn), std::max(leftIn, rightIn),
                 std::max(topIn, bottomIn));
}

bool hitsHandle(const CPoint& where, double handleX, double handleY)
{
    // The zone is a square, and the bounds are strict, so a point exactly 12 away on either axis
    // misses.
    return handleX - kHandleReach < where.x && where.x < handleX + kHandleReach &&
           handleY - kHandleReach < where.y && where.y < handleY + kHandleReach;
}

double clampTo(double value, double low, double high)
{
    // If low exceeds high the result is high.
    return std::min(std::max(value, low), high);
}

float ratioOr(double part, double span, float fallback)
{
    // Written as a negation so zero, negative and NaN spans all keep the fallback.
    if (!(span > 0))
        return fallback;
    return static_cast<float>(part / span);
}

bool isPlainLeftPress(const CButtonState& buttons)
{
    return buttons.isLeftButton();
}

Parameter* linkParameter(EditController* controller, ParamID id, IDependent* dependent)
{
    // A null controller or an unknown id gives null, and nothing is linked.
    Parameter* parameter = controller ? controller->getParameterObject(id) : nullptr;
    if (parameter)
        parameter->addDependent(dependent);
    return parameter;
}

void unlinkParameter(Parameter*& link, IDependent* dependent)
{
    if (link)
        link->removeDependent(dependent);
    // Cleared even when already null, so a second call does nothing.
    link = nullptr;
}

Parameter* changedParameter(FUnknown* changed)
{
    // FCast gives null for any object that is not a Parameter.
    return FCast<Parameter>(changed);
}

void sendValue(EditController* controller, ParamID id, ParamValue value)
{
    if (!controller)
        return;
    // No beginEdit or endEdit here; callers wrap drags in their own gesture or send a single edit.
    controller->performEdit(id, value);
    controller->setParamNormalized(id, value);
}

void beginHandleEditorDrawing(CDrawContext* context)
{
    context->setDrawMode(kAntiAliasing);
    context->setFrameColor(kGreyCColor);
    context->setLineWidth(2);
    context->setFillColor(kGreyCColor);
    // Size 0 and style -1 keep the font's own size and style.
    context->setFont(kNormalFontBig, 0, -1);
    context->setFontColor(kWhiteCColor);
}

void drawFramedPanel(CDrawContext* context, const CRect& viewRect, CCoord offset)
{
    drawPanelMotif(context, viewRect, offset);
    context->setFrameColor(kGreyCColor);
    context->setLineWidth(2);
    // The outline is stroked after the motif so it stays on top of the tint.
    context->drawRect(viewRect, kDrawStroked);
}

void drawHandleDisc(CDrawContext* context, const CPoint& centre, const char* label)
{
    const CRect square(centre.x - kHandleReach, centre.y - kHandleReach, centre.x + kHandleReach,
                       centre.y + kHandleReach);
    // The disc fills the same 24-pixel square as the hit zone, so what is drawn is what can be
    // grabbed.
    context->drawEllipse(square, kDrawFilledAndStroked);
    context->drawString(label, square, kCenterText, true);
}

HandleEditorView::HandleEditorView(EditController* controller, const CRect& size)
    : CView(size), DelegationController(nullptr), editController(controller)
{}

// FObject is constructed fresh, so the copy has its own reference count and no dependents of its
// own.
HandleEditorView::HandleEditorView(const HandleEditorView& other)
    : CView(other), FObject(), DelegationController(nullptr), viewRect(other.viewRect),
      plotArea(other.plotArea), editController(other.editController)
{}

void HandleEditorView::layOutFirst(const CRect& size)
{
    viewRect = size;
    updateLayout();
    // The base view is given the size only after updateLayout has placed the contents.
    CView::setViewSize(size, true);
}

void HandleEditorView::setViewSize(const CRect& rect, bool invalid)
{
    // viewRect must be set before updateLayout, which reads it.
    viewRect = rect;
    updateLayout();
    CView::setViewSize(rect, invalid);
}

void PLUGIN_API HandleEditorView::update(FUnknown* changedUnknown, int32 message)
{
    Parameter* parameter = changedParameter(changedUnknown);
    if (!parameter)
        return;
    if (message == kChanged) {
        // A parameter the view does not show causes no relayout or redraw.
        if (!takeValue(parameter->getInfo().id, parameter->getNormalized()))
            return;
        updateLayout();
        setDirty(true);
    } else if (message == kWillDestroy) {
        unlinkAll();
    }
}

} // namespace Vst
} // namespace Steinberg
