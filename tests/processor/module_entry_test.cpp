// The module's entry and exit as hosts call them: nested, balanced, and a real unload.
#include "tests/host/hosted_plugin.h"
#include "tests/host/loaded_module.h"
#include "tests/host/private_data_home.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using zvktest::HostedPlugin;
using zvktest::LoadedModule;

namespace {

class ModuleEntryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { zvktest::usePrivateDataHome(); }
};

TEST_F(ModuleEntryTest, NestedEntriesNeedAsManyExits)
{
    LoadedModule module;
    ASSERT_TRUE(module.load(ZVK_BUNDLE_DIR)) << module.error();
    EXPECT_TRUE(module.moduleEntry(module.libraryHandle()));
    EXPECT_TRUE(module.moduleEntry(module.libraryHandle()));
    EXPECT_TRUE(module.moduleExit());
    EXPECT_TRUE(module.moduleExit());
    // The entry made by load() is still open, so the module still works.
    HostedPlugin plugin(module);
    ASSERT_TRUE(plugin.setUp()) << plugin.error();
    plugin.tearDown();
    // Closing that one as well; one more exit has no entry to match.
    EXPECT_TRUE(module.moduleExit());
    EXPECT_FALSE(module.moduleExit());
    // Re-open so that unload's own exit is balanced again.
    EXPECT_TRUE(module.moduleEntry(module.libraryHandle()));
}

TEST_F(ModuleEntryTest, UnloadReallyUnloadsAndReloadWorks)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LoadedModule module;
        ASSERT_TRUE(module.load(ZVK_BUNDLE_DIR)) << module.error();
        {
            HostedPlugin plugin(module);
            ASSERT_TRUE(plugin.setUp()) << plugin.error();
            EXPECT_EQ(plugin.setupProcessing(48000.0), Steinberg::kResultOk);
            EXPECT_EQ(plugin.setActive(true), Steinberg::kResultOk);
        }
        const std::string path = module.soPath();
        module.unload();
        if (!LoadedModule::closesLibrary())
            continue;
        // Nothing of the module stays mapped (no unique symbols pin it).
        void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(still, nullptr);
        if (still)
            dlclose(still);
    }
}

TEST_F(ModuleEntryTest, MissingModuleIsReported)
{
    LoadedModule module;
    EXPECT_FALSE(module.load("/nonexistent/ZVK.vst3"));
    EXPECT_FALSE(module.error().empty());
    EXPECT_EQ(LoadedModule::resolveLibraryPath(ZVK_BUNDLE_DIR), std::string(ZVK_BUNDLE_SO));
}

} // namespace
