// The drawing operations the views rely on, checked in rendered pixels.

#include "tests/toolkit/toolkit_test_support.h"

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cmath>
#include <functional>
#include <vector>

using namespace VSTGUI;

namespace {

// paint makes a transparent w by h image, lets the callback draw on a context bound to it and
// returns the image, so each test inspects only what its own drawing produced.
OffscreenImage paint(int w, int h, const std::function<void(CDrawContext&)>& f)
{
    OffscreenImage image(w, h);
    CDrawContext context(image.getSurface());
    f(context);
    return image;
}

// A pixel counts as inked when its alpha is above half; the untouched background has alpha 0.
bool inked(const OffscreenImage& image, int x, int y)
{
    return image.getPixel(x, y).alpha > 128;
}

// A view that fills far beyond its own rectangle.
class Spill : public CView {
public:
    using CView::CView;
    // Spill fills a 2000 by 2000 square around the origin, so any red found outside the view's own
    // rectangle means the clipping failed.
    void draw(CDrawContext* context) override
    {
        context->setFillColor(kRedCColor);
        context->drawRect(CRect(-1000, -1000, 1000, 1000), kDrawFilled);
    }
};

// Box fills its own view rectangle, given in its parent's coordinates, with one colour, so its
// position in a rendered frame can be checked by sampling a single pixel.
class Box : public CView {
public:
    Box(const CRect& r, CColor c) : CView(r), color(c) {}
    void draw(CDrawContext* context) override
    {
        context->setFillColor(color);
        context->drawRect(getViewSize(), kDrawFilled);
    }
    CColor color;
};

} // namespace

struct ArcCase {
    double start, end;
    bool clockwise;
    // Angles in degrees measured on screen from 3 o'clock, where 90 is 6 o'clock because y grows
    // downwards.
    std::vector<double> covered;    // screen angles (degrees) the stroke must cover
    std::vector<double> notCovered; // and must leave clear
};

class ArcConvention : public ::testing::TestWithParam<ArcCase> {};

// Degrees from 3 o'clock towards 6 o'clock; the flag picks the direction of travel.
TEST_P(ArcConvention, arcCoversTheExpectedAngles)
{
    // The arc is stroked 6 px wide on a circle of radius 40 about (50, 50), so probing at radius
    // 40 lands in the middle of the stroke for every covered angle.
    const ArcCase c = GetParam();
    auto image = paint(100, 100, [&](CDrawContext& dc) {
        CGraphicsPath path;
        path.addArc(CRect(10, 10, 90, 90), c.start, c.end, c.clockwise);
        dc.setDrawMode(kAntiAliasing);
        dc.setFrameColor(kBlackCColor);
        dc.setLineWidth(6);
        dc.drawGraphicsPath(&path, CDrawContext::kPathStroked);
    });
    auto probe = [&](double degrees) {
        const double r = degrees * M_PI / 180.;
        // The probe point is truncated to whole pixels, which the 6 px stroke width absorbs.
        return inked(image, static_cast<int>(50 + 40 * std::cos(r)), static_cast<int>(50 + 40 * std::sin(r)));
    };
    for (double a : c.covered)
        EXPECT_TRUE(probe(a)) << "angle " << a;
    for (double a : c.notCovered)
        EXPECT_FALSE(probe(a)) << "angle " << a;
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcConvention,
                         ::testing::Values(ArcCase{0, 90, true, {20, 45, 70}, {110, 180, 270, 315}},
                                           ArcCase{0, 90, false, {315, 270, 180, 135, 110}, {20, 45, 70}},
                                           ArcCase{270, 360, true, {290, 315, 340}, {45, 135, 225}},
                                           // the meter's scale: over the top of the circle
                                           ArcCase{315, 225, false, {300, 270, 240}, {90, 0, 180}},
                                           ArcCase{-90, 0, true, {290, 315, 340}, {45, 135, 225}},
                                           // the knob's teeth: clockwise flag false runs down from 289.5
                                           ArcCase{289.5, 250.5, false, {280, 270, 260}, {300, 240, 90}}));

