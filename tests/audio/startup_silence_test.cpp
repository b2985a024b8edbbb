// A fresh instance with the harmonics on, fed digital silence (not flagged silent), gives
// silence from its first sample: no thump while the harmonics stage finds its rest.
#include "tests/audio/audio_fixture.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

TEST(StartupSilence, HarmonicsOnGiveSilenceFromTheFirstSample)
{
    const double kMinus80dB = 1e-4;
    for (double rate : {44100.0, 48000.0, 192000.0})
        for (int32 size : {int32(kSample32), int32(kSample64)})
            for (double amount : {0.5, 1.0}) {
                ProcessorInstance instance(rate, size, false, 512);
                AudioBlock block(2, 2, 512, size);
                block.inChanges.add(kHOnOffId, 1.0).add(kH1Id, amount).add(kH3Id, amount).add(kVolumeId, 1.0);
                double peak = 0.0;
                for (int b = 0; b < int(rate / 2) / 512; ++b) {
                    block.fillInput(0.0);
                    ASSERT_EQ(block.process(instance.processor()), kResultOk);
                    block.inChanges.clear();
                    for (int32 ch = 0; ch < 2; ++ch)
                        for (int32 i = 0; i < 512; ++i)
                            peak = std::max(peak, std::fabs(block.output(ch, i)));
                }
                EXPECT_LT(peak, kMinus80dB) << rate << " Hz, amounts " << amount;
            }
}
