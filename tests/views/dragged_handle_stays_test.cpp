// Both handle editors keep the values a drag computes: where no parameter object answers the
// edit (a controller without the parameters, or a copy of the view, which is no dependent), a
// new layout must still find the handle where the drag left it, not where it began.
#include "editor/views/vector_env.h"
#include "editor/views/vector_harms.h"
#include "processor/parameter_ids.h"
#include "tests/views/view_test_controller.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;
using namespace zvktest;

namespace {

struct DragCase {
    const char* view;
    SharedPointer<CView> (*make)(EditController* controller, const CRect& size);
    CRect size;
    CPoint handle; // the dragged handle's centre with every value at 0
    CPoint by;     // the drag
    ParamID first; // the parameter the handle's gesture begins with
    std::vector<ParamID> edited;
    std::vector<double> sent; // the values the drag sends, in the order of `edited`
};

template <class View>
SharedPointer<CView> make(EditController* controller, const CRect& size)
{
    return VSTGUI::owned(static_cast<CView*>(new View(controller, size)));
}

// Factory rectangles: harmonics plot (42, 567, 368, 643), envelope plot (42, 697, 368, 773).
const DragCase kCases[] = {
    {"harmonics, handle 1 to position 0.1, amount 0.5",
     make<DemoGain_VectorHarms>,
     CRect(30, 555, 380, 655),
     CPoint(42, 643),
     CPoint(32.6, -38),
     kH0Id,
     {kH0Id, kH1Id},
     {0.1, 0.5}},
    {"envelope, attack to 0.5",
     make<DemoGain_VectorEnv>,
     CRect(30, 685, 380, 785),
     CPoint(42 + 0.165 * 326, 735),
     CPoint(0, -19),
     kAttackId,
     {kAttackId},
     {0.5}},
    {"envelope, release to 0.5",
     make<DemoGain_VectorEnv>,
     CRect(30, 685, 380, 785),
     CPoint(368 - 0.33 * 326, 773),
     CPoint(0.165 * 326, 0),
     kReleaseId,
     {kReleaseId},
     {0.5}},
};

// Drags the case's handle, lays the view out again as a resize does, and presses where the
// drag left the handle: that press must start the handle's gesture, not toggle the view.
void dragRelayOutAndPressAgain(CView& view, const DragCase& c, EditRecorder& recorder)
{
    const CPoint to(c.handle.x + c.by.x, c.handle.y + c.by.y);
    press(view, c.handle.x, c.handle.y);
    moveTo(view, to.x, to.y);
    releaseAt(view, to.x, to.y);
    for (size_t i = 0; i < c.edited.size(); ++i) {
        const auto values = performedValues(recorder, c.edited[i]);
        ASSERT_EQ(values.size(), 1u) << c.edited[i];
        EXPECT_NEAR(values[0], c.sent[i], 1e-6) << c.edited[i];
    }

    view.setViewSize(c.size);
    recorder.edits.clear();
    press(view, to.x, to.y);
    ASSERT_FALSE(recorder.edits.empty());
    EXPECT_EQ(recorder.edits.front().kind, RecordedEdit::Begin) << "the press missed the handle";
    EXPECT_EQ(recorder.edits.front().id, c.first);
    releaseAt(view, to.x, to.y);
}

TEST(DraggedHandleStays, WithNoParameterObjectsBehindTheView)
{
    for (const DragCase& c : kCases) {
        SCOPED_TRACE(c.view);
        EditRecorder recorder;
        auto controller = Steinberg::owned(new EditControllerEx1);
        controller->setComponentHandler(&recorder);
        auto view = c.make(controller.get(), c.size);
        dragRelayOutAndPressAgain(*view, c, recorder);
        view = nullptr;
        controller->setComponentHandler(nullptr);
    }
}

TEST(DraggedHandleStays, InACopyOfTheView)
{
    for (const DragCase& c : kCases) {
        SCOPED_TRACE(c.view);
        ControllerWithRecorder host;
        auto original = c.make(host.controller.get(), c.size);
        auto copy = VSTGUI::owned(dynamic_cast<CView*>(original->newCopy()));
        ASSERT_TRUE(copy);
        dragRelayOutAndPressAgain(*copy, c, host.recorder);
        // The parameter objects took the values, and the original follows them.
        for (size_t i = 0; i < c.edited.size(); ++i)
            EXPECT_NEAR(host.get(c.edited[i]), c.sent[i], 1e-6);
        host.recorder.edits.clear();
        press(*original, c.handle.x + c.by.x, c.handle.y + c.by.y);
        ASSERT_FALSE(host.recorder.edits.empty());
        EXPECT_EQ(host.recorder.edits.front().id, c.first);
    }
}

} // namespace
