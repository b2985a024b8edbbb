#pragma once
// The envelope editor: a fixed envelope outline, and while the envelope is on the active
// envelope through an attack handle (dragged up and down, 16 Attack) and a release handle
// (dragged left and right, 17 Release). A click elsewhere switches 18 EnvOnOff.
#include "editor/views/handle_editor_support.h"

namespace Steinberg {
namespace Vst {

class DemoGain_VectorEnv : public HandleEditorView {
public:
    DemoGain_VectorEnv(EditController* controller, const VSTGUI::CRect& size);
    DemoGain_VectorEnv(const DemoGain_VectorEnv& other);
    ~DemoGain_VectorEnv() override;

    VSTGUI::CBaseObject* newCopy() const override;
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;

    enum DragMode : int32 { kNoDrag = 0, kAttackDrag = 1, kReleaseDrag = 2 };

    double handleX[2] = {};
    double handleY[2] = {};
    double dragMinX[2] = {};
    double dragMaxX[2] = {};
    double dragMinY[2] = {};
    double dragMaxY[2] = {};
    float releaseValue = 0;
    float attackValue = 0;
    int32 dragMode = kNoDrag;
    VSTGUI::CPoint lastPoint;
    bool envelopeOn = false;
    bool dragging = false;
    Parameter* attackParam = nullptr;
    Parameter* releaseParam = nullptr;
    Parameter* envOnOffParam = nullptr;

private:
    void updateLayout() override;
    bool takeValue(ParamID id, ParamValue value) override;
    void unlinkAll() override;
};

} // namespace Vst
} // namespace Steinberg
