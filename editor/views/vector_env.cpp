/*
 * Shows an envelope outline with two draggable handles, attack and release, and a click-to-toggle
 * on/off state, each tied to a controller parameter. The constructor links the view as a dependent
 * of three parameter objects and reads their values before layOutFirst. updateLayout turns the
 * values into handle positions and drag limits. Mouse down picks a handle and opens an edit
 * gesture, move changes and sends the value, and up closes the gesture. Host changes arrive
 * through takeValue and trigger a relayout in the base.
 */
#include "editor/views/vector_env.h"

#include "editor/palette.h"
#include "editor/views/handle_editor_support.h"
#include "processor/parameter_ids.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {
// Shares of the plot width: the attack peak, the end of the first fall, the end of the
// level stretch, and the reach of the release handle.
constexpr double kPeakShare = 0.165;
constexpr double kLevelStartShare = 0.33;
constexpr double kLevelEndShare = 0.66;
constexpr double kReleaseShare = 0.33;
} // namespace

DemoGain_VectorEnv::DemoGain_VectorEnv(EditController* controller, const CRect& size)
    : HandleEditorView(controller, size)
{
    // The links are made before the values are read, so a change between the two still reaches the
    // view.
    attackParam = linkParameter(controller, kAttackId, this);
    releaseParam = linkParameter(controller, kReleaseId, this);
    envOnOffParam = linkParameter(controller, kEnvOnOffId, this);
    // Without a controller the member defaults stay as the values.
    if (controller) {
        attackValue = static_cast<float>(controller->getParamNormalized(kAttackId));
        releaseValue = static_cast<float>(controller->getParamNormalized(kReleaseId));
        envelopeOn = controller->getParamNormalized(kEnvOnOffId) > 0.5;
    }
    layOutFirst(size);
}

DemoGain_VectorEnv::DemoGain_VectorEnv(const DemoGain_VectorEnv& other)
    : HandleEditorView(other), releaseValue(other.releaseValue), attackValue(other.attackValue),
      dragMode(other.dragMode), lastPoint(other.lastPoint), envelopeOn(other.envelopeOn),
      dragging(other.dragging), attackParam(other.attackParam), releaseParam(other.releaseParam),
      envOnOffParam(other.envOnOffParam)
{
    for (int i = 0; i < 2; ++i) {
        handleX[i] = other.handleX[i];
        handleY[i] = other.handleY[i];
        dragMinX[i] = other.dragMinX[i];
        dragMaxX[i] = other.dragMaxX[i];
        dragMinY[i] = other.dragMinY[i];
        dragMaxY[i] = other.dragMaxY[i];
    }
}

// Removes the view from the parameter objects before they can notify it again.
DemoGain_VectorEnv::~DemoGain_VectorEnv()
{
    unlinkAll();
}

CBaseObject* DemoGain_VectorEnv::newCopy() const
{
    return new DemoGain_VectorEnv(*this);
}

void DemoGain_VectorEnv::unlinkAll()
{
    unlinkParameter(attackParam, this);
    unlinkParameter(releaseParam, this);
    unlinkParameter(envOnOffParam, this);
}

void DemoGain_VectorEnv::updateLayout()
{
    // Example: a view spanning 0..224 by 0..124 gives a plot 12..212 by 12..112, so w is 200, h is
    // 100 and cy is 62.
    plotArea = plotAreaOf(viewRect);
    const double w = plotArea.getWidth();
    const double h = plotArea.getHeight();
    const double cy = (plotArea.top + plotArea.bottom) / 2;

    const double attackX = plotArea.left + kPeakShare * w;
    handleX[0] = attackX;
    // With those numbers the attack x is 12 + 33 = 45, and an attack value of 0.5 puts the handle
    // at 62 - 25 = 37.
    handleY[0] = cy - (h / 2) * attackValue;
    // The attack handle moves only vertically, between the plot top and the centre line.
    dragMinX[0] = dragMaxX[0] = attackX;
    dragMinY[0] = plotArea.top;
    dragMaxY[0] = cy;

    // The release handle slides only along the bottom: value 0 gives 212 - 66 = 146 in the
    // example, and value 1 gives 212.
    handleX[1] = plotArea.right - (1 - releaseValue) * kReleaseShare * w;
    handleY[1] = plotArea.bottom;
    dragMinX[1] = plotArea.right - kReleaseShare * w;
    dragMaxX[1] = plotArea.right;
    dragMinY[1] = dragMaxY[1] = plotArea.bottom;
}

