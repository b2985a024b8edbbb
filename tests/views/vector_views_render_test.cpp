// Geometry of the vector-drawn knobs and meter, read back from off-screen renders on a grey
// background. Texts are emptied where they would cover the shapes being measured.
#include "editor/views/vector_knob.h"
#include "editor/views/vector_knob_a.h"
#include "editor/views/vector_meter.h"
#include "tests/views/view_test_controller.h"
#include "toolkit/font_registry.h"
#include "toolkit/offscreen.h"
#include "toolkit/vstgui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace {

const CColor kBackground(128, 128, 128, 255);
constexpr double kDegree = M_PI / 180;

int brightness(const CColor& c)
{
    return (c.red + c.green + c.blue) / 3;
}

// Anything drawn, told apart from the background by colour.
bool isInk(const CColor& c)
{
    return std::abs(c.red - kBackground.red) > 40 || std::abs(c.green - kBackground.green) > 40 ||
           std::abs(c.blue - kBackground.blue) > 40;
}

struct Render {
    OffscreenImage image;
    CColor at(double x, double y) const { return image.getPixel(static_cast<int>(x), static_cast<int>(y)); }
    // The pixel `distance` from `centre` in the direction `degrees` (clockwise on screen).
    CColor along(const CPoint& centre, double degrees, double distance) const
    {
        return at(centre.x + distance * std::cos(degrees * kDegree),
                  centre.y + distance * std::sin(degrees * kDegree));
    }
};

Render render(CView& view, const char* pngName)
{
    // The bundle's own fonts, as the editor uses them: the same text widths on every machine.
    static const bool shippedFonts = registerFontsFolder(ZVK_FONTS_DIR);
    EXPECT_TRUE(shippedFonts);
    Render r{renderViewToImage(view, 1., kBackground)};
    EXPECT_TRUE(r.image.isValid());
    r.image.writePng(std::string(ZVK_VIEWS_OUTPUT_DIR) + "/" + pngName);
    return r;
}

// The bounding box of the text-bright pixels inside a region; left stays -1 when none.
struct InkBox {
    int left = -1, right = -1, bottom = -1;
};