TEST(Arcs, consecutiveArcsAreJoinedByALine)
{
    auto image = paint(100, 100, [](CDrawContext& dc) {
        CGraphicsPath path;
        // The first arc ends about 10 degrees below 3 o'clock, near (89.4, 56.9), on the circle of
        // radius 40.
        path.addArc(CRect(10, 10, 90, 90), 0, 10, true);    // ends near 3 o'clock
        // The second arc starts at 180 degrees on the circle of radius 10 about (50, 50), which is
        // (40, 50).
        path.addArc(CRect(40, 40, 60, 60), 180, 190, true); // starts at (40, 50)
        dc.setFrameColor(kBlackCColor);
        dc.setLineWidth(4);
        dc.drawGraphicsPath(&path, CDrawContext::kPathStroked);
    });
    // On the straight join from (40, 50) to about (89.4, 56.9), x = 65 is about half way across,
    // where y is about 53.5, so (65, 53) lies on it.
    EXPECT_TRUE(inked(image, 65, 53)); // on the joining line
}

TEST(Transforms, composeInTheOrderWritten)
{
    CPoint p(10, 0);
    // Rotating (10, 0) by 90 degrees gives (0, 10): with y pointing down, positive angles turn
    // clockwise on screen.
    CGraphicsTransform().rotate(90).transform(p);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9); // clockwise on screen

    CPoint q(60, 50);
    // The rotation about (50, 50) comes first and takes (60, 50) to (50, 60); the shift comes
    // second and gives (45, 65). Applied the other way round, it would give (50, 55).
    CGraphicsTransform().rotate(90, CPoint(50, 50)).translate(-5, 5).transform(q);
    EXPECT_NEAR(q.x, 45, 1e-9);
    EXPECT_NEAR(q.y, 65, 1e-9);

    CGraphicsTransform t = CGraphicsTransform().scale(2, 3).translate(7, -1);
    CPoint r(4, 5);
    t.transform(r);
    // inverseTransform must undo the scale and the shift together, bringing (4, 5) back exactly.
    t.inverseTransform(r);
    EXPECT_NEAR(r.x, 4, 1e-9);
    EXPECT_NEAR(r.y, 5, 1e-9);

    const CGraphicsTransform a = CGraphicsTransform().translate(10, 0);
    const CGraphicsTransform b = CGraphicsTransform().scale(2, 2);
    // a * b applies b first: scaling (1, 1) gives (2, 2), and shifting by 10 then gives (12, 2).
    CPoint s(1, 1);
    (a * b).transform(s); // b first
    EXPECT_EQ(s, CPoint(12, 2));
}

TEST(Transforms, pathDrawnWithRotationAndShift)
{
    auto draw = [](const CGraphicsTransform& t) {
        return paint(100, 100, [&](CDrawContext& dc) {
            CGraphicsPath bar;
            // The bar runs from the centre to x = 90, 6 px thick around y = 50.
            bar.addRect(CRect(50, 47, 90, 53)); // points right from the centre
            CGraphicsTransform copy = t;
            dc.setFillColor(kBlackCColor);
            dc.drawGraphicsPath(&bar, CDrawContext::kPathFilled, &copy);
        });
    };
    // A 90 degree turn about the centre points the bar down, so ink appears at (50, 80) and none
    // remains at (80, 50).
    auto down = draw(CGraphicsTransform().rotate(90, CPoint(50, 50)));
    EXPECT_TRUE(inked(down, 50, 80));
    EXPECT_FALSE(inked(down, 80, 50));
    auto up = draw(CGraphicsTransform().rotate(-90, CPoint(50, 50)));
    EXPECT_TRUE(inked(up, 50, 20));
    // Rotation first, then the shift: the downward bar covering x 47 to 53 moves to 37 to 43, so
    // (40, 80) is inked and (50, 80) is not.
    auto shifted = draw(CGraphicsTransform().rotate(90, CPoint(50, 50)).translate(-10, 0));
    EXPECT_TRUE(inked(shifted, 40, 80));
    EXPECT_FALSE(inked(shifted, 50, 80));
}

