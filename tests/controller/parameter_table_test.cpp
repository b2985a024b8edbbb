// The 25 parameters as a host sees them through the built module.
#include "tests/controller/controller_fixture.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace zvktest;

namespace {

// Shorthand for the automatable flag that most rows carry.
constexpr int32 kAuto = ParameterInfo::kCanAutomate;

// One expected `ParameterInfo` row, in the order the controller lists its parameters.
struct ExpectedRow {
    ParamID id;
    const char* title;
    const char* units;
    double defaultNormalized;
    int32 stepCount;
    int32 flags;
};

// index = position in the list; note id 2000 at index 23 and no id 23.
const ExpectedRow kExpected[] = {
    {0, "Gain", "%", 1.0, 0, kAuto},      {1, "Volume", "%", 1.0, 0, kAuto},
    {2, "HiPass", "%", 1.0, 0, kAuto},    {3, "Tilt", "%", 1.0, 0, kAuto},
    {4, "LoPass", "%", 1.0, 0, kAuto},    {5, "Harmonics", "%", 1.0, 0, kAuto},
    {6, "H0", "%", 0.5, 0, kAuto},        {7, "H1", "%", 0.5, 0, kAuto},
    {8, "H2", "%", 0.5, 0, kAuto},        {9, "H3", "%", 0.5, 0, kAuto},
    {10, "H4", "%", 0.5, 0, kAuto},       {11, "H5", "%", 0.5, 0, kAuto},
    {12, "H6", "%", 0.5, 0, kAuto},       {13, "H7", "%", 0.5, 0, kAuto},
    {14, "HOnOff", "%", 0.0, 0, kAuto},   {15, "Envelope", "%", 1.0, 0, kAuto},
    {16, "Attack", "%", 0.5, 0, kAuto},   {17, "Release", "%", 0.5, 0, kAuto},
    {18, "EnvOnOff", "%", 1.0, 0, kAuto}, {19, "Bypass", "", 0.0, 1, 0x10001},
    {20, "BypAll", "", 1.0, 0, kAuto},    {21, "Dynamic", "%", 0.0, 0, kAuto},
    {22, "Mix", "%", 0.5, 0, kAuto},      {2000, "Size", "", 0.33, 0, kAuto},
    {24, "InLevelL", "", 0.0, 0, 2},
};

// Rows are compared by index against `kExpected`, so both the order and the contents of the list
// are fixed.
TEST_F(ControllerFixture, EveryRowOfTheTableReadsBackInOrder)
{
    const auto infos = readParameterInfos(controller());
    ASSERT_EQ(infos.size(), std::size(kExpected));
    for (size_t i = 0; i < infos.size(); ++i) {
        const ExpectedRow& row = kExpected[i];
        const ParameterInfo& info = infos[i];
        SCOPED_TRACE(row.title);
        EXPECT_EQ(info.id, row.id);
        EXPECT_EQ(toUtf8(info.title), row.title);
        EXPECT_EQ(toUtf8(info.units), row.units);
        // Every parameter has an empty short title and belongs to the root unit.
        EXPECT_EQ(toUtf8(info.shortTitle), "");
        EXPECT_EQ(info.stepCount, row.stepCount);
        EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, row.defaultNormalized);
        EXPECT_EQ(info.flags, row.flags);
        EXPECT_EQ(info.unitId, kRootUnitId);
        // A fresh controller stands at its defaults.
        EXPECT_DOUBLE_EQ(controller().getParamNormalized(row.id), row.defaultNormalized);
    }
}

TEST_F(ControllerFixture, IndexOutsideTheTableIsRefusedNotThrown)
{
    ParameterInfo info{};
    // Valid indices are 0 to 24. Both 25 and -1 must return `kResultFalse`.
    EXPECT_EQ(controller().getParameterInfo(25, info), kResultFalse);
    EXPECT_EQ(controller().getParameterInfo(-1, info), kResultFalse);
    EXPECT_EQ(controller().getParameterInfo(24, info), kResultOk);
}

