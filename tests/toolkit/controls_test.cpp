// Knob, buttons and frame event routing, driven through the frame as the window does.

#include "tests/toolkit/toolkit_test_support.h"

#include <gtest/gtest.h>

using namespace VSTGUI;
using Events = std::vector<std::string>;

namespace {

// A 200 by 200 frame with a knob filling its lower right quarter, so the knob's centre is (150,
// 150) in frame coordinates and its radius is 50; the knob has tag 7 and reports to the recording
// listener.
struct KnobFixture : ::testing::Test {
    void SetUp() override
    {
        frame = owned(new CFrame(CRect(0, 0, 200, 200)));
        knob = new CKnob(CRect(100, 100, 200, 200), &listener, 7, nullptr, nullptr);
        frame->addView(knob);
    }
    // The helpers enter through the frame's platform entry points, so hit testing, mouse capture
    // and zoom handling all run as they do for real window events.
    CMouseEventResult down(CPoint p, int32_t buttons = kLButton)
    {
        return frame->platformOnMouseDown(p, buttons);
    }
    CMouseEventResult move(CPoint p, int32_t buttons = kLButton)
    {
        return frame->platformOnMouseMoved(p, buttons);
    }
    CMouseEventResult up(CPoint p, int32_t buttons = kLButton)
    {
        return frame->platformOnMouseUp(p, buttons);
    }

    // The listener is declared before the frame, so it is destroyed after it and stays valid while
    // the frame and knob are torn down.
    zvktest::RecordingListener listener;
    SharedPointer<CFrame> frame;
    CKnob* knob{nullptr};
};

} // namespace

TEST_F(KnobFixture, circularDragIsOneEditGesture)
{
    // (150, 103) lies straight above the centre; a circular knob sweeps 270 degrees with 12
    // o'clock in the middle, so the press itself moves the value to 0.5.
    EXPECT_EQ(down(CPoint(150, 103)), kMouseEventHandled); // 12 o'clock: the middle of the range
    EXPECT_NEAR(knob->getValue(), 0.5f, 0.01f);
    // The range starts at 7:30; 3 o'clock lies 135 + 90 = 225 degrees round the sweep, and 225 /
    // 270 = 0.8333.
    move(CPoint(197, 150)); // 3 o'clock: (360 - 135) / 270
    EXPECT_NEAR(knob->getValue(), 0.8333f, 0.01f);
    up(CPoint(197, 150));
    // Four events: begin, one change for the press, one for the move, and end. The changes are
    // compared only by prefix because the value text is not exact.
    ASSERT_EQ(listener.events.size(), 4u);
    EXPECT_EQ(listener.events.front(), "begin 7");
    EXPECT_EQ(listener.events[1].substr(0, 8), "change 7");
    EXPECT_EQ(listener.events.back(), "end 7");
}

// At 0.95 the value sits near 4:30, the high end. The move crosses the empty quarter below the
// centre to just past 7:30, and the knob must keep its value instead of wrapping to 0.
TEST_F(KnobFixture, noJumpAcrossTheGapBetweenTheEnds)
{
    knob->setValue(0.95f);
    down(CPoint(195, 175)); // just before the high end
    const float before = knob->getValue();
    move(CPoint(105, 175)); // just past the low end: would jump to 0
    EXPECT_EQ(knob->getValue(), before);
    up(CPoint(105, 175));
}

TEST_F(KnobFixture, linearModeFollowsVerticalMotion)
{
    // In linear mode the press leaves the value alone and only motion counts: 200 px covers the
    // whole range, so 50 px up adds 0.25, and 450 px up would pass 1 and is clamped.
    knob->setKnobMode(kLinearMode);
    knob->setValue(0.25f);
    down(CPoint(150, 150));
    EXPECT_EQ(knob->getValue(), 0.25f); // no jump on the press
    move(CPoint(150, 100));             // 50 px up of 200 for the whole range
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-6f);
    move(CPoint(150, -300)); // far beyond: clamped
    EXPECT_EQ(knob->getValue(), 1.f);
    up(CPoint(150, -300));
    EXPECT_EQ(listener.events.back(), "end 7");
}

