// The editor through the built bundle in a real X11 window, as a Linux host shows it: the
// host's window, the view "editor" attached with "X11EmbedWindowID", and the host's run loop.
#include "tests/host/edit_recorder.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/loaded_module.h"
#include "tests/host/private_data_home.h"
#include "tests/host/run_loop_plug_frame.h"
#include "tests/host/x11_host_window.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <string>

using namespace Steinberg;
using namespace std::chrono_literals;

namespace zvktest {
namespace {

constexpr uint32_t kPanelRgb = 0x343434;
constexpr Vst::ParamID kBypass = 19;

size_t openFileDescriptors()
{
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

class EditorX11Test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        usePrivateDataHome();
        // The host's window lives for the whole suite: an X server without clients resets
        // itself, and connections made during the reset are refused.
        if (std::getenv("DISPLAY"))
            hostWindow = new X11HostWindow(600, 1000);
    }
    static void TearDownTestSuite()
    {
        delete hostWindow;
        hostWindow = nullptr;
    }

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(module.load(ZVK_BUNDLE_SO)) << module.error();
        plugin = std::make_unique<HostedPlugin>(module);
        ASSERT_TRUE(plugin->setUp()) << plugin->error();
        ASSERT_EQ(plugin->controller->setComponentHandler(&recorder), kResultOk);
        ASSERT_TRUE(hostWindow && hostWindow->valid());
    }

    void TearDown() override
    {
        if (plugin) {
            plugin->controller->setComponentHandler(nullptr);
            plugin->tearDown();
        }
        plugin.reset();
    }

    // Asks for the view, gives it the frame and attaches it to the host's window.
    IPlugView* attachEditor()
    {
        IPlugView* view = plugin->controller->createView("editor");
        if (!view)
            return nullptr;
        view->setFrame(&plugFrame);
        ViewRect size;
        view->getSize(&size);
        hostWindow->resize(size.getWidth(), size.getHeight());
        EXPECT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow->windowId())),
                                 kPlatformTypeX11EmbedWindowID),
                  kResultOk);
        return view;
    }

    void detachEditor(IPlugView* view)
    {
        EXPECT_EQ(view->removed(), kResultOk);
        view->setFrame(nullptr);
        view->release();
    }

    // Runs the loop until the window shows the panel colour over most of the view.
    bool showsEditor(const ViewRect& size)
    {
        return plugFrame.runUntil(
            [&] {
                const Screenshot shot = hostWindow->screenshot();
                const size_t area = static_cast<size_t>(size.getWidth()) * size.getHeight();
                return shot.width > 0 && shot.countNear(kPanelRgb, 2) > area / 3;
            },
            5s);
    }

    LoadedModule module;
    std::unique_ptr<HostedPlugin> plugin;
    EditRecorder recorder;
    RunLoopPlugFrame plugFrame;
    static X11HostWindow* hostWindow;
};

X11HostWindow* EditorX11Test::hostWindow = nullptr;

TEST_F(EditorX11Test, OffersOnlyX11EmbedWindowIdAndNeedsTheRunLoop)
{
    IPlugView* view = plugin->controller->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    for (FIDString type : {kPlatformTypeHWND, kPlatformTypeNSView, kPlatformTypeHIView})
        EXPECT_NE(view->isPlatformTypeSupported(type), kResultTrue) << type;

    void* parent = reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow->windowId()));
    // A wrong type or no run loop to work with: refused, and nothing is left on screen.
    view->setFrame(&plugFrame);
    EXPECT_NE(view->attached(parent, kPlatformTypeHWND), kResultOk);
    view->setFrame(nullptr);
    EXPECT_NE(view->attached(parent, kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_TRUE(hostWindow->children().empty());
    view->release();
}

void clickBypass(uint32_t window)
{
    // Bypass is at (30, 44)-(50, 64) in the description, 0.75 of that on screen.
    const std::string click = "xdotool mousemove --window " + std::to_string(window) + " 30 40 click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);
}

TEST_F(EditorX11Test, ShowsTheEditorAndAClickOnBypassReachesTheHost)
{
    IPlugView* view = attachEditor();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(plugFrame.eventHandlerCount(), 1u);
    EXPECT_EQ(plugFrame.timerCount(), 1u);
    EXPECT_EQ(hostWindow->children().size(), 1u);
    ViewRect size;
    view->getSize(&size);
    EXPECT_EQ(size.getWidth(), 308); // default Size 0.33: zoom 0.75
    EXPECT_EQ(size.getHeight(), 645);
    ASSERT_TRUE(showsEditor(size));
    hostWindow->screenshot().writePpm(ZVK_EDITOR_X11_OUTPUT_DIR "/editor_x11.ppm");

    clickBypass(hostWindow->windowId());
    EXPECT_TRUE(plugFrame.runUntil([&] { return recorder.gestureOf(kBypass) == "B19 P19 E19"; }, 5s))
        << recorder.gestureOf(kBypass);
    ASSERT_EQ(recorder.editsOf(kBypass).size(), 3u);
    EXPECT_EQ(recorder.editsOf(kBypass)[1].value, 1.0);
    EXPECT_EQ(plugin->controller->getParamNormalized(kBypass), 1.0);

    detachEditor(view);
    EXPECT_EQ(plugFrame.eventHandlerCount(), 0u);
    EXPECT_EQ(plugFrame.timerCount(), 0u);
}

TEST_F(EditorX11Test, EventsArriveThroughTheTimerWhenTheHostNeverCallsTheHandler)
{
    plugFrame.ignoreFileDescriptors = true;
    IPlugView* view = attachEditor();
    ASSERT_NE(view, nullptr);
    ViewRect size;
    view->getSize(&size);
    ASSERT_TRUE(showsEditor(size)); // expose events, drained on timer ticks
    clickBypass(hostWindow->windowId());
    EXPECT_TRUE(plugFrame.runUntil([&] { return recorder.gestureOf(kBypass) == "B19 P19 E19"; }, 5s))
        << recorder.gestureOf(kBypass);
    detachEditor(view);
}

TEST_F(EditorX11Test, RemovedTearsDownAndASecondAttachWorks)
{
    IPlugView* view = attachEditor();
    ASSERT_NE(view, nullptr);
    ViewRect size;
    view->getSize(&size);
    ASSERT_TRUE(showsEditor(size));

    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(plugFrame.eventHandlerCount(), 0u);
    EXPECT_EQ(plugFrame.timerCount(), 0u);
    EXPECT_TRUE(plugFrame.runUntil([&] { return hostWindow->children().empty(); }, 2s));
    const size_t ticks = plugFrame.timerTicks();
    plugFrame.runFor(250ms);
    EXPECT_EQ(plugFrame.timerTicks(), ticks);

    EXPECT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow->windowId())),
                             kPlatformTypeX11EmbedWindowID),
              kResultOk);
    EXPECT_EQ(plugFrame.timerCount(), 1u);
    EXPECT_TRUE(showsEditor(size));
    detachEditor(view);
}

