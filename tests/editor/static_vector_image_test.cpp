// The decorative gradient shapes, rendered on their own.
#include "editor/views/static_vector_image.h"

#include <gtest/gtest.h>

using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace {

OffscreenImage renderShape(const CRect& rect, int32_t shape, float proportion)
{
    DemoGain_StaticVectorImage view(rect, nullptr, 25, nullptr);
    view.shape = shape;
    view.proportion = proportion;
    return renderViewToImage(view);
}

bool samePixels(const OffscreenImage& a, const OffscreenImage& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y))
                return false;
    return true;
}

TEST(StaticVectorImage, UnknownShapesDrawShapeZero)
{
    const CRect rect(0, 0, 200, 38);
    const OffscreenImage zero = renderShape(rect, 0, 0.4f);
    for (int32_t shape : {7, -1, 5})
        EXPECT_TRUE(samePixels(zero, renderShape(rect, shape, 0.4f))) << shape;
    EXPECT_FALSE(samePixels(zero, renderShape(rect, 1, 0.4f)));
}

TEST(StaticVectorImage, StaticLabelOneFadesDownToItsCurvedEnd)
{
    const OffscreenImage image = renderShape(CRect(0, 0, 200, 38), 0, 0.4f);
    ASSERT_EQ(image.getWidth(), 200);
    // Clear along the top, alpha 45 white along the bottom, under the straight part.
    EXPECT_LE(image.getPixel(10, 0).alpha, 2);
    EXPECT_NEAR(image.getPixel(10, 37).alpha, 45, 3);
    EXPECT_EQ(image.getPixel(10, 37).red, 255);
    EXPECT_GT(image.getPixel(110, 37).alpha, 30); // the bottom edge reaches x = 120
    EXPECT_EQ(image.getPixel(190, 30).alpha, 0);  // beyond the S-curve rising to (200, 0)
}

TEST(StaticVectorImage, UpsideDownShapesFadeUpwards)
{
    for (int32_t shape : {3, 4}) {
        const OffscreenImage image = renderShape(CRect(0, 0, 150, 38), shape, 0.4f);
        const int x = shape == 3 ? 5 : 145; // the full-height side
        EXPECT_NEAR(image.getPixel(x, 0).alpha, 45, 3) << shape;
        EXPECT_LE(image.getPixel(x, 37).alpha, 2) << shape;
    }
}

TEST(StaticVectorImage, ShapeTwoCurvesMeetAtTheBottomCentre)
{
    const OffscreenImage image = renderShape(CRect(0, 0, 200, 38), 2, 0.5f);
    EXPECT_GT(image.getPixel(100, 36).alpha, 20);
    EXPECT_EQ(image.getPixel(60, 36).alpha, 0);
    EXPECT_EQ(image.getPixel(140, 36).alpha, 0);
    EXPECT_GT(image.getPixel(100, 5).alpha, 0);
}

TEST(StaticVectorImage, CurvesKeepFiftyPixelArmsInNarrowViews)
{
    // A narrow view: with 50-pixel arms the curve from (0, 0) to (20, 38) swings back to
    // x of about 9 near the bottom, so (12, 36) is filled; a straight edge would pass x = 19 there.
    const OffscreenImage image = renderShape(CRect(0, 0, 60, 38), 1, 1.0f / 3.0f);
    EXPECT_GT(image.getPixel(12, 36).alpha, 20);
    EXPECT_EQ(image.getPixel(5, 6).alpha, 0); // and bulges right near the top
}

} // namespace