InkBox textInk(const Render& r, int x0, int y0, int x1, int y1)
{
    InkBox box;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (brightness(r.at(x, y)) > 160) {
                box.left = box.left < 0 ? x : std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

void clearTexts(char* title, char* unit, ScaleLabelTexts& labels)
{
    title[0] = unit[0] = 0;
    for (auto& label : labels)
        label[0] = 0;
}

SharedPointer<DemoGain_VectorKnobA> largeKnob(float value, bool isSmall = false)
{
    auto knob = zvktest::makeView<DemoGain_VectorKnobA>(CRect(0, 0, 150, 150), nullptr, 0, nullptr, nullptr);
    clearTexts(knob->title, knob->unit, knob->labels);
    knob->isSmall = isSmall;
    knob->setValue(value);
    return knob;
}

const CPoint kKnobCentre(75, 75);

TEST(LargeKnobRender, PointerTurnsFromLabelZeroThroughTheTopToLabelTen)
{
    // Pointer directions at v = 0, 0.5, 1: label 0 (-240 deg), straight up, label 10 (60 deg).
    const double directions[] = {-240, -90, 60};
    const float values[] = {0.f, 0.5f, 1.f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(values[i]);
        auto knob = largeKnob(values[i]);
        const Render r = render(*knob, ("knob_v" + std::to_string(i) + ".png").c_str());
        for (int j = 0; j < 3; ++j) {
            const int light = brightness(r.along(kKnobCentre, directions[j], 20));
            if (i == j)
                EXPECT_GT(light, 150) << "pointer towards " << directions[j];
            else
                EXPECT_LT(light, 90) << "face, no pointer, towards " << directions[j];
        }
    }
}

TEST(LargeKnobRender, ShadowLiesDownAndLeftOfTheFace)
{
    // Shadow offset 0.2 r = 15 px: a point 33 px down-left of the shifted centre lies in the
    // shadow but outside the face; the mirrored points lie in neither.
    auto knob = largeKnob(0.5f);
    const Render r = render(*knob, "knob_shadow.png");
    const CPoint shadowCentre(kKnobCentre.x - 15, kKnobCentre.y + 15);
    const int downLeft = brightness(r.along(shadowCentre, 135, 33));
    const int upRight = brightness(r.along(CPoint(kKnobCentre.x + 15, kKnobCentre.y - 15), -45, 33));
    const int upLeft = brightness(r.along(CPoint(kKnobCentre.x - 15, kKnobCentre.y - 15), -135, 33));
    EXPECT_GT(downLeft, 95);
    EXPECT_LT(downLeft, 120) << "translucent black over the background";
    EXPECT_EQ(upRight, brightness(kBackground));
    EXPECT_EQ(upLeft, brightness(kBackground));
}

// Radius at which the drawing of the face ends (its stroke included) along a direction.
// Scans inwards, as anti-aliased blends inside the face may come close to the background.
double faceEdge(const Render& r, double degrees, double from, double to)
{
    for (double d = to; d > from; d -= 0.25)
        if (isInk(r.along(kKnobCentre, degrees, d)))
            return d;
    return from;
}

TEST(LargeKnobRender, SmallVariantShrinksFaceAndScaleButKeepsTitleAndUnit)
{
    struct Case {
        bool isSmall;
        double faceRadius;  // 0.5 r
        double labelRadius; // 0.375 W, times 0.75 when small
    };
    const Case cases[] = {{false, 37.5, 56.25}, {true, 26.25, 42.1875}};
    int titleRows[2] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isSmall ? "small" : "full size");
        auto knob = largeKnob(0.5f, c.isSmall);
        // -30 deg is the middle of a tooth at rotation 0 and away from the shadow.
        const Render bare = render(*knob, c.isSmall ? "knob_small_bare.png" : "knob_full_bare.png");
        // The outline is stroked 3 px wide: it ends 1.5 px beyond the face.
        EXPECT_NEAR(faceEdge(bare, -30, c.faceRadius - 3, 60), c.faceRadius + 1.5, 1.0);

        // Label 5 sits at the top: its base line at cy - D.
        copyText(knob->labels[5], "8");
        copyText(knob->title, "T");
        const Render labelled = render(*knob, c.isSmall ? "knob_small.png" : "knob_full.png");
        int lowestInk = -1;
        for (int y = 0; y < 34; ++y) // above the face
            for (int x = 60; x < 80; ++x)
                if (brightness(labelled.at(x, y)) > 160)
                    lowestInk = y;
        EXPECT_NEAR(lowestInk, 75 - c.labelRadius, 2.0);

        int titleInk = -1;
        for (int y = 136; y < 150; ++y)
            for (int x = 65; x < 85; ++x)
                if (brightness(labelled.at(x, y)) > 160)
                    titleInk = y;
        titleRows[c.isSmall ? 1 : 0] = titleInk;
    }
    EXPECT_NEAR(titleRows[0], 75 + 0.475 * 150, 2.0) << "title base line";
    EXPECT_EQ(titleRows[0], titleRows[1]) << "the title does not move with isSmall";
}

TEST(LargeKnobRender, LowerLabelsArePulledLeftByTheirWidthAndDownByHalfTheFontSize)
{
    // D = 56.25. Label 0 at -240 deg is pulled left by |sin(-120 deg)| = 0.866 of its width,
    // label 10 at 60 deg by |sin(30 deg)| = 0.5; both hang |sin(-75 deg)| x 8 = 7.73 px below
    // the circle, their base line at 75 + 48.71 + 7.73.
    auto knob = largeKnob(0.5f);
    copyText(knob->labels[0], "88");
    copyText(knob->labels[10], "88");
    const Render r = render(*knob, "knob_lower_labels.png");
    struct Label {
        int x0, x1;
        double circleX, pullLeft;
    };
    const Label labels[] = {{0, 75, 75 - 28.125, 0.866}, {75, 150, 75 + 28.125, 0.5}};
    for (const Label& label : labels) {
        SCOPED_TRACE(label.circleX);
        // Below the face and its stroke, which reach down to 75 + 39.
        const InkBox ink = textInk(r, label.x0, 116, label.x1, 150);
        ASSERT_GE(ink.left, 0);
        // The ink is a little narrower than the advance width; that error is below a pixel.
        const double width = ink.right + 1 - ink.left;
        EXPECT_NEAR(ink.left, label.circleX - label.pullLeft * width, 2.0);
        EXPECT_NEAR(ink.bottom + 1, 75 + 48.71 + 7.73, 1.5) << "the digits end at the base line";
    }
}

