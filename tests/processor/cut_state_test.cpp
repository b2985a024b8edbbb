// A processor state stream cut short, through the built bundle: the processor and the controller
// refuse it alike and keep none of its fields, so what is saved, shown and heard stays the
// state loaded before it.
#include "tests/host/controller_queries.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/loaded_module.h"
#include "tests/host/private_data_home.h"
#include "tests/host/process_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace zvktest;

namespace {

constexpr int32 kBlockSize = 256;
constexpr int kBypassField = 19;

void putFloat(Bytes& bytes, int field, float v)
{
    std::memcpy(bytes.data() + field * 4, &v, 4);
}

// A full state unlike the starting values in every field: field i holds (i + 1) / 32, Bypass on.
Bytes incomingState()
{
    Bytes bytes(96);
    for (int field = 0; field < 24; ++field)
        putFloat(bytes, field, static_cast<float>(field + 1) / 32.f);
    const int32 on = 1;
    std::memcpy(bytes.data() + kBypassField * 4, &on, 4);
    return bytes;
}

// Two blocks of a stereo 1 kHz sine at 48 kHz.
Channels testSignal()
{
    Channels signal(2, std::vector<double>(2 * kBlockSize));
    for (auto& channel : signal)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = 0.25 * std::sin(2.0 * M_PI * 1000.0 * static_cast<double>(i) / 48000.0);
    return signal;
}

std::vector<ParamValue> parameterValues(IEditController& controller)
{
    std::vector<ParamValue> values;
    for (int32 index = 0; index < controller.getParameterCount(); ++index) {
        ParameterInfo info{};
        controller.getParameterInfo(index, info);
        values.push_back(controller.getParamNormalized(info.id));
    }
    return values;
}

class CutStateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { usePrivateDataHome(); }

    void SetUp() override
    {
        ASSERT_TRUE(module.load(ZVK_BUNDLE_DIR)) << module.error();
        HostedPlugin fresh(module);
        ASSERT_TRUE(fresh.setUp()) << fresh.error();
        // Gain raised, so that the state before the cut one is heard.
        loaded = fresh.saveState();
        putFloat(loaded, 0, 0.8f);
    }

    // An instance processing at 48 kHz whose processor and controller hold `state`.
    std::unique_ptr<HostedPlugin> instanceWith(const Bytes& state)
    {
        auto instance = std::make_unique<HostedPlugin>(module);
        EXPECT_TRUE(instance->setUp()) << instance->error();
        EXPECT_EQ(instance->setupProcessing(48000., kBlockSize), kResultOk);
        EXPECT_EQ(instance->setActive(true), kResultOk);
        instance->setProcessing(true);
        EXPECT_EQ(instance->loadState(state), kResultOk);
        EXPECT_EQ(instance->syncControllerState(), kResultOk);
        return instance;
    }

    static Channels play(HostedPlugin& instance)
    {
        return render(instance.processor, testSignal(), kBlockSize, kSample32);
    }

    LoadedModule module;
    Bytes loaded;
};

TEST_F(CutStateTest, CutStreamChangesNothingOnEitherSide)
{
    const Bytes incoming = incomingState();
    const Channels heardBefore = play(*instanceWith(loaded));
    // The incoming state, taken whole, would be heard: the comparisons below can fail.
    ASSERT_TRUE(play(*instanceWith(incoming)) != heardBefore);

    // No field, two whole fields, a break inside field 12, inside the Bypass field, and
    // every byte but the last.
    for (size_t length : {size_t(0), size_t(8), size_t(50), size_t(78), size_t(95)}) {
        SCOPED_TRACE(length);
        const auto instance = instanceWith(loaded);
        const Bytes savedBefore = instance->saveState();
        const std::vector<ParamValue> shownBefore = parameterValues(*instance->controller);
        const Bytes cut(incoming.begin(), incoming.begin() + static_cast<long>(length));

        EXPECT_EQ(instance->loadState(cut), kResultFalse);
        EXPECT_EQ(setComponentStateBytes(*instance->controller, cut), kResultFalse);

        EXPECT_EQ(instance->saveState(), savedBefore);
        EXPECT_EQ(parameterValues(*instance->controller), shownBefore);
        // Played before any block since the good state: the processor re-derives from its
        // stored values now, so any field kept from the cut stream would be heard.
        EXPECT_TRUE(play(*instance) == heardBefore);
    }
}

} // namespace
