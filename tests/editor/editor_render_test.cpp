// The whole editor rendered off screen at each zoom, checked where a fault would show: the
// frame's colour where the template is bare, text in the status line, each corner shape clear
// at its transparent edge and brightest at the other, and the image size.
#include "tests/editor/editor_fixture.h"

#include "editor/palette.h"
#include "processor/parameter_ids.h"

#include <cmath>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace zvktest {
namespace {

struct ZoomRender {
    double size;
    double zoom;
};

class EditorRenderTest : public EditorFixture, public ::testing::WithParamInterface<ZoomRender> {
protected:
    // The pixel at unzoomed frame coordinates.
    CColor at(const OffscreenImage& image, double x, double y) const
    {
        const double zoom = GetParam().zoom;
        return image.getPixel(static_cast<int>(std::floor(x * zoom)), static_cast<int>(std::floor(y * zoom)));
    }
};

// A shape's two ends: the point at its transparent edge and the one at its brightest edge.
struct ShapeEnds {
    const char* name;
    double x, clearY, brightY;
};

TEST_P(EditorRenderTest, ShowsFrameStatusAndShapesAtEachZoom)
{
    controller->setParamNormalized(kSizeId, GetParam().size);
    controller->setParamNormalized(kHOnOffId, 1.0); // the harmonics handles show in the picture
    ASSERT_NE(openEditor(), nullptr);
    const OffscreenImage image = render();
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), std::lround(410 * GetParam().zoom));
    EXPECT_EQ(image.getHeight(), std::lround(860 * GetParam().zoom));

    // Where nothing of the template lies, the frame's own colour shows.
    for (const CPoint p : {CPoint(5, 300), CPoint(396, 700), CPoint(396, 300)})
        EXPECT_EQ(channelDistance(at(image, p.x, p.y), kPanelColor), 0) << p.x << "," << p.y;

    // The corner shapes: clear (panel colour) on one edge, white at alpha 45 over it on the other.
    const CColor brightest(88, 88, 88, 255);   // 52 + (255 - 52) * 45 / 255
    const double edge = 1.0 / GetParam().zoom; // one device pixel in from the edge
    const ShapeEnds shapes[] = {{"staticlabel1", 5, 0, 38 - edge},
                                {"staticlabel4", 405, 0, 38 - edge},
                                {"staticlabel3", 5, 860 - edge, 822},
                                {"staticlabel2", 405, 860 - edge, 822}};
    for (const auto& s : shapes) {
        EXPECT_LE(channelDistance(at(image, s.x, s.clearY), kPanelColor), 3) << s.name;
        EXPECT_LE(channelDistance(at(image, s.x, s.brightY), brightest), 6) << s.name;
    }

    // The status line shows text: it differs from the same picture with an empty label.
    editor->getStatusLabel()->setText("");
    const OffscreenImage withoutText = render();
    int changed = 0;
    for (double y = 822; y < 860; y += edge)
        for (double x = 10; x < 120; x += edge)
            changed += channelDistance(at(image, x, y), at(withoutText, x, y)) > 10 ? 1 : 0;
    EXPECT_GT(changed, 3);

    if (GetParam().zoom == 1.0) // the README's picture
        image.writePng(ZVK_EDITOR_OUTPUT_DIR "/editor.png");
}

INSTANTIATE_TEST_SUITE_P(Zooms, EditorRenderTest,
                         ::testing::Values(ZoomRender{0.0, 1.0}, ZoomRender{0.33, 0.75},
                                           ZoomRender{1.0, 0.5}),
                         [](const auto& info) {
                             return "zoom" + std::to_string(static_cast<int>(info.param.zoom * 100));
                         });

} // namespace
} // namespace zvktest
