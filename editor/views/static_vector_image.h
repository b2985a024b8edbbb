#pragma once
// A decoration: one closed band with S-curved ends, filled with a white gradient that fades
// from clear to faintly translucent. The factory places four in the editor's corners.
#include "toolkit/vstgui.h"

namespace Steinberg {
namespace Vst {

class DemoGain_StaticVectorImage : public VSTGUI::CKickButton {
public:
    DemoGain_StaticVectorImage(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                               VSTGUI::CBitmap* background,
                               const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    ~DemoGain_StaticVectorImage() override;

    void draw(VSTGUI::CDrawContext* context) override;

    VSTGUI::CRect viewRect;
    int32_t shape = 0;       // 0 to 4; any other value draws shape 0
    float proportion = 0.3f; // where the curved end meets the straight edge, as a fraction of the width
};

} // namespace Vst
} // namespace Steinberg
