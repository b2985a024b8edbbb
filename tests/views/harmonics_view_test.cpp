// Mouse editing and parameter following of the harmonics editor, with the factory's rectangle
// (30, 555, 380, 655): plot area (42, 567, 368, 643), w = 326, h = 76.
#include "editor/views/vector_harms.h"
#include "processor/parameter_ids.h"
#include "tests/views/view_test_controller.h"

#include <gtest/gtest.h>

using namespace Steinberg::Vst;
using namespace VSTGUI;
using namespace zvktest;

namespace {

// Drives a DemoGain_VectorHarms view, built on a ControllerWithRecorder, with synthetic presses,
// moves and releases. It checks the edits for the eight handle parameters and HOnOff, which appear
// as ids 6 to 14 in the gesture strings. Each of the four handles pairs a position parameter on x
// with an amount parameter on y, from H0/H1 for handle 1 to H6/H7 for handle 4, and a drag runs
// one gesture on each of the two. xOf and yOf map values to pixels in the factory plot area, and
// placeHandles sets the values before a view is built.
const CRect kFactoryRect(30, 555, 380, 655);

double xOf(double position)
{
    // Position 0 is the plot's left edge and 1 its right edge, so 0.5 gives 42 + 163 = 205.
    return 42 + 326 * position;
}
double yOf(double amount)
{
    // Amount grows upward: 0 is the plot bottom at 643 and 1 its top at 567, so 0.5 gives 605.
    return 643 - 76 * amount;
}

// Handle 1 at (0.5, 0.5) = (205, 605); the others well away from it.
void placeHandles(ControllerWithRecorder& host, bool on = true)
{
    // Pairs of position and amount for handles 1 to 4, in that order. The loop relies on H0 to H7
    // having consecutive ids.
    const double values[] = {0.5, 0.5, 0.1, 0.1, 0.9, 0.9, 0.9, 0.1};
    for (int i = 0; i < 8; ++i)
        host.set(kH0Id + i, values[i]);
    host.set(kHOnOffId, on ? 1.0 : 0.5); // on only above 0.5
}

class HarmonicsView : public ::testing::Test {
protected:
    ControllerWithRecorder host;
    SharedPointer<DemoGain_VectorHarms> view;

