/*
 * Feeds a sum of sines, the same on both channels, through one processor instance block by block,
 * and reduces each block's output to its peak and its largest step between consecutive samples.
 * process() builds the input from the absolute frame position, queues the given parameter changes,
 * runs the block and folds the output into Levels, carrying each channel's last sample into the
 * next block. run() splits a duration into blocks and passes its changes only with the first.
 * steadyPeak() runs one stream twice on the same instance and measures only the second run.
 */
#include "tests/audio/tone_stream.h"

#include "processor/parameter_ids.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zvktest {

using namespace Steinberg;
using namespace Steinberg::Vst;

ParamList harmonicsAtAmountOne()
{
    return {{kHOnOffId, 1.0}, {kH1Id, 0.5}, {kH3Id, 0.5}, {kH5Id, 0.5}, {kH7Id, 0.5}};
}

ToneStream::ToneStream(double sampleRate, int32 sampleSize, std::vector<Tone> signal)
    : rate(sampleRate), tones(std::move(signal)), instance(sampleRate, sampleSize, false, kMaxBlock),
      block(2, 2, kMaxBlock, sampleSize)
{}

int64_t ToneStream::framesOf(double seconds) const
{
    // Rounds instead of truncating, so a product a hair under a whole number is not cut one frame
    // short.
    return int64_t(std::llround(seconds * rate));
}

Levels ToneStream::process(int32 frames, const ParamList& changes)
{
    block.numSamples = frames;
    // The previous block's changes are cleared first, so each change is queued only in the block
    // it was passed with.
    block.inChanges.clear();
    for (const auto& change : changes)
        block.inChanges.add(ParamID(change.first), change.second);
    for (int32 i = 0; i < frames; ++i) {
        // The phase from the frame index each time: no drift over millions of frames.
        const double t = double(position + i) / rate;
        double x = 0.0;
        for (const Tone& tone : tones)
            x += tone.amplitude * std::sin(2 * M_PI * tone.frequency * t);
        block.setInput(0, i, x);
        block.setInput(1, i, x);
    }
    position += frames;
    EXPECT_EQ(block.process(instance.processor()), kResultOk);
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    Levels levels;
    for (int32 ch = 0; ch < 2; ++ch)
        for (int32 i = 0; i < frames; ++i) {
            const double y = block.output(ch, i);
            if (!std::isfinite(y)) {
                // Once a sample is not finite, both levels become infinite and stay so, because
                // add() keeps the maximum; last[ch] is not updated from such a sample.
                levels = {kInfinite, kInfinite};
                continue;
            }
            // For the first sample of a block the step is taken from the block before, and for the
            // very first block from 0.
            levels.add({std::fabs(y), std::fabs(y - last[ch])});
            last[ch] = y;
        }
    return levels;
}

Levels ToneStream::run(double seconds, const ParamList& changes, int32 blockFrames)
{
    const ParamList none;
    Levels levels;
    for (int64_t done = 0, total = framesOf(seconds); done < total; done += blockFrames) {
        const int32 n = int32(std::min<int64_t>(total - done, blockFrames));
        levels.add(process(n, done == 0 ? changes : none));
    }
    return levels;
}

double steadyPeak(double sampleRate, int32 sampleSize, const std::vector<Tone>& tones,
                  const ParamList& settings, double settleSeconds, double measureSeconds)
{
    ToneStream stream(sampleRate, sampleSize, tones);
    // The settling run's levels are thrown away; only the second run, on the same instance, is
    // measured.
    stream.run(settleSeconds, settings);
    return stream.run(measureSeconds).peak;
}

} // namespace zvktest
