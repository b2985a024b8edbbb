#pragma once
// A sum of sines fed through one processor instance block by block, the same on both
// channels, with parameter changes between blocks; and the settled peak of one setting.
#include "tests/audio/audio_fixture.h"
#include "tests/audio/reference_chain.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace zvktest {

// The rates a host may run the module at, from 44.1 kHz up to 768 kHz.
inline constexpr double kRatesUpTo768k[] = {44100.0,  48000.0,  88200.0,  96000.0,  176400.0,
                                            192000.0, 352800.0, 384000.0, 705600.0, 768000.0};

// The harmonics on, each at amount 1 (its two handles at 0.5): the third band wholly
// replaced by its bent form, so that what the bands do is not hidden under the dry signal.
ParamList harmonicsAtAmountOne();

struct Tone {
    double frequency;
    double amplitude;
};

// What came out over a stretch of frames: the peak and the largest step between two
// consecutive samples of a channel. Both are infinite if any sample was not finite.
struct Levels {
    double peak = 0.0;
    double step = 0.0;

    void add(const Levels& more)
    {
        peak = std::max(peak, more.peak);
        step = std::max(step, more.step);
    }
};

class ToneStream {
public:
    static constexpr Steinberg::int32 kMaxBlock = 1024;

    ToneStream(double sampleRate, Steinberg::int32 sampleSize, std::vector<Tone> tones);

    // The next `frames` frames (at most kMaxBlock) in one block with `changes` in its queue.
    // A step is measured from the last sample of the block before.
    Levels process(Steinberg::int32 frames, const ParamList& changes = {});
    // `seconds` of the signal in blocks of `block` frames, `changes` in the first.
    Levels run(double seconds, const ParamList& changes = {}, Steinberg::int32 block = kMaxBlock);

    int64_t framesOf(double seconds) const;

private:
    double rate;
    std::vector<Tone> tones;
    ProcessorInstance instance;
    AudioBlock block;
    int64_t position = 0;
    double last[2] = {0.0, 0.0};
};

// The output peak over `measureSeconds` of a fresh instance with `settings`, after
// `settleSeconds` of the same signal for its filters to settle.
double steadyPeak(double sampleRate, Steinberg::int32 sampleSize, const std::vector<Tone>& tones,
                  const ParamList& settings, double settleSeconds, double measureSeconds);

// A reference measured once per test program: the value cached under key, or compute()'s.
template <typename Key, typename Compute>
double measuredOnce(std::map<Key, double>& cache, const Key& key, Compute compute)
{
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    return cache[key] = compute();
}

} // namespace zvktest
