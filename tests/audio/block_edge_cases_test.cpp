// Block processing edge cases through the built bundle: parameter queues, silence flags,
// bypass and bypass-all, the meter, missing buses and state hand-over.
#include "tests/audio/audio_fixture.h"
#include "tests/audio/reference_chain.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Fills the left input from testSignal with seed and the right with seed + 1, so the two channels
// differ, while two blocks filled with the same seed get identical input.
void fillSignal(AudioBlock& block, unsigned seed)
{
    const std::vector<double> l = testSignal(block.numSamples, seed),
                              r = testSignal(block.numSamples, seed + 1);
    for (int32 i = 0; i < block.numSamples; ++i) {
        block.setInput(0, i, l[size_t(i)]);
        block.setInput(1, i, r[size_t(i)]);
    }
}

// Two instances fed the same blocks must sound the same; used to show that something
// left no trace in one of them.
void expectSameOutput(AudioBlock& a, AudioBlock& b)
{
    // Compares bit patterns through doubleBits rather than values, so a difference in the last bit
    // or in the sign of a zero also fails. ASSERT stops at the first differing sample and reports
    // its channel and index.
    for (int32 ch = 0; ch < 2; ++ch)
        for (int32 i = 0; i < a.numSamples; ++i)
            ASSERT_EQ(doubleBits(a.output(ch, i)), doubleBits(b.output(ch, i))) << ch << ":" << i;
}

class BlockEdgeCases : public ::testing::Test {
protected:
    // Bypass-all set through one instance reaches every instance, including ones created later.
    // Lifting it after each test keeps a test that leaves it on from bypassing the instances of
    // the tests that follow.
    void TearDown() override { liftBypassAll(); }
};

} // namespace

TEST_F(BlockEdgeCases, SizeAndUnusedIdsTouchNoStoredValue)
{
    // The twin gets the same input and no parameter changes, so equal outputs show that none of
    // the four queues changed the sound.
    ProcessorInstance instance, twin;
    const StateFields before = readState(instance.host().saveState());
    AudioBlock block(2, 2, 128), twinBlock(2, 2, 128);
    fillSignal(block, 3);
    fillSignal(twinBlock, 3);
    // Sends Size, the raw id 23, the meter id kInLevelLId as an input, and the id 4000, which no
    // parameter uses.
    block.inChanges.add(kSizeId, 0.25).add(23, 0.9).add(kInLevelLId, 0.7).add(4000, 1.0);
    block.process(instance.processor());
    twinBlock.process(twin.processor());
    expectSameOutput(block, twinBlock);

    const StateFields after = readState(instance.host().saveState());
    // Slots 0 to 22 hold the 23 regular parameters and must keep their exact bit patterns.
    for (int id = 0; id < 23; ++id)
        EXPECT_EQ(floatBits(after.values[id]), floatBits(before.values[id])) << "id " << id;
    // Slot 23 of the saved state stores Size: it reads the 0.25 sent on kSizeId, not the 0.9 sent
    // on the raw id 23.
    EXPECT_EQ(after.values[23], 0.25f);
}

TEST_F(BlockEdgeCases, StoredValuesComeFromTheLastPoint)
{
    ProcessorInstance instance;
    AudioBlock block(2, 2, 16);
    // Points are (id, value, sample offset), and only the point at the highest offset should be
    // stored. Tilt 0.9 then 0.125 at offset 15 gives 0.125, and Bypass 1 then 0 at offset 3 gives
    // 0.
    block.inChanges.add(kTiltId, 0.9, 0)
        .add(kTiltId, 0.125, 15)
        .add(kBypassId, 1.0, 0)
        .add(kBypassId, 0.0, 3);
    block.inChanges.add(kSizeId, 0.1, 0).add(kSizeId, 0.75, 9);
    // Size 0.1 at offset 0, then 0.75 at offset 9, must likewise leave 0.75 in slot 23.
    block.process(instance.processor());
    const StateFields state = readState(instance.host().saveState());
    EXPECT_EQ(state.values[kTiltId], 0.125f);
    EXPECT_EQ(state.bypass, 0);
    EXPECT_EQ(state.values[23], 0.75f);
}