// Only a plain left press starts a gesture; the right button, or left and right held together, is
// declined and nothing reaches the listener.
TEST_F(KnobFixture, otherButtonsAreNotHandled)
{
    EXPECT_EQ(down(CPoint(150, 103), kRButton), kMouseEventNotHandled);
    EXPECT_EQ(down(CPoint(150, 103), kLButton | kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.events.empty());
}

// A control-click sets the default as one complete gesture with a single change, without the usual
// jump to the pressed angle.
TEST_F(KnobFixture, controlClickResetsToDefault)
{
    knob->setValue(0.9f);
    knob->setDefaultValue(0.3f);
    down(CPoint(150, 150), kLButton | kControl);
    EXPECT_EQ(knob->getValue(), 0.3f);
    EXPECT_EQ(listener.events, (Events{"begin 7", "change 7 0.3", "end 7"}));
}

// A wheel step moves 0.1 per unit, so 0.85 becomes 0.95 and then 1.05, which is clamped to 1; with
// shift the step is 0.01, taking 1 down to 0.99. Each wheel step is wrapped in its own begin and
// end.
TEST_F(KnobFixture, wheelStepsWithinTheRange)
{
    knob->setValue(0.85f);
    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(150, 150), kMouseWheelAxisY, 1.f, 0));
    EXPECT_NEAR(knob->getValue(), 0.95f, 1e-6f);
    frame->platformOnMouseWheel(CPoint(150, 150), kMouseWheelAxisY, 1.f, 0);
    EXPECT_EQ(knob->getValue(), 1.f);
    frame->platformOnMouseWheel(CPoint(150, 150), kMouseWheelAxisY, -1.f, kShift);
    EXPECT_NEAR(knob->getValue(), 0.99f, 1e-6f);
    EXPECT_EQ(listener.events.front(), "begin 7");
    EXPECT_EQ(listener.events.back(), "end 7");
    // At (50, 50) there is no view under the pointer, so the frame reports the wheel event as
    // unhandled.
    EXPECT_FALSE(frame->platformOnMouseWheel(CPoint(50, 50), kMouseWheelAxisY, 1.f, 0)); // no view there
}

// The press jumps the value to about 0.5; cancelling must put back the 0.2 from before the press
// and still close the gesture with end.
TEST_F(KnobFixture, cancelRestoresTheValueFromBeforeTheDrag)
{
    knob->setValue(0.2f);
    down(CPoint(150, 103));
    EXPECT_NE(knob->getValue(), 0.2f);
    frame->onMouseCancel();
    EXPECT_EQ(knob->getValue(), 0.2f);
    EXPECT_EQ(listener.events.back(), "end 7");
}

// At zoom 0.5 the window coordinates are half the view coordinates, and the frame divides by the
// zoom before routing, so (75, 51.5) reaches the knob as (150, 103).
TEST_F(KnobFixture, zoomedMouseCoordinatesReachTheKnobUnzoomed)
{
    frame->setZoom(0.5);
    down(CPoint(75, 51.5)); // (150, 103) unzoomed
    EXPECT_NEAR(knob->getValue(), 0.5f, 0.01f);
    move(CPoint(98.5, 75)); // (197, 150)
    EXPECT_NEAR(knob->getValue(), 0.8333f, 0.01f);
    up(CPoint(98.5, 75));
    EXPECT_EQ(listener.events.back(), "end 7");
}

// The moves keep reaching the knob after the pointer leaves it; up and right both count, so 90 px
// up plus 10 px right is 100 px, half the 200 px range.
TEST_F(KnobFixture, dragKeepsGoingOutsideTheKnob)
{
    knob->setKnobMode(kLinearMode);
    down(CPoint(150, 150));
    move(CPoint(160, 60)); // above the knob, still its drag: 90 up, 10 right
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-6f);
    up(CPoint(160, 60));
    EXPECT_EQ(listener.events.back(), "end 7");
}

