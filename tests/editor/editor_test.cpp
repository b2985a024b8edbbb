// The editor built from the bundle's UI description with the real controller: zoom, frame
// colour, status line, control dispatch and the description's requirements.
#include "tests/editor/editor_fixture.h"

#include "editor/palette.h"
#include "editor/zoom_factor.h"
#include "processor/parameter_ids.h"
#include "tests/host/run_loop_plug_frame.h"

#include "channel/channel_entry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace zvktest {
namespace {

// A normalized Size value and the zoom it must give.
struct ZoomCase {
    double size;
    double zoom;
};

TEST(ZoomFactorFromSize, FollowsTheTableInBothPrecisions)
{
    // Up to 0.2549 the zoom is 1, from 0.33 through 0.75 it is 0.75, and from 0.76 up it is 0.5;
    // each row goes through both the double and the float overload.
    const ZoomCase cases[] = {{0.0, 1.0},   {0.25, 1.0}, {0.2549, 1.0}, {0.33, 0.75}, {0.5, 0.75},
                              {0.75, 0.75}, {0.76, 0.5}, {0.8, 0.5},    {1.0, 0.5}};
    for (const auto& c : cases) {
        EXPECT_EQ(zoomFactorFromSize(c.size), c.zoom) << "double " << c.size;
        EXPECT_EQ(zoomFactorFromSize(static_cast<float>(c.size)), static_cast<float>(c.zoom))
            << "float " << c.size;
    }
}

TEST(ZoomFactorFromSize, SwitchesAtTheSinglePrecisionBoundaries)
{
    // The switch points lie exactly at 0.255f and 0.755f: those floats already take the smaller
    // zoom, the next float below keeps the larger, and the same values widened to double switch
    // the same way.
    EXPECT_EQ(zoomFactorFromSize(0.255f), 0.75f);
    EXPECT_EQ(zoomFactorFromSize(std::nextafter(0.255f, 0.f)), 1.0f);
    EXPECT_EQ(zoomFactorFromSize(0.755f), 0.5f);
    EXPECT_EQ(zoomFactorFromSize(std::nextafter(0.755f, 0.f)), 0.75f);
    EXPECT_EQ(zoomFactorFromSize(static_cast<double>(0.255f)), 0.75);
    EXPECT_EQ(zoomFactorFromSize(static_cast<double>(0.755f)), 0.5);
}

TEST(ZoomFactorFromSize, OutOfRangeValuesGiveFullSize)
{
    // NaN, the infinities and values outside 0 to 1 all fall back to zoom 1.
    for (double v : {-5.0, 1.5, 100.0, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_EQ(zoomFactorFromSize(v), 1.0) << v;
        EXPECT_EQ(zoomFactorFromSize(static_cast<float>(v)), 1.0f) << v;
    }
}

CControl* findControl(CFrame* frame, int32_t tag)
{
    // Collects every control in the whole view tree, not just direct children; the first with the
    // tag wins and null means none.
    std::vector<CControl*> controls;
    frame->getChildViewsOfType<CControl>(controls, true);
    for (CControl* c : controls)
        if (c->getTag() == tag)
            return c;
    return nullptr;
}

using EditorTest = EditorFixture;

TEST_F(EditorTest, CreateViewAnswersOnlyToEditor)
{
    // The name must match exactly: other case, a trailing space, empty and other names all give no
    // view.
    for (const char* name : {"Editor", "editor ", "", "view"})
        EXPECT_EQ(controller->createView(name), nullptr) << name;
    EXPECT_EQ(controller->createView(nullptr), nullptr);
}

TEST_F(EditorTest, ViewSizeFollowsSizeBeforeAttaching)
{
    // Unzoomed 410 by 860 times the zoom, rounded: Size 0.33 gives zoom 0.75, so 307.5 becomes 308
    // and 645 stays.
    const struct {
        double size;
        int32 width, height;
    } cases[] = {{0.0, 410, 860}, {0.33, 308, 645}, {1.0, 205, 430}};
    for (const auto& c : cases) {
        controller->setParamNormalized(kSizeId, c.size);
        // The size is known from the parameter alone, before any window exists.
        IPlugView* view = controller->createView("editor");
        ASSERT_NE(view, nullptr);
        ViewRect rect;
        EXPECT_EQ(view->getSize(&rect), kResultTrue);
        EXPECT_EQ(rect.getWidth(), c.width) << c.size;
        EXPECT_EQ(rect.getHeight(), c.height) << c.size;
        view->release();
    }
}

TEST_F(EditorTest, NeedsNoDisplayUntilAttachedAndFailsCleanlyWithout)
{
    // Copied into display before setenv, since a later setenv may invalidate the pointer getenv
    // returned.
    const char* saved = std::getenv("DISPLAY");
    const std::string display = saved ? saved : "";
    setenv("DISPLAY", ":4711", 1); // nothing listens there
    IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    ViewRect rect;
    EXPECT_EQ(view->getSize(&rect), kResultTrue);
    // Default Size 0.33, zoom 0.75.
    EXPECT_EQ(rect.getWidth(), 308);
    RunLoopPlugFrame plugFrame;
    view->setFrame(&plugFrame);
    // A made-up window id on a display nothing serves: attaching must fail.
    EXPECT_NE(view->attached(reinterpret_cast<void*>(uintptr_t{0x400001}), kPlatformTypeX11EmbedWindowID),
              kResultOk);
    // A failed attach leaves no event handler or timer registered with the host frame, and removed
    // still succeeds.
    EXPECT_EQ(plugFrame.eventHandlerCount() + plugFrame.timerCount(), 0u);
    EXPECT_EQ(view->removed(), kResultOk);
    view->setFrame(nullptr);
    view->release();
    // Restores the environment as found, unsetting DISPLAY if it was absent.
    if (saved)
        setenv("DISPLAY", display.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

TEST_F(EditorTest, OpenSetsFrameStatusLineMessageLabelAndIdleRate)
{
    ASSERT_NE(openEditor(), nullptr);
    CFrame* frame = editor->getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getBackgroundColor(), kPanelColor);
    EXPECT_FALSE(frame->focusDrawingEnabled());
    EXPECT_EQ(editor->getIdleRate(), 100);
    // The status starts as the placeholder, in both the editor and its label.
    EXPECT_STREQ(editor->getStatusText(), "---");

    CTextLabel* status = editor->getStatusLabel();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->getViewSize(), CRect(10, 822, 120, 860));
    EXPECT_STREQ(status->getText().data(), "---");
    EXPECT_EQ(status->getFontColor(), kOutlineColor);
    EXPECT_EQ(status->getFont()->getSize(), 18);

    CTextLabel* message = editor->getChannelMessageLabel();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getViewSize(), CRect(10, 130, 610, 150));
    EXPECT_EQ(message->getFontColor(), kWhiteCColor);
    EXPECT_STREQ(message->getFont()->getName().data(), "Verdana");
    // The labels come after the template's views, so they draw over them.
    EXPECT_EQ(frame->getView(frame->getNbViews() - 2), status);
    EXPECT_EQ(frame->getView(frame->getNbViews() - 1), message);
}

TEST_F(EditorTest, DescriptionHoldsWhatTheEditorNeeds)
{
    ASSERT_NE(openEditor(), nullptr);
    CFrame* frame = editor->getFrame();
    // Every tag the editor needs must exist; 19, 22, 2000 and 29 through 32 must also span 0 to 1.
    for (int32_t tag : {0, 1, 2, 3, 4, 19, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 1000, 2000}) {
        CControl* control = findControl(frame, tag);
        ASSERT_NE(control, nullptr) << "tag " << tag;
        if (tag == 19 || tag == 22 || tag == 2000 || (tag >= 29 && tag <= 32)) {
            EXPECT_EQ(control->getMin(), 0.f) << tag;
            EXPECT_EQ(control->getMax(), 1.f) << tag;
        }
    }
    // The four preset tags must be kick buttons.
    for (int32_t tag : {29, 30, 31, 32})
        EXPECT_NE(dynamic_cast<CKickButton*>(findControl(frame, tag)), nullptr) << tag;
    // The send control must still be on when its edit ends: a two-state button.
    auto* send = dynamic_cast<CTextButton*>(findControl(frame, 1000));
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->getStyle(), CTextButton::kOnOffStyle);

