/*
 * Edits four harmonic handles and the harmonics switch through linked controller parameters. The
 * constructor reads the starting values from the controller, and updateLayout turns each stored
 * position and amount into screen coordinates inside the plot area. A press picks the first handle
 * hit in kHandles order and opens edit gestures on its two parameters. Moves shift that handle
 * relatively, store the new fractions and send them, and the release closes the gestures.
 * takeValue writes incoming values back into the same stored fractions, so those fractions, not
 * the screen coordinates, are the state that layout reads.
 */
#include "editor/views/vector_harms.h"

#include "editor/views/handle_editor_support.h"
#include "processor/parameter_ids.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {

// Handle k (1..4) in hit-test order: its pair, its index in the pair, its two parameters.
struct HandleSlot {
    int pair;
    int index;
    ParamID positionId;
    ParamID amountId;
};

// Entry k is the handle that dragMode k + 1 names: the first two belong to pair 0 (drawn as H2),
// the last two to pair 1 (H3). Order matters, because onMouseDown takes the first hit, so where
// handles overlap the earlier entry wins.
constexpr HandleSlot kHandles[DemoGain_VectorHarms::kNumHandles] = {
    {0, 0, kH0Id, kH1Id},
    {0, 1, kH2Id, kH3Id},
    {1, 0, kH4Id, kH5Id},
    {1, 1, kH6Id, kH7Id},
};

constexpr ParamID kFirstLinkedId = kH0Id;
constexpr const char* kPairLabels[2] = {"H2", "H3"};

} // namespace

DemoGain_VectorHarms::DemoGain_VectorHarms(EditController* controller, const CRect& size)
    : HandleEditorView(controller, size)
{
    // Links the nine consecutive ids from kFirstLinkedId up, so this relies on the handle ids and
    // kHOnOffId forming one run that starts at kH0Id.
    for (int i = 0; i < kNumLinks; ++i)
        paramLinks[i] = linkParameter(controller, kFirstLinkedId + i, this);
    // Without a controller every position and amount stays 0 and the harmonics start off.
    if (controller) {
        for (const HandleSlot& slot : kHandles) {
            HarmonicHandlePair& pair = harmonicPairs[slot.pair];
            pair.position[slot.index] = static_cast<float>(controller->getParamNormalized(slot.positionId));
            pair.amount[slot.index] = static_cast<float>(controller->getParamNormalized(slot.amountId));
        }
        // Strictly above 0.5 means on, so exactly 0.5 reads as off; takeValue uses the same test.
        harmonicsOn = controller->getParamNormalized(kHOnOffId) > 0.5;
    }
    layOutFirst(size);
}

// The copy takes the drag state, layout and link pointers as they stand, so a copy made mid-drag
// still has dragging set.
DemoGain_VectorHarms::DemoGain_VectorHarms(const DemoGain_VectorHarms& other)
    : HandleEditorView(other), dragMode(other.dragMode), lastPoint(other.lastPoint),
      harmonicsOn(other.harmonicsOn), dragging(other.dragging)
{
    for (int i = 0; i < 4; ++i)
        gridX[i] = other.gridX[i];
    for (int i = 0; i < 2; ++i)
        harmonicPairs[i] = other.harmonicPairs[i];
    for (int i = 0; i < kNumLinks; ++i)
        paramLinks[i] = other.paramLinks[i];
}

DemoGain_VectorHarms::~DemoGain_VectorHarms()
{
    unlinkAll();
}

CBaseObject* DemoGain_VectorHarms::newCopy() const
{
    return new DemoGain_VectorHarms(*this);
}

void DemoGain_VectorHarms::unlinkAll()
{
    for (Parameter*& link : paramLinks)
        unlinkParameter(link, this);
}

void DemoGain_VectorHarms::updateLayout()
{
    plotArea = plotAreaOf(viewRect);
    const double w = plotArea.getWidth();
    const double h = plotArea.getHeight();
    // The grid spans the whole view, not the plot area.
    const double quarter = viewRect.getWidth() / 4;
    // A view 200 wide starting at 0 gets grid lines at 0, 50, 100 and 150; the right edge gets no
    // entry.
    for (int i = 0; i < 4; ++i)
        gridX[i] = viewRect.left + i * quarter;
    for (HarmonicHandlePair& pair : harmonicPairs) {
        for (int i = 0; i < 2; ++i) {
            // Position 0 puts a handle at the plot's left edge and 1 at its right; amount counts
            // up from the bottom, so amount 0.25 in a plot 80 high places the handle 20 above
            // plotArea.bottom.
            pair.handleX[i] = plotArea.left + w * pair.position[i];
            pair.handleY[i] = plotArea.bottom - h * pair.amount[i];
        }
    }
}