CMouseEventResult DemoGain_VectorEnv::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!isPlainLeftPress(buttons))
        return kMouseEventNotHandled;
    lastPoint = where;
    // Attack is tested first, so where the two zones overlap the attack handle wins.
    if (hitsHandle(where, handleX[0], handleY[0])) {
        dragMode = kAttackDrag;
        dragging = true;
        // The gesture opens before any value is sent, and onMouseUp closes it.
        if (editController)
            editController->beginEdit(kAttackId);
        return kMouseEventHandled;
    }
    if (hitsHandle(where, handleX[1], handleY[1])) {
        dragMode = kReleaseDrag;
        dragging = true;
        if (editController)
            editController->beginEdit(kReleaseId);
        return kMouseEventHandled;
    }
    // A click off the handles switches the envelope: a single edit, no gesture around it.
    envelopeOn = !envelopeOn;
    invalid();
    sendValue(editController, kEnvOnOffId, envelopeOn ? 1.0 : 0.0);
    return kMouseEventHandled;
}

CMouseEventResult DemoGain_VectorEnv::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!dragging)
        return kMouseEventNotHandled;
    // A move event with no motion sends nothing.
    if (where.x == lastPoint.x && where.y == lastPoint.y)
        return kMouseEventHandled;

    // Relative drag: motion past a limit is lost, so the handle turns back at once.
    if (dragMode == kAttackDrag) {
        const double h = plotArea.getHeight();
        const double cy = (plotArea.top + plotArea.bottom) / 2;
        // The handle moves by the pointer's change since the last event, not to the pointer
        // itself.
        handleY[0] = clampTo(handleY[0] + (where.y - lastPoint.y), dragMinY[0], dragMaxY[0]);
        if (h > 0)
            attackValue = static_cast<float>((2 / h) * (cy - handleY[0]));
        sendValue(editController, kAttackId, attackValue);
    } else if (dragMode == kReleaseDrag) {
        const double span = kReleaseShare * plotArea.getWidth();
        handleX[1] = clampTo(handleX[1] + (where.x - lastPoint.x), dragMinX[1], dragMaxX[1]);
        // Example: a handle at 179 with the minimum at 146 and a span of 66 gives 0.5.
        releaseValue = ratioOr(handleX[1] - dragMinX[1], span, releaseValue);
        sendValue(editController, kReleaseId, releaseValue);
    }
    invalid();
    lastPoint = where;
    return kMouseEventHandled;
}

CMouseEventResult DemoGain_VectorEnv::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    // A release with no drag has dragMode kNoDrag, so no endEdit is sent.
    dragging = false;
    if (editController) {
        if (dragMode == kAttackDrag)
            editController->endEdit(kAttackId);
        else if (dragMode == kReleaseDrag)
            editController->endEdit(kReleaseId);
    }
    dragMode = kNoDrag;
    return kMouseEventHandled;
}

void DemoGain_VectorEnv::draw(CDrawContext* context)
{
    beginHandleEditorDrawing(context);
    const double l = plotArea.left, t = plotArea.top, r = plotArea.right, b = plotArea.bottom;
    const double w = r - l, h = b - t, cy = (t + b) / 2;
    // The panel offset is 5% of the plot width, 10 pixels when w is 200.
    drawFramedPanel(context, viewRect, 0.05 * w);

    context->setFillColor(kGreyCColor);
    context->setFrameColor(kOutlineColor);
    // The fixed outline of the envelope, drawn whether or not the envelope is on; its peak stays
    // at a quarter of the height.
    const CPoint outline[] = {
        CPoint(l, b),
        CPoint(l + kPeakShare * w, t + 0.25 * h),
        CPoint(l + kLevelStartShare * w, cy),
        CPoint(l + kLevelEndShare * w, cy),
        CPoint(r - kPeakShare * w, b),
        CPoint(l, b),
    };
    // Six points give five line segments, ending back at the start.
    for (size_t i = 0; i + 1 < sizeof(outline) / sizeof(outline[0]); ++i)
        context->drawLine(outline[i], outline[i + 1]);

    if (envelopeOn) {
        context->setFrameColor(kGreyCColor);
        const CPoint attack(l + kPeakShare * w, cy - (h / 2) * attackValue);
        // The decay point moves right from the level stretch's end by the release share times
        // releaseValue.
        const CPoint decay(l + kLevelEndShare * w + kReleaseShare * w * releaseValue, b);
        context->drawLine(CPoint(l, b), attack);
        context->drawLine(attack, CPoint(l + kLevelStartShare * w, cy));
        context->drawLine(CPoint(l + kLevelEndShare * w, cy), decay);
        context->drawLine(decay, CPoint(l, b));
        drawHandleDisc(context, attack, "ATK");
        drawHandleDisc(context, decay, "DCY");
    }
    // Drawing clears the dirty flag that update and the mouse handlers set.
    setDirty(false);
}

// Only the value is stored here; the base's update does the relayout and the redraw.
bool DemoGain_VectorEnv::takeValue(ParamID id, ParamValue value)
{
    if (id == kAttackId)
        attackValue = static_cast<float>(value);
    else if (id == kReleaseId)
        releaseValue = static_cast<float>(value);
    else if (id == kEnvOnOffId)
        envelopeOn = value > 0.5;
    else
        return false;
    return true;
}

} // namespace Vst
} // namespace Steinberg