    std::vector<CTextEdit*> edits;
    frame->getChildViewsOfType<CTextEdit>(edits, true);
    // Exactly one text edit, which the key test relies on.
    EXPECT_EQ(edits.size(), 1u);
}

TEST_F(EditorTest, KeysFromTheHostReachTheFocusedTextEdit)
{
    ASSERT_NE(openEditor(), nullptr);
    std::vector<CTextEdit*> edits;
    editor->getFrame()->getChildViewsOfType<CTextEdit>(edits, true);
    ASSERT_EQ(edits.size(), 1u);
    // Cleared first so the result is exactly the two typed keys.
    edits[0]->setText("");
    editor->getFrame()->setFocusView(edits[0]);
    EXPECT_EQ(editor->onKeyDown('o', 0, 0), kResultTrue);
    EXPECT_EQ(editor->onKeyDown('k', 0, 0), kResultTrue);
    EXPECT_EQ(edits[0]->getText().getString(), "ok");
    editor->getFrame()->setFocusView(nullptr);
    // With nothing focused the key is not consumed, so the host may handle it.
    EXPECT_EQ(editor->onKeyDown('x', 0, 0), kResultFalse);
}

TEST_F(EditorTest, MissingDescriptionOrTemplateLeavesNoFrame)
{
    // A missing file, a missing template in the real file, and a path with a parent-directory
    // step.
    const struct {
        const char* templateName;
        const char* file;
    } cases[] = {{"view", "missing.uidesc"}, {"noSuchTemplate", "again.uidesc"}, {"view", "../again.uidesc"}};
    for (const auto& c : cases) {
        auto* broken = new myVST3Editor2(controller, c.templateName, c.file);
        // Opening fails and leaves neither frame nor status label; the editor is released through
        // its reference count, not deleted.
        EXPECT_FALSE(broken->open(nullptr)) << c.file << " " << c.templateName;
        EXPECT_EQ(broken->getFrame(), nullptr);
        EXPECT_EQ(broken->getStatusLabel(), nullptr);
        broken->release();
    }
}

