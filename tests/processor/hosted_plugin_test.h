#pragma once
// A test with one plug-in from the built bundle, set up as a host does it, for each test;
// the data folders are the suite's own.
#include "tests/host/hosted_plugin.h"
#include "tests/host/loaded_module.h"
#include "tests/host/private_data_home.h"

#include <gtest/gtest.h>

#include <memory>

namespace zvktest {

class HostedPluginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { usePrivateDataHome(); }
    void SetUp() override
    {
        ASSERT_TRUE(module.load(ZVK_BUNDLE_DIR)) << module.error();
        plugin = std::make_unique<HostedPlugin>(module);
        ASSERT_TRUE(plugin->setUp()) << plugin->error();
    }
    void TearDown() override { plugin.reset(); }

    LoadedModule module;
    std::unique_ptr<HostedPlugin> plugin;
};

} // namespace zvktest
