// The effect base class: its default setup, bus helpers and default negotiation.
#include "sdk/audioeffect.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// new gives the one reference that release in TearDown hands back, so each test gets a fresh
// effect.
class AudioEffectTest : public ::testing::Test {
protected:
    void SetUp() override { effect = new AudioEffect(); }
    void TearDown() override { effect->release(); }
    AudioEffect* effect = nullptr;
};

// Until setupProcessing succeeds, the base reports realtime, 32-bit, 1024 samples at 44100 Hz. A
// refused setup must leave this unchanged (checked through the sample rate), while an accepted one
// replaces it.
TEST_F(AudioEffectTest, DefaultSetupUntilTheHostGivesOne)
{
    const ProcessSetup& setup = effect->getProcessSetup();
    EXPECT_EQ(setup.processMode, kRealtime);
    EXPECT_EQ(setup.symbolicSampleSize, kSample32);
    EXPECT_EQ(setup.maxSamplesPerBlock, 1024);
    EXPECT_EQ(setup.sampleRate, 44100.0);

    // The aggregate order is processMode, symbolicSampleSize, maxSamplesPerBlock, sampleRate.
    ProcessSetup wanted{kOffline, kSample64, 256, 96000.0};
    // The base handles 32-bit only, so a 64-bit setup is refused and nothing is kept.
    EXPECT_EQ(effect->setupProcessing(wanted), kResultFalse);
    EXPECT_EQ(effect->getProcessSetup().sampleRate, 44100.0);
    wanted.symbolicSampleSize = kSample32;
    EXPECT_EQ(effect->setupProcessing(wanted), kResultOk);
    EXPECT_EQ(effect->getProcessSetup().sampleRate, 96000.0);
    EXPECT_EQ(effect->getProcessSetup().maxSamplesPerBlock, 256);
}

// Buses are found by kind, direction and index. An index out of range, including -1, or a kind
// never added gives nullptr.
TEST_F(AudioEffectTest, BusHelpersAddAndFindBuses)
{
    EXPECT_EQ(effect->getAudioInput(0), nullptr);
    AudioBus* in = effect->addAudioInput(STR16("In"), SpeakerArr::kStereo);
    AudioBus* out = effect->addAudioOutput(STR16("Out"), SpeakerArr::kMono);
    EventBus* events = effect->addEventInput(STR16("Events"), 1);
    EXPECT_EQ(effect->getAudioInput(0), in);
    EXPECT_EQ(effect->getAudioOutput(0), out);
    EXPECT_EQ(effect->getEventInput(0), events);
    EXPECT_EQ(effect->getAudioInput(1), nullptr);
    EXPECT_EQ(effect->getAudioInput(-1), nullptr);
    EXPECT_EQ(effect->getEventOutput(0), nullptr);
    EXPECT_EQ(effect->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(effect->getBusCount(kEvent, kInput), 1);

    BusInfo info{};
    ASSERT_EQ(effect->getBusInfo(kEvent, kInput, 0, info), kResultOk);
    EXPECT_EQ(info.channelCount, 1);

    SpeakerArrangement arr = 0;
    // An existing bus gives kResultTrue with its arrangement; one past the end gives
    // kInvalidArgument.
    EXPECT_EQ(effect->getBusArrangement(kOutput, 0, arr), kResultTrue);
    EXPECT_EQ(arr, SpeakerArr::kMono);
    EXPECT_EQ(effect->getBusArrangement(kOutput, 1, arr), kInvalidArgument);
}

// The base takes a request only when the counts match its buses (one in, one out): two inputs are
// refused, a matching request is applied, and a null array gives kInvalidArgument. It handles
// 32-bit samples only.
TEST_F(AudioEffectTest, DefaultNegotiationTakesOnlyAFullRequest)
{
    effect->addAudioInput(STR16("In"), SpeakerArr::kStereo);
    effect->addAudioOutput(STR16("Out"), SpeakerArr::kStereo);
    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement pair[2] = {SpeakerArr::kMono, SpeakerArr::kMono};
    EXPECT_EQ(effect->setBusArrangements(pair, 2, &mono, 1), kResultFalse);
    EXPECT_EQ(effect->setBusArrangements(&mono, 1, &mono, 1), kResultTrue);
    EXPECT_EQ(effect->getAudioInput(0)->getArrangement(), SpeakerArr::kMono);
    EXPECT_EQ(effect->setBusArrangements(nullptr, 1, &mono, 1), kInvalidArgument);
    EXPECT_EQ(effect->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(effect->canProcessSampleSize(kSample64), kResultFalse);
}

TEST_F(AudioEffectTest, AnswersForTheProcessorInterfaces)
{
    // Each successful query adds a reference, which is released at once so the count is back at
    // its start for TearDown.
    for (const FUID* iid : {&IAudioProcessor::iid, &IProcessContextRequirements::iid, &IComponent::iid,
                            &IPluginBase::iid, &IConnectionPoint::iid, &FUnknown::iid}) {
        void* obj = nullptr;
        ASSERT_EQ(effect->queryInterface(iid->toTUID(), &obj), kResultOk);
        static_cast<FUnknown*>(obj)->release();
    }
}

} // namespace