TEST_F(BlockEdgeCases, UnreadableOrEmptyQueuesChangeNothing)
{
    // The twin gets the same input and no changes, so both the output and the saved state bytes
    // must match it exactly.
    ProcessorInstance instance, twin;
    AudioBlock block(2, 2, 256), twinBlock(2, 2, 256);
    block.inChanges.queue(kGainId); // no points
    // A queue that holds a point but is flagged unreadable must be skipped entirely. This is
    // checked for an ordinary parameter, for Bypass and for Size.
    block.inChanges.add(kHiPassId, 0.9).queue(kHiPassId).unreadable = true;
    block.inChanges.add(kBypassId, 1.0).queue(kBypassId).unreadable = true;
    block.inChanges.add(kSizeId, 0.1).queue(kSizeId).unreadable = true;
    fillSignal(block, 8);
    fillSignal(twinBlock, 8);
    block.process(instance.processor());
    twinBlock.process(twin.processor());
    expectSameOutput(block, twinBlock);
    EXPECT_EQ(instance.host().saveState(), twin.host().saveState());
}

TEST_F(BlockEdgeCases, BypassAllFromOneInstanceReachesEveryInstance)
{
    ProcessorInstance first, second;
    AudioBlock setter(2, 2, 64), other(2, 2, 64);
    fillSignal(other, 4);
    // Bypass-all is switched on through the first instance only.
    setter.inChanges.add(kBypAllId, 1.0);
    setter.process(first.processor());
    other.process(second.processor());
    // The second instance never received a bypass-all change, yet it must copy every input sample
    // to its output.
    for (int32 ch = 0; ch < 2; ++ch)
        for (int32 i = 0; i < 64; ++i)
            ASSERT_EQ(other.output(ch, i), other.input(ch, i));
    EXPECT_EQ(readState(second.host().saveState()).values[kBypAllId], 0.f); // its own value is untouched

    // A new instance is bypassed too; BypAll 0 from any instance lifts it for all.
    ProcessorInstance third;
    AudioBlock thirdBlock(2, 2, 64);
    fillSignal(thirdBlock, 5);
    // A third instance created while bypass-all is on is bypassed from its very first block.
    thirdBlock.process(third.processor());
    EXPECT_EQ(thirdBlock.output(0, 10), thirdBlock.input(0, 10));

    AudioBlock lift(2, 2, 64);
    lift.inChanges.add(kBypAllId, 0.0);
    lift.process(third.processor());
    // Clearing the output first means the check below depends only on what this block writes.
    other.fillOutput(0.0);
    other.process(second.processor());
    EXPECT_NE(other.output(0, 10), other.input(0, 10));
}

TEST_F(BlockEdgeCases, BypassAllIsNotRestoredFromAState)
{
    ProcessorInstance instance;
    float values[23];
    // Starts from the processor defaults and changes only BypAll, so any bypassing could come only
    // from that value.
    std::copy(std::begin(kProcessorDefaults), std::end(kProcessorDefaults), values);
    values[kBypAllId] = 1.f;
    ASSERT_EQ(instance.host().loadState(makeState(values, 0, 0.5f)), kResultOk);
    AudioBlock block(2, 2, 64);
    fillSignal(block, 6);
    block.process(instance.processor());
    // The loaded BypAll 1 must not bypass, so the output differs from the input.
    EXPECT_NE(block.output(0, 10), block.input(0, 10));
    // The value is still kept and saved back as 1, even though it is not acted on.
    EXPECT_EQ(readState(instance.host().saveState()).values[kBypAllId], 1.f);
}

TEST_F(BlockEdgeCases, InPlaceBypassLeavesBuffersAlone)
{
    // Runs once with 32-bit and once with 64-bit buffers, each time with a fresh instance.
    for (int32 size : {int32(kSample32), int32(kSample64)}) {
        ProcessorInstance instance(48000.0, size);
        // A loud block first gives the meter a nonzero peak, so the bypassed block's report of 0
        // is a change and appears as a point.
        AudioBlock loud(2, 2, 32, size);
        fillSignal(loud, 7);
        loud.process(instance.processor());
        ASSERT_EQ(loud.outChanges.pointCount(kInLevelLId), 1);

        AudioBlock block(2, 2, 32, size);
        block.inPlace = true;
        // The output flags are preset to 3 so the check below can show that bypass clears them.
        block.outputBus.silenceFlags = 3;
        fillSignal(block, 7);
        block.inChanges.add(kBypassId, 1.0);
        block.process(instance.processor());
        // In place, the output buffer is the input buffer, so bypass must leave the written signal
        // unchanged. In 32-bit buffers that signal is the input rounded to float, hence the
        // comparison against double(float(x)).
        const std::vector<double> expected = testSignal(32, 7);
        for (int32 i = 0; i < 32; ++i)
            ASSERT_EQ(block.output(0, i),
                      size == kSample64 ? expected[size_t(i)] : double(float(expected[size_t(i)])));
        EXPECT_EQ(block.outputBus.silenceFlags, 0u);
        EXPECT_EQ(block.outChanges.pointCount(kInLevelLId), 1);
        EXPECT_EQ(block.outChanges.lastValue(kInLevelLId), 0.0); // the meter reports 0 once
        // A second bypassed block repeats the peak of 0, so no point is sent.
        block.process(instance.processor());
        EXPECT_EQ(block.outChanges.pointCount(kInLevelLId), 0);
        EXPECT_TRUE(block.guardsIntact());
    }
}

