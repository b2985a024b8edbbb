// The editor through the built bundle inside a strict XEmbed embedder: what the embedder reads
// of the plug-in's window, the messages both ways, keys that reach the text edit only through
// the embedder's focus, and a host that unmaps, reparents or destroys its window first.
#include "tests/host/edit_recorder.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/loaded_module.h"
#include "tests/host/controller_queries.h"
#include "tests/host/private_data_home.h"
#include "tests/host/run_loop_plug_frame.h"
#include "tests/host/x11_host_window.h"
#include "tests/host/xembed_embedder.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace Steinberg;
using namespace std::chrono_literals;

namespace zvktest {
namespace {

constexpr uint32_t kPanelRgb = 0x343434;
constexpr Vst::ParamID kBypass = 19;
constexpr int kMargin = 40; // of the embedder's own window around the editor
const std::string kInitialText = "Hello Fifth!";

bool xdotool(const std::string& commands)
{
    return std::system(("xdotool " + commands).c_str()) == 0;
}

class XEmbedX11Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { usePrivateDataHome(); }

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        if (std::system("command -v xdotool >/dev/null") != 0)
            GTEST_SKIP() << "no xdotool";
        ASSERT_TRUE(module.load(ZVK_BUNDLE_SO)) << module.error();
        plugin = std::make_unique<HostedPlugin>(module);
        ASSERT_TRUE(plugin->setUp()) << plugin->error();
        plugin->controller->setComponentHandler(&recorder);
        view = plugin->controller->createView("editor");
        ASSERT_NE(view, nullptr);
        view->setFrame(&plugFrame);
        view->getSize(&size);
        zoom = size.getWidth() / 410.0;
        embedder = std::make_unique<XEmbedEmbedder>(size.getWidth() + kMargin, size.getHeight() + kMargin);
        ASSERT_TRUE(embedder->valid());
    }

    void TearDown() override
    {
        if (view) {
            if (isAttached)
                view->removed();
            view->setFrame(nullptr);
            view->release();
        }
        if (plugin) {
            plugin->controller->setComponentHandler(nullptr);
            plugin->tearDown();
        }
    }

    // Attaches the view to the embedder's window and returns the plug-in's window in it.
    uint32_t attach()
    {
        const tresult result =
            view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(embedder->windowId())),
                           kPlatformTypeX11EmbedWindowID);
        EXPECT_EQ(result, kResultOk);
        isAttached = result == kResultOk;
        return isAttached ? embedder->client() : 0;
    }

    void detach()
    {
        EXPECT_EQ(view->removed(), kResultOk);
        isAttached = false;
    }

    // Runs the host's loop and the embedder's queue until `done` holds.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s)
    {
        return plugFrame.runUntil(
            [&] {
                embedder->pump();
                return done();
            },
            timeout);
    }
    void runFor(std::chrono::milliseconds duration)
    {
        runUntil([] { return false; }, duration);
    }

    bool editorShown() const
    {
        const Screenshot shot = embedder->screenshot();
        const size_t area = static_cast<size_t>(size.getWidth()) * size.getHeight();
        return shot.width > 0 && shot.countNear(kPanelRgb, 2) > area / 3;
    }

    // What the embedder's window shows, for failure messages.
    std::string picture() const
    {
        const Screenshot shot = embedder->screenshot();
        return std::to_string(shot.width) + "x" + std::to_string(shot.height) + ", " +
               std::to_string(shot.countNear(kPanelRgb, 2)) + " pixels of the panel";
    }

    size_t countReceived(uint32_t message) const
    {
        const auto& all = embedder->received();
        return static_cast<size_t>(std::count(all.begin(), all.end(), message));
    }

    // Clicks an unzoomed editor point of the plug-in's window.
    void click(uint32_t client, double x, double y)
    {
        ASSERT_TRUE(xdotool("mousemove --window " + std::to_string(client) + " " +
                            std::to_string(static_cast<int>(x * zoom)) + " " +
                            std::to_string(static_cast<int>(y * zoom)) + " click 1"));
    }
    // The message edit at (30, 532)-(320, 552) and the bypass button at (30, 44)-(50, 64).
    void clickMessageEdit(uint32_t client) { click(client, 100, 542); }
    void clickBypass(uint32_t client) { click(client, 40, 54); }
    // The pointer onto the embedder's own area: keys then go to the window with the X focus.
    void pointerOffTheEditor()
    {
        ASSERT_TRUE(xdotool("mousemove --window " + std::to_string(embedder->windowId()) + " " +
                            std::to_string(size.getWidth() + kMargin / 2) + " 10"));
    }

    LoadedModule module;
    std::unique_ptr<HostedPlugin> plugin;
    EditRecorder recorder;
    RunLoopPlugFrame plugFrame;
    std::unique_ptr<XEmbedEmbedder> embedder;
    IPlugView* view = nullptr;
    bool isAttached = false;
    ViewRect size;
    double zoom = 1;
};