TEST_F(EditorTest, MixShowsDryAndWet)
{
    ASSERT_NE(openEditor(), nullptr);
    CControl* mix = findControl(editor->getFrame(), kMixId);
    ASSERT_NE(mix, nullptr);
    // The text is D with the dry percentage and W with the wet one: 0.25 gives 75 dry and 25 wet.
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.25f, "D75 W25"}, {1.f, "D0 W100"}, {0.f, "D100 W0"}, {0.5f, "D50 W50"}};
    for (const auto& c : cases) {
        // Cleared per case so exactly one edit per change is counted.
        recorder.edits.clear();
        mix->setValue(c.value);
        // Called by hand, as the control's listener would be.
        editor->valueChanged(mix);
        EXPECT_STREQ(editor->getStatusText(), c.text);
        EXPECT_STREQ(editor->getStatusLabel()->getText().data(), c.text);
        ASSERT_EQ(recorder.editsOf(kMixId).size(), 1u);
        EXPECT_DOUBLE_EQ(recorder.editsOf(kMixId)[0].value, c.value);
        EXPECT_DOUBLE_EQ(controller->getParamNormalized(kMixId), c.value);
    }
}

TEST_F(EditorTest, BypassOnAndOffBothShowBypass)
{
    ASSERT_NE(openEditor(), nullptr);
    CControl* bypass = findControl(editor->getFrame(), kBypassId);
    ASSERT_NE(bypass, nullptr);
    for (float value : {1.f, 0.f}) {
        // Reset first so each pass shows the text was written again.
        editor->getStatusLabel()->setText("---");
        bypass->setValue(value);
        editor->valueChanged(bypass);
        EXPECT_STREQ(editor->getStatusText(), "Bypass");
        EXPECT_STREQ(editor->getStatusLabel()->getText().data(), "Bypass");
        EXPECT_DOUBLE_EQ(controller->getParamNormalized(kBypassId), value);
    }
    // One edit per change, on and off alike.
    EXPECT_EQ(recorder.editsOf(kBypassId).size(), 2u);
}

TEST_F(EditorTest, SizeControlRescalesAtOnceAndPerformsTheEdit)
{
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(editor->getFrame()->getZoom(), 0.75); // default Size 0.33
    CControl* size = findControl(editor->getFrame(), kSizeId);
    ASSERT_NE(size, nullptr);
    // 0.8 lies above 0.755, so the zoom drops to 0.5 at once and the view reports 205 by 430.
    size->setValue(0.8f);
    editor->valueChanged(size);
    EXPECT_EQ(editor->getZoomFactor(), 0.5);
    EXPECT_EQ(editor->getFrame()->getZoom(), 0.5);
    ViewRect rect;
    editor->getSize(&rect);
    EXPECT_EQ(rect.getWidth(), 205);
    EXPECT_EQ(rect.getHeight(), 430);
    ASSERT_EQ(recorder.editsOf(kSizeId).size(), 1u);
    // A float 0.8 read back as double, hence the tolerance.
    EXPECT_NEAR(recorder.editsOf(kSizeId)[0].value, 0.8, 1e-6);
}

TEST_F(EditorTest, ReleasingPresetButtonsDoesNothing)
{
    ASSERT_NE(openEditor(), nullptr);
    for (int32_t tag : {29, 30, 31, 32}) {
        CControl* button = findControl(editor->getFrame(), tag);
        ASSERT_NE(button, nullptr);
        // Value 0 must neither change the status nor send an edit.
        button->setValue(0.f);
        editor->valueChanged(button);
        EXPECT_STREQ(editor->getStatusText(), "---") << tag;
    }
    EXPECT_TRUE(recorder.edits.empty());
}