TEST(Gradients, runFromStartPointToEndPoint)
{
    // The gradient goes from transparent to opaque white, once drawn downwards and once upwards,
    // so the end points alone decide which edge is opaque.
    for (bool downwards : {true, false}) {
        auto image = paint(50, 40, [&](CDrawContext& dc) {
            CGraphicsPath path;
            path.addRect(CRect(0, 0, 50, 40));
            SharedPointer<CGradient> g =
                owned(CGradient::create(0, 1, kTransparentCColor, CColor(255, 255, 255, 255)));
            const CPoint top(0, 0), bottom(0, 40);
            dc.fillLinearGradient(&path, *g, downwards ? top : bottom, downwards ? bottom : top);
        });
        const int topAlpha = image.getPixel(25, 0).alpha;
        const int bottomAlpha = image.getPixel(25, 39).alpha;
        if (downwards) {
            EXPECT_LT(topAlpha, 10);
            EXPECT_GT(bottomAlpha, 240);
        } else {
            EXPECT_GT(topAlpha, 240);
            EXPECT_LT(bottomAlpha, 10);
        }
        // Row 20 has its centre at 20.5 of 40, about 0.51 × 255 ≈ 131 going down and about 0.49 ×
        // 255 ≈ 124 going up, both within 8.
        EXPECT_NEAR(image.getPixel(25, 20).alpha, 131, 8);
    }
}

TEST(Gradients, bezierOutlineIsFilledWithNonZeroWinding)
{
    // The outline runs down the left edge, along the bottom to x = 120, curves up to (200, 0) and
    // closes back along the top, so the filled region lies above the curve.
    auto image = paint(200, 40, [](CDrawContext& dc) {
        CGraphicsPath path;
        path.beginSubpath(CPoint(0, 0));
        path.addLine(CPoint(0, 40));
        path.addLine(CPoint(120, 40));
        path.addBezierCurve(CPoint(170, 40), CPoint(150, 0), CPoint(200, 0));
        path.closeSubpath();
        // Both stops are black, so the gradient acts as a solid fill and only the outline decides
        // what gets ink.
        SharedPointer<CGradient> g = owned(CGradient::create(0, 1, kBlackCColor, kBlackCColor));
        dc.fillLinearGradient(&path, *g, CPoint(0, 0), CPoint(0, 40));
    });
    EXPECT_TRUE(inked(image, 60, 20));
    // The curve passes near (160, 20) at its middle, so (160, 10) is inside the outline and (160,
    // 30) is outside, as is (190, 37) in the corner under the curve.
    EXPECT_TRUE(inked(image, 160, 10));  // above the S-curve's middle (160, 20)
    EXPECT_FALSE(inked(image, 160, 30)); // below it
    EXPECT_FALSE(inked(image, 190, 37));
}