TEST_F(BlockEdgeCases, SilenceFlagsClearOutputsAndLeaveStatesAndMeterAlone)
{
    for (int32 size : {int32(kSample32), int32(kSample64)}) {
        SCOPED_TRACE(size == kSample64 ? "64-bit" : "32-bit");
        // The twin processes the same loud blocks but never sees the silent one.
        ProcessorInstance instance(48000.0, size), twin(48000.0, size);
        AudioBlock loud(2, 2, 300, size), twinLoud(2, 2, 300, size);
        fillSignal(loud, 11);
        fillSignal(twinLoud, 11);
        loud.process(instance.processor());
        twinLoud.process(twin.processor());
        ASSERT_EQ(loud.outChanges.pointCount(kInLevelLId), 1);

        AudioBlock silent(2, 2, 300, size);
        fillSignal(silent, 12);
        // The output is prefilled with 0.5, so any sample the processor failed to write would show
        // up.
        silent.fillOutput(0.5);
        silent.inputSilenceFlags = 1; // left flagged, right not
        silent.process(instance.processor());
        // Both channels are cleared although only the left input is flagged, and the output flags
        // come out as 1, the same as the input flags.
        EXPECT_EQ(silent.outputBus.silenceFlags, 1u);
        for (int32 ch = 0; ch < 2; ++ch)
            for (int32 i = 0; i < 300; ++i)
                ASSERT_EQ(silent.output(ch, i), 0.0) << ch << ":" << i;
        // A flagged block sends no meter point.
        EXPECT_EQ(silent.outChanges.pointCount(kInLevelLId), 0);
        EXPECT_TRUE(silent.guardsIntact());

        // The next block sounds as if the silent block had never come, and the meter still
        // holds the loud block's peak.
        loud.process(instance.processor());
        // Identical outputs from instance and twin show that the silent block advanced no filter
        // or envelope state.
        twinLoud.process(twin.processor());
        expectSameOutput(loud, twinLoud);
        // No point here means the meter still holds the first loud block's peak, which this block
        // repeats.
        EXPECT_EQ(loud.outChanges.pointCount(kInLevelLId), 0);
    }
}

TEST_F(BlockEdgeCases, BypassCopiesEveryInputSampleToSeparateBuffers)
{
    // Both switches are on only above 0.5. BypAll 0.5 follows BypAll 1 and lifts it again.
    struct Case {
        ParamID id;
        double value;
        bool bypassed;
    };
    const Case cases[] = {
        {kBypassId, 1.0, true}, {kBypassId, 0.5, false}, {kBypAllId, 1.0, true}, {kBypAllId, 0.5, false}};
    for (int32 size : {int32(kSample32), int32(kSample64)})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (size == kSample64 ? "64-bit" : "32-bit") << " id " << c.id << " at " << c.value);
            ProcessorInstance instance(48000.0, size);
            AudioBlock block(2, 2, 300, size);
            fillSignal(block, 9);
            // The output is prefilled with 0.5, so unwritten samples count as copies only where
            // the input itself happens to be 0.5.
            block.fillOutput(0.5);
            block.inChanges.add(c.id, c.value);
            block.process(instance.processor());
            // Counts samples whose output equals the input. Bypass must copy all 600 (two channels
            // of 300 samples), while processing may match by chance on fewer than 60, a tenth.
            int copied = 0;
            for (int32 ch = 0; ch < 2; ++ch)
                for (int32 i = 0; i < 300; ++i)
                    copied += block.output(ch, i) == block.input(ch, i);
            if (c.bypassed)
                EXPECT_EQ(copied, 600) << "every sample of both channels";
            else
                EXPECT_LT(copied, 60) << "processed, not copied";
            EXPECT_TRUE(block.guardsIntact());
        }
}