TEST_F(ControllerFixture, IdTwentyThreeDoesNotExist)
{
    // Setting id 23 is refused, reading it gives 0.0, and it never appears in the list.
    EXPECT_EQ(controller().setParamNormalized(23, 0.5), kResultFalse);
    EXPECT_EQ(controller().getParamNormalized(23), 0.0);
    for (const auto& info : readParameterInfos(controller()))
        EXPECT_NE(info.id, 23u);
}

struct TextCase {
    ParamID id;
    double normalized;
    const char* text;
};

TEST_F(ControllerFixture, ValueStrings)
{
    // Range parameters show percent with two decimals, Bypass shows On or Off, and InLevelL shows
    // four decimals. 1e300 is read as 1, -5 as 0, and NaN as 0.
    const TextCase cases[] = {
        {0, 0.5, "50.00"},
        {0, 1.0, "100.00"},
        {0, 0.0, "0.00"},
        {22, 0.257, "25.70"},
        {2000, 0.33, "33.00"},
        {20, 1.0, "100.00"},
        {19, 1.0, "On"},
        {19, 0.0, "Off"},
        {24, 0.25, "0.2500"},
        // Not normalized values: read at the nearest end, never formatted past the buffer.
        {0, 1e300, "100.00"},
        {24, -5.0, "0.0000"},
        {2000, NAN, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " value " << c.normalized);
        const ParamText text = paramText(controller(), c.id, c.normalized);
        EXPECT_TRUE(text.ok);
        EXPECT_EQ(text.text, c.text);
    }
    // An unknown id yields no text at all.
    EXPECT_FALSE(paramText(controller(), 23, 0.5).ok);
}

struct ParseCase {
    ParamID id;
    std::u16string text;
    tresult result;
    double value;
};

TEST_F(ControllerFixture, ValuesFromStrings)
{
    // "50" gives 0.5 and "25.5" gives 0.255. "150" clamps to 1.0 and "-3" to 0.0. Failed parses
    // must return `kResultFalse` and leave the value at `kUntouched`.
    const ParseCase cases[] = {
        {0, u"50", kResultOk, 0.5},
        {0, u"25.5", kResultOk, 0.255},
        {2000, u"33", kResultOk, 0.33},
        {0, u"150", kResultOk, 1.0}, // the range parameter clamps to its plain range
        {0, u"-3", kResultOk, 0.0},
        {19, u"1", kResultOk, 1.0},
        {24, u"5", kResultOk, 1.0}, // plain parameters land in 0..1 as well
        {0, u"abc", kResultFalse, kUntouched},
        {0, u"", kResultFalse, kUntouched},
        {0, u"nan", kResultFalse, kUntouched},
        {0, std::u16string(1, char16_t(0xD800)) + u"5", kResultFalse, kUntouched}, // lone surrogate
        {23, u"50", kResultFalse, kUntouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " text " << toUtf8(c.text.c_str()));
        const ParamValueFromText parsed = paramValue(controller(), c.id, c.text);
        EXPECT_EQ(parsed.result, c.result);
        // The tolerance absorbs rounding in the percent-to-normalized division, e.g. 25.5 / 100.
        EXPECT_NEAR(parsed.value, c.value, 1e-12);
    }
}

