/*
 * Keeps module hooks and an entry count in plain globals. Hooks are registered by
 * ModuleInitializer and ModuleTerminator constructors during static initialisation; nested
 * enterModule and exitModule calls then run them only at the outermost entry and exit.
 * getModulePath finds the loaded file through dladdr.
 */
#include "sdk/module_init.h"

#include <cstring>
#include <dlfcn.h>

namespace Steinberg {

namespace {
// Plain arrays with no destructors: the module may be unloaded and loaded again.
constexpr int kMaxHooks = 16;
ModuleHook enterHooks[kMaxHooks];
int enterHookCount = 0;
ModuleHook exitHooks[kMaxHooks];
int exitHookCount = 0;

int entryCount = 0;
void* moduleHandle = nullptr;
} // namespace

ModuleInitializer::ModuleInitializer(ModuleHook onEnter)
{
    // Null hooks and hooks beyond the sixteenth are dropped without notice.
    if (onEnter && enterHookCount < kMaxHooks)
        enterHooks[enterHookCount++] = onEnter;
}

ModuleTerminator::ModuleTerminator(ModuleHook onExit)
{
    if (onExit && exitHookCount < kMaxHooks)
        exitHooks[exitHookCount++] = onExit;
}

bool enterModule(void* sharedLibraryHandle)
{
    // The count rises before the check, so a nested entry returns true and leaves the stored
    // handle alone.
    if (++entryCount > 1)
        return true;
    moduleHandle = sharedLibraryHandle;
    bool ok = true;
    for (int i = 0; i < enterHookCount; ++i)
        ok = enterHooks[i]() && ok;
    return ok;
}

bool exitModule()
{
    // An exit with no open entry fails and leaves the count at zero.
    if (entryCount <= 0)
        return false;
    if (--entryCount > 0)
        return true;
    bool ok = true;
    for (int i = exitHookCount - 1; i >= 0; --i)
        ok = exitHooks[i]() && ok;
    moduleHandle = nullptr;
    return ok;
}

void* getModuleHandle()
{
    return moduleHandle;
}

int moduleEntryCount()
{
    return entryCount;
}

bool getModulePath(char* buffer, unsigned size)
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = 0;
    Dl_info info{};
    // Any address inside this module names the file it was loaded from.
    if (dladdr(reinterpret_cast<void*>(&getModulePath), &info) == 0 || !info.dli_fname)
        return false;
    size_t length = std::strlen(info.dli_fname);
    // length + 1 includes the terminator: a 10-character path needs size 11 or more, otherwise
    // false with buffer left empty.
    if (length + 1 > size)
        return false;
    std::memcpy(buffer, info.dli_fname, length + 1);
    return true;
}

} // namespace Steinberg