TEST_F(XEmbedX11Test, AStrictEmbedderShowsTheEditorAndTypingReachesTheMessageEdit)
{
    // On a server of our own nobody has named the protocol's atoms yet: the plug-in must.
    if (std::getenv("ZVK_FRESH_X_SERVER")) {
        EXPECT_FALSE(embedder->atomExists("_XEMBED_INFO"));
    }

    const uint32_t client = attach();
    ASSERT_NE(client, 0u);
    // Read at once, as strict embedders do, with atoms looked up but never created.
    ASSERT_TRUE(embedder->atomExists("_XEMBED_INFO"));
    ASSERT_TRUE(embedder->atomExists("_XEMBED"));
    const XEmbedEmbedder::Info info = embedder->readInfo(client);
    ASSERT_TRUE(info.present);
    EXPECT_EQ(info.version, 0u);
    EXPECT_TRUE(info.flags & XEmbedEmbedder::kMappedFlag);

    embedder->embed(client);
    ASSERT_TRUE(runUntil([&] { return editorShown(); })) << picture();

    // A click into the edit asks the embedder for the focus, and leaves the X focus alone.
    clickMessageEdit(client);
    EXPECT_TRUE(runUntil([&] { return countReceived(XEmbedEmbedder::kRequestFocus) == 1; }));
    EXPECT_EQ(embedder->inputFocus(), embedder->windowId());

    // Keys reach the edit only as the embedder forwards them.
    pointerOffTheEditor();
    ASSERT_TRUE(xdotool("key --delay 5 --repeat 12 BackSpace"));
    ASSERT_TRUE(xdotool("type --delay 5 xembed"));
    ASSERT_TRUE(xdotool("key Return"));
    EXPECT_TRUE(runUntil([&] { return storedText(plugin->controller) == "xembed"; }))
        << storedText(plugin->controller);
    // The edit is over: the focus goes back to the embedder.
    EXPECT_TRUE(runUntil([&] { return countReceived(XEmbedEmbedder::kFocusNext) == 1; }));
    runFor(200ms);
    embedder->screenshot().writePpm(ZVK_XEMBED_OUTPUT_DIR "/xembed_embedder.ppm");

    // Hidden and shown again, the client alone and the embedder's whole window.
    for (uint32_t hidden : {client, embedder->windowId()}) {
        SCOPED_TRACE(hidden == client ? "client" : "embedder");
        embedder->unmap(hidden);
        EXPECT_TRUE(runUntil([&] { return !editorShown(); }));
        embedder->map(hidden);
        EXPECT_TRUE(runUntil([&] { return editorShown(); })) << picture();
    }
    EXPECT_EQ(countReceived(XEmbedEmbedder::kRequestFocus), 1u) << "nothing asked for on its own";

    detach();
    EXPECT_TRUE(runUntil([&] { return embedder->client() == 0; }));
    EXPECT_EQ(plugFrame.eventHandlerCount(), 0u);
    EXPECT_EQ(plugFrame.timerCount(), 0u);
}

TEST_F(XEmbedX11Test, FocusTakenByTheEmbedderEndsTheEditWithTheTextKept)
{
    const uint32_t client = attach();
    ASSERT_NE(client, 0u);
    embedder->embed(client);
    ASSERT_TRUE(runUntil([&] { return editorShown(); })) << picture();

    // Messages for embedders, later versions' messages and foreign client messages change nothing.
    for (uint32_t message : {3u, 6u, 7u, 12u, 13u, 14u, 15u, 99u, 0xffffffffu})
        embedder->send(client, message, 0xffffffffu, 0xffffffffu, 0xffffffffu);
    embedder->sendForeign(client, "_XEMBED", 8);
    embedder->sendForeign(client, "WM_PROTOCOLS", 32);

    clickMessageEdit(client);
    ASSERT_TRUE(runUntil([&] { return countReceived(XEmbedEmbedder::kRequestFocus) == 1; }));
    pointerOffTheEditor();
    ASSERT_TRUE(xdotool("type --delay 5 abc"));
    runFor(200ms);
    EXPECT_EQ(storedText(plugin->controller), kInitialText) << "kept only when the edit ends";

    // The user clicks another widget of the host.
    embedder->takeFocusFromClient();
    EXPECT_TRUE(runUntil([&] { return storedText(plugin->controller) == kInitialText + "abc"; }))
        << storedText(plugin->controller);
    runFor(200ms);
    EXPECT_EQ(countReceived(XEmbedEmbedder::kFocusNext), 0u) << "the focus was gone already";

    // A click into the edit starts a new edit and asks again.
    clickMessageEdit(client);
    EXPECT_TRUE(runUntil([&] { return countReceived(XEmbedEmbedder::kRequestFocus) == 2; }));
}

