#pragma once
// One processor and its controller from the built bundle, initialised and connected as a
// host does it, but with no state handed over yet: the controller stands at its defaults.
#include "tests/host/controller_queries.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/loaded_module.h"
#include "tests/host/private_data_home.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zvktest {

class ControllerFixture : public ::testing::Test {
protected:
    using ControllerPtr = std::unique_ptr<Steinberg::Vst::IEditController,
                                          std::function<void(Steinberg::Vst::IEditController*)>>;

    static void SetUpTestSuite() { usePrivateDataHome(); }

    void SetUp() override
    {
        ASSERT_TRUE(module.load(ZVK_BUNDLE_DIR)) << module.error();
        plugin = std::make_unique<HostedPlugin>(module);
        ASSERT_TRUE(plugin->create()) << plugin->error();
        ASSERT_EQ(plugin->initializeComponent(), Steinberg::kResultOk);
        ASSERT_EQ(plugin->initializeController(), Steinberg::kResultOk);
        plugin->connect();
    }

    void TearDown() override { plugin.reset(); }

    Steinberg::Vst::IEditController& controller() { return *plugin->controller; }
    Steinberg::Vst::IComponent& component() { return *plugin->component; }
    Steinberg::FUnknown* hostContext() { return plugin->hostApp; }

    // Another controller of the same class, initialised; terminated and released at scope end.
    ControllerPtr createController()
    {
        Steinberg::TUID cid = {};
        void* obj = nullptr;
        if (component().getControllerClassId(cid) != Steinberg::kResultOk ||
            module.factory()->createInstance(cid, Steinberg::Vst::IEditController::iid, &obj) !=
                Steinberg::kResultOk)
            throw std::runtime_error("cannot create a second controller");
        auto* created = static_cast<Steinberg::Vst::IEditController*>(obj);
        created->initialize(hostContext());
        return ControllerPtr(created, [](Steinberg::Vst::IEditController* c) {
            c->terminate();
            c->release();
        });
    }

    // The 257 bytes of a controller state holding this text (little-endian, zeros behind it).
    static Bytes stateWithText(const std::u16string& text)
    {
        Bytes bytes(257, 0);
        for (size_t i = 0; i < text.size() && i < 128; ++i) {
            bytes[1 + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
            bytes[2 + 2 * i] = static_cast<uint8_t>(text[i] >> 8);
        }
        return bytes;
    }

    LoadedModule module;
    std::unique_ptr<HostedPlugin> plugin;
};

} // namespace zvktest