CMouseEventResult DemoGain_VectorHarms::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!isPlainLeftPress(buttons))
        return kMouseEventNotHandled;
    // Stored before the hit test so the first move measures from the press point, whichever branch
    // follows.
    lastPoint = where;
    for (int k = 0; k < kNumHandles; ++k) {
        const HandleSlot& slot = kHandles[k];
        const HarmonicHandlePair& pair = harmonicPairs[slot.pair];
        if (!hitsHandle(where, pair.handleX[slot.index], pair.handleY[slot.index]))
            continue;
        // Handle k is stored as k + 1 so that 0 can mean no drag.
        dragMode = k + 1;
        // Both parameters open a gesture, matched by the two endEdit calls in onMouseUp.
        if (editController) {
            editController->beginEdit(slot.positionId);
            editController->beginEdit(slot.amountId);
        }
        dragging = true;
        return kMouseEventHandled;
    }
    // A click off the handles switches the harmonics: a single edit, no gesture around it.
    harmonicsOn = !harmonicsOn;
    sendValue(editController, kHOnOffId, harmonicsOn ? 1.0 : 0.0);
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult DemoGain_VectorHarms::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!dragging)
        return kMouseEventNotHandled;
    // An event with no movement changes nothing, so it skips the send and the redraw.
    if (where.x == lastPoint.x && where.y == lastPoint.y)
        return kMouseEventHandled;

    // Guards the kHandles index; with dragMode 0 only the redraw and the lastPoint update run.
    if (dragMode >= 1 && dragMode <= kNumHandles) {
        const HandleSlot& slot = kHandles[dragMode - 1];
        HarmonicHandlePair& pair = harmonicPairs[slot.pair];
        // Relative drag: motion past an edge is lost, so the handle turns back at once.
        const double x =
            clampTo(pair.handleX[slot.index] + (where.x - lastPoint.x), plotArea.left, plotArea.right);
        const double y =
            clampTo(pair.handleY[slot.index] + (where.y - lastPoint.y), plotArea.top, plotArea.bottom);
        // For a plot from 10 to 110, a handle at 105 moved right by 20 stops at 110, and a move
        // back by 5 puts it at 105 at once rather than after the lost 15.
        pair.handleX[slot.index] = x;
        pair.handleY[slot.index] = y;
        // Kept, like the envelope's values, before they go out: without a parameter object
        // behind the view (a copy, or a controller without the parameter) nothing sends them
        // back, and the next layout must still find the handle where the drag left it. Both
        // are kept first, since the position's notification lays the handles out again.
        float& position = pair.position[slot.index];
        float& amount = pair.amount[slot.index];
        // Position is the offset from plotArea.left as a share of the width, so x 110 in that plot
        // gives 1.0; the old position is passed to ratioOr as the fallback argument.
        position = ratioOr(x - plotArea.left, plotArea.getWidth(), position);
        // Amount is measured upward: with bottom 80 and height 60, y 50 gives 30 / 60 = 0.5.
        amount = ratioOr(plotArea.bottom - y, plotArea.getHeight(), amount);
        sendValue(editController, slot.positionId, position);
        sendValue(editController, slot.amountId, amount);
    }
    invalid();
    // Updated after every handled move so the next delta is relative to this event.
    lastPoint = where;
    return kMouseEventHandled;
}

CMouseEventResult DemoGain_VectorHarms::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    // Only a handle drag ends gestures; the release after a switch click ends none, since that
    // click opened none.
    if (dragMode >= 1 && dragMode <= kNumHandles && editController) {
        const HandleSlot& slot = kHandles[dragMode - 1];
        editController->endEdit(slot.positionId);
        editController->endEdit(slot.amountId);
    }
    // Cleared on every release, whether or not a drag began.
    dragging = false;
    dragMode = 0;
    return kMouseEventHandled;
}

void DemoGain_VectorHarms::draw(CDrawContext* context)
{
    beginHandleEditorDrawing(context);
    drawFramedPanel(context, viewRect, 0.05 * viewRect.getWidth());

    // Starts at 1 because gridX[0] is the view's left edge, which the panel frame already marks;
    // the label loop below still covers all four.
    for (int i = 1; i < 4; ++i)
        context->drawLine(CPoint(gridX[i], viewRect.bottom), CPoint(gridX[i], viewRect.top));

    context->setFontColor(kGreyCColor);
    for (int i = 0; i < 4; ++i) {
        // Each label sits in a 10 by 10 box just right of its grid line and 3 above the view's
        // bottom.
        const CRect box(gridX[i] + 3, viewRect.bottom - 13, gridX[i] + 13, viewRect.bottom - 3);
        context->drawString(gridLabels[i], box, kLeftText, true);
    }

    if (harmonicsOn) {
        context->setFillColor(kGreyCColor);
        context->setFontColor(kWhiteCColor);
        for (int p = 0; p < 2; ++p) {
            const HarmonicHandlePair& pair = harmonicPairs[p];
            const CPoint first(pair.handleX[0], pair.handleY[0]);
            const CPoint second(pair.handleX[1], pair.handleY[1]);
            // The line joining a pair goes first so the two discs cover its ends.
            context->drawLine(first, second);
            drawHandleDisc(context, first, kPairLabels[p]);
            drawHandleDisc(context, second, kPairLabels[p]);
        }
    }
    setDirty(false);
}

bool DemoGain_VectorHarms::takeValue(ParamID id, ParamValue value)
{
    bool known = false;
    // An id outside the handle ids and kHOnOffId leaves known false.
    for (const HandleSlot& slot : kHandles) {
        HarmonicHandlePair& pair = harmonicPairs[slot.pair];
        if (id == slot.positionId) {
            // Only the stored fractions change here; the screen coordinates follow them at the
            // next updateLayout.
            pair.position[slot.index] = static_cast<float>(value);
            known = true;
        } else if (id == slot.amountId) {
            pair.amount[slot.index] = static_cast<float>(value);
            known = true;
        }
    }
    if (id == kHOnOffId) {
        harmonicsOn = value > 0.5;
        known = true;
    }
    return known;
}

} // namespace Vst
} // namespace Steinberg