TEST(LargeKnobRender, EmptyLabelsDrawNoScaleButTheSameFace)
{
    auto numbered = largeKnob(0.3f);
    setIndexLabels(numbered->labels); // "0" .. "10"
    auto empty = largeKnob(0.3f);
    const Render a = render(*numbered, "knob_numbered.png");
    const Render b = render(*empty, "knob_empty.png");
    int scaleInk[2] = {};
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 150; ++x) {
            if (std::hypot(x - 75, y - 75) < 36) {
                ASSERT_EQ(brightness(a.at(x, y)), brightness(b.at(x, y))) << x << "," << y;
            }
            if (std::hypot(x - 75, y - 75) > 40 && std::hypot(x - 60, y - 90) > 40) {
                scaleInk[0] += isInk(a.at(x, y));
                scaleInk[1] += isInk(b.at(x, y));
            }
        }
    EXPECT_GT(scaleInk[0], 50) << "numbered scale drawn";
    EXPECT_EQ(scaleInk[1], 0) << "no scale texts without labels";
}

TEST(LargeKnobRender, DrawingStaysWhereConstructedAfterResize)
{
    auto knob = largeKnob(0.5f);
    const Render before = render(*knob, "knob_before_resize.png");
    knob->setViewSize(CRect(0, 0, 300, 300));
    const Render after = render(*knob, "knob_after_resize.png");
    for (int y = 0; y < 150; y += 3)
        for (int x = 0; x < 150; x += 3)
            ASSERT_EQ(brightness(before.at(x, y)), brightness(after.at(x, y))) << x << "," << y;
    EXPECT_EQ(brightness(after.at(225, 225)), brightness(kBackground));
}

TEST(SmallKnobRender, GradientDiscLighterAtTheTop)
{
    auto knob = zvktest::makeView<DemoGain_VectorKnob>(CRect(0, 0, 24, 24), nullptr, 22, nullptr, nullptr);
    knob->setValue(1.f); // handle towards the lower right, away from the probes
    const Render r = render(*knob, "mix_knob.png");
    const int top = brightness(r.at(12, 3));
    const int bottom = brightness(r.at(10, 20));
    EXPECT_GT(top, bottom);
    EXPECT_LE(top, 90);
    EXPECT_GE(bottom, 60);
    EXPECT_EQ(brightness(r.at(0, 0)), brightness(kBackground)) << "a disc, not a square";
}

TEST(SmallKnobRender, HandleLineFromTheCentreTurnsWithTheValue)
{
    // The base knob's handle: 135 deg at 0, straight up at 0.5, 45 deg at 1 (clockwise on
    // screen), 9 px long (half the width less the inset of 3).
    const double directions[] = {135, 270, 45};
    const float values[] = {0.f, 0.5f, 1.f};
    const CPoint centre(12, 12);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(values[i]);
        auto knob =
            zvktest::makeView<DemoGain_VectorKnob>(CRect(0, 0, 24, 24), nullptr, 22, nullptr, nullptr);
        knob->setValue(values[i]);
        const Render r = render(*knob, ("mix_knob_v" + std::to_string(i) + ".png").c_str());
        for (int j = 0; j < 3; ++j) {
            int light = 0;
            for (double d : {4.5, 6.0, 7.5}) {
                const CPoint p(centre.x + d * std::cos(directions[j] * kDegree),
                               centre.y + d * std::sin(directions[j] * kDegree));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        light = std::max(light, brightness(r.at(p.x + dx, p.y + dy)));
            }
            if (i == j)
                EXPECT_GT(light, 150) << "handle towards " << directions[j];
            else
                EXPECT_LT(light, 110) << "disc, no handle, towards " << directions[j];
        }
    }
}