    void SetUp() override
    {
        placeHandles(host);
        view = makeView<DemoGain_VectorHarms>(host.controller.get(), kFactoryRect);
    }
    std::string gestures()
    {
        // Joins, in id order and separated by " | ", the gesture string of every parameter from H0
        // to HOnOff that saw an edit. A press on handle 1, for example, gives "B6 | B7".
        std::string all;
        for (ParamID id = kH0Id; id <= kHOnOffId; ++id) {
            const std::string g = host.recorder.gestureOf(id);
            if (!g.empty())
                all += (all.empty() ? "" : " | ") + g;
        }
        return all;
    }
};

TEST_F(HarmonicsView, LaysOutGridAndHandlesFromTheRectangleAndValues)
{
    EXPECT_EQ(view->plotArea, CRect(42, 567, 368, 643));
    // The grid lines are a quarter of the view width apart and start at the view's left edge, not
    // the plot area's: 350 / 4 = 87.5, starting from x = 30.
    const double grid[] = {30, 117.5, 205, 292.5};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(view->gridX[i], grid[i]);
    EXPECT_DOUBLE_EQ(view->harmonicPairs[0].handleX[0], 205);
    EXPECT_DOUBLE_EQ(view->harmonicPairs[0].handleY[0], 605);
}

TEST_F(HarmonicsView, PressesPickTheFirstHandleInTheSquareAndRefuseOtherButtons)
{
    struct Case {
        const char* what;
        double x, y;
        int32_t buttons;
        CMouseEventResult result;
        std::string gestures;
    };
    // The hit square reaches just under 12 px from a handle centre on each axis. A hit begins
    // gestures on both parameters of the handle, and a miss toggles HOnOff. Modifier keys don't
    // matter, but any other button pressed, alone or together with the left, is refused.
    const Case cases[] = {
        {"handle 1, 11.9 px right", 205 + 11.9, 605, kLButton, kMouseEventHandled, "B6 | B7"},
        {"handle 1, 11.9 px left and down", 205 - 11.9, 605 + 11.9, kLButton, kMouseEventHandled, "B6 | B7"},
        {"12 px right misses: toggle", 205 + 12, 605, kLButton, kMouseEventHandled, "P14"},
        {"12 px up misses: toggle", 205, 605 - 12, kLButton, kMouseEventHandled, "P14"},
        {"handle 2", xOf(0.1), yOf(0.1), kLButton, kMouseEventHandled, "B8 | B9"},
        {"handle 3", xOf(0.9), yOf(0.9), kLButton, kMouseEventHandled, "B10 | B11"},
        {"handle 4", xOf(0.9), yOf(0.1), kLButton, kMouseEventHandled, "B12 | B13"},
        {"shift held", 205, 605, kLButton | kShift, kMouseEventHandled, "B6 | B7"},
        {"alt held", 205, 605, kLButton | kAlt, kMouseEventHandled, "B6 | B7"},
        {"control held", 205, 605, kLButton | kControl, kMouseEventHandled, "B6 | B7"},
        {"right button", 205, 605, kRButton, kMouseEventNotHandled, ""},
        {"left and right", 205, 605, kLButton | kRButton, kMouseEventNotHandled, ""},
        {"left and fourth", 205, 605, kLButton | kButton4, kMouseEventNotHandled, ""},
        {"right button off the handles", 100, 600, kRButton, kMouseEventNotHandled, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControllerWithRecorder fresh;
        placeHandles(fresh);
        // A fresh controller and view for each case, so a gesture begun by one case cannot leak
        // into the next.
        auto harms = makeView<DemoGain_VectorHarms>(fresh.controller.get(), kFactoryRect);
        host.recorder.edits.clear();
        EXPECT_EQ(press(*harms, c.x, c.y, CButtonState(c.buttons)), c.result);
        std::string all;
        for (ParamID id = kH0Id; id <= kHOnOffId; ++id) {
            const std::string g = fresh.recorder.gestureOf(id);
            if (!g.empty())
                all += (all.empty() ? "" : " | ") + g;
        }
        EXPECT_EQ(all, c.gestures);
    }
}

TEST_F(HarmonicsView, OverlappingHandlesDragTheLowerNumber)
{
    host.set(kH4Id, 0.5); // handle 3 onto handle 1
    host.set(kH5Id, 0.5);
    host.set(kH2Id, 0.5); // handle 2 as well
    host.set(kH3Id, 0.5);
    host.recorder.edits.clear();
    // Handles 1, 2 and 3 now share the centre (205, 605), and the lowest-numbered one takes the
    // press.
    press(*view, 205, 605);
    EXPECT_EQ(gestures(), "B6 | B7");
}

TEST_F(HarmonicsView, ClickOffTheHandlesTogglesHOnOffWithoutAGesture)
{
    host.recorder.edits.clear();
    // (100, 600) lies outside every handle square. The press therefore sends one perform of
    // HOnOff, from 1 to 0, with no begin or end; the second press flips it back.
    press(*view, 100, 600);
    releaseAt(*view, 100, 600);
    EXPECT_EQ(gestures(), "P14");
    EXPECT_EQ(performedValues(host.recorder, kHOnOffId), std::vector<double>{0.0});
    EXPECT_EQ(host.get(kHOnOffId), 0.0);
    press(*view, 100, 600);
    EXPECT_EQ(performedValues(host.recorder, kHOnOffId), (std::vector<double>{0.0, 1.0}));
}

TEST_F(HarmonicsView, EveryMoveEditsBothParametersOfTheHandle)
{
    host.recorder.edits.clear();
    // Handle 2 starts at (74.6, 635.4). A move of 32.6 px is 0.1 of the 326 px width, so position
    // becomes 0.2, while amount is sent again unchanged.
    press(*view, xOf(0.1), yOf(0.1));
    moveTo(*view, xOf(0.1) + 32.6, yOf(0.1)); // purely horizontal
    releaseAt(*view, xOf(0.1) + 32.6, yOf(0.1));
    EXPECT_EQ(gestures(), "B8 P8 E8 | B9 P9 E9");
    EXPECT_NEAR(performedValues(host.recorder, kH2Id)[0], 0.2, 1e-6);
    EXPECT_EQ(performedValues(host.recorder, kH3Id)[0], static_cast<double>(0.1f)) << "amount unchanged";
    // Order of one move: position edit first, then the amount edit.
    const auto& edits = host.recorder.edits;
    ASSERT_EQ(edits.size(), 6u);
    EXPECT_EQ(edits[2].id, kH2Id);
    EXPECT_EQ(edits[3].id, kH3Id);
}

TEST_F(HarmonicsView, DragPastTheCornerSendsExactLimitsAndTurnsBackAtOnce)
{
    host.recorder.edits.clear();
    press(*view, xOf(0.9), yOf(0.1)); // handle 4
    moveTo(*view, 600, 400);          // far past the top-right corner
    moveTo(*view, 650, 350);
    moveTo(*view, 650, 360); // 10 px back down
    releaseAt(*view, 650, 360);
    const auto positions = performedValues(host.recorder, kH6Id);
    const auto amounts = performedValues(host.recorder, kH7Id);
    // Both values clamp to 1 at (600, 400) and again at (650, 350), which holds the handle at the
    // top-right corner (368, 567). Moving 10 px down then puts it at y = 577, so amount becomes
    // (643 - 577) / 76 = 1 - 10/76 straight away. Position stays 1.
    ASSERT_EQ(positions.size(), 3u);
    ASSERT_EQ(amounts.size(), 3u);
    EXPECT_EQ(positions[1], 1.0);
    EXPECT_EQ(amounts[1], 1.0);
    EXPECT_EQ(positions[2], 1.0);
    // The expected value goes through float, as the recorded one does.
    EXPECT_EQ(amounts[2], static_cast<double>(static_cast<float>((643.0 - 577.0) / 76)));
    EXPECT_NEAR(amounts[2], 1 - 10.0 / 76, 1e-6);
    EXPECT_EQ(host.recorder.gestureOf(kH6Id), "B12 P12 P12 P12 E12");
    EXPECT_EQ(host.recorder.gestureOf(kH7Id), "B13 P13 P13 P13 E13");
    EXPECT_EQ(host.get(kH7Id), amounts[2]);

    // This press only toggles HOnOff. The next press still finds handle 1 at (205, 605).
    press(*view, 42, 650); // bottom-left corner, off the handles: only a toggle
    host.recorder.edits.clear();
    press(*view, xOf(0.5), yOf(0.5));
    // A drag far past the bottom-left corner clamps both of handle 1's values to exactly 0.
    moveTo(*view, -500, 2000);
    releaseAt(*view, -500, 2000);
    EXPECT_EQ(performedValues(host.recorder, kH0Id), std::vector<double>{0.0});
    EXPECT_EQ(performedValues(host.recorder, kH1Id), std::vector<double>{0.0});
}

TEST_F(HarmonicsView, AMoveToThePreviousPointSendsNothing)
{
    host.recorder.edits.clear();
    press(*view, 205, 605);
    // A move to the current point is handled but sends no perform, leaving each parameter with
    // only its begin and end.
    EXPECT_EQ(moveTo(*view, 205, 605), kMouseEventHandled);
    releaseAt(*view, 205, 605);
    EXPECT_EQ(gestures(), "B6 E6 | B7 E7");
    EXPECT_EQ(moveTo(*view, 210, 605), kMouseEventNotHandled) << "released";
}

TEST_F(HarmonicsView, FollowsValuesSetByOthers)
{
    host.set(kH0Id, 0.0);
    host.set(kH1Id, 1.0);
    // Values set through the controller move handle 1 at once. Position 0 and amount 1 put it at
    // the top-left corner (42, 567), where the next press finds it.
    EXPECT_DOUBLE_EQ(view->harmonicPairs[0].handleX[0], 42);
    EXPECT_DOUBLE_EQ(view->harmonicPairs[0].handleY[0], 567);
    host.recorder.edits.clear();
    press(*view, 42, 567);
    EXPECT_EQ(gestures(), "B6 | B7");
    releaseAt(*view, 42, 567);

    host.set(kHOnOffId, 0.5); // on only above 0.5
    EXPECT_FALSE(view->harmonicsOn);
    // Turning HOnOff off also marks the view for redrawing.
    EXPECT_TRUE(view->isDirty());
}

TEST_F(HarmonicsView, SetViewSizeMovesGridAndHandles)
{
    view->setViewSize(CRect(0, 0, 200, 124)); // plot area (12, 12, 188, 112)
    // The grid follows the new width, 200 / 4 = 50 apart starting from x = 0. Handle 1 lands at
    // (12 + 0.5 x 176, 112 - 0.5 x 100) = (100, 62).
    const double grid[] = {0, 50, 100, 150};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(view->gridX[i], grid[i]);
    EXPECT_DOUBLE_EQ(view->harmonicPairs[0].handleX[0], 100);
    EXPECT_DOUBLE_EQ(view->harmonicPairs[0].handleY[0], 62);
    host.recorder.edits.clear();
    // Dragging far to the right clamps position to 1 and the handle to the new right edge at 188.
    press(*view, 100, 62);
    moveTo(*view, 400, 62);
    releaseAt(*view, 400, 62);
    EXPECT_EQ(performedValues(host.recorder, kH0Id), std::vector<double>{1.0});
    EXPECT_EQ(view->harmonicPairs[0].handleX[0], 188);
}

TEST(HarmonicsViewCreation, CreatedWhileOffStillDragsAHandle)
{
    ControllerWithRecorder host;
    // HOnOff 0.5 counts as off. Even so, a press on handle 1 still drags it and never toggles
    // HOnOff.
    placeHandles(host, false);
    auto harms = makeView<DemoGain_VectorHarms>(host.controller.get(), kFactoryRect);
    EXPECT_FALSE(harms->harmonicsOn);
    host.recorder.edits.clear();
    press(*harms, 205, 605);
    moveTo(*harms, 215, 605);
    releaseAt(*harms, 215, 605);
    EXPECT_EQ(host.recorder.gestureOf(kH0Id), "B6 P6 E6");
    EXPECT_TRUE(host.recorder.editsOf(kHOnOffId).empty());
}

TEST_F(HarmonicsView, WillDestroyFromAnyParameterUnlinksAllNine)
{
    // kWillDestroy from any one parameter clears all nine links, so the later change of H0 no
    // longer reaches the view's stored position.
    host.controller->getParameterObject(kH5Id)->changed(Steinberg::IDependent::kWillDestroy);
    for (auto* link : view->paramLinks)
        EXPECT_EQ(link, nullptr);
    host.set(kH0Id, 0.0);
    EXPECT_EQ(view->harmonicPairs[0].position[0], 0.5f);
}

TEST(HarmonicsViewCreation, DestroyedViewNoLongerListens)
{
    ControllerWithRecorder host;
    // A view and its copy share the same parameter links. DependentLinks counts the live dependent
    // registrations: at least nine while both views exist, and none after both are destroyed.
    DependentLinks links;
    {
        auto harms = makeView<DemoGain_VectorHarms>(host.controller.get(), kFactoryRect);
        auto copy = VSTGUI::owned(static_cast<DemoGain_VectorHarms*>(harms->newCopy()));
        EXPECT_EQ(copy->paramLinks[8], harms->paramLinks[8]);
        EXPECT_GE(links.live(), 9u) << "H0 to H7 and HOnOff";
    }
    ASSERT_EQ(links.live(), 0u);
    // Would reach freed views if either were still a dependent.
    for (ParamID id = kH0Id; id <= kHOnOffId; ++id)
        host.set(id, 0.7);
}

} // namespace
