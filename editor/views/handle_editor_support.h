#pragma once
// Pieces shared by the envelope and harmonics editors: the plot area inside the view, the
// square hit zone of a handle, the links to the controller's parameter objects, the edits
// they send and the drawing steps both views make.
#include "toolkit/vstgui.h"

#include "base/source/fobject.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg {
namespace Vst {

// The plot area is the view inset by this much on every side; a handle's hit zone reaches
// this far from its centre (exclusive).
constexpr double kPlotInset = 12.0;
constexpr double kHandleReach = 12.0;

// The view inset by kPlotInset, never inverted: a view too small for the inset gives a plot
// area of no width or height in its middle.
VSTGUI::CRect plotAreaOf(const VSTGUI::CRect& viewRect);

bool hitsHandle(const VSTGUI::CPoint& where, double handleX, double handleY);

double clampTo(double value, double low, double high);

// part / span as a normalized value; a span of zero (a collapsed plot area) keeps `fallback`,
// so a drag in a view too small to move in never sends a value that is not a number.
float ratioOr(double part, double span, float fallback);

// Only the left button held; modifiers and the double-click flag do not matter.
bool isPlainLeftPress(const VSTGUI::CButtonState& buttons);

// The controller's parameter object for `id` with `dependent` added to it, or null.
Parameter* linkParameter(EditController* controller, ParamID id, IDependent* dependent);
// Removes `dependent` from a set link and clears it.
void unlinkParameter(Parameter*& link, IDependent* dependent);
// The parameter object behind an update notification, or null for anything else.
Parameter* changedParameter(FUnknown* changed);

// One value to the host and to the controller's own parameter.
void sendValue(EditController* controller, ParamID id, ParamValue value);

// Drawing state both views start from: anti-aliasing, grey lines of width 2, grey fill,
// the standard big font in white.
void beginHandleEditorDrawing(VSTGUI::CDrawContext* context);
// The panel motif with offset `offset`, then the view's outline in grey.
void drawFramedPanel(VSTGUI::CDrawContext* context, const VSTGUI::CRect& viewRect, VSTGUI::CCoord offset);
// A grey disc 24 pixels across with `label` centred in it, in the current font colour.
void drawHandleDisc(VSTGUI::CDrawContext* context, const VSTGUI::CPoint& centre, const char* label);

// The life cycle both editors share: a view that follows some of the controller's parameter
// objects as their dependent, keeps its rectangle for the layout, lays itself out again on a
// new size or a changed value, and lets its links go when a parameter object goes away. A
// copy shares the controller and the links but is no dependent of its own.
class HandleEditorView : public VSTGUI::CView, public FObject, public VSTGUI::DelegationController {
public:
    void setViewSize(const VSTGUI::CRect& rect, bool invalid = true) override;
    void PLUGIN_API update(FUnknown* changedUnknown, int32 message) override;

    VSTGUI::CRect viewRect;
    VSTGUI::CRect plotArea;
    EditController* editController = nullptr;

protected:
    HandleEditorView(EditController* controller, const VSTGUI::CRect& size);
    HandleEditorView(const HandleEditorView& other);

    // The first layout; the end of a derived constructor calls it, once its values are read.
    void layOutFirst(const VSTGUI::CRect& size);
    // Places the plot area and the handles for viewRect and the current values.
    virtual void updateLayout() = 0;
    // Takes a changed value of parameter `id`; false for a parameter the view does not show.
    virtual bool takeValue(ParamID id, ParamValue value) = 0;
    // Removes the view from every parameter object it follows.
    virtual void unlinkAll() = 0;
};

} // namespace Vst
} // namespace Steinberg