TEST(Fonts, familiesMapToShippedFaces)
{
    // The test fonts are set up first so the family names below resolve to the files shipped with
    // the tests.
    zvktest::useTestFonts();
    EXPECT_EQ(mapFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(mapFontFamily("Verdana"), "DejaVu Sans");
    EXPECT_EQ(mapFontFamily("Symbol"), "Symbol");
    EXPECT_NE(fontFileFor("Arial", kNormalFace).find("LiberationSans-Regular"), std::string::npos);
    EXPECT_NE(fontFileFor("Arial", kBoldFace).find("LiberationSans-Bold"), std::string::npos);
    EXPECT_NE(fontFileFor("Verdana", kNormalFace).find("DejaVuSans.ttf"), std::string::npos);
    // A folder that does not exist is rejected rather than registered.
    EXPECT_FALSE(registerFontsFolder("/nonexistent/fonts"));
}

TEST(Fonts, unknownFamilyFallsBackToASystemFont)
{
    zvktest::useTestFonts();
#if defined(__SANITIZE_ADDRESS__)
    // fontconfig's own configuration parser loses a few bytes, once per process.
    __lsan::ScopedDisabler fontconfigParsesItsConfiguration;
#endif
    // An unknown family still yields a face and a font file from the system instead of failing.
    EXPECT_NE(fontFaceFor("No Such Family", 0), nullptr);
    EXPECT_FALSE(fontFileFor("No Such Family", 0).empty());
}

TEST(Strings, widthGrowsWithTextAndSize)
{
    zvktest::useTestFonts();
    OffscreenImage image(10, 10);
    CDrawContext dc(image.getSurface());
    dc.setFont(kNormalFontBig);
    const CCoord wide = dc.getStringWidth("WWW");
    const CCoord narrow = dc.getStringWidth("iii");
    // W is far wider than i, so three of them must exceed twice three i's.
    EXPECT_GT(wide, 2 * narrow);
    // Widths add up to within half a pixel, and the empty string measures exactly 0.
    EXPECT_NEAR(dc.getStringWidth("ab"), dc.getStringWidth("a") + dc.getStringWidth("b"), 0.5);
    EXPECT_EQ(dc.getStringWidth(""), 0.);
    dc.setFont(kNormalFontBig, 28);
    // Doubling the size to 28 doubles the width, which also confirms the 14 used below as the base
    // size.
    EXPECT_NEAR(dc.getStringWidth("WWW"), 2 * wide, 0.5);
    // Liberation Sans has Arial's metrics: "W" is 0.944 em.
    dc.setFont(kNormalFontBig);
    EXPECT_NEAR(dc.getStringWidth("W"), 0.944 * 14, 0.1);
}

TEST(Strings, alignmentInARectangle)
{
    zvktest::useTestFonts();
    auto draw = [](CHoriTxtAlign align) {
        return paint(200, 30, [&](CDrawContext& dc) {
            dc.setFont(kNormalFontBig);
            dc.setFontColor(kBlackCColor);
            dc.drawString("Hello", CRect(0, 0, 200, 30), align);
        });
    };
    auto left = draw(kLeftText);
    auto center = draw(kCenterText);
    auto right = draw(kRightText);
    // Left-aligned text starts within 2 px of the left edge and right-aligned text ends within 4
    // px of the right edge, so each alignment is checked against the edge it should hug.
    EXPECT_LE(zvktest::firstInkedColumn(left, 0, 30), 2);
    EXPECT_GE(zvktest::lastInkedColumn(right, 0, 30), 196);
    // For centred text, the middle of its inked columns lies within 3 px of x = 100.
    const int mid = (zvktest::firstInkedColumn(center, 0, 30) + zvktest::lastInkedColumn(center, 0, 30)) / 2;
    EXPECT_NEAR(mid, 100, 3);
    // Vertically centred: ink above and below the middle line.
    EXPECT_GT(zvktest::countInked(center, CRect(0, 5, 200, 15), 100), 0);
    EXPECT_GT(zvktest::countInked(center, CRect(0, 15, 200, 25), 100), 0);
    // The top 4 rows carry no ink, so the text is not simply drawn from the top edge.
    EXPECT_EQ(zvktest::countInked(center, CRect(0, 0, 200, 4), 100), 0);
}

TEST(Strings, pointIsTheStartOfTheBaseLine)
{
    zvktest::useTestFonts();
    auto image = paint(100, 60, [](CDrawContext& dc) {
        dc.setFont(kNormalFontBig, 20);
        dc.setFontColor(kBlackCColor);
        dc.drawString("H", CPoint(10, 40));
    });
    // The point (10, 40) is the start of the base line: a capital H has no descender, so nothing
    // may appear below row 41.
    EXPECT_EQ(zvktest::countInked(image, CRect(0, 41, 100, 60), 100), 0); // nothing below the base line
    EXPECT_GT(zvktest::countInked(image, CRect(10, 35, 20, 40), 100), 0);
    // Ink in rows 26 to 30 shows the H rises about 14 px above the base line at size 20.
    EXPECT_GT(zvktest::countInked(image, CRect(10, 26, 20, 30), 100), 0); // cap height ~14
    EXPECT_LE(zvktest::firstInkedColumn(image, 0, 60), 12);
    // The first inked column lies between 10 and 12, so the string starts at x = 10, shifted only
    // by the glyph's small side bearing.
    EXPECT_GE(zvktest::firstInkedColumn(image, 0, 60), 10);
}

TEST(Clipping, eachViewDrawsOnlyInsideItsRectangle)
{
    SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, 100, 100)));
    auto* group = new CViewContainer(CRect(20, 20, 80, 80));
    // The group places the spilling view at (30, 30)-(50, 50) in the frame; the samples check
    // inside it, inside the group but outside the view, outside the group, and one column left of
    // its edge.
    group->addView(new Spill(CRect(10, 10, 30, 30))); // (30,30)-(50,50) in the frame
    frame->addView(group);
    auto image = renderToImage(*frame);
    EXPECT_EQ(image.getPixel(40, 40), kRedCColor);
    EXPECT_EQ(image.getPixel(25, 25).alpha, 0);
    EXPECT_EQ(image.getPixel(55, 55).alpha, 0);
    EXPECT_EQ(image.getPixel(29, 40).alpha, 0);
}

