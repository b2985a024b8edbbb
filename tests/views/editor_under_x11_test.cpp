// The custom views inside the whole editor, through the built bundle in a real X11 window
// driven by real pointer events (xdotool), as a user in a Linux host works with them.
#include "tests/host/attached_editor.h"
#include "tests/host/private_data_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Steinberg;
using namespace std::chrono_literals;

namespace zvktest {
namespace {

constexpr Vst::ParamID kGain = 0;
constexpr Vst::ParamID kAttack = 16;
constexpr Vst::ParamID kInLevel = 24;

class CustomViewsInTheEditor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { usePrivateDataHome(); }

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(editor.open(ZVK_BUNDLE_SO)) << editor.error();
        ASSERT_TRUE(editor.waitUntilShown(5s));
    }

    // Press, drag through the points and release, with time for the editor to see each step.
    void drag(double fromX, double fromY, std::initializer_list<std::pair<double, double>> path)
    {
        std::string commands = editor.pointerTo(fromX, fromY) + " sleep 0.1 mousedown 1 sleep 0.1";
        for (const auto& point : path)
            commands += editor.pointerTo(point.first, point.second) + " sleep 0.1";
        commands += " mouseup 1";
        ASSERT_TRUE(AttachedEditor::xdotool(commands));
    }

    // A gesture as the host saw it: begin first, end last, at least one perform between.
    static bool isWholeGesture(const std::vector<RecordedEdit>& edits)
    {
        return edits.size() >= 3 && edits.front().kind == RecordedEdit::Begin &&
               edits.back().kind == RecordedEdit::End &&
               std::all_of(edits.begin() + 1, edits.end() - 1,
                           [](const RecordedEdit& e) { return e.kind == RecordedEdit::Perform; });
    }

    // Brightest pixel around an unzoomed editor point.
    int brightnessNear(double x, double y)
    {
        const Screenshot shot = editor.window->screenshot();
        int best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int sx = editor.screenX(x) + dx;
                const int sy = editor.screenY(y) + dy;
                if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height)
                    continue;
                const uint32_t rgb = shot.at(sx, sy);
                best = std::max(
                    best, static_cast<int>(((rgb >> 16) & 0xff) + ((rgb >> 8) & 0xff) + (rgb & 0xff)) / 3);
            }
        return best;
    }

    AttachedEditor editor;
};

TEST_F(CustomViewsInTheEditor, DraggingALargeKnobEditsItsParameterInOneGesture)
{
    // "customknob1" (Gain) at (30, 260, 180, 410): from above its centre up and to the right,
    // which raises the value whether the knob follows the angle or the vertical motion.
    const double before = editor.plugin->controller->getParamNormalized(kGain);
    drag(105, 300, {{115, 295}, {130, 285}, {150, 275}});
    EXPECT_TRUE(editor.plugFrame.runUntil(
        [&] {
            return !editor.recorder.editsOf(kGain).empty() &&
                   editor.recorder.editsOf(kGain).back().kind == RecordedEdit::End;
        },
        5s))
        << editor.recorder.gestureOf(kGain);
    EXPECT_TRUE(isWholeGesture(editor.recorder.editsOf(kGain))) << editor.recorder.gestureOf(kGain);
    EXPECT_GT(editor.plugin->controller->getParamNormalized(kGain), before);
}

TEST_F(CustomViewsInTheEditor, MeterFollowsTheInputLevelTheHostPasses)
{
    // "custommeter1" at (30, 70, 380, 245): pivot (205, 266.875); 100 px along the needle
    // lies at 225 degrees for 0 and at 315 degrees for 1.
    const double pivotX = 205, pivotY = 245 + 0.125 * 175;
    const double reach = 100 * std::sqrt(0.5);
    const double leftX = pivotX - reach, rightX = pivotX + reach, needleY = pivotY - reach;

    for (double level : {1.0, 0.0, 1.0}) {
        SCOPED_TRACE(level);
        editor.plugin->controller->setParamNormalized(kInLevel, level);
        const double shownX = level > 0.5 ? rightX : leftX;
        const double otherX = level > 0.5 ? leftX : rightX;
        EXPECT_TRUE(editor.plugFrame.runUntil(
            [&] { return brightnessNear(shownX, needleY) > 150 && brightnessNear(otherX, needleY) < 100; },
            5s))
            << brightnessNear(shownX, needleY) << " " << brightnessNear(otherX, needleY);
    }
    EXPECT_TRUE(editor.recorder.editsOf(kInLevel).empty()) << "showing a level edits nothing";
}

TEST_F(CustomViewsInTheEditor, DragInTheEnvelopeViewMovesAttack)
{
    // "CustomEnvelope" at (30, 685, 380, 785): the attack handle at x = 95.79 and
    // y = 735 - 38 x Attack; a drag of 10 px moves Attack by 20 / 76.
    const double before = editor.plugin->controller->getParamNormalized(kAttack);
    const double handleY = 735 - 38 * before;
    const double direction = before < 0.5 ? -1 : 1; // up raises Attack
    drag(95.79, handleY, {{95.79, handleY + direction * 5}, {95.79, handleY + direction * 10}});
    EXPECT_TRUE(editor.plugFrame.runUntil(
        [&] {
            return !editor.recorder.editsOf(kAttack).empty() &&
                   editor.recorder.editsOf(kAttack).back().kind == RecordedEdit::End;
        },
        5s))
        << editor.recorder.gestureOf(kAttack);
    EXPECT_TRUE(isWholeGesture(editor.recorder.editsOf(kAttack))) << editor.recorder.gestureOf(kAttack);
    const double after = editor.plugin->controller->getParamNormalized(kAttack);
    EXPECT_NEAR(after - before, -direction * 20.0 / 76, 3.0 / 76) << "a screen pixel of rounding at each end";
}

} // namespace
} // namespace zvktest
