// Mouse editing and parameter following of the envelope editor, with the factory's rectangle
// (30, 685, 380, 785): plot area (42, 697, 368, 773), attack handle at x = 95.79 between
// y = 735 (0) and 697 (1), release handle at y = 773 between x = 260.42 (0) and 368 (1).
#include "editor/views/vector_env.h"
#include "processor/parameter_ids.h"
#include "tests/views/view_test_controller.h"

#include <gtest/gtest.h>

using namespace Steinberg::Vst;
using namespace VSTGUI;
using namespace zvktest;

namespace {

// Drives a DemoGain_VectorEnv view, built on a ControllerWithRecorder, with synthetic presses,
// moves and releases. It checks the begin, perform and end edits the recorder sees for Attack,
// Release and EnvOnOff, which gestureOf writes with ids 16, 17 and 18 as strings such as "B16 P16
// E16". Most tests use the fixture's view. The table tests build a fresh controller and view for
// each case, so edits from one case never mix with another. Clamped values are checked exactly,
// and other values within 1e-6 or through a float cast. kAttackX is 42 + 0.165 x 326 = 95.79.
constexpr double kAttackX = 42 + 0.165 * 326; // 95.79
const CRect kFactoryRect(30, 685, 380, 785);

class EnvelopeView : public ::testing::Test {
protected:
    // Owns the controller and its edit recorder. It is declared before the view, so the view is
    // destroyed first.
    ControllerWithRecorder host;
    SharedPointer<DemoGain_VectorEnv> view;