TEST(DrawModes, aliasingLeavesNoPartialPixels)
{
    // count reports how many pixels of a filled circle are neither empty nor fully opaque.
    auto count = [](CDrawMode mode) {
        auto image = paint(60, 60, [&](CDrawContext& dc) {
            dc.setDrawMode(mode);
            dc.setFillColor(kBlackCColor);
            dc.drawEllipse(CRect(5, 5, 55, 55), kDrawFilled);
        });
        int partial = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                const int a = image.getPixel(x, y).alpha;
                partial += (a > 0 && a < 255) ? 1 : 0;
            }
        return partial;
    };
    // Without antialiasing every pixel is fully on or off; with it, the circle's edge must produce
    // partial pixels, more than 20 of them.
    EXPECT_EQ(count(kAliasing), 0);
    EXPECT_GT(count(kAntiAliasing), 20);
}

TEST(Rectangles, strokeStaysInsideTheRectangle)
{
    auto image = paint(20, 20, [](CDrawContext& dc) {
        dc.setFrameColor(kBlackCColor);
        dc.setLineWidth(1);
        dc.drawRect(CRect(0, 0, 10, 10), kDrawStroked);
    });
    // A 1 px stroke on (0, 0, 10, 10) is drawn inside the rectangle: the corner pixels 0 and 9 are
    // fully opaque, pixel 10 and the interior stay empty.
    EXPECT_EQ(image.getPixel(0, 0).alpha, 255);
    EXPECT_EQ(image.getPixel(9, 9).alpha, 255);
    EXPECT_EQ(image.getPixel(5, 5).alpha, 0);
    EXPECT_EQ(image.getPixel(10, 10).alpha, 0);
}

TEST(Frame, zoomScalesTheImageAndTheViews)
{
    for (double zoom : {1.0, 0.75, 0.5}) {
        SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, 200, 100)));
        frame->setBackgroundColor(CColor(52, 52, 52, 255));
        frame->addView(new Box(CRect(100, 50, 200, 100), kRedCColor));
        frame->setZoom(zoom);
        auto image = renderToImage(*frame);
        // The rendered image is the frame size scaled by the zoom, truncated to whole pixels.
        EXPECT_EQ(image.getWidth(), static_cast<int>(200 * zoom));
        EXPECT_EQ(image.getHeight(), static_cast<int>(100 * zoom));
        // The box's centre (150, 75) and a point (50, 25) outside it are scaled by the same zoom,
        // landing in the red box and on the grey background.
        EXPECT_EQ(image.getPixel(static_cast<int>(150 * zoom), static_cast<int>(75 * zoom)), kRedCColor);
        EXPECT_EQ(image.getPixel(static_cast<int>(50 * zoom), static_cast<int>(25 * zoom)),
                  CColor(52, 52, 52, 255));
    }
}

TEST(Frame, renderingTwiceGivesTheSamePicture)
{
    zvktest::useTestFonts();
    SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, 120, 40)));
    auto* label = new CTextLabel(CRect(0, 0, 120, 40), "Status");
    label->setFont(kNormalFontVeryBig);
    frame->addView(label);
    // The label is rendered twice with no changes between; every pixel must match, and the text
    // must have produced some ink so that two empty pictures do not pass.
    auto a = renderToImage(*frame);
    auto b = renderToImage(*frame);
    int differences = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            differences += a.getPixel(x, y) != b.getPixel(x, y);
    EXPECT_EQ(differences, 0);
    EXPECT_GT(zvktest::countInked(a, CRect(0, 0, 120, 40), 0), 0);
}
