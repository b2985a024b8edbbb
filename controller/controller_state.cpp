// The controller's state: the processor's state read into the parameters, and the
// controller's own 257 bytes (a byte-order byte and the 128 units of the message text).
#include "controller/again_controller.h"

#include "base/source/fstreamer.h"
#include "processor/parameter_ids.h"
#include "processor/processor_state_layout.h"
#include "sdk/utf16_text.h"

#include <algorithm>
#include <cstring>

namespace Steinberg {
namespace Vst {
namespace {

constexpr int32 kUserTextBytes = AGainController::kUserTextUnits * sizeof(TChar);

} // namespace

// Nothing of a cut stream reaches the parameters, as the processor stores nothing of it.
// Values reach the parameter objects only, not the host.
tresult PLUGIN_API AGainController::setComponentState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    IBStreamer streamer(state, kLittleEndian);
    ProcessorStateValues values;
    if (!readProcessorState(streamer, values))
        return kResultFalse;
    for (size_t i = 0; i < values.size(); ++i)
        setParamNormalized(kProcessorStateFields[i].id, values[i]);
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
