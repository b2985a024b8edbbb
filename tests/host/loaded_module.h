#pragma once
// A plug-in module loaded the way a host loads it: dlopen, ModuleEntry, GetPluginFactory;
// and unloaded in the reverse order.
#include "pluginterfaces/base/ipluginbase.h"

#include <string>

namespace zvktest {

class LoadedModule {
public:
    using EntryFunc = bool (*)(void*);
    using ExitFunc = bool (*)();
    using FactoryFunc = Steinberg::IPluginFactory* (*)();

    LoadedModule() = default;
    ~LoadedModule() { unload(); }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // A bundle folder (Foo.vst3) or the .so itself. On failure returns false and keeps a
    // reason in error().
    bool load(const std::string& path);
    // Releases the factory, calls ModuleExit and closes the library.
    void unload();

    bool loaded() const { return handle != nullptr; }
    const std::string& error() const { return lastError; }
    const std::string& soPath() const { return libraryPath; }
    void* libraryHandle() const { return handle; }

    // The factory GetPluginFactory returned at load; the module keeps that reference.
    Steinberg::IPluginFactory* factory() const { return pluginFactory; }
    // The same factory as a newer interface, with a reference the caller releases; null if absent.
    Steinberg::IPluginFactory2* queryFactory2() const;
    Steinberg::IPluginFactory3* queryFactory3() const;
    // Takes over a reference the caller obtained from GetPluginFactory, in place of the one
    // held (which the caller has already released).
    void adoptFactory(Steinberg::IPluginFactory* factory) { pluginFactory = factory; }

    // The raw exports, for tests of the entry points themselves.
    EntryFunc moduleEntry = nullptr;
    ExitFunc moduleExit = nullptr;
    FactoryFunc getPluginFactory = nullptr;

    // Whether unload() closes the library (not in sanitizer builds).
    static bool closesLibrary();

    // "<bundle>/Contents/x86_64-linux/<name>.so" for a bundle folder, else the path as given.
    static std::string resolveLibraryPath(const std::string& path);

private:
    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
    std::string libraryPath;
    std::string lastError;
};

} // namespace zvktest
