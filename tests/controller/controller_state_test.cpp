// The controller's own state (a byte-order byte and 128 UTF-16 units of message text) and the
// processor's state read into the parameters.
#include "tests/controller/controller_fixture.h"
#include "tests/host/process_block.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace zvktest;

namespace {

// Builds a string of `count` copies of `unit`. The no-NUL test uses it to describe 127 units of
// 'x'.
std::u16string repeated(char16_t unit, size_t count)
{
    return std::u16string(count, unit);
}

TEST_F(ControllerFixture, FreshStateIsTheGreetingAndZeros)
{
    // Layout: byte 0 is the byte-order flag, 0 here. Bytes 1 to 256 hold 128 UTF-16 units, low
    // byte first.
    const Bytes bytes = controllerStateBytes(controller());
    ASSERT_EQ(bytes.size(), 257u);
    EXPECT_EQ(bytes[0], 0);
    const std::string greeting = "Hello Fifth!";
    for (size_t i = 0; i < greeting.size(); ++i) {
        EXPECT_EQ(bytes[1 + 2 * i], greeting[i]);
        EXPECT_EQ(bytes[2 + 2 * i], 0);
    }
    // "Hello Fifth!" has 12 units, so the greeting ends at byte 24 and every byte from 1 + 2 * 12
    // = 25 to 256 must be zero.
    for (size_t i = 1 + 2 * greeting.size(); i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
}

TEST_F(ControllerFixture, StateRoundTripsIntoAnotherController)
{
    // The non-ASCII units (ü, ß, ♫) have nonzero bytes that plain ASCII would leave at zero, so
    // both bytes of each unit must survive.
    const Bytes saved = stateWithText(u"Gr\u00fc\u00dfe, \u266b");
    ASSERT_EQ(setControllerStateBytes(controller(), saved), kResultOk);
    const Bytes written = controllerStateBytes(controller());
    EXPECT_EQ(written, saved);

    // A second, independently initialised controller of the same class must read the first one's
    // written bytes into an identical state.
    auto other = createController();
    ASSERT_EQ(setControllerStateBytes(*other, written), kResultOk);
    EXPECT_EQ(controllerStateBytes(*other), saved);
}

TEST_F(ControllerFixture, BigEndianTextReadsLikeLittleEndian)
{
    Bytes bigEndian = stateWithText(u"Howdy \u266b");
    // Flag 1 marks big-endian. The loop swaps each pair from (1,2) up to (255,256), so every unit
    // has its high byte first. The controller must still write the text back little-endian with
    // flag 0.
    bigEndian[0] = 1;
    for (size_t i = 1; i + 1 < bigEndian.size(); i += 2)
        std::swap(bigEndian[i], bigEndian[i + 1]);
    ASSERT_EQ(setControllerStateBytes(controller(), bigEndian), kResultOk);
    EXPECT_EQ(controllerStateBytes(controller()), stateWithText(u"Howdy \u266b"));
}

TEST_F(ControllerFixture, ShortTextReplacesOnlyTheUnitsItCovers)
{
    // One flag byte plus 5 units of 2 bytes gives 11 bytes. Only units 0 to 4 are replaced, so
    // "Hello Fifth!" becomes "Howdy Fifth!".
    Bytes howdy = {0};
    for (char16_t c : std::u16string(u"Howdy")) {
        howdy.push_back(static_cast<unsigned char>(c & 0xFF));
        howdy.push_back(static_cast<unsigned char>(c >> 8));
    }
    ASSERT_EQ(howdy.size(), 11u);
    EXPECT_EQ(setControllerStateBytes(controller(), howdy), kResultOk);
    EXPECT_EQ(controllerStateBytes(controller()), stateWithText(u"Howdy Fifth!"));
}

TEST_F(ControllerFixture, TextWithoutNulIsCutTo127Units)
{
    // 128 units of 'x' with no terminating zero. What is read back keeps 127 of them, and the last
    // unit is zero.
    Bytes full = {0};
    for (int i = 0; i < 128; ++i) {
        full.push_back('x');
        full.push_back(0);
    }
    ASSERT_EQ(setControllerStateBytes(controller(), full), kResultOk);
    EXPECT_EQ(controllerStateBytes(controller()), stateWithText(repeated(u'x', 127)));
}

TEST_F(ControllerFixture, StateWithoutTextChangesNothing)
{
    const Bytes before = controllerStateBytes(controller());
    // A flag byte with no text units, or an empty stream, is refused with `kResultFalse`, and the
    // state read back stays exactly as before.
    EXPECT_EQ(setControllerStateBytes(controller(), Bytes{0}), kResultFalse);
    EXPECT_EQ(setControllerStateBytes(controller(), Bytes{1}), kResultFalse);
    EXPECT_EQ(setControllerStateBytes(controller(), Bytes{}), kResultFalse);
    EXPECT_EQ(controllerStateBytes(controller()), before);
}

TEST_F(ControllerFixture, NullStreamsAreRefused)
{
    // Null streams are refused. Gain still reading its default 1.0 shows that
    // `setComponentState(nullptr)` touched no parameter.
    EXPECT_EQ(controller().setState(nullptr), kResultFalse);
    EXPECT_EQ(controller().getState(nullptr), kResultFalse);
    EXPECT_EQ(controller().setComponentState(nullptr), kResultFalse);
    EXPECT_DOUBLE_EQ(controller().getParamNormalized(kGainId), 1.0);
}

TEST_F(ControllerFixture, BytesAfterTheTextAreIgnored)
{
    Bytes longer = stateWithText(u"abc");
    // Four extra bytes after the 257-byte state are ignored. The result is the same as for the
    // state without them.
    longer.insert(longer.end(), {'z', 'z', 'z', 'z'});
    ASSERT_EQ(setControllerStateBytes(controller(), longer), kResultOk);
    EXPECT_EQ(controllerStateBytes(controller()), stateWithText(u"abc"));
}

// ---- The processor's state, handed over as a host does ----

// The processor's starting values (ids 0-22 stored as floats, Size 0.5).
const std::pair<ParamID, float> kProcessorStart[] = {
    {0, 0.5f},  {1, 0.5f},  {2, 0.f},   {3, 0.5f},  {4, 1.f},   {5, 0.f},   {6, 0.1f}, {7, 0.3f},
    {8, 0.3f},  {9, 0.5f},  {10, 0.1f}, {11, 0.2f}, {12, 0.6f}, {13, 0.1f}, {14, 0.f}, {15, 0.f},
    {16, 0.5f}, {17, 0.5f}, {18, 1.f},  {19, 0.f},  {20, 0.f},  {21, 0.f},  {22, 1.f}, {2000, 0.5f},
};

TEST_F(ControllerFixture, FollowsAFreshProcessorsState)
{
    // The processor's fresh state goes to the controller. Each listed parameter must then equal
    // the processor's starting float exactly, widened to double.
    ASSERT_EQ(handComponentState(component(), controller()), kResultOk);
    for (const auto& [id, value] : kProcessorStart) {
        SCOPED_TRACE(id);
        EXPECT_EQ(controller().getParamNormalized(id), static_cast<double>(value));
    }
    // InLevelL is not among the state's fields, so it stays at 0.
    EXPECT_EQ(controller().getParamNormalized(kInLevelLId), 0.0);
}

// Processor state bytes: 24 little-endian fields, field 19 an int32.
Bytes processorState(const float (&values)[24], int32 bypass)
{
    // 24 fields of 4 bytes give 96 bytes. Field i sits at offset 4 * i, and field 19 is taken from
    // `bypass` instead of `values[19]`.
    Bytes bytes(96);
    for (int i = 0; i < 24; ++i)
        std::memcpy(&bytes[4 * i], i == 19 ? static_cast<const void*>(&bypass) : &values[i], 4);
    return bytes;
}

// Maps field index to parameter id. The only gap is field 23, which carries id 2000.
const ParamID kFieldIds[24] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                               12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 2000};

TEST_F(ControllerFixture, ProcessorStateSetByTheProcessorReachesTheController)
{
    float values[24];
    // The values run from 0.03125 to 0.75 in steps of 0.03125. Each is exact in float and inside
    // 0..1, so they can be compared with plain equality.
    for (int i = 0; i < 24; ++i)
        values[i] = 0.03125f * static_cast<float>(i + 1);
    ASSERT_EQ(setComponentBytes(component(), processorState(values, 1)), kResultOk);
    ASSERT_EQ(handComponentState(component(), controller()), kResultOk);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(kFieldIds[i]);
        // Field 19 was written as the integer 1, so Bypass must read exactly 1.0.
        EXPECT_EQ(controller().getParamNormalized(kFieldIds[i]), i == 19 ? 1.0 : values[i]);
    }
}