// In-place buffers through the running chain: every sample must equal what separate output
// buffers get, whatever the block size, width or channel count.
TEST_F(BlockEdgeCases, InPlaceChainEqualsSeparateBuffers)
{
    for (int32 size : {int32(kSample32), int32(kSample64)})
        for (int32 channels : {1, 2})
            for (int32 samples : {1, 63, 64, 65, 1000}) {
                // The third constructor argument is true for the one-channel runs, so each
                // instance's arrangement matches the block's channel count.
                ProcessorInstance separate(48000.0, size, channels == 1),
                    inPlace(48000.0, size, channels == 1);
                AudioBlock a(channels, channels, samples, size), b(channels, channels, samples, size);
                b.inPlace = true;
                // A second round checks that the state carried over from the first block stays the
                // same in both paths.
                for (int32 round = 0; round < 2; ++round) {
                    // The input is rewritten into both blocks every round. The in-place block
                    // needs this because its shared buffer still holds the previous round's
                    // output.
                    for (AudioBlock* block : {&a, &b})
                        for (int32 ch = 0; ch < channels; ++ch) {
                            // The seeds differ by round and channel: 20 and 21 in round 0, then 22
                            // and 23 in round 1.
                            const std::vector<double> signal =
                                testSignal(samples, unsigned(20 + 2 * round + ch));
                            for (int32 i = 0; i < samples; ++i)
                                block->setInput(ch, i, signal[size_t(i)]);
                        }
                    a.process(separate.processor());
                    b.process(inPlace.processor());
                    for (int32 ch = 0; ch < channels; ++ch)
                        for (int32 i = 0; i < samples; ++i)
                            ASSERT_EQ(doubleBits(a.output(ch, i)), doubleBits(b.output(ch, i)))
                                << "size " << size << " channels " << channels << " samples " << samples
                                << " at " << ch << ":" << i;
                    EXPECT_TRUE(b.guardsIntact());
                }
            }
}

TEST_F(BlockEdgeCases, InPlaceSilentBlockIsLeftAsItIs)
{
    ProcessorInstance instance;
    AudioBlock block(2, 2, 50);
    block.inPlace = true;
    fillSignal(block, 13);
    block.inputSilenceFlags = 3;
    // With both input channels flagged, the shared buffer keeps the input as written, rounded to
    // float for these 32-bit buffers. Separate buffers in the same situation have their outputs
    // cleared instead.
    block.process(instance.processor());
    const std::vector<double> expected = testSignal(50, 13);
    for (int32 i = 0; i < 50; ++i)
        ASSERT_EQ(block.output(0, i), double(float(expected[size_t(i)])));
    // The output flags report both channels as silent.
    EXPECT_EQ(block.outputBus.silenceFlags, 3u);
}

TEST_F(BlockEdgeCases, MeterSendsOnlyChangesAndStartsOverAfterActivation)
{
    ProcessorInstance instance;
    AudioBlock block(2, 2, 64);
    // An all-zero first block has a peak of 0, equal to the meter's starting value, so no point is
    // sent.
    block.fillInput(0.0);
    block.process(instance.processor());
    EXPECT_EQ(block.outChanges.pointCount(kInLevelLId), 0); // first peak 0: nothing

    // Only left sample 3 is raised, and the meter id checked here is the left level.
    block.setInput(0, 3, 0.3);
    block.process(instance.processor());
    EXPECT_EQ(block.outChanges.pointCount(kInLevelLId), 1);
    // The reported value is the peak held as a float: 0.3 rounded to float, then widened to
    // double.
    EXPECT_EQ(block.outChanges.lastValue(kInLevelLId), double(0.3f));
    block.process(instance.processor());
    EXPECT_EQ(block.outChanges.pointCount(kInLevelLId), 0); // same peak: one point only

    // With no output change list the 0.6 peak cannot be sent. The next block, with the same input,
    // still sends nothing.
    block.withoutOutputChanges = true;
    block.setInput(0, 3, 0.6);
    block.process(instance.processor()); // taken as the last value even without a list
    block.withoutOutputChanges = false;
    block.process(instance.processor());
    EXPECT_EQ(block.outChanges.pointCount(kInLevelLId), 0);

    // After reactivation the remembered peak starts over, so the same 0.6 input counts as a change
    // again.
    instance.reactivate();
    block.process(instance.processor());
    EXPECT_EQ(block.outChanges.pointCount(kInLevelLId), 1);
    EXPECT_EQ(block.outChanges.lastValue(kInLevelLId), double(0.6f));
}