// The knob is rendered on its own in a 100 by 100 image, so its centre is (50, 50) and
// valueToPoint gives the handle tip in that space; sampling 70% of the way out from the centre
// lands on the thick red handle line for each value.
TEST_F(KnobFixture, handleDrawnAtTheValue)
{
    knob->setColorHandle(kRedCColor);
    knob->setHandleLineWidth(3);
    for (float v : {0.f, 0.5f, 1.f}) {
        knob->setValue(v);
        auto image = renderViewToImage(*knob);
        CPoint tip;
        knob->valueToPoint(tip);
        CPoint inner(50 + (tip.x - 50) * 0.7, 50 + (tip.y - 50) * 0.7);
        EXPECT_EQ(image.getPixel(static_cast<int>(inner.x), static_cast<int>(inner.y)).red, 255) << v;
    }
    knob->setValue(0.f);
    CPoint tip;
    knob->valueToPoint(tip);
    // Value 0 puts the tip left of and below the centre, the 7:30 position.
    EXPECT_LT(tip.x, 50); // 7:30
    EXPECT_GT(tip.y, 50);
}

// The kick button reads 1 while held inside and 0 outside: dragging out and back reports 0 then 1,
// and the release reports 0, all within one gesture.
TEST(Buttons, kickButtonReportsPressAndRelease)
{
    zvktest::RecordingListener listener;
    SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, 100, 100)));
    auto* kick = new CKickButton(CRect(10, 10, 40, 40), &listener, 31, nullptr);
    frame->addView(kick);
    CPoint in(20, 20), out(80, 80);
    frame->platformOnMouseDown(in, kLButton);
    EXPECT_EQ(kick->getValue(), 1.f);
    frame->platformOnMouseMoved(out, kLButton);
    frame->platformOnMouseMoved(in, kLButton);
    frame->platformOnMouseUp(in, kLButton);
    EXPECT_EQ(kick->getValue(), 0.f);
    EXPECT_EQ(listener.events,
              (Events{"begin 31", "change 31 1", "change 31 0", "change 31 1", "change 31 0", "end 31"}));
}

// Each click is one complete gesture, and the value flips between 1 and 0 from click to click.
TEST(Buttons, onOffButtonTogglesWithOneGesturePerClick)
{
    zvktest::RecordingListener listener;
    SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, 100, 100)));
    auto* button = new COnOffButton(CRect(10, 10, 40, 40), &listener, 19);
    frame->addView(button);
    CPoint in(20, 20);
    frame->platformOnMouseDown(in, kLButton);
    frame->platformOnMouseUp(in, kLButton);
    frame->platformOnMouseDown(in, kLButton);
    frame->platformOnMouseUp(in, kLButton);
    EXPECT_EQ(listener.events,
              (Events{"begin 19", "change 19 1", "end 19", "begin 19", "change 19 0", "end 19"}));
}

// In on-off style the press changes nothing; the value toggles on a release inside the button,
// while a release outside still sends begin and end but no change.
TEST(Buttons, textButtonOnOffStyleTogglesOnRelease)
{
    zvktest::RecordingListener listener;
    SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, 100, 100)));
    auto* button = new CTextButton(CRect(10, 10, 40, 40), &listener, 1000, "Send", CTextButton::kOnOffStyle);
    frame->addView(button);
    CPoint in(20, 20), out(80, 80);
    frame->platformOnMouseDown(in, kLButton);
    EXPECT_EQ(button->getValue(), 0.f);
    frame->platformOnMouseUp(in, kLButton);
    EXPECT_EQ(button->getValue(), 1.f);
    frame->platformOnMouseDown(in, kLButton);
    frame->platformOnMouseUp(out, kLButton); // released elsewhere: no change
    EXPECT_EQ(button->getValue(), 1.f);
    EXPECT_EQ(listener.events, (Events{"begin 1000", "change 1000 1", "end 1000", "begin 1000", "end 1000"}));
}