TEST_F(ControllerFixture, BypassFieldReadsAsTheProcessorReadsIt)
{
    const struct {
        int32 field;
        double bypass;
    } cases[] = {{0, 0.0}, {1, 1.0}, {5, 1.0}, {0x7FFFFFFF, 1.0}, {-1, 0.0}};
    float values[24] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const Bytes bytes = processorState(values, c.field);
        // These bytes go straight to the controller's `setComponentState`, without the processor
        // in between.
        ASSERT_EQ(setComponentStateBytes(controller(), bytes), kResultOk);
        EXPECT_EQ(controller().getParamNormalized(kBypassId), c.bypass);
        // The processor agrees: what it saves again is on exactly when the controller shows on.
        ASSERT_EQ(setComponentBytes(component(), bytes), kResultOk);
        const Bytes saved = componentStateBytes(component());
        int32 savedBypass = 0;
        // Bypass is field 19, at byte offset 4 * 19 = 76.
        std::memcpy(&savedBypass, &saved[76], 4);
        // Whatever the integer handed in, the processor saves exactly 1 or 0, matching the
        // controller's on or off.
        EXPECT_EQ(savedBypass, c.bypass > 0.5 ? 1 : 0);
    }
}

// A corrupt or hostile state never puts values outside 0..1 into either side.
TEST_F(ControllerFixture, OutOfRangeStateValuesLandInsideTheRange)
{
    float values[24];
    for (float& v : values)
        v = 0.5f;
    values[0] = 7.f;       // Gain: +60 dB if taken as is
    values[1] = NAN;       // Volume
    values[2] = -3.f;      // HiPass
    values[3] = INFINITY;  // Tilt
    values[4] = -INFINITY; // LoPass
    values[23] = 1e30f;    // Size
    const Bytes bytes = processorState(values, 0);
    // Expected per field: 7 → 1, NaN → 0, -3 → 0, +inf → 1, -inf → 0, and 1e30 → 1. Field 5, left
    // at 0.5, must stay 0.5.
    const std::pair<ParamID, float> expected[] = {{0, 1.f}, {1, 0.f},  {2, 0.f},   {3, 1.f},
                                                  {4, 0.f}, {5, 0.5f}, {2000, 1.f}};

    ASSERT_EQ(setComponentStateBytes(controller(), bytes), kResultOk);
    ASSERT_EQ(setComponentBytes(component(), bytes), kResultOk);
    const Bytes saved = componentStateBytes(component());
    for (const auto& [id, value] : expected) {
        SCOPED_TRACE(id);
        EXPECT_EQ(controller().getParamNormalized(id), value);
        // Id 2000 is stored in field 23; every other id listed here equals its field index.
        const size_t field = id == 2000 ? 23 : id;
        float stored = 0.f;
        std::memcpy(&stored, &saved[4 * field], 4);
        EXPECT_EQ(stored, value);
    }
}

