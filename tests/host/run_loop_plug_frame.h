#pragma once
// The host side of an attached view on Linux: an IPlugFrame that offers Linux::IRunLoop and
// runs a simple poll loop over the registered file descriptors and timers, on the test's thread.
#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <functional>
#include <vector>

namespace zvktest {

class RunLoopPlugFrame : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop {
public:
    // Called with the new size when the view asks to be resized; the default answers with onSize.
    std::function<void(Steinberg::IPlugView*, const Steinberg::ViewRect&)> onResizeRequest;
    std::vector<Steinberg::ViewRect> resizeRequests;
    // Like hosts that register the handler but never call it: only timers fire.
    bool ignoreFileDescriptors = false;

    size_t eventHandlerCount() const { return handlers.size(); }
    size_t timerCount() const { return timers.size(); }
    // Timer ticks delivered so far.
    size_t timerTicks() const { return ticks; }

    // Runs the loop for the given time.
    void runFor(std::chrono::milliseconds duration);
    // Runs the loop until `done` holds or the time is up; true when `done` held.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override;

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // Lives on the test's stack: reference counting is a no-op.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    using Clock = std::chrono::steady_clock;
    struct Handler {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };
    std::vector<Handler> handlers;
    std::vector<Timer> timers;
    size_t ticks = 0;

    void runOnce(Clock::time_point deadline);
};

} // namespace zvktest
