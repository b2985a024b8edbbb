#include "processor/again.h"

#include "processor/class_ids.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "pluginterfaces/base/ustring.h"
#include "sdk/text_message.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Steinberg {
namespace Vst {

std::atomic<bool> gBypassAll{false};

namespace {

// The processor's own starting values, by parameter id.
constexpr float kInitialValues[kNumStoredParams] = {
    0.5f, // Gain
    0.5f, // Volume
    0.f,  // HiPass
    0.5f, // Tilt
    1.f,  // LoPass
    0.f,  // Harmonics
    0.1f, // H0
    0.3f, // H1
    0.3f, // H2
    0.5f, // H3
    0.1f, // H4
    0.2f, // H5
    0.6f, // H6
    0.1f, // H7
    0.f,  // HOnOff
    0.f,  // Envelope
    0.5f, // Attack
    0.5f, // Release
    1.f,  // EnvOnOff
    0.f,  // Bypass (the switch itself lives in `bypass`)
    0.f,  // BypAll
    0.f,  // Dynamic
    1.f,  // Mix
};

int32 channelCount(SpeakerArrangement arr)
{
    return SpeakerArr::getChannelCount(arr);
}

constexpr int32 kBinaryMessageSize = 100;

} // namespace

AGain::AGain()
{
    setControllerClass(ControllerClassId);
    for (int32 id = 0; id < kNumStoredParams; ++id)
        paramValues[id].store(kInitialValues[id], std::memory_order_relaxed);
    // No process call can run yet, so the values are applied here directly.
    reapplyState();
    updateSampleRate();
}

AGain::~AGain() = default;

tresult PLUGIN_API AGain::initialize(FUnknown* context)
{
    tresult result = AudioEffect::initialize(context);
    if (result != kResultOk)
        return result;
    addAudioInput(STR16("Stereo In"), SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    addAudioOutput(STR16("Stereo Out"), SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    // Events are accepted for the host's sake; they do not change the sound.
    addEventInput(STR16("Event In"), 1, kMain, BusInfo::kDefaultActive);
    return kResultOk;
}

tresult PLUGIN_API AGain::terminate()
{
    return AudioEffect::terminate();
}

tresult PLUGIN_API AGain::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                             SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns != 1 || numOuts != 1)
        return kResultFalse;
    if (!inputs || !outputs)
        return kInvalidArgument;
    AudioBus* inBus = getAudioInput(0);
    AudioBus* outBus = getAudioOutput(0);
    if (!inBus || !outBus)
        return kResultFalse;

    const int32 inChannels = channelCount(inputs[0]);
    const int32 outChannels = channelCount(outputs[0]);

    if (inChannels == 1 && outChannels == 1) {
        // The output follows the input; a request differing only in its output changes nothing.
        if (inBus->getArrangement() != inputs[0]) {
            inBus->setArrangement(inputs[0]);
            inBus->setName(STR16("Mono In"));
            outBus->setArrangement(inputs[0]);
            outBus->setName(STR16("Mono Out"));
        }
        return kResultTrue;
    }
    if (inChannels == 2 && outChannels == 2) {
        inBus->setArrangement(inputs[0]);
        inBus->setName(STR16("Stereo In"));
        outBus->setArrangement(outputs[0]);
        outBus->setName(STR16("Stereo Out"));
        return kResultTrue;
    }
    // Refused: leave the host stereo buses to read back.
    if (inBus->getArrangement() != SpeakerArr::kStereo) {
        inBus->setArrangement(SpeakerArr::kStereo);
        inBus->setName(STR16("Stereo In"));
        outBus->setArrangement(SpeakerArr::kStereo);
        outBus->setName(STR16("Stereo Out"));
    }
    return kResultFalse;
}

tresult PLUGIN_API AGain::canProcessSampleSize(int32 symbolicSampleSize)
{
    if (symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64)
        return kResultTrue;
    return kResultFalse;
}

tresult PLUGIN_API AGain::setupProcessing(ProcessSetup& setup)
{
    // The sample rate reaches the DSP only in setActive.
    return AudioEffect::setupProcessing(setup);
}

tresult PLUGIN_API AGain::setActive(TBool state)
{
    sendTextMessage(state ? "AGain::setActive (true)" : "AGain::setActive (false)");
    lastMeterValue = 0.f;
    const float rate = static_cast<float>(processSetup.sampleRate);
    if (rate != dspSampleRate) {
        dspSampleRate = rate;
        updateSampleRate();
    }
    return AudioEffect::setActive(state);
}

tresult PLUGIN_API AGain::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    // Nothing may throw into the host, not even an allocation failure.
    try {
        IAttributeList* attributes = message->getAttributes();
        const char* messageId = message->getMessageID();
        if (messageId && std::strcmp(messageId, "BinaryMessage") == 0 && attributes) {
            const void* data = nullptr;
            uint32 size = 0;
            if (attributes->getBinary("MyData", data, size) == kResultTrue) {
                if (data && size == kBinaryMessageSize && static_cast<const uint8*>(data)[1] == 1)
                    std::fprintf(stderr, "[AGain] received the binary message!\n");
                return kResultOk;
            }
        }
        std::string text;
        if (isTextMessage(*message) && readMessageText(*message, text))
            return receiveText(text.c_str());
        return kResultFalse;
    } catch (...) {
        return kInternalError;
    }
}

tresult AGain::receiveText(const char8* text)
{
    std::fprintf(stderr, "[AGain] received: %s\n", text ? text : "");
    return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
