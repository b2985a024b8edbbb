// What one load of the module leaves in the host's process once it is unloaded again.
// Hosts load and unload modules many times while scanning, so every load must give back
// what it took.
#include <dlfcn.h>

namespace __gnu_cxx {
// The static C++ runtime's release of its emergency exception pool.
void __freeres();
} // namespace __gnu_cxx

namespace {

// pixman (under cairo) allocates its implementation tables in its initializer and never
// frees them; unloaded together with this module it would do so again on every load.
// Kept resident, it is initialized once per process.
__attribute__((constructor)) void keepPixmanResident()
{
    dlopen("libpixman-1.so.0", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// Each load brings its own copy of the static C++ runtime, whose emergency exception pool
// is allocated at load and otherwise never freed. Freed only when the module is unmapped
// (or the process ends), so that no later ModuleEntry can meet a freed pool.
__attribute__((destructor)) void releaseRuntimePool()
{
    __gnu_cxx::__freeres();
}

} // namespace