// The kick button is added later, so it lies on top at the click point; with mouse input disabled
// the hit falls through to the on-off button underneath, and the kick button stays at 0.
TEST(Frame, mouseDisabledViewsLetClicksThrough)
{
    zvktest::RecordingListener listener;
    SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, 100, 100)));
    auto* below = new COnOffButton(CRect(0, 0, 100, 100), &listener, 1);
    auto* above = new CKickButton(CRect(10, 10, 40, 40), &listener, 2, nullptr);
    above->setMouseEnabled(false);
    frame->addView(below);
    frame->addView(above);
    CPoint p(20, 20);
    frame->platformOnMouseDown(p, kLButton);
    EXPECT_EQ(above->getValue(), 0.f);
    EXPECT_EQ(listener.events, (Events{"begin 1", "change 1 1", "end 1"}));
}

// The fake window records each invalidated rectangle and the size it is given, so the test sees
// what the frame asks the window to redraw.
TEST(Frame, idleRedrawsDirtyViewsAtTheZoom)
{
    std::vector<CRect> invalids;
    CRect windowSize;
    SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, 200, 100)));
    auto* group = new CViewContainer(CRect(100, 0, 200, 100));
    auto* label = new CTextLabel(CRect(10, 10, 50, 30), "x");
    group->addView(label);
    frame->addView(group);
    frame->setPlatformWindow(std::make_unique<zvktest::FakeWindow>(&invalids, &windowSize));
    // Zoom 0.5 resizes the window to half the frame's 200 by 100.
    frame->setZoom(0.5);
    EXPECT_EQ(windowSize, CRect(0, 0, 100, 50));
    // Rendering clears the dirty marks, so the first idle has nothing to report.
    renderToImage(*frame); // drawing leaves nothing dirty
    invalids.clear();
    frame->idle();
    EXPECT_TRUE(invalids.empty()); // nothing dirty
    // Setting the text only marks the label dirty; invalidation waits for the next idle.
    label->setText("changed");     // marks dirty only
    EXPECT_TRUE(invalids.empty());
    frame->idle();
    ASSERT_EQ(invalids.size(), 1u);
    // The label at (10, 10, 50, 30) inside the group at x = 100 is (110, 10, 150, 30) in the
    // frame; halved for the zoom that is (55, 5, 75, 15).
    EXPECT_EQ(invalids[0], CRect(55, 5, 75, 15));
    renderToImage(*frame);
    EXPECT_FALSE(label->isDirty());
}

// The watcher records the order of notifications; the view must be told it was removed before it
// is told it will be deleted.
TEST(Frame, viewsLeavingTheFrameAreToldBeforeTheyGo)
{
    struct Watch : ViewListenerAdapter {
        void viewRemoved(CView*) override { events.push_back("removed"); }
        void viewWillDelete(CView*) override { events.push_back("willDelete"); }
        Events events;
    } watch;
    auto* frame = new CFrame(CRect(0, 0, 100, 100));
    auto* view = new CView(CRect(0, 0, 10, 10));
    view->registerViewListener(&watch);
    frame->addView(view);
    EXPECT_EQ(view->getFrame(), frame);
    frame->close();
    EXPECT_EQ(watch.events, (Events{"removed", "willDelete"}));
}

// Removing the view mid-drag must end the capture: the later move and release find no view to
// route to and report not handled.
TEST(Frame, removingTheDraggedViewEndsTheDragSafely)
{
    zvktest::RecordingListener listener;
    SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, 100, 100)));
    auto* kick = new CKickButton(CRect(10, 10, 40, 40), &listener, 3, nullptr);
    frame->addView(kick);
    CPoint in(20, 20);
    frame->platformOnMouseDown(in, kLButton);
    frame->removeView(kick);
    EXPECT_EQ(frame->platformOnMouseMoved(in, kLButton), kMouseEventNotHandled);
    EXPECT_EQ(frame->platformOnMouseUp(in, kLButton), kMouseEventNotHandled);
}
