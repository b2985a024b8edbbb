/*
 * Runs the plug-in's Linux run loop on the test thread: runOnce sleeps in poll until the nearest
 * timer, the deadline or a readable descriptor, then calls ready event handlers and due timers,
 * both of which may register or unregister entries meanwhile. It also records resize requests and
 * passes each to onResizeRequest or to the view.
 */
#include "tests/host/run_loop_plug_frame.h"

#include <algorithm>
#include <poll.h>

using namespace Steinberg;

namespace zvktest {

void RunLoopPlugFrame::runFor(std::chrono::milliseconds duration)
{
    const auto deadline = Clock::now() + duration;
    while (Clock::now() < deadline)
        runOnce(deadline);
}

bool RunLoopPlugFrame::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= deadline)
            return false;
        // Waking at least every 20 ms lets done be checked again even when no timer or descriptor
        // fires.
        runOnce(std::min(deadline, Clock::now() + std::chrono::milliseconds(20)));
    }
    return true;
}

void RunLoopPlugFrame::runOnce(Clock::time_point deadline)
{
    auto wake = deadline;
    for (const auto& t : timers)
        wake = std::min(wake, t.due);
    // A time already past gives a negative wait, clamped to 0 below so poll returns at once.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count();

    std::vector<pollfd> fds;
    // fds[i] matches handlers[i], and so current[i]; with ignoreFileDescriptors the list is empty
    // and poll only sleeps.
    if (!ignoreFileDescriptors)
        for (const auto& h : handlers)
            fds.push_back({h.fd, POLLIN, 0});
    const int ready = poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, wait)));
    if (ready > 0) {
        // Copy first: a handler may unregister itself or others while it runs.
        const auto current = handlers;
        for (size_t i = 0; i < fds.size(); ++i) {
            // Hang-ups and errors also call the handler.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // A handler unregistered by an earlier one in this pass is skipped.
            const bool stillRegistered = std::any_of(handlers.begin(), handlers.end(), [&](const Handler& h) {
                return h.handler == current[i].handler && h.fd == current[i].fd;
            });
            if (stillRegistered)
                current[i].handler->onFDIsSet(current[i].fd);
        }
    }

    const auto now = Clock::now();
    const auto current = timers;
    for (const auto& t : current) {
        if (t.due > now)
            continue;
        // Timers are matched by handler only, so one removed by another's onTimer is skipped, and
        // for a handler registered twice only its first entry is rescheduled.
        auto it = std::find_if(timers.begin(), timers.end(),
                               [&](const Timer& x) { return x.handler == t.handler; });
        if (it == timers.end())
            continue;
        // The next due time counts from now, not from the missed one, so a late pass fires a timer
        // once rather than catching up.
        it->due = now + it->interval;
        ++ticks;
        t.handler->onTimer();
    }
}

tresult PLUGIN_API RunLoopPlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kInvalidArgument;
    resizeRequests.push_back(*newSize);
    // Each request is kept in resizeRequests; without a callback the view is resized straight to
    // the requested size.
    if (onResizeRequest)
        onResizeRequest(view, *newSize);
    else
        view->onSize(newSize);
    return kResultTrue;
}

tresult PLUGIN_API RunLoopPlugFrame::registerEventHandler(Linux::IEventHandler* handler,
                                                          Linux::FileDescriptor fd)
{
    if (!handler || fd < 0)
        return kInvalidArgument;
    handlers.push_back({handler, fd});
    return kResultTrue;
}

tresult PLUGIN_API RunLoopPlugFrame::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto before = handlers.size();
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                  [&](const Handler& h) { return h.handler == handler; }),
                   handlers.end());
    // kResultFalse when the handler had no registration; every descriptor of that handler goes at
    // once.
    return handlers.size() < before ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API RunLoopPlugFrame::registerTimer(Linux::ITimerHandler* handler,
                                                   Linux::TimerInterval milliseconds)
{
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    const auto interval = std::chrono::milliseconds(milliseconds);
    timers.push_back({handler, interval, Clock::now() + interval});
    return kResultTrue;
}

tresult PLUGIN_API RunLoopPlugFrame::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto before = timers.size();
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.handler == handler; }),
        timers.end());
    return timers.size() < before ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API RunLoopPlugFrame::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPlugFrame::iid)) {
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
        *obj = static_cast<Linux::IRunLoop*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace zvktest
