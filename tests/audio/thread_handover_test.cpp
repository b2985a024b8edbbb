// The main thread loads and saves states while the audio thread processes blocks with
// parameter changes, as hosts do. Run under ThreadSanitizer, any unsynchronised access
// between the two fails the run; in a plain build it checks that nothing goes astray.
#include "tests/audio/audio_fixture.h"
#include "tests/audio/reference_chain.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

TEST(ThreadHandover, StatesAndProcessingRunTogetherCleanly)
{
    ProcessorInstance instance(48000.0, kSample32);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    bool outputFinite = true;

    std::thread audio([&] {
        AudioBlock block(2, 2, 256);
        for (int32 i = 0; i < 256; ++i) {
            block.setInput(0, i, 0.5 * std::sin(0.05 * i));
            block.setInput(1, i, 0.25 * std::sin(0.07 * i));
        }
        int round = 0;
        while (!stop.load()) {
            block.inChanges.clear();
            block.inChanges.add(ParamID(round % 23), double(round % 10) / 10.0);
            block.inChanges.add(kSizeId, double(round % 4) / 4.0);
            block.process(instance.processor());
            for (int32 i = 0; i < 256; ++i)
                outputFinite = outputFinite && std::isfinite(block.output(0, i));
            ++round;
            blocks.fetch_add(1);
        }
    });

    float values[23];
    std::copy(std::begin(kProcessorDefaults), std::end(kProcessorDefaults), values);
    // Both sides run until each has done its share; the time limit only guards a stuck run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int round = 0; round < 400 || blocks.load() < 400; ++round) {
        values[kGainId] = float(round % 7) / 7.f;
        values[kHiPassId] = float(round % 5) / 5.f;
        values[kH0Id] = float(round % 3) / 3.f;
        ASSERT_EQ(instance.host().loadState(makeState(values, round % 2, 0.5f)), kResultOk);
        tresult result = kResultFalse;
        const Bytes saved = instance.host().saveState(&result);
        ASSERT_EQ(result, kResultOk);
        ASSERT_EQ(saved.size(), 96u);
        if (std::chrono::steady_clock::now() > deadline)
            break;
    }
    stop.store(true);
    audio.join();
    EXPECT_TRUE(outputFinite);
    EXPECT_GE(blocks.load(), 400);
    liftBypassAll();
}