TEST_F(EditorX11Test, ContentScaleAsksTheHostAndTheWindowFollowsOnlyOnSize)
{
    IPlugView* view = attachEditor();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(hostWindow->children().size(), 1u);
    const uint32_t child = hostWindow->children()[0];
    IPlugViewContentScaleSupport* scale = nullptr;
    ASSERT_EQ(view->queryInterface(IPlugViewContentScaleSupport::iid, reinterpret_cast<void**>(&scale)),
              kResultOk);

    // A host that has not answered yet: the request is made, the window stays as it is.
    plugFrame.onResizeRequest = [](IPlugView*, const ViewRect&) {};
    EXPECT_EQ(scale->setContentScaleFactor(2.f), kResultTrue);
    ASSERT_EQ(plugFrame.resizeRequests.size(), 1u);
    EXPECT_EQ(plugFrame.resizeRequests.back().getWidth(), 615); // 410 * 0.75 * 2
    EXPECT_EQ(plugFrame.resizeRequests.back().getHeight(), 1290);
    plugFrame.runFor(150ms);
    EXPECT_EQ(hostWindow->sizeOf(child), std::make_pair(308, 645));

    // The host's onSize resizes it.
    ViewRect granted = plugFrame.resizeRequests.back();
    hostWindow->resize(granted.getWidth(), granted.getHeight());
    EXPECT_EQ(view->onSize(&granted), kResultTrue);
    plugFrame.runFor(150ms);
    EXPECT_EQ(hostWindow->sizeOf(child), std::make_pair(615, 1290));
    ViewRect size;
    view->getSize(&size);
    EXPECT_EQ(size.getWidth(), 615);
    scale->release();
    detachEditor(view);
}

TEST_F(EditorX11Test, AViewReleasedWithoutRemovedStillLeavesTheRunLoop)
{
    IPlugView* view = attachEditor();
    ASSERT_NE(view, nullptr);
    plugFrame.runFor(150ms);
    view->release(); // a careless host
    EXPECT_EQ(plugFrame.eventHandlerCount(), 0u);
    EXPECT_EQ(plugFrame.timerCount(), 0u);
    EXPECT_TRUE(plugFrame.runUntil([&] { return hostWindow->children().empty(); }, 2s));
}

TEST_F(EditorX11Test, TwentyOpenCloseCyclesLeaveNothingBehind)
{
    // Warm up once: fonts and the toolkit's module-wide objects are made on first use.
    IPlugView* first = attachEditor();
    ASSERT_NE(first, nullptr);
    plugFrame.runFor(150ms);
    detachEditor(first);
    const size_t descriptors = openFileDescriptors();

    for (int cycle = 0; cycle < 20; ++cycle) {
        IPlugView* view = attachEditor();
        ASSERT_NE(view, nullptr) << cycle;
        plugFrame.runFor(120ms);
        detachEditor(view);
        ASSERT_EQ(plugFrame.eventHandlerCount(), 0u);
        ASSERT_EQ(plugFrame.timerCount(), 0u);
    }
    EXPECT_EQ(openFileDescriptors(), descriptors); // no X connection left open
    EXPECT_TRUE(plugFrame.runUntil([&] { return hostWindow->children().empty(); }, 2s));
    // Heap leaks: the sanitizer build of this test runs LeakSanitizer at exit.
}

} // namespace
} // namespace zvktest