TEST_F(EditorTest, StatusTextsAreSkippedWhileClosed)
{
    ASSERT_NE(openEditor(), nullptr);
    // A control made here with the editor as listener and the Mix tag, so it outlives close.
    CKnob mix(CRect(0, 0, 10, 10), editor, kMixId, nullptr, nullptr);
    editor->close();
    EXPECT_EQ(editor->getStatusLabel(), nullptr);
    mix.setValue(0.25f);
    // After close the status text is not updated and keeps the placeholder.
    editor->valueChanged(&mix);
    EXPECT_STREQ(editor->getStatusText(), "---");
    EXPECT_EQ(recorder.editsOf(kMixId).size(), 1u); // the edit itself still goes through
}

TEST_F(EditorTest, ReopeningBuildsNewLabelsAndResetsTheStatus)
{
    ASSERT_NE(openEditor(), nullptr);
    CControl* bypass = findControl(editor->getFrame(), kBypassId);
    // No setValue: the Bypass text depends on the tag, not the value.
    editor->valueChanged(bypass);
    EXPECT_STREQ(editor->getStatusText(), "Bypass");
    editor->close();
    EXPECT_EQ(editor->getFrame(), nullptr);
    // Open builds new labels, which start at the placeholder again.
    ASSERT_TRUE(editor->open(nullptr));
    EXPECT_STREQ(editor->getStatusText(), "---");
    EXPECT_STREQ(editor->getStatusLabel()->getText().data(), "---");
}

TEST_F(EditorTest, ParameterChangesReachBoundControls)
{
    ASSERT_NE(openEditor(), nullptr);
    CControl* bypass = findControl(editor->getFrame(), kBypassId);
    ASSERT_NE(bypass, nullptr);
    controller->setParamNormalized(kBypassId, 1.0);
    // On the test's own thread the control follows at once.
    EXPECT_EQ(bypass->getValue(), 1.f);

    // From another thread the control waits for the UI thread's next tick.
    std::thread([this] { controller->setParamNormalized(kBypassId, 0.0); }).join();
    // join has returned, so the change was made, yet the control keeps the old value until the
    // tick.
    EXPECT_EQ(bypass->getValue(), 1.f);
    editor->onTimerTick();
    EXPECT_EQ(bypass->getValue(), 0.f);
}

// A controller whose product-message table the test sets.
class ControllerWithMessage : public AGainController {
public:
    // A single record; the count reported is set separately, so it can be 0 or negative while a
    // record is still returned.
    ChannelEntry entry{};
    int8 entries = 0;
    ChannelEntry* getChannelRecords(int8& count) override
    {
        count = entries;
        return &entry;
    }
};

std::string channelMessageShown(int8 entries, const std::string& message, bool fillWholeField = false)
{
    // A controller of its own, not the fixture's, released before returning.
    auto* controller = new ControllerWithMessage();
    controller->entries = entries;
    controller->entry.active = 0; // the label does not look at the flag
    // Either fills the whole field with x and no terminator, or zeroes it and writes the message,
    // cut to the field by snprintf.
    std::memset(controller->entry.cMessage1, fillWholeField ? 'x' : 0, sizeof(controller->entry.cMessage1));
    if (!fillWholeField)
        std::snprintf(controller->entry.cMessage1, sizeof(controller->entry.cMessage1), "%s",
                      message.c_str());
    auto* editor = static_cast<myVST3Editor2*>(controller->createView("editor"));
    // Returned unchanged when open fails.
    std::string shown = "<not open>";
    if (editor->open(nullptr))
        shown = editor->getChannelMessageLabel()->getText().getString();
    // The editor is released before its controller.
    editor->release();
    controller->release();
    return shown;
}

TEST_F(EditorTest, ProductMessageLabelShowsTheFirstMessageWhenThereIsOne)
{
    // No message for a count of zero or below.
    EXPECT_EQ(channelMessageShown(0, "New version"), "");
    EXPECT_EQ(channelMessageShown(-1, "New version"), "");
    // Any positive count shows the first record's text.
    EXPECT_EQ(channelMessageShown(1, "New version"), "New version");
    // Multibyte text passes through byte for byte.
    EXPECT_EQ(channelMessageShown(3, "Sale \xe2\x80\x93 today"), "Sale \xe2\x80\x93 today");
    // A field without its terminating zero is read to its end and no further.
    EXPECT_EQ(channelMessageShown(1, "", true), std::string(sizeof(ChannelEntry::cMessage1), 'x'));
}

} // namespace
} // namespace zvktest
