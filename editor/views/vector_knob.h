#pragma once
// The small knob: a grey gradient disc with a black outline under the base knob's handle.
#include "toolkit/vstgui.h"

namespace Steinberg {
namespace Vst {

class DemoGain_VectorKnob : public VSTGUI::CKnob {
public:
    DemoGain_VectorKnob(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                        VSTGUI::CBitmap* background, VSTGUI::CBitmap* handle,
                        const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0), int32_t drawStyle = 0);
    ~DemoGain_VectorKnob() override;

    void draw(VSTGUI::CDrawContext* context) override;

    VSTGUI::CRect viewRect;
};

} // namespace Vst
} // namespace Steinberg
