#pragma once
// The needle meter: a panel with a scale arc over a pivot below the view, eleven scale
// labels, a title, a unit, a faint glow and a needle with its shadow.
#include "editor/views/scale_labels.h"
#include "toolkit/vstgui.h"

namespace Steinberg {
namespace Vst {

class DemoGain_VectorMeter : public VSTGUI::CKnob {
public:
    DemoGain_VectorMeter(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                         VSTGUI::CBitmap* background, VSTGUI::CBitmap* handle,
                         const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0), int32_t drawStyle = 0);
    ~DemoGain_VectorMeter() override;

    void draw(VSTGUI::CDrawContext* context) override;

    // The needle's angle in radians for a value: 225 degrees at 0, straight up at 0.5, 315 at 1.
    static double needleAngle(float value);

    char title[kTitleTextSize];
    char unit[kUnitTextSize];
    ScaleLabelTexts labels;
    int32_t labelCount = kMaxScaleLabels;
    double startAngle;
    double endAngle;
    VSTGUI::CRect viewRect;
};

} // namespace Vst
} // namespace Steinberg