    // Values are set before the view is made, so it lays out its handles from them. Attack 0.5
    // puts the attack handle at y = 735 - 38 x 0.5 = 716. Release 0.5 puts the release handle at x
    // = 368 - 0.5 x 0.33 x 326 = 314.21. EnvOnOff 1.0 is on.
    void SetUp() override
    {
        host.set(kAttackId, 0.5);
        host.set(kReleaseId, 0.5);
        host.set(kEnvOnOffId, 1.0);
        view = makeView<DemoGain_VectorEnv>(host.controller.get(), kFactoryRect);
    }
    std::vector<RecordedEdit>& edits() { return host.recorder.edits; }
};

TEST_F(EnvelopeView, PressesAreHitTestedInTheHandleSquareAndRefuseOtherButtons)
{
    // Each case gives the expected press result and the expected gesture strings for Attack,
    // Release and EnvOnOff. An empty string means that parameter saw no edit.
    struct Case {
        const char* what;
        double x, y;
        int32_t buttons;
        CMouseEventResult result;
        std::string gesture16, gesture17, gesture18;
    };
    // The hit square reaches just under 12 px from a handle centre on each axis: 11.9 px hits,
    // while 12 px misses and falls through to the EnvOnOff toggle. Modifier keys and double clicks
    // still count as a left press. Any press with the right or middle button, alone or together
    // with the left, is refused.
    const Case cases[] = {
        {"attack handle, 11.9 px right", kAttackX + 11.9, 716, kLButton, kMouseEventHandled, "B16", "", ""},
        {"attack handle, 11.9 px up", kAttackX, 716 - 11.9, kLButton, kMouseEventHandled, "B16", "", ""},
        {"12 px right misses and toggles", kAttackX + 12, 716, kLButton, kMouseEventHandled, "", "", "P18"},
        {"12 px below misses and toggles", kAttackX, 716 + 12, kLButton, kMouseEventHandled, "", "", "P18"},
        {"release handle", 314.21, 773, kLButton, kMouseEventHandled, "", "B17", ""},
        {"release handle, 11.9 px left", 314.21 - 11.9, 773 + 11.9, kLButton, kMouseEventHandled, "", "B17",
         ""},
        {"shift held", kAttackX, 716, kLButton | kShift, kMouseEventHandled, "B16", "", ""},
        {"control held", kAttackX, 716, kLButton | kControl, kMouseEventHandled, "B16", "", ""},
        {"alt held", kAttackX, 716, kLButton | kAlt, kMouseEventHandled, "B16", "", ""},
        {"double click", kAttackX, 716, kLButton | kDoubleClick, kMouseEventHandled, "B16", "", ""},
        {"right button", kAttackX, 716, kRButton, kMouseEventNotHandled, "", "", ""},
        {"middle button", kAttackX, 716, kMButton, kMouseEventNotHandled, "", "", ""},
        {"left and right together", kAttackX, 716, kLButton | kRButton, kMouseEventNotHandled, "", "", ""},
        {"left and middle together", 200, 720, kLButton | kMButton, kMouseEventNotHandled, "", "", ""},
        {"right button off the handles", 200, 720, kRButton, kMouseEventNotHandled, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh controller and view for each case, so a drag begun by one case cannot carry into
        // the next.
        ControllerWithRecorder fresh;
        fresh.set(kAttackId, 0.5);
        fresh.set(kReleaseId, 0.5);
        fresh.set(kEnvOnOffId, 1.0);
        auto env = makeView<DemoGain_VectorEnv>(fresh.controller.get(), kFactoryRect);
        EXPECT_EQ(press(*env, c.x, c.y, CButtonState(c.buttons)), c.result);
        EXPECT_EQ(fresh.recorder.gestureOf(kAttackId), c.gesture16);
        EXPECT_EQ(fresh.recorder.gestureOf(kReleaseId), c.gesture17);
        EXPECT_EQ(fresh.recorder.gestureOf(kEnvOnOffId), c.gesture18);
        // A refused press must leave the view with no drag in progress, so the move that follows
        // is refused as well.
        if (c.result == kMouseEventNotHandled) {
            EXPECT_EQ(moveTo(*env, c.x + 5, c.y - 5), kMouseEventNotHandled) << "no drag started";
        }
    }
}

TEST(EnvelopeViewCreation, OverlappingHandlesDragAttackFirst)
{
    // Plot area (12, 12, 52, 28): the attack handle at (18.6, 20), the release handle at
    // value 0 at (38.8, 28); both squares take (28, 24).
    ControllerWithRecorder host;
    auto env = makeView<DemoGain_VectorEnv>(host.controller.get(), CRect(0, 0, 64, 40));
    // Offsets from (28, 24) are 9.4 and 4 px to the attack centre and 10.8 and 4 px to the release
    // centre, all under 12. Attack wins. With no move between press and release, the gesture has a
    // begin and an end but no perform.
    press(*env, 28, 24);
    releaseAt(*env, 28, 24);
    EXPECT_EQ(host.recorder.gestureOf(kAttackId), "B16 E16");
    EXPECT_TRUE(host.recorder.editsOf(kReleaseId).empty());
}

TEST_F(EnvelopeView, ClickOffTheHandlesTogglesEnvOnOffWithoutAGesture)
{
    // A press that misses both handles sends a single perform with no begin or end, flipping
    // EnvOnOff from 1 to 0. The release after it sends nothing.
    EXPECT_EQ(press(*view, 200, 720), kMouseEventHandled);
    EXPECT_EQ(releaseAt(*view, 200, 720), kMouseEventHandled);
    EXPECT_EQ(host.recorder.gestureOf(kEnvOnOffId), "P18");
    EXPECT_EQ(performedValues(host.recorder, kEnvOnOffId), std::vector<double>{0.0});
    EXPECT_EQ(host.get(kEnvOnOffId), 0.0);
    EXPECT_FALSE(view->envelopeOn);
    EXPECT_EQ(edits().size(), 1u) << "nothing but the one perform edit";

    // A second miss flips EnvOnOff back to 1, so each such press toggles it.
    press(*view, 200, 720);
    EXPECT_EQ(performedValues(host.recorder, kEnvOnOffId), (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(host.get(kEnvOnOffId), 1.0);
}

TEST_F(EnvelopeView, AttackDragStopsAtExactlyOneAndTurnsBackAtOnce)
{
    press(*view, kAttackX, 716);
    moveTo(*view, kAttackX, 666);
    moveTo(*view, kAttackX, 616); // 100 px up from 0.5: far past the top
    moveTo(*view, kAttackX, 626); // 10 px back down
    releaseAt(*view, kAttackX, 626);

    const auto values = performedValues(host.recorder, kAttackId);
    // One perform per move. Both upward moves overshoot the top and give 1.0; the move back down
    // gives the third value.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[1], 1.0);
    // The handle was held at the plot top, y = 697, so 10 px down puts it at 707. The value is
    // then (735 - 707) x 2/76 = 56/76 = 1 - 20/76 straight away, with no overshoot to undo first.
    // The expected value goes through float, as the recorded one does.
    EXPECT_EQ(values[2], static_cast<double>(static_cast<float>((2.0 / 76) * (735 - 707))));
    EXPECT_NEAR(values[2], 1 - 20.0 / 76, 1e-6);
    EXPECT_EQ(host.recorder.gestureOf(kAttackId), "B16 P16 P16 P16 E16");
    EXPECT_EQ(host.get(kAttackId), values[2]) << "the controller's own value follows";
    EXPECT_TRUE(host.recorder.editsOf(kReleaseId).empty());
}

TEST_F(EnvelopeView, AttackDragDownStopsAtExactlyZero)
{
    // The move is 184 px below the handle, so Attack clamps to exactly 0 in a single perform.
    press(*view, kAttackX, 716);
    moveTo(*view, kAttackX, 900);
    releaseAt(*view, kAttackX, 900);
    EXPECT_EQ(performedValues(host.recorder, kAttackId), std::vector<double>{0.0});
}

TEST_F(EnvelopeView, ReleaseDragIsHorizontalAndClampedToItsThirdOfThePlot)
{
    struct Case {
        const char* what;
        double toX, toY;
        double expected;
    };
    // Release follows x only and ignores y. Its 0 to 1 range spans 0.33 x 326 = 107.58 px, running
    // leftward from the plot's right edge. Starting at 314.21 (value 0.5), a move to 368 gives 1,
    // a move to 260.42 gives 0, and anything past either end clamps to that end.
    const Case cases[] = {
        {"to the right end", 368, 773, 1.0},
        {"far beyond the right end, and vertically", 600, 500, 1.0},
        {"to the left limit", 368 - 0.33 * 326, 773, 0.0},
        {"far beyond the left limit", 0, 800, 0.0},
        {"a vertical move only", 314.21, 700, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControllerWithRecorder fresh;
        fresh.set(kReleaseId, 0.5);
        auto env = makeView<DemoGain_VectorEnv>(fresh.controller.get(), kFactoryRect);
        const double startX = 368 - 0.5 * 0.33 * 326;
        press(*env, startX, 773);
        moveTo(*env, c.toX, c.toY);
        releaseAt(*env, c.toX, c.toY);
        const auto values = performedValues(fresh.recorder, kReleaseId);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_NEAR(values[0], c.expected, 1e-6);
        if (c.expected != 0.5) {
            EXPECT_EQ(values[0], c.expected) << "limits are exact";
        }
        EXPECT_EQ(fresh.recorder.gestureOf(kReleaseId), "B17 P17 E17");
    }
}

TEST_F(EnvelopeView, AMoveToThePreviousPointSendsNothing)
{
    press(*view, kAttackX, 716);
    // A move to the point the pointer already holds is still handled but sends no perform, so only
    // the 10 px move produces P16.
    EXPECT_EQ(moveTo(*view, kAttackX, 716), kMouseEventHandled);
    moveTo(*view, kAttackX, 706);
    EXPECT_EQ(moveTo(*view, kAttackX, 706), kMouseEventHandled);
    releaseAt(*view, kAttackX, 706);
    EXPECT_EQ(host.recorder.gestureOf(kAttackId), "B16 P16 E16");
}

TEST_F(EnvelopeView, ReleaseEndsTheGestureOnceWhateverTheButtons)
{
    press(*view, kAttackX, 716);
    moveTo(*view, kAttackX, 700);
    // A release ends the gesture whatever buttons it reports. A second release is still handled
    // but adds no second end, and any move after it is refused.
    EXPECT_EQ(releaseAt(*view, kAttackX, 700, CButtonState(kRButton)), kMouseEventHandled);
    EXPECT_EQ(releaseAt(*view, kAttackX, 700), kMouseEventHandled);
    EXPECT_EQ(host.recorder.gestureOf(kAttackId), "B16 P16 E16");
    EXPECT_EQ(moveTo(*view, kAttackX, 690), kMouseEventNotHandled);
}

TEST_F(EnvelopeView, FollowsValuesSetByOthers)
{
    // Values set through the controller reach the view as a dependent. The view stores the new
    // Attack, marks itself dirty and moves its handles, so the presses below hit them at their new
    // centres: attack at y = 697 and release at x = 260.42.
    host.set(kAttackId, 1.0);
    host.set(kReleaseId, 0.0);
    EXPECT_EQ(view->attackValue, 1.0f);
    EXPECT_TRUE(view->isDirty());
    // The handles are hit-tested at the new values.
    press(*view, kAttackX, 697);
    releaseAt(*view, kAttackX, 697);
    press(*view, 368 - 0.33 * 326, 773);
    releaseAt(*view, 368 - 0.33 * 326, 773);
    EXPECT_EQ(host.recorder.gestureOf(kAttackId), "B16 E16");
    EXPECT_EQ(host.recorder.gestureOf(kReleaseId), "B17 E17");

    host.set(kEnvOnOffId, 0.5); // on only above 0.5
    EXPECT_FALSE(view->envelopeOn);
    host.set(kEnvOnOffId, 1.0);
    EXPECT_TRUE(view->envelopeOn);
}

TEST_F(EnvelopeView, SetViewSizeLaysTheHandlesOutInTheNewPlotArea)
{
    // Plot area (112, 112, 288, 188): attack at x = 141.04, y = 150 - 38 * 0.5.
    view->setViewSize(CRect(100, 100, 300, 200));
    const double attackX = 112 + 0.165 * 176;
    // Dragging to y = 0 overshoots, so Attack clamps to 1 and handleY[0] clamps to the new plot
    // top.
    press(*view, attackX, 131);
    moveTo(*view, attackX, 0);
    releaseAt(*view, attackX, 0);
    EXPECT_EQ(performedValues(host.recorder, kAttackId), std::vector<double>{1.0});
    EXPECT_EQ(view->handleY[0], 112.0) << "clamped to the new plot area";

    // Release 0.5 now sits at x = 288 - 0.5 x 0.33 x 176 = 258.96. Dragging to 1000 clamps Release
    // to 1 and handleX[1] to the new right edge.
    press(*view, 288 - 0.5 * 0.33 * 176, 188);
    moveTo(*view, 1000, 188);
    releaseAt(*view, 1000, 188);
    EXPECT_EQ(performedValues(host.recorder, kReleaseId), std::vector<double>{1.0});
    EXPECT_EQ(view->handleX[1], 288.0);
}

TEST(EnvelopeViewCreation, CreatedWhileOffStillDragsAHandle)
{
    ControllerWithRecorder host;
    host.set(kAttackId, 0.5);
    host.set(kEnvOnOffId, 0.5); // on only above 0.5
    auto env = makeView<DemoGain_VectorEnv>(host.controller.get(), kFactoryRect);
    EXPECT_FALSE(env->envelopeOn);
    // EnvOnOff 0.5 counts as off. Even so, a press on the attack handle still begins a drag and
    // never toggles EnvOnOff.
    press(*env, kAttackX, 716);
    moveTo(*env, kAttackX, 726);
    releaseAt(*env, kAttackX, 726);
    EXPECT_EQ(host.recorder.gestureOf(kAttackId), "B16 P16 E16");
    EXPECT_TRUE(host.recorder.editsOf(kEnvOnOffId).empty());
}

TEST_F(EnvelopeView, WillDestroyFromOneParameterUnlinksAllThree)
{
    // kWillDestroy from any one of the three parameters unlinks the view from all of them, so
    // later changes no longer reach attackValue.
    host.controller->getParameterObject(kReleaseId)->changed(Steinberg::IDependent::kWillDestroy);
    EXPECT_EQ(view->attackParam, nullptr);
    EXPECT_EQ(view->releaseParam, nullptr);
    EXPECT_EQ(view->envOnOffParam, nullptr);
    host.set(kAttackId, 0.9);
    EXPECT_EQ(view->attackValue, 0.5f) << "no longer a dependent";
}

TEST(EnvelopeViewCreation, DestroyedViewNoLongerListens)
{
    ControllerWithRecorder host;
    // DependentLinks counts the dependent registrations still live. A view and its copy share the
    // same parameter objects, so at least three links are live inside the block and none once both
    // views are gone.
    DependentLinks links;
    {
        auto env = makeView<DemoGain_VectorEnv>(host.controller.get(), kFactoryRect);
        auto copy = VSTGUI::owned(static_cast<DemoGain_VectorEnv*>(env->newCopy()));
        EXPECT_EQ(copy->attackParam, env->attackParam);
        EXPECT_GE(links.live(), 3u) << "Attack, Release and EnvOnOff";
    }
    ASSERT_EQ(links.live(), 0u);
    // Would reach freed views if either were still a dependent.
    host.set(kAttackId, 0.3);
    host.set(kEnvOnOffId, 1.0);
}

TEST(EnvelopeViewCreation, CollapsedPlotAreaSendsNoNonNumbers)
{
    ControllerWithRecorder host;
    host.set(kAttackId, 0.5);
    host.set(kReleaseId, 0.5);
    // A 24 x 24 view leaves a plot area of zero width and height at (22, 22). The drag below
    // crosses it in both directions. Each recorded value must lie in [0, 1]; that check also fails
    // for NaN, since every comparison with NaN is false.
    auto env = makeView<DemoGain_VectorEnv>(host.controller.get(), CRect(10, 10, 34, 34));
    press(*env, 22, 22);
    moveTo(*env, 25, 5);
    moveTo(*env, 40, 40);
    releaseAt(*env, 40, 40);
    for (const auto& edit : host.recorder.edits)
        EXPECT_TRUE(edit.value >= 0.0 && edit.value <= 1.0) << edit.id;
}

} // namespace