// The same for values a host sends in its parameter queues.
TEST_F(ControllerFixture, OutOfRangeQueueValuesLandInsideTheRange)
{
    // Blocks of 64 samples at 48 kHz, followed by one block with two input and two output
    // channels.
    ASSERT_EQ(plugin->setupProcessing(48000., 64), kResultOk);
    ASSERT_EQ(plugin->setActive(true), kResultOk);
    AudioBlock block(2, 2, 64);
    block.numSamples = 64;
    block.fillInput(0.1);
    // Gain gets two points, 0.3 then 7.0. The later 7.0 is the value the saved state is checked
    // against.
    block.inChanges.add(kGainId, 0.3).add(kGainId, 7.0);
    block.inChanges.add(kVolumeId, NAN).add(kHiPassId, -3.0).add(kTiltId, INFINITY).add(kSizeId, 1e9);
    ASSERT_EQ(block.process(plugin->processor), kResultOk);
    // Even with NaN and infinite points in the queues, every output sample must be finite.
    for (int32 ch = 0; ch < 2; ++ch)
        for (int32 i = 0; i < 64; ++i)
            ASSERT_TRUE(std::isfinite(block.output(ch, i))) << ch << "/" << i;

    const Bytes saved = componentStateBytes(component());
    // Field 23 is Size, which was sent 1e9. Each sent field must be saved clamped into 0..1.
    const std::pair<size_t, float> expected[] = {{0, 1.f}, {1, 0.f}, {2, 0.f}, {3, 1.f}, {23, 1.f}};
    for (const auto& [field, value] : expected) {
        float stored = 0.f;
        std::memcpy(&stored, &saved[4 * field], 4);
        EXPECT_EQ(stored, value) << "field " << field;
    }
    // The input peak is taken after the input gain: at most +30 dB of the input.
    EXPECT_FLOAT_EQ(static_cast<float>(block.outChanges.lastValue(kInLevelLId)),
                    static_cast<float>(std::pow(10.f, 1.5f) * 0.1f));
    // Deactivate again after the processing test.
    plugin->setActive(false);
}

TEST_F(ControllerFixture, ValidProcessorStateSurvivesBitForBit)
{
    float values[24];
    for (int i = 0; i < 24; ++i)
        values[i] = std::nextafter(static_cast<float>(i) / 23.f, 0.f);
    values[5] = -0.f;
    values[6] = 1.f;
    values[7] = std::numeric_limits<float>::denorm_min();
    const Bytes bytes = processorState(values, 1);
    ASSERT_EQ(setComponentBytes(component(), bytes), kResultOk);
    EXPECT_EQ(componentStateBytes(component()), bytes);
}

} // namespace
