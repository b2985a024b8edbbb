#pragma once
// The harmonics editor: a frequency grid and, while the harmonics are on, two handles for the
// second harmonic ("H2", parameters 6-9) and two for the third ("H3", 10-13). A handle's x is
// a band edge position, its height an amount; dragging edits both. A click elsewhere switches
// 14 HOnOff.
#include "editor/views/handle_editor_support.h"

namespace Steinberg {
namespace Vst {

struct HarmonicHandlePair {
    double handleX[2] = {};
    double handleY[2] = {};
    float position[2] = {};
    float amount[2] = {};
};

class DemoGain_VectorHarms : public HandleEditorView {
public:
    DemoGain_VectorHarms(EditController* controller, const VSTGUI::CRect& size);
    DemoGain_VectorHarms(const DemoGain_VectorHarms& other);
    ~DemoGain_VectorHarms() override;

    VSTGUI::CBaseObject* newCopy() const override;
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;

    static constexpr int kNumHandles = 4;
    static constexpr int kNumLinks = 9; // parameters 6 to 14

    double gridX[4] = {};
    HarmonicHandlePair harmonicPairs[2];
    int32 dragMode = 0; // 0 no drag, 1..4 the handle being dragged
    VSTGUI::CPoint lastPoint;
    bool harmonicsOn = false;
    bool dragging = false;
    Parameter* paramLinks[kNumLinks] = {};
    const char* const gridLabels[4] = {"20", "5k", "10k", "15k"};

private:
    void updateLayout() override;
    bool takeValue(ParamID id, ParamValue value) override;
    void unlinkAll() override;
};

} // namespace Vst
} // namespace Steinberg
