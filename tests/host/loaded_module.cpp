/*
 * Loads a plug-in library, checks its three exports, enters the module and keeps its factory;
 * unload reverses these steps in the opposite order and runs first in load and in the destructor,
 * so one object can be loaded repeatedly. Each failure stores its reason in lastError before
 * calling unload, which leaves that reason in place.
 */
#include "tests/host/loaded_module.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace zvktest {

namespace {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under a sanitizer the library stays mapped: its frames stay nameable in reports, and the
// runtime's one-time pools (e.g. the static C++ runtime's exception pool) stay reachable
// instead of showing up as leaks of an unloaded module.
constexpr bool kCloseLibrary = false;
#else
constexpr bool kCloseLibrary = true;
#endif
} // namespace

bool LoadedModule::closesLibrary()
{
    return kCloseLibrary;
}

std::string LoadedModule::resolveLibraryPath(const std::string& path)
{
    struct stat info {};
    // A path that cannot be stat'ed is returned as is, so dlopen reports the error.
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return path;
    std::string bundle = path;
    // Trailing slashes go but a lone "/" stays; with no slash left, find_last_of gives npos, npos
    // + 1 wraps to 0 and the whole string is the name.
    while (bundle.size() > 1 && bundle.back() == '/')
        bundle.pop_back();
    std::string name = bundle.substr(bundle.find_last_of('/') + 1);
    const std::string suffix = ".vst3";
    // Example: "/p/Foo.vst3/" becomes "/p/Foo.vst3/Contents/x86_64-linux/Foo.so"; a name that is
    // only ".vst3" keeps its suffix.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return bundle + "/Contents/x86_64-linux/" + name + ".so";
}

bool LoadedModule::load(const std::string& path)
{
    unload();
    libraryPath = resolveLibraryPath(path);
    // RTLD_NOW binds every symbol now, so an unresolved one fails here rather than during a later
    // call.
    handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        lastError = reason ? reason : "dlopen failed";
        return false;
    }
    moduleEntry = reinterpret_cast<EntryFunc>(dlsym(handle, "ModuleEntry"));
    moduleExit = reinterpret_cast<ExitFunc>(dlsym(handle, "ModuleExit"));
    getPluginFactory = reinterpret_cast<FactoryFunc>(dlsym(handle, "GetPluginFactory"));
    if (!moduleEntry || !moduleExit || !getPluginFactory) {
        lastError = "module lacks ModuleEntry, ModuleExit or GetPluginFactory";
        unload();
        return false;
    }
    if (!moduleEntry(handle)) {
        lastError = "ModuleEntry failed";
        unload();
        return false;
    }
    entered = true;
    pluginFactory = getPluginFactory();
    if (!pluginFactory) {
        lastError = "GetPluginFactory returned null";
        unload();
        return false;
    }
    return true;
}

void LoadedModule::unload()
{
    if (pluginFactory) {
        pluginFactory->release();
        pluginFactory = nullptr;
    }
    // ModuleExit runs only when ModuleEntry succeeded, and only after the factory reference is
    // released.
    if (entered && moduleExit)
        moduleExit();
    entered = false;
    if (handle && kCloseLibrary)
        dlclose(handle);
    handle = nullptr;
    moduleEntry = nullptr;
    moduleExit = nullptr;
    getPluginFactory = nullptr;
}

Steinberg::IPluginFactory2* LoadedModule::queryFactory2() const
{
    void* obj = nullptr;
    // A successful queryInterface adds the reference that the caller must release.
    if (!pluginFactory ||
        pluginFactory->queryInterface(Steinberg::IPluginFactory2::iid, &obj) != Steinberg::kResultOk)
        return nullptr;
    return static_cast<Steinberg::IPluginFactory2*>(obj);
}

Steinberg::IPluginFactory3* LoadedModule::queryFactory3() const
{
    void* obj = nullptr;
    if (!pluginFactory ||
        pluginFactory->queryInterface(Steinberg::IPluginFactory3::iid, &obj) != Steinberg::kResultOk)
        return nullptr;
    return static_cast<Steinberg::IPluginFactory3*>(obj);
}

} // namespace zvktest
