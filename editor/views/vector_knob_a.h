#pragma once
// The large knob: a toothed dark face with a pointer, turned by the value and lifted by a
// drop shadow, a fixed ring, up to eleven scale labels, a title and a unit.
#include "editor/views/scale_labels.h"
#include "toolkit/vstgui.h"

namespace Steinberg {
namespace Vst {

class DemoGain_VectorKnobA : public VSTGUI::CKnob {
public:
    DemoGain_VectorKnobA(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                         VSTGUI::CBitmap* background, VSTGUI::CBitmap* handle,
                         const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0), int32_t drawStyle = 0);
    ~DemoGain_VectorKnobA() override;

    void draw(VSTGUI::CDrawContext* context) override;

    // Geometry of the drawing; fixed at construction, so a later resize moves nothing.
    VSTGUI::CRect viewRect;
    char title[kTitleTextSize];
    char unit[kUnitTextSize];
    ScaleLabelTexts labels;
    int32_t labelCount = kMaxScaleLabels;
    double startAngle;
    double endAngle;
    // Draws the face at 70 per cent, for knobs placed closer together.
    bool isSmall = false;
};

} // namespace Vst
} // namespace Steinberg
