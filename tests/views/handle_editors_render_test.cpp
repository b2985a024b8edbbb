// What the envelope and harmonics editors draw: their handles only while switched on, and at
// the places their values give.
#include "editor/views/vector_env.h"
#include "editor/views/vector_harms.h"
#include "processor/parameter_ids.h"
#include "tests/views/view_test_controller.h"
#include "toolkit/font_registry.h"
#include "toolkit/offscreen.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg::Vst;
using namespace VSTGUI;
using namespace zvktest;

namespace {

int brightness(const CColor& c)
{
    return (c.red + c.green + c.blue) / 3;
}

// Brightness 9 px below a handle centre (viewRect at the origin): inside the grey disc,
// clear of its label.
int belowHandle(CView& view, double x, double y, const std::string& png)
{
    static const bool shippedFonts = registerFontsFolder(ZVK_FONTS_DIR);
    EXPECT_TRUE(shippedFonts);
    const OffscreenImage image = renderViewToImage(view, 1., CColor(0, 0, 0, 255));
    image.writePng(std::string(ZVK_VIEWS_OUTPUT_DIR) + "/" + png);
    return brightness(image.getPixel(static_cast<int>(x), static_cast<int>(y + 9)));
}

constexpr int kGrey = 127;

TEST(HandleEditorsRender, HarmonicsHandlesShowOnlyWhileOn)
{
    // View (0, 0, 350, 100): plot area (12, 12, 338, 88); handle 1 at (0.4, 0.5) = (142.4, 50),
    // off the grid lines at 87.5, 175 and 262.5.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        ControllerWithRecorder host;
        host.set(kH0Id, 0.4);
        host.set(kH1Id, 0.5);
        host.set(kHOnOffId, on ? 1.0 : 0.0);
        auto harms = makeView<DemoGain_VectorHarms>(host.controller.get(), CRect(0, 0, 350, 100));
        const int shade = belowHandle(*harms, 142.4, 50, on ? "harmonics_on.png" : "harmonics_off.png");
        if (on) {
            EXPECT_NEAR(shade, kGrey, 4);
        } else {
            EXPECT_LT(shade, 90) << "panel only";
        }
    }
}

TEST(HandleEditorsRender, EnvelopeHandlesShowOnlyWhileOnAndFollowTheValues)
{
    // View (0, 0, 350, 100): plot area (12, 12, 338, 88), w = 326, h = 76, cy = 50. Attack
    // 1.0 draws its disc at (65.79, 12); Release 1.0 at (12 + 0.99 w, 88) = (334.74, 88).
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        ControllerWithRecorder host;
        host.set(kAttackId, 1.0);
        host.set(kReleaseId, 1.0);
        host.set(kEnvOnOffId, on ? 1.0 : 0.0);
        auto env = makeView<DemoGain_VectorEnv>(host.controller.get(), CRect(0, 0, 350, 100));
        const int attack =
            belowHandle(*env, 12 + 0.165 * 326, 12, on ? "envelope_on.png" : "envelope_off.png");
        if (on) {
            EXPECT_NEAR(attack, kGrey, 4);
        } else {
            EXPECT_LT(attack, 90);
        }
        host.set(kAttackId, 0.0); // the disc moves down to the level line
        const int moved = belowHandle(*env, 12 + 0.165 * 326, 12, "envelope_moved.png");
        EXPECT_LT(moved, 90);
    }
}

} // namespace
