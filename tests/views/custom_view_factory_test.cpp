// The controller's custom view factory: every name of the table yields its class with its
// rectangle, tag, listener and set-up; other names yield nothing.
#include "controller/again_controller.h"
#include "editor/views/static_vector_image.h"
#include "editor/views/vector_env.h"
#include "editor/views/vector_harms.h"
#include "editor/views/vector_knob.h"
#include "editor/views/vector_knob_a.h"
#include "editor/views/vector_meter.h"
#include "toolkit/vst3editor.h"
#include "toolkit/vstgui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace {

std::vector<std::string> labelsOf(const ScaleLabelTexts& labels, int count)
{
    // Copies the first count labels into strings so whole scales compare as vectors.
    return std::vector<std::string>(labels, labels + count);
}

// Eleven labels per scale: the large knobs use kDecibelScale, the small knobs empty ones, the
// meter kMeterScale.
const std::vector<std::string> kDecibelScale = {"-30", "24", "18", "12", "6", "0",
                                                "6",   "12", "18", "24", "30"};
const std::vector<std::string> kEmptyScale(11, "");
const std::vector<std::string> kMeterScale = {"-oo", "54", "48", "42", "36", "30",
                                              "24",  "18", "12", "6",  "0"};

class CustomViewFactory : public ::testing::Test {
protected:
    IPtr<AGainController> controller = Steinberg::owned(new AGainController);
    VST3Editor* editor = nullptr;

    // Each test gets a new editor for template "view", released in TearDown.
    void SetUp() override { editor = new VST3Editor(controller, "view", "again.uidesc"); }
    void TearDown() override { editor->release(); }

    // No attributes and no description are passed, so the factory must work from the name and
    // editor alone; a null result becomes an empty pointer that tests read as false.
    SharedPointer<CView> create(const char* name, VST3Editor* withEditor)
    {
        UIAttributes attributes;
        return VSTGUI::owned(controller->createCustomView(name, attributes, nullptr, withEditor));
    }
};

// One expected factory result; tag -1 marks views that must not be controls, and check runs
// class-specific expectations.
struct Row {
    const char* name;
    CRect rect;
    int32_t tag; // -1: not a control
    std::function<void(CView*)> check;
};

// A static image must carry the given shape and proportion and ignore the mouse.
void expectShape(CView* view, int32_t shape, float proportion)
{
    auto* image = dynamic_cast<DemoGain_StaticVectorImage*>(view);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->shape, shape);
    EXPECT_EQ(image->proportion, proportion);
    EXPECT_FALSE(image->getMouseEnabled());
}

// Large and small knobs share a class; isSmall, title, unit and all 11 labels tell them apart, and
// each takes the mouse.
void expectLargeKnob(CView* view, bool isSmall, const char* title, const char* unit,
                     const std::vector<std::string>& labels)
{
    auto* knob = dynamic_cast<DemoGain_VectorKnobA*>(view);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->isSmall, isSmall);
    EXPECT_STREQ(knob->title, title);
    EXPECT_STREQ(knob->unit, unit);
    EXPECT_EQ(knob->labelCount, 11);
    EXPECT_EQ(labelsOf(knob->labels, 11), labels);
    EXPECT_TRUE(knob->getMouseEnabled());
}

const std::vector<Row>& factoryTable()
{
    // Built once on first use and shared by every test.
    static const std::vector<Row> rows = {
        {"staticlabel1", CRect(0, 0, 200, 38), 25, [](CView* v) { expectShape(v, 0, 0.4f); }},
        {"staticlabel2", CRect(230, 822, 410, 860), 26, [](CView* v) { expectShape(v, 4, 0.35f); }},
        {"staticlabel3", CRect(0, 822, 150, 860), 27, [](CView* v) { expectShape(v, 3, 0.4f); }},
        {"staticlabel4", CRect(290, 0, 410, 38), 28, [](CView* v) { expectShape(v, 1, 0.5f); }},
        {"vectorknob1", CRect(332, 7, 356, 31), 22,
         [](CView* v) {
             // vectorknob1 must be the plain vector knob, not the large-knob class.
             EXPECT_NE(dynamic_cast<DemoGain_VectorKnob*>(v), nullptr);
             EXPECT_EQ(dynamic_cast<DemoGain_VectorKnobA*>(v), nullptr);
         }},
        {"customknob1", CRect(30, 260, 180, 410), 0,
         [](CView* v) { expectLargeKnob(v, false, "GAIN", "dB", kDecibelScale); }},
        {"customknob2", CRect(230, 260, 380, 410), 1,
         [](CView* v) { expectLargeKnob(v, false, "VOL", "dB", kDecibelScale); }},
        {"customknob3", CRect(30, 380, 180, 530), 2,
         [](CView* v) { expectLargeKnob(v, true, "HI-PASS", "Hz", kEmptyScale); }},
        {"customknob4", CRect(130, 380, 280, 530), 3,
         [](CView* v) { expectLargeKnob(v, true, "TILT", "dB/oct", kEmptyScale); }},
        {"customknob5", CRect(230, 380, 380, 530), 4,
         [](CView* v) { expectLargeKnob(v, true, "LO-PASS", "kHz", kEmptyScale); }},
        {"CustomHarmonics", CRect(30, 555, 380, 655), -1,
         [](CView* v) { EXPECT_NE(dynamic_cast<DemoGain_VectorHarms*>(v), nullptr); }},
        {"CustomEnvelope", CRect(30, 685, 380, 785), -1,
         [](CView* v) { EXPECT_NE(dynamic_cast<DemoGain_VectorEnv*>(v), nullptr); }},
        {"custommeter1", CRect(30, 70, 380, 245), 24,
         [](CView* v) {
             auto* meter = dynamic_cast<DemoGain_VectorMeter*>(v);
             ASSERT_NE(meter, nullptr);
             EXPECT_EQ(meter->getValue(), 0.f);
             EXPECT_STREQ(meter->title, "INPUT LEVEL");
             EXPECT_STREQ(meter->unit, "dBfs");
             EXPECT_EQ(labelsOf(meter->labels, 11), kMeterScale);
         }},
    };
    return rows;
}

