// The controller's state: the processor's state read into the parameters, and the
// controller's own 257 bytes (a byte-order byte and the 128 units of the message text).
#include "controller/again_controller.h"

#include "base/source/fstreamer.h"
#include "controller/utf16_text.h"
#include "processor/parameter_ids.h"

#include <algorithm>
#include <cstring>

namespace Steinberg {
namespace Vst {
namespace {

constexpr int32 kUserTextBytes = AGainController::kUserTextUnits * sizeof(TChar);

// The processor's 24 fields in stream order, each with the parameter it sets.
enum class FieldType { float32, bypassInt32 };
struct ProcessorField {
    ParamID id;
    FieldType type;
};

constexpr ProcessorField kProcessorFields[] = {
    {kGainId, FieldType::float32},     {kVolumeId, FieldType::float32},
    {kHiPassId, FieldType::float32},   {kTiltId, FieldType::float32},
    {kLoPassId, FieldType::float32},   {kHarmonicsId, FieldType::float32},
    {kH0Id, FieldType::float32},       {kH1Id, FieldType::float32},
    {kH2Id, FieldType::float32},       {kH3Id, FieldType::float32},
    {kH4Id, FieldType::float32},       {kH5Id, FieldType::float32},
    {kH6Id, FieldType::float32},       {kH7Id, FieldType::float32},
    {kHOnOffId, FieldType::float32},   {kEnvelopeId, FieldType::float32},
    {kAttackId, FieldType::float32},   {kReleaseId, FieldType::float32},
    {kEnvOnOffId, FieldType::float32}, {kBypassId, FieldType::bypassInt32},
    {kBypAllId, FieldType::float32},   {kDynamicId, FieldType::float32},
    {kMixId, FieldType::float32},      {kSizeId, FieldType::float32},
};
static_assert(sizeof(kProcessorFields) / sizeof(kProcessorFields[0]) == 24, "24 fields of 4 bytes");

bool readField(IBStreamer& streamer, FieldType type, ParamValue& value)
{
    if (type == FieldType::float32) {
        float f = 0.f;
        if (!streamer.readFloat(f))
            return false;
        value = f;
        return true;
    }
    int32 on = 0;
    if (!streamer.readInt32(on))
        return false;
    // As the processor reads it: on only when positive, so both sides agree on any stream.
    value = on > 0 ? 1. : 0.;
    return true;
}

} // namespace

// Each field goes to its parameter as soon as it is read: a short stream leaves the fields
// before the break applied. Values reach the parameter objects only, not the host.
tresult PLUGIN_API AGainController::setComponentState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    IBStreamer streamer(state, kLittleEndian);
    for (const ProcessorField& field : kProcessorFields) {
        ParamValue value = 0.;
        if (!readField(streamer, field.type, value))
            return kResultFalse;
        setParamNormalized(field.id, value);
    }
    return kResultOk;
}

tresult PLUGIN_API AGainController::getState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    IBStreamer streamer(state, kLittleEndian);
    if (!streamer.writeInt8u(0)) // the text's units are little-endian
        return kResultFalse;
    if (streamer.writeRaw(userText, kUserTextBytes) <= 0)
        return kResultFalse;
    return kResultOk;
}

tresult PLUGIN_API AGainController::setState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    IBStreamer streamer(state, kLittleEndian);
    uint8 byteOrder = 0;
    if (!streamer.readInt8u(byteOrder))
        return kResultFalse;

    // Through a buffer, so that a stream that yields nothing leaves the text as it was; a
    // shorter text replaces only the bytes it covers.
    char bytes[kUserTextBytes];
    const TSize arrived = std::min<TSize>(streamer.readRaw(bytes, kUserTextBytes), kUserTextBytes);
    if (arrived <= 0)
        return kResultFalse;
    std::memcpy(userText, bytes, static_cast<size_t>(arrived));

    if (byteOrder != 0) {
        for (TChar& unit : userText)
            unit = static_cast<TChar>(((unit & 0xFF) << 8) | ((unit >> 8) & 0xFF));
    }
    userText[kUserTextUnits - 1] = 0;

    showTextInSubControllers(utf16ToUtf8(userText, kUserTextUnits).c_str());
    return kResultOk;
}

void AGainController::setUserText(const TChar* text)
{
    if (text)
        copyUtf16Bounded(userText, text, kUserTextUnits - 1);
}

// A pointer may stand twice; it is not looked for first.
void AGainController::addTextSubController(MessageController* controller)
{
    textSubControllers.push_back(controller);
}

void AGainController::removeTextSubController(MessageController* controller)
{
    const auto it = std::find(textSubControllers.begin(), textSubControllers.end(), controller);
    if (it != textSubControllers.end())
        textSubControllers.erase(it);
}

} // namespace Vst
} // namespace Steinberg