TEST_F(XEmbedX11Test, ModalityBlocksClicksUntilItEnds)
{
    const uint32_t client = attach();
    ASSERT_NE(client, 0u);
    ASSERT_TRUE(runUntil([&] { return editorShown(); })) << picture();
    const auto bypassGestures = [&] {
        const std::string all = recorder.gestureOf(kBypass);
        size_t count = 0;
        for (size_t at = all.find("E19"); at != std::string::npos; at = all.find("E19", at + 1))
            ++count;
        return count;
    };

    // Before EMBEDDED_NOTIFY nobody embeds us: modality from a stranger is ignored, and a
    // click on a button leaves the X focus where it was.
    const uint32_t focusBefore = embedder->inputFocus();
    embedder->send(client, XEmbedEmbedder::kModalityOn);
    clickBypass(client);
    EXPECT_TRUE(runUntil([&] { return bypassGestures() == 1; })) << recorder.gestureOf(kBypass);
    EXPECT_EQ(embedder->inputFocus(), focusBefore);

    embedder->embed(client);
    embedder->send(client, XEmbedEmbedder::kModalityOn);
    clickBypass(client);
    clickMessageEdit(client);
    runFor(400ms);
    EXPECT_EQ(bypassGestures(), 1u) << recorder.gestureOf(kBypass);
    EXPECT_EQ(countReceived(XEmbedEmbedder::kRequestFocus), 0u);

    embedder->send(client, XEmbedEmbedder::kModalityOff);
    clickBypass(client);
    EXPECT_TRUE(runUntil([&] { return bypassGestures() == 2; })) << recorder.gestureOf(kBypass);
}

TEST_F(XEmbedX11Test, ReparentedAwayFromItsEmbedderItTakesTheKeyboardItself)
{
    const uint32_t client = attach();
    ASSERT_NE(client, 0u);
    embedder->embed(client);
    ASSERT_TRUE(runUntil([&] { return editorShown(); })) << picture();

    // Another host window that only reparents.
    X11HostWindow plainHost(size.getWidth(), size.getHeight());
    ASSERT_TRUE(plainHost.valid());
    embedder->reparent(client, plainHost.windowId());
    ASSERT_TRUE(runUntil([&] { return plainHost.children().size() == 1; }));
    runFor(200ms);

    clickMessageEdit(client);
    EXPECT_TRUE(runUntil([&] { return embedder->inputFocus() == client; }));
    EXPECT_EQ(countReceived(XEmbedEmbedder::kRequestFocus), 0u) << "not to the old embedder";
    ASSERT_TRUE(xdotool("type --delay 5 ok"));
    ASSERT_TRUE(xdotool("key Return"));
    EXPECT_TRUE(runUntil([&] { return storedText(plugin->controller) == kInitialText + "ok"; }))
        << storedText(plugin->controller);
    // The keyboard goes back to whoever had it.
    EXPECT_TRUE(runUntil([&] { return embedder->inputFocus() != client; }));

    detach();
    EXPECT_TRUE(runUntil([&] { return plainHost.children().empty(); }));
}

TEST_F(XEmbedX11Test, AHostThatDestroysItsWindowFirstCanStillDetachAndAttachAgain)
{
    const uint32_t client = attach();
    ASSERT_NE(client, 0u);
    embedder->embed(client);
    ASSERT_TRUE(runUntil([&] { return editorShown(); })) << picture();
    clickMessageEdit(client);
    ASSERT_TRUE(runUntil([&] { return countReceived(XEmbedEmbedder::kRequestFocus) == 1; }));

    embedder->destroy(); // the plug-in's window goes with it
    runFor(300ms);       // events and timer ticks on a window that is gone
    detach();
    EXPECT_EQ(plugFrame.eventHandlerCount(), 0u);
    EXPECT_EQ(plugFrame.timerCount(), 0u);

    embedder = std::make_unique<XEmbedEmbedder>(size.getWidth() + kMargin, size.getHeight() + kMargin);
    const uint32_t again = attach();
    ASSERT_NE(again, 0u);
    EXPECT_TRUE(embedder->readInfo(again).present);
    EXPECT_TRUE(runUntil([&] { return editorShown(); })) << picture();
}

} // namespace
} // namespace zvktest
