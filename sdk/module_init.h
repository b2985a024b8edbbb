#pragma once
// Linux module entry support: nested ModuleEntry/ModuleExit calls, and hooks that run on
// the first entry and the last exit (e.g. the UI toolkit's start-up and shut-down).
namespace Steinberg {

using ModuleHook = bool (*)();

// Registers a hook at static-initialisation time. Hooks run in registration order on
// entry and in reverse order on exit. Declare one as a namespace-scope object in a
// source file the module links for other reasons (static libraries drop unused objects).
struct ModuleInitializer {
    explicit ModuleInitializer(ModuleHook onEnter);
};
struct ModuleTerminator {
    explicit ModuleTerminator(ModuleHook onExit);
};

// The first call keeps the handle and runs the enter hooks; later calls only count.
bool enterModule(void* sharedLibraryHandle);
// The last matching call runs the exit hooks and forgets the handle; an unmatched call fails.
bool exitModule();

// The handle the host passed to ModuleEntry, null outside an entry.
void* getModuleHandle();
// How many entries are open.
int moduleEntryCount();
// File system path of the loaded module (the .so), or an empty string if unknown.
// Writes at most size bytes including the terminating zero.
bool getModulePath(char* buffer, unsigned size);

} // namespace Steinberg