TEST_F(ControllerFixture, SetNormalizedKeepsValuesInsideTheRange)
{
    const struct {
        double in, stored;
    } cases[] = {{0.25, 0.25}, {1.5, 1.0}, {-0.5, 0.0}, {INFINITY, 1.0}, {-INFINITY, 0.0}, {NAN, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // Each case starts from 0.7, so a set that stored nothing would show up as a mismatch.
        ASSERT_EQ(controller().setParamNormalized(kGainId, 0.7), kResultOk);
        EXPECT_EQ(controller().setParamNormalized(kGainId, c.in), kResultOk);
        EXPECT_EQ(controller().getParamNormalized(kGainId), c.stored);
    }
}

TEST_F(ControllerFixture, MidiVolumeOnBusZeroDrivesGain)
{
    // Only CC 7 on bus 0 maps, on any channel, to id 0 with `kResultTrue`. Everything else returns
    // `kResultFalse` and leaves `id` at 4711.
    FUnknownPtr<IMidiMapping> mapping(&controller());
    ASSERT_TRUE(mapping);
    const struct {
        int32 bus;
        int16 channel;
        int16 cc;
        bool mapped;
    } cases[] = {{0, 0, 7, true},  {0, 15, 7, true},  {0, 9, 7, true},  {1, 0, 7, false},
                 {0, 0, 1, false}, {0, 0, 11, false}, {-1, 0, 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bus << "/" << c.channel << "/" << c.cc);
        ParamID id = 4711;
        EXPECT_EQ(mapping->getMidiControllerAssignment(c.bus, c.channel, c.cc, id),
                  c.mapped ? kResultTrue : kResultFalse);
        EXPECT_EQ(id, c.mapped ? 0u : 4711u);
    }
}

TEST_F(ControllerFixture, SecondInitializeIsRefusedAndChangesNothing)
{
    ASSERT_EQ(controller().setParamNormalized(kGainId, 0.2), kResultOk);
    ASSERT_EQ(setControllerStateBytes(controller(), stateWithText(u"Howdy")), kResultOk);
    const auto before = controllerStateBytes(controller());

    // A second `initialize` on a live controller is refused. The parameter count, Gain's value and
    // the stored text all stay as they were.
    EXPECT_EQ(controller().initialize(hostContext()), kResultFalse);
    EXPECT_EQ(controller().getParameterCount(), 25);
    EXPECT_DOUBLE_EQ(controller().getParamNormalized(kGainId), 0.2);
    EXPECT_EQ(controllerStateBytes(controller()), before);
}

TEST_F(ControllerFixture, TerminateAndInitializeAgainStartsFromTheDefaults)
{
    ASSERT_EQ(controller().setParamNormalized(kGainId, 0.2), kResultOk);
    ASSERT_EQ(setControllerStateBytes(controller(), stateWithText(u"Howdy")), kResultOk);

    // After `terminate` the parameter list is empty, but the stored text remains.
    ASSERT_EQ(controller().terminate(), kResultOk);
    EXPECT_EQ(controller().getParameterCount(), 0);
    // The text outlives terminate...
    EXPECT_EQ(controllerStateBytes(controller()), stateWithText(u"Howdy"));

    // ...and initialize sets it again, with every parameter back at its default.
    ASSERT_EQ(controller().initialize(hostContext()), kResultOk);
    EXPECT_EQ(controller().getParameterCount(), 25);
    EXPECT_DOUBLE_EQ(controller().getParamNormalized(kGainId), 1.0);
    EXPECT_EQ(controllerStateBytes(controller()), stateWithText(u"Hello Fifth!"));
}

TEST_F(ControllerFixture, EveryInterfaceSharesOneReferenceCount)
{
    // All eight interfaces must come from the same object, sharing one reference count.
    const FUID iids[] = {IMidiMapping::iid,     IUnitInfo::iid,   IEditController::iid,
                         IEditController2::iid, IPluginBase::iid, IConnectionPoint::iid,
                         FUnknown::iid,         IDependent::iid};
    FUnknown* base = &controller();
    // `addRef` returns the new count `start`. `queryInterface` adds one (start + 1), the explicit
    // `addRef` makes start + 2, and the two releases step back to `start`.
    const uint32 start = base->addRef();
    for (const FUID& iid : iids) {
        void* obj = nullptr;
        ASSERT_EQ(base->queryInterface(iid, &obj), kResultOk);
        ASSERT_NE(obj, nullptr);
        auto* unknown = static_cast<FUnknown*>(obj);
        EXPECT_EQ(unknown->addRef(), start + 2);
        EXPECT_EQ(unknown->release(), start + 1);
        EXPECT_EQ(unknown->release(), start);
    }
    // The last release undoes the test's own `addRef`, ending one below `start`.
    EXPECT_EQ(base->release(), start - 1);

    // `none` starts non-null, so the check proves that a refused `queryInterface` writes `nullptr`
    // into it.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(base->queryInterface(IComponent::iid, &none), kNoInterface);
    EXPECT_EQ(none, nullptr);
}

} // namespace