SharedPointer<DemoGain_VectorMeter> meter(float value)
{
    auto m = zvktest::makeView<DemoGain_VectorMeter>(CRect(0, 0, 350, 175), nullptr, 24, nullptr, nullptr);
    clearTexts(m->title, m->unit, m->labels);
    m->setValue(value);
    return m;
}

// The pivot lies 0.125 H below the view: (175, 196.875).
const CPoint kPivot(175, 175 + 0.125 * 175);

TEST(MeterRender, NeedleAt225ThenStraightUpThen315Degrees)
{
    EXPECT_DOUBLE_EQ(DemoGain_VectorMeter::needleAngle(0.f), 5 * M_PI / 4);
    EXPECT_DOUBLE_EQ(DemoGain_VectorMeter::needleAngle(0.5f), 3 * M_PI / 2);
    EXPECT_DOUBLE_EQ(DemoGain_VectorMeter::needleAngle(1.f), 7 * M_PI / 4);

    const double directions[] = {225, 270, 315};
    const float values[] = {0.f, 0.5f, 1.f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(values[i]);
        auto m = meter(values[i]);
        const Render r = render(*m, ("meter_v" + std::to_string(i) + ".png").c_str());
        for (int j = 0; j < 3; ++j) {
            const int light = brightness(r.along(kPivot, directions[j], 100));
            if (i == j)
                EXPECT_GT(light, 150) << "needle towards " << directions[j];
            else
                EXPECT_LT(light, 90) << "panel towards " << directions[j];
        }
    }
}

TEST(MeterRender, PivotBelowTheViewAndNeedleOfNinetyPerCentOfHalfTheWidth)
{
    auto m = meter(0.5f);
    const Render r = render(*m, "meter_pivot.png");
    // Needle tip at 196.875 - 157.5 = 39.375; the scale arc tops out at 196.875 - 175.
    EXPECT_GT(brightness(r.at(175, 172)), 150) << "the needle enters from below the view";
    EXPECT_GT(brightness(r.at(175, 45)), 150);
    EXPECT_LT(brightness(r.at(175, 33)), 90) << "past the tip";
    EXPECT_GT(brightness(r.at(175, 22)), 150) << "scale arc";
    // The arc runs from 225 to 315 degrees only.
    EXPECT_GT(brightness(r.along(kPivot, 230, 175)), 150);
    EXPECT_LT(brightness(r.along(kPivot, 205, 175)), 90);
    // The needle's shadow lies left and down by 0.05 h = 8.75 px.
    EXPECT_LT(brightness(r.at(166, 100)) + 4, brightness(r.at(184, 100)));
}

TEST(MeterRender, TitleCentredWithItsBaseLineAFifthOfTheHeightAboveTheBottom)
{
    // Base line at 175 - 0.2 x 175 = 140. The needle at 0 stays left of x = 140 above y = 157.
    auto m = meter(0.f);
    copyText(m->title, "LEVEL");
    const Render r = render(*m, "meter_title.png");
    const InkBox ink = textInk(r, 140, 100, 210, 155);
    ASSERT_GE(ink.left, 0);
    EXPECT_NEAR(ink.bottom + 1, 140, 1.5) << "the capitals end at the base line";
    EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, 175, 2.0) << "centred";
}

TEST(MeterRender, PanelLeavesShadowStripsAtTopAndRight)
{
    auto m = meter(0.f);
    const Render r = render(*m, "meter_panel.png");
    // d = 0.1 h = 17.5: the top and right strips show only translucent shadow over the
    // background, inside the 3 px outline; the panel covers the rest.
    EXPECT_GT(brightness(r.at(100, 10)), 100);
    EXPECT_GT(brightness(r.at(340, 100)), 100);
    EXPECT_LT(brightness(r.at(100, 24)), 90);
    EXPECT_LT(brightness(r.at(326, 100)), 90);
}

} // namespace