TEST_F(BlockEdgeCases, NoBusesAndNoChannelsOnlyApplyParameters)
{
    ProcessorInstance instance;
    AudioBlock noBus(2, 2, 64);
    noBus.withoutBuses = true;
    // Even with no buses, the Volume change is applied and stored, and process returns kResultOk.
    noBus.inChanges.add(kVolumeId, 0.8);
    EXPECT_EQ(noBus.process(instance.processor()), kResultOk);
    EXPECT_EQ(readState(instance.host().saveState()).values[kVolumeId], 0.8f);

    // Zero channels on both sides behave the same way: the change is stored and the call succeeds.
    AudioBlock noChannels(0, 0, 64);
    noChannels.inChanges.add(kVolumeId, 0.3);
    EXPECT_EQ(noChannels.process(instance.processor()), kResultOk);
    EXPECT_EQ(noChannels.outChanges.pointCount(kInLevelLId), 0); // peak 0 after activation
    EXPECT_EQ(readState(instance.host().saveState()).values[kVolumeId], 0.3f);

    // More output channels than input ones: only the shared channel is processed, the
    // other is written with silence.
    AudioBlock wider(1, 2, 64);
    // The output is prefilled with 0.25, so a second channel left untouched would keep that value
    // rather than 0.
    wider.fillOutput(0.25);
    wider.fillInput(0.5);
    wider.process(instance.processor());
    EXPECT_NE(wider.output(0, 5), 0.25);
    EXPECT_EQ(wider.output(1, 5), 0.0);
    EXPECT_TRUE(wider.guardsIntact());
}

TEST_F(BlockEdgeCases, MalformedBlocksAreRefusedSafely)
{
    ProcessorInstance instance;
    AudioBlock block(2, 2, 64);
    fillSignal(block, 14);
    // A negative sample count must still return kResultOk and leave the block's guards intact.
    block.numSamples = -5;
    EXPECT_EQ(block.process(instance.processor()), kResultOk);
    EXPECT_TRUE(block.guardsIntact());

    // Null channel pointers: nothing is read or written.
    block.numSamples = 64;
    // This ProcessData is built by hand. Its value-initialized bus buffers claim two channels each
    // but carry null channel pointers.
    ProcessData data{};
    AudioBusBuffers in{}, out{};
    in.numChannels = out.numChannels = 2;
    data.symbolicSampleSize = kSample32;
    data.numSamples = 64;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    EXPECT_EQ(instance.processor()->process(data), kResultOk);
    // The value 7 matches neither kSample32 nor kSample64, and process must still return
    // kResultOk.
    data.symbolicSampleSize = 7;
    EXPECT_EQ(instance.processor()->process(data), kResultOk);
}

TEST_F(BlockEdgeCases, EnvelopeAndHarmonicsAdvanceWhileSwitchedOff)
{
    // Both off for a while, then on: the stages must have followed the signal meanwhile.
    ProcessorInstance instance;
    // The reference starts with both stages off and Attack at 0, the same changes sent in the
    // first block.
    ReferenceChain reference({{kEnvOnOffId, 0.0}, {kHOnOffId, 0.0}, {kAttackId, 0.0}}, 48000.f);
    const std::vector<double> x = testSignal(4000, 15);
    AudioBlock block(2, 2, 2000);
    block.inChanges.add(kEnvOnOffId, 0.0).add(kHOnOffId, 0.0).add(kAttackId, 0.0);
    float peak = 0.f;
    for (int part = 0; part < 2; ++part) {
        if (part == 1) {
            // Part 1 clears the queue and sends only the two switches, so Attack stays at 0.
            block.inChanges.clear();
            block.inChanges.add(kEnvOnOffId, 1.0).add(kHOnOffId, 1.0);
            // The reference's values follow the switches so that its part 1 matches the
            // processor's.
            reference.values[kEnvOnOffId] = 1.f;
            reference.values[kHOnOffId] = 1.f;
        }
        for (int32 i = 0; i < 2000; ++i) {
            // Both channels get the same sample, and only the left output is compared.
            block.setInput(0, i, x[size_t(part * 2000 + i)]);
            block.setInput(1, i, x[size_t(part * 2000 + i)]);
        }
        block.process(instance.processor());
        for (int32 i = 0; i < 2000; ++i) {
            float l, r;
            // The reference steps every sample of both parts, so a processor that stopped
            // advancing the stages while they were off would diverge in part 1. The false argument
            // selects the 32-bit path.
            reference.step(x[size_t(part * 2000 + i)], x[size_t(part * 2000 + i)], false, l, r, peak);
            ASSERT_EQ(floatBits(float(block.output(0, i))), floatBits(l)) << part << ":" << i;
        }
    }
}

