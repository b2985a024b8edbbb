/*
 * Holds the process-wide window factory in an atomic, so setting and reading it from different
 * threads does not race.
 */
#include "toolkit/platform_window.h"

#include <atomic>

namespace VSTGUI {

namespace {
std::atomic<PlatformWindowFactory> windowFactory{nullptr};
}

void setPlatformWindowFactory(PlatformWindowFactory factory)
{
    windowFactory.store(factory);
}
PlatformWindowFactory getPlatformWindowFactory()
{
    return windowFactory.load();
}

} // namespace VSTGUI
