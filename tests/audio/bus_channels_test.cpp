// What the host hands over is checked against the bus: output channels the chain does not
// compute carry silence and their silence flags, and no channel pointer past the active
// arrangement's channels is read, whatever numChannels claims.
#include "tests/audio/audio_fixture.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

enum class Path { chain, bypass, silentInput };

struct PathCase {
    const char* what;
    Path path;
};
constexpr PathCase kPaths[] = {
    {"chain", Path::chain}, {"bypass", Path::bypass}, {"silent input", Path::silentInput}};

// The first output channel after a block of constant 0.5 input over 0.25 output: passed on
// by bypass, cleared for silent input, and for the chain written with something of its own.
void expectFirstChannelWritten(Path path, double value)
{
    if (path == Path::bypass)
        EXPECT_EQ(value, 0.5);
    else if (path == Path::silentInput)
        EXPECT_EQ(value, 0.0);
    else
        EXPECT_NE(value, 0.25);
}

void choosePath(ParamChanges& changes, uint64& inputSilenceFlags, Path path)
{
    changes.add(kBypassId, path == Path::bypass ? 1.0 : 0.0);
    inputSilenceFlags = path == Path::silentInput ? 1 : 0;
}

class BusChannels : public ::testing::Test {
protected:
    void TearDown() override { liftBypassAll(); }
};

} // namespace

// A host that ignores the refused mono-in/stereo-out request hands one input channel and two
// output channels to the stereo buses.
TEST_F(BusChannels, MonoInputWithStereoOutputSilencesTheSecondOutput)
{
    for (bool inPlace : {false, true})
        for (const PathCase& c : kPaths) {
            SCOPED_TRACE(std::string(c.what) + (inPlace ? ", in place" : ""));
            ProcessorInstance instance;
            AudioBlock block(1, 2, 64);
            block.inPlace = inPlace;
            block.fillOutput(0.25);
            block.fillInput(0.5);
            choosePath(block.inChanges, block.inputSilenceFlags, c.path);
            ASSERT_EQ(block.process(instance.processor()), kResultOk);

            for (int32 i = 0; i < block.numSamples; ++i)
                ASSERT_EQ(block.output(1, i), 0.0) << i;
            EXPECT_TRUE(block.outputBus.silenceFlags & 2u);
            if (!inPlace)
                expectFirstChannelWritten(c.path, block.output(0, 5));
            EXPECT_TRUE(block.guardsIntact());
        }
}

// Without an input bus nothing is computed: every output channel is silent and flagged.
TEST_F(BusChannels, MissingInputBusSilencesTheOutputs)
{
    ProcessorInstance instance;
    AudioBlock block(2, 2, 64);
    block.fillOutput(0.25);
    block.process(instance.processor());
    block.data.numInputs = 0;
    block.data.inputs = nullptr;
    ASSERT_EQ(instance.processor()->process(block.data), kResultOk);
    for (int32 ch = 0; ch < 2; ++ch)
        EXPECT_EQ(block.output(ch, 5), 0.0) << ch;
    EXPECT_EQ(block.outputBus.silenceFlags, 3u);
}

// numChannels 3 on stereo buses whose pointer arrays hold exactly two channels: only the
// two are read and written (the sanitizer build sees any read past the arrays).
TEST_F(BusChannels, ClaimedChannelsBeyondTheArrangementAreNotTouched)
{
    for (const PathCase& c : kPaths) {
        SCOPED_TRACE(c.what);
        ProcessorInstance instance;
        constexpr int32 kSamples = 64;
        std::vector<float> inL(kSamples, 0.5f), inR(kSamples, -0.5f);
        std::vector<float> outL(kSamples, 0.25f), outR(kSamples, 0.25f);
        std::vector<float*> inputs{inL.data(), inR.data()};
        std::vector<float*> outputs{outL.data(), outR.data()};
        AudioBusBuffers in{}, out{};
        in.numChannels = out.numChannels = 3;
        in.channelBuffers32 = inputs.data();
        out.channelBuffers32 = outputs.data();
        ParamChanges changes;
        choosePath(changes, in.silenceFlags, c.path);
        ProcessData data{};
        data.symbolicSampleSize = kSample32;
        data.numSamples = kSamples;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        data.inputParameterChanges = &changes;
        ASSERT_EQ(instance.processor()->process(data), kResultOk);
        expectFirstChannelWritten(c.path, outL[5]);
        EXPECT_NE(outR[5], 0.25f);
        EXPECT_EQ(out.silenceFlags & ~uint64(3), 0u) << "no flag for a channel the bus does not have";
    }
}
