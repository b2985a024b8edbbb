// What a host cannot observe of the processor: when the sample-rate-dependent coefficients
// are derived, and where the loaded state reaches the DSP.
#include "processor/again.h"
#include "processor/level_mapping.h"
#include "sdk/hosting/test_host_application.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Counts coefficient derivations by watching the sample rate the stages were given.
class ProbedGain : public AGain {
public:
    // These accessors expose AGain's protected members for reading.
    float derivedRate() const { return dspSampleRate; }
    float toneRate() const { return toneFilter.sampleRate; }
    float envelopeRate() const { return envelope.sampleRate; }
    float harmonicsRate() const { return harmonics.sampleRate; }
    float currentGain() const { return gain; }
    float currentVolume() const { return volume; }
    bool reloadPending() const { return stateReloadPending.load(); }
    // Marks the stages so that a re-derivation is visible.
    void scribble()
    {
        // -1 is a rate that no setup gives, so any re-derivation overwrites these marks.
        toneFilter.sampleRate = -1.f;
        envelope.sampleRate = -1.f;
        harmonics.sampleRate = -1.f;
    }
    bool stagesScribbled() const
    {
        return toneFilter.sampleRate == -1.f && envelope.sampleRate == -1.f && harmonics.sampleRate == -1.f;
    }
};

class AGainActivationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gainObject = new ProbedGain();
        // An ASSERT here ends the test before its body runs; TearDown still runs.
        ASSERT_EQ(gainObject->initialize(hostApp), kResultOk);
    }
    void TearDown() override
    {
        gainObject->terminate();
        // terminate comes first, then release drops the reference that `new` gave.
        gainObject->release();
    }
    tresult setup(double rate)
    {
        // The fields are processMode, symbolicSampleSize, maxSamplesPerBlock and sampleRate. The
        // block size of 512 differs from the constructed 1024.
        ProcessSetup s{kRealtime, kSample32, 512, rate};
        return gainObject->setupProcessing(s);
    }

    IPtr<TestHostApplication> hostApp = owned(new TestHostApplication());
    ProbedGain* gainObject = nullptr;
};

// Before any setupProcessing: 44100 Hz everywhere, blocks of 1024, unity gain and volume, and no
// reload pending.
TEST_F(AGainActivationTest, ConstructedFor44100)
{
    EXPECT_EQ(gainObject->derivedRate(), 44100.f);
    EXPECT_EQ(gainObject->toneRate(), 44100.f);
    EXPECT_EQ(gainObject->envelopeRate(), 44100.f);
    EXPECT_EQ(gainObject->harmonicsRate(), 44100.f);
    EXPECT_EQ(gainObject->currentGain(), 1.f);
    EXPECT_EQ(gainObject->currentVolume(), 1.f);
    EXPECT_FALSE(gainObject->reloadPending());
    EXPECT_EQ(gainObject->getProcessSetup().sampleRate, 44100.0);
    EXPECT_EQ(gainObject->getProcessSetup().maxSamplesPerBlock, 1024);
    EXPECT_EQ(gainObject->getProcessSetup().symbolicSampleSize, kSample32);
    EXPECT_EQ(gainObject->getProcessSetup().processMode, kRealtime);
}

// The rate matches the one already derived, so activation must leave the marks untouched.
TEST_F(AGainActivationTest, SameRateDerivesNothing)
{
    ASSERT_EQ(setup(44100.0), kResultOk);
    gainObject->scribble();
    EXPECT_EQ(gainObject->setActive(true), kResultOk);
    EXPECT_TRUE(gainObject->stagesScribbled());
}

// After the rate is derived once, switching off and on again at the same rate must not derive it
// again.
TEST_F(AGainActivationTest, NewRateDerivesOnceAtFirstActivation)
{
    ASSERT_EQ(setup(48000.0), kResultOk);
    // setupProcessing alone does not touch the DSP.
    EXPECT_EQ(gainObject->derivedRate(), 44100.f);
    EXPECT_EQ(gainObject->setActive(true), kResultOk);
    EXPECT_EQ(gainObject->derivedRate(), 48000.f);
    EXPECT_EQ(gainObject->toneRate(), 48000.f);
    EXPECT_EQ(gainObject->envelopeRate(), 48000.f);
    EXPECT_EQ(gainObject->harmonicsRate(), 48000.f);
    gainObject->scribble();
    EXPECT_EQ(gainObject->setActive(false), kResultOk);
    EXPECT_EQ(gainObject->setActive(true), kResultOk);
    EXPECT_TRUE(gainObject->stagesScribbled());
}

TEST_F(AGainActivationTest, LoadedStateWaitsForTheAudioThread)
{
    // The state is 24 floats (96 bytes) of normalized values; fields other than Gain and Volume
    // stay zero.
    float fields[24] = {};
    fields[0] = 1.f; // Gain +30 dB
    fields[1] = 0.f; // Volume -30 dB
    auto stream = owned(new MemoryStream());
    int32 written = 0;
    stream->write(fields, sizeof(fields), &written);
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(gainObject->setState(stream), kResultOk);
    EXPECT_TRUE(gainObject->reloadPending());
    // Derived values change only on the audio thread (process) or in reapplyState.
    EXPECT_EQ(gainObject->currentGain(), 1.f);
    gainObject->reapplyState();
    EXPECT_EQ(gainObject->currentGain(), levelFromNormalized(1.f));
    EXPECT_EQ(gainObject->currentVolume(), levelFromNormalized(0.f));
}

// 0.5 maps to unity, and the ends to ±1.5 decades of amplitude, which is ±30 dB.
TEST(LevelMapping, EndsAndMiddle)
{
    EXPECT_EQ(levelFromNormalized(0.5f), 1.f);
    EXPECT_EQ(levelFromNormalized(0.f), std::pow(10.f, -1.5f));
    EXPECT_EQ(levelFromNormalized(1.f), std::pow(10.f, 1.5f));
}

} // namespace