TEST_F(CustomViewFactory, EveryNameYieldsItsViewRectangleTagAndListener)
{
    for (const Row& row : factoryTable()) {
        SCOPED_TRACE(row.name);
        auto view = create(row.name, editor);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->getViewSize(), row.rect);
        auto* control = dynamic_cast<CControl*>(view.get());
        if (row.tag < 0) {
            EXPECT_EQ(control, nullptr) << "the handle editors are no controls";
        } else {
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->getTag(), row.tag);
            // The cast gives the listener pointer the editor is registered as, which need not
            // equal the VST3Editor address.
            EXPECT_EQ(control->getListener(), static_cast<IControlListener*>(editor));
        }
        row.check(view.get());
    }
}

TEST_F(CustomViewFactory, WithoutAnEditorControlsHaveNoListener)
{
    for (const Row& row : factoryTable()) {
        SCOPED_TRACE(row.name);
        // With no editor the same names still yield views, but controls get no listener.
        auto view = create(row.name, nullptr);
        ASSERT_TRUE(view);
        if (auto* control = dynamic_cast<CControl*>(view.get())) {
            EXPECT_EQ(control->getListener(), nullptr);
        }
    }
}

TEST_F(CustomViewFactory, NamesMatchExactlyAndCaseSensitively)
{
    // Case changes, added spaces, wrong numbers, longer or shorter names and a template name must
    // all miss.
    const char* names[] = {
        "CustomKnob1",  "CUSTOMKNOB1", "customKnob1",  "customknob1 ",    " customknob1",
        "customknob",   "customknob6", "customknob10", "customharmonics", "CustomEnvelope2",
        "Custommeter1", "VectorKnob1", "staticlabel5", "staticlabel",     "",
        "view"};
    for (const char* name : names) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        EXPECT_FALSE(create(name, editor));
    }
    EXPECT_FALSE(create(nullptr, editor));
}

// Each call makes a separate view with the same rectangle and tag.
TEST_F(CustomViewFactory, TwoCallsGiveTwoViews)
{
    for (const Row& row : factoryTable()) {
        SCOPED_TRACE(row.name);
        auto first = create(row.name, editor);
        auto second = create(row.name, editor);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->getViewSize(), second->getViewSize());
        auto* a = dynamic_cast<CControl*>(first.get());
        auto* b = dynamic_cast<CControl*>(second.get());
        if (a && b) {
            EXPECT_EQ(a->getTag(), b->getTag());
        }
    }
}

struct CountingListener : IControlListener {
    int changes = 0;
    void valueChanged(CControl*) override { ++changes; }
};

// staticlabel2 covers (230, 822, 410, 860) and (300, 840) lies inside it. As made the shape
// ignores the mouse, so the click changes nothing; with the mouse switched on, the same click
// reaches the control and changes its value.
TEST_F(CustomViewFactory, AClickOnAShapeChangesNothing)
{
    for (bool mouseSwitchedBackOn : {false, true}) {
        SCOPED_TRACE(mouseSwitchedBackOn ? "mouse on again: the click arrives" : "as made");
        auto frame = VSTGUI::owned(new CFrame(CRect(0, 0, 410, 860)));
        auto shape = create("staticlabel2", editor);
        auto* control = dynamic_cast<CControl*>(shape.get());
        ASSERT_NE(control, nullptr);
        shape->remember(); // the frame takes a reference of its own
        frame->addView(shape.get());
        CountingListener counter;
        control->setListener(&counter);
        shape->setMouseEnabled(mouseSwitchedBackOn);
        CPoint where(300, 840);
        frame->platformOnMouseDown(where, CButtonState(kLButton));
        frame->platformOnMouseUp(where, CButtonState(kLButton));
        EXPECT_EQ(counter.changes > 0, mouseSwitchedBackOn);
        // The listener is cleared before counter, declared after shape, is destroyed at the end of
        // the pass.
        control->setListener(nullptr);
    }
}

} // namespace