TEST_F(BlockEdgeCases, StateLoadedBetweenBlocksReachesTheNextBlock)
{
    ProcessorInstance instance;
    AudioBlock block(2, 2, 500);
    fillSignal(block, 16);
    // The first block runs with defaults, so the stages carry history into the state load.
    block.process(instance.processor());

    float values[23];
    std::copy(std::begin(kProcessorDefaults), std::end(kProcessorDefaults), values);
    values[kGainId] = 0.8f;
    values[kHiPassId] = 0.6f;
    values[kH0Id] = 0.7f;
    values[kAttackId] = 0.1f;
    values[kDynamicId] = 1.f;
    values[kHOnOffId] = 1.f;
    // Tilt and LoPass away from neutral: only then does Dynamic change the sound.
    values[kTiltId] = 0.85f;
    values[kLoPassId] = 0.3f;
    ASSERT_EQ(instance.host().loadState(makeState(values, 0, 0.5f)), kResultOk);
    // Read back at once, before any block ran.
    EXPECT_EQ(readState(instance.host().saveState()).values[kGainId], 0.8f);

    // The loaded values, sent as parameter changes, give a reference that has the new settings.
    ParamList asChanges;
    for (int id = 0; id < 23; ++id)
        asChanges.push_back({id, values[id]});
    ReferenceChain reference(asChanges, 48000.f);
    // The reference follows the same first block with the old settings.
    ReferenceChain before({}, 48000.f);
    float peak = 0.f, l, r;
    const std::vector<double> a = testSignal(500, 16), b = testSignal(500, 17);
    for (int32 i = 0; i < 500; ++i)
        before.step(a[size_t(i)], b[size_t(i)], false, l, r, peak);
    // The tone stage is a copy of before's, so it carries that filter history, with the new
    // HiPass, Tilt, LoPass and Dynamic set on top. This models new settings taking effect without
    // a state reset.
    reference.tone = [&] {
        Steinberg::Vst::ToneFilter t = before.tone;
        t.setHiPass(values[kHiPassId]);
        t.setTilt(values[kTiltId]);
        t.setLoPass(values[kLoPassId]);
        t.setDynamic(values[kDynamicId]);
        return t;
    }();
    // The harmonics stage is copied the same way. h2ndX1 takes H0's value, and
    // computeHarmonicBands is called after that assignment.
    reference.harmonics = [&] {
        Steinberg::Vst::HarmonicsGenerator h = before.harmonics;
        h.h2ndX1 = values[kH0Id];
        h.computeHarmonicBands();
        return h;
    }();
    // The envelope is copied with its history and given the new Attack.
    reference.envelope = [&] {
        Steinberg::Vst::EnvelopeShaper e = before.envelope;
        e.setAttack(values[kAttackId]);
        return e;
    }();

    fillSignal(block, 20);
    block.process(instance.processor());
    // Seeds 20 and 21 match fillSignal(block, 20).
    const std::vector<double> c = testSignal(500, 20), d = testSignal(500, 21);
    for (int32 i = 0; i < 500; ++i) {
        reference.step(c[size_t(i)], d[size_t(i)], false, l, r, peak);
        ASSERT_EQ(floatBits(float(block.output(0, i))), floatBits(l)) << i;
        ASSERT_EQ(floatBits(float(block.output(1, i))), floatBits(r)) << i;
    }

    // The same state with Dynamic off must sound different, or the check above could not
    // tell whether Dynamic was re-applied at all.
    ProcessorInstance twin;
    AudioBlock twinBlock(2, 2, 500);
    fillSignal(twinBlock, 16);
    twinBlock.process(twin.processor());
    // The twin ran the same first block, so only Dynamic differs in the state it loads.
    values[kDynamicId] = 0.f;
    ASSERT_EQ(twin.host().loadState(makeState(values, 0, 0.5f)), kResultOk);
    fillSignal(twinBlock, 20);
    twinBlock.process(twin.processor());
    int differing = 0;
    for (int32 i = 0; i < 500; ++i)
        differing += twinBlock.output(0, i) != block.output(0, i);
    EXPECT_GT(differing, 100);
}
