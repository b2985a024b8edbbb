// The processor's 96-byte state stream through the built bundle.
#include "tests/processor/hosted_plugin_test.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zvktest::Bytes;
using zvktest::HostedPlugin;

namespace {

// The state is 24 four-byte fields (24 × 4 = 96). Field 19 holds an int32 bypass flag and every
// other field holds a float.
constexpr size_t kStateSize = 96;
constexpr int kBypassField = 19;

// Reads the field at byte offset field × 4 through memcpy, which avoids aliasing and alignment
// issues; for example, field 19 starts at byte 76. Callers keep field below 24 on 96-byte buffers.
float floatAt(const Bytes& bytes, int field)
{
    float v;
    std::memcpy(&v, bytes.data() + field * 4, 4); // the machine is little-endian, as the stream
    return v;
}

int32 intAt(const Bytes& bytes, int field)
{
    int32 v;
    std::memcpy(&v, bytes.data() + field * 4, 4);
    return v;
}

// These write counterparts use the same offset rule as the readers above.
void putFloat(Bytes& bytes, int field, float v)
{
    std::memcpy(bytes.data() + field * 4, &v, 4);
}
void putInt(Bytes& bytes, int field, int32 v)
{
    std::memcpy(bytes.data() + field * 4, &v, 4);
}

class ProcessorStateTest : public zvktest::HostedPluginTest {
protected:
    // r starts at kResultFalse, so if saveState never sets it, the check fails; every save() in a
    // test therefore also asserts that saving succeeded.
    Bytes save()
    {
        tresult r = kResultFalse;
        Bytes bytes = plugin->saveState(&r);
        EXPECT_EQ(r, kResultOk);
        return bytes;
    }

    // A state of distinct in-range values, field i holding (i + 1) / 32.
    static Bytes distinctState()
    {
        // For example, field 0 holds 1/32 = 0.03125 and field 23 holds 24/32 = 0.75. These are
        // exact in float, so round trips can compare bytes. Field 19 is then overwritten with the
        // integer 1, because bypass is not a float.
        Bytes bytes(kStateSize);
        for (int field = 0; field < 24; ++field)
            putFloat(bytes, field, static_cast<float>(field + 1) / 32.f);
        putInt(bytes, kBypassField, 1);
        return bytes;
    }
};

// Bypass is compared as the integer 0; the 0.f in the array at that index is never read.
TEST_F(ProcessorStateTest, FreshProcessorSavesItsStartingValues)
{
    const Bytes bytes = save();
    ASSERT_EQ(bytes.size(), kStateSize);
    const float expected[24] = {0.5f, 0.5f, 0.f,  0.5f, 1.f, 0.f, 0.1f, 0.3f, 0.3f, 0.5f,
                                0.1f, 0.2f, 0.6f, 0.1f, 0.f, 0.f, 0.5f, 0.5f, 1.f,  0.f /* Bypass */,
                                0.f,  0.f,  1.f,  0.5f /* Size */};
    for (int field = 0; field < 24; ++field) {
        SCOPED_TRACE(field);
        if (field == kBypassField)
            EXPECT_EQ(intAt(bytes, field), 0);
        else
            EXPECT_EQ(floatAt(bytes, field), expected[field]);
    }
}

// A save/load/save round trip must give identical bytes, for the default state and for the
// distinct one, and a second instance must give the same bytes back.
TEST_F(ProcessorStateTest, RoundTripIsBitForBit)
{
    const Bytes original = save();
    EXPECT_EQ(plugin->loadState(original), kResultOk);
    EXPECT_EQ(save(), original);

    const Bytes distinct = distinctState();
    EXPECT_EQ(plugin->loadState(distinct), kResultOk);
    EXPECT_EQ(save(), distinct);

    // A second processor takes the same bytes and gives them back unchanged.
    HostedPlugin other(module);
    ASSERT_TRUE(other.setUp()) << other.error();
    EXPECT_EQ(other.loadState(distinct), kResultOk);
    EXPECT_EQ(other.saveState(), distinct);
}

// Any positive value reads as on and saves back as 1. Zero and negative values save as 0,
// including both int32 extremes.
TEST_F(ProcessorStateTest, BypassFieldReadsPositiveAsOnAndWritesOneOrZero)
{
    struct Case {
        int32 field;
        int32 saved;
    };
    const Case cases[] = {{1, 1}, {2, 1}, {0x7FFFFFFF, 1}, {0, 0}, {-1, 0}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Bytes bytes = distinctState();
        putInt(bytes, kBypassField, c.field);
        ASSERT_EQ(plugin->loadState(bytes), kResultOk);
        EXPECT_EQ(intAt(save(), kBypassField), c.saved);
    }
}

// An empty stream and null streams give kResultFalse, and the state saved afterwards equals the
// one saved before.
TEST_F(ProcessorStateTest, EmptyAndMissingStreamsChangeNothing)
{
    const Bytes before = save();
    EXPECT_EQ(plugin->loadState({}), kResultFalse);
    EXPECT_EQ(plugin->component->setState(nullptr), kResultFalse);
    EXPECT_EQ(plugin->component->getState(nullptr), kResultFalse);
    EXPECT_EQ(save(), before);
}

// Four bytes after a full state are accepted and ignored, so the saved state equals the first 96
// bytes.
TEST_F(ProcessorStateTest, LongStreamReadsOnlyTheFirst96Bytes)
{
    Bytes incoming = distinctState();
    incoming.insert(incoming.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    EXPECT_EQ(plugin->loadState(incoming), kResultOk);
    const Bytes after = save();
    EXPECT_EQ(after, Bytes(incoming.begin(), incoming.begin() + kStateSize));
}

// The loaded bytes reach the controller as a host passes them on, through setComponentState;
// parameter 0 then reads 1/32.
TEST_F(ProcessorStateTest, LoadedStateReachesTheController)
{
    const Bytes incoming = distinctState();
    ASSERT_EQ(plugin->loadState(incoming), kResultOk);
    ASSERT_EQ(plugin->controller->setComponentState(zvktest::streamWith(incoming)), kResultOk);
    // Gain is parameter 0: its normalized value is field 0.
    EXPECT_FLOAT_EQ(static_cast<float>(plugin->controller->getParamNormalized(0)), floatAt(incoming, 0));
}

} // namespace
