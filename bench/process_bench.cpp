// Cost of AGain::process on 512-frame stereo blocks at 48 kHz with every stage in use:
// nanoseconds per frame, real-time factor and the ratio to the throughput floor kernel,
// plus a tail decaying into silence against a loud signal, 64-bit against 32-bit
// buffers, and the corners near 0 Hz at 768 kHz against the 48 kHz case.
#include "bench/floor_kernel.h"
#include "processor/again.h"
#include "processor/parameter_ids.h"

#include "public.sdk/source/common/memorystream.h"
#include "base/source/fstreamer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <cmath>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kSampleRate = 48000.0;
constexpr int32 kFrames = 512;

// Every stage in use: envelope shaping with both cases, harmonics on, Dynamic on,
// high-pass, tilt and cut away from neutral.
const float kBusyState[23] = {0.6f, 0.45f, 0.3f, 0.7f, 0.4f, 0.f,  0.25f, 0.7f, 0.05f, 0.9f, 0.8f, 0.6f,
                              0.3f, 0.35f, 1.f,  0.f,  0.2f, 0.8f, 1.f,   0.f,  0.f,   1.f,  1.f};

using State = std::array<float, 23>;

State busyState()
{
    State state;
    std::copy(std::begin(kBusyState), std::end(kBusyState), state.begin());
    return state;
}

// The busy state with the high-pass and every band handle at its lowest corner: at 768 kHz
// these are the sections whose coefficients sit closest to 0 Hz relative to the rate.
State lowCornersState()
{
    State state = busyState();
    for (ParamID id : {kHiPassId, kH0Id, kH2Id, kH4Id, kH6Id})
        state[id] = 0.f;
    return state;
}

struct RigSetup {
    double sampleRate;
    State state;
};

void loadState(AGain& processor, const State& state)
{
    MemoryStream stream;
    IBStreamer out(&stream, kLittleEndian);
    for (int id = 0; id < 23; ++id) {
        if (id == kBypassId)
            out.writeInt32(0);
        else
            out.writeFloat(state[size_t(id)]);
    }
    out.writeFloat(0.5f);
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    processor.setState(&stream);
}

// A signal that keeps the envelope moving between its cases, the same in time at every
// rate: frame i at 48 kHz.
float loudSample(int i, double sampleRate = kSampleRate)
{
    const double at48k = double(i) * kSampleRate / sampleRate;
    const float burst = (int(at48k) / 4800) % 2 ? 0.9f : 0.2f;
    const float t = float(at48k);
    return burst * std::sin(0.0523f * t) + 0.1f * std::sin(0.91f * t);
}

template <typename SampleType>
class ProcessRig {
public:
    explicit ProcessRig(int32 sampleSize, const RigSetup& rigSetup = {kSampleRate, busyState()})
        : sampleRate(rigSetup.sampleRate), left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames)
    {
        processor = new AGain();
        processor->initialize(nullptr);
        ProcessSetup setup{kRealtime, sampleSize, kFrames, sampleRate};
        processor->setupProcessing(setup);
        processor->setActive(true);
        loadState(*processor, rigSetup.state);
        in[0] = left.data();
        in[1] = right.data();
        out[0] = outLeft.data();
        out[1] = outRight.data();
        inBus.numChannels = outBus.numChannels = 2;
        setBuffers(inBus, in);
        setBuffers(outBus, out);
        data.symbolicSampleSize = sampleSize;
        data.numSamples = kFrames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
        feedLoud();
    }
    ~ProcessRig()
    {
        processor->setActive(false);
        processor->terminate();
        processor->release();
    }

    void feedLoud()
    {
        for (int32 i = 0; i < kFrames; ++i) {
            left[size_t(i)] = SampleType(loudSample(position + i, sampleRate));
            right[size_t(i)] = SampleType(0.8f * loudSample(position + i + 77, sampleRate));
        }
        position += kFrames;
    }
    void feedSilence()
    {
        std::fill(left.begin(), left.end(), SampleType(0));
        std::fill(right.begin(), right.end(), SampleType(0));
    }
    void process() { processor->process(data); }
    // The chain without process around it: no denormal guard.
    void runChainUnguarded() { processor->runEffectChain(in, out, 2, kFrames); }

private:
    static void setBuffers(AudioBusBuffers& bus, Sample32** p) { bus.channelBuffers32 = p; }
    static void setBuffers(AudioBusBuffers& bus, Sample64** p) { bus.channelBuffers64 = p; }

    double sampleRate;
    AGain* processor = nullptr;
    std::vector<SampleType> left, right, outLeft, outRight;
    SampleType* in[2];
    SampleType* out[2];
    AudioBusBuffers inBus{}, outBus{};
    ProcessData data{};
    int position = 0;
};

// CPU time of this thread in the timed parts only, summed by hand so that the figures
// below can be formed as ratios in this run; time the thread spends preempted on a busy
// machine does not count.
double threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

struct Stopwatch {
    double started = 0;
    double nanoseconds = 0;
    void start() { started = threadNanoseconds(); }
    void stop() { nanoseconds += threadNanoseconds() - started; }
};

// The floor kernel on a fresh loud stereo block each time; its state carries on.
class FloorRig {
public:
    FloorRig() : sourceL(kFrames), sourceR(kFrames), left(kFrames), right(kFrames)
    {
        for (auto& s : sections)
            s = {0.2f, 0.4f, 0.2f, 0.9f, -1.1f, 0.35f, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
        for (int32 i = 0; i < kFrames; ++i) {
            sourceL[size_t(i)] = loudSample(i);
            sourceR[size_t(i)] = loudSample(i + 77);
        }
    }
    void run()
    {
        std::copy(sourceL.begin(), sourceL.end(), left.begin());
        std::copy(sourceR.begin(), sourceR.end(), right.begin());
        zvkbench::floorKernel(sections, left.data(), right.data(), kFrames);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }

private:
    zvkbench::FloorSection sections[zvkbench::kFloorSections];
    std::vector<float> sourceL, sourceR, left, right;
};

// The floor is timed in the same benchmark, in turn with the case, over as many frames:
// on a machine shared with other work both then see the same load, and the ratio holds
// where the absolute figures drift.
void report(benchmark::State& state, const Stopwatch& watch, const Stopwatch& floorWatch,
            int64_t framesPerIteration, double sampleRate = kSampleRate)
{
    const double frames = double(state.iterations()) * double(framesPerIteration);
    const double perFrame = watch.nanoseconds / frames;
    state.counters["ns_per_frame"] = perFrame;
    // Seconds of audio at the case's rate processed per second.
    state.counters["realtime_factor"] = (1e9 / sampleRate) / perFrame;
    state.counters["floor_ns_per_frame"] = floorWatch.nanoseconds / frames;
    state.counters["floor_ratio"] = watch.nanoseconds / floorWatch.nanoseconds;
    state.SetItemsProcessed(int64_t(frames));
}

// Blocks per timed group; each group of the case is followed by one of the floor.
constexpr int kGroup = 16;

// One timed group of blocks of a processor, and one of the floor.
template <typename Rig>
void timeGroup(Rig& rig, Stopwatch& watch)
{
    watch.start();
    for (int b = 0; b < kGroup; ++b) {
        rig.process();
        benchmark::ClobberMemory();
    }
    watch.stop();
}

void timeFloorGroup(FloorRig& floor, Stopwatch& watch)
{
    watch.start();
    for (int b = 0; b < kGroup; ++b)
        floor.run();
    watch.stop();
}

template <typename SampleType>
void BM_Process(benchmark::State& state)
{
    ProcessRig<SampleType> rig(sizeof(SampleType) == 8 ? kSample64 : kSample32);
    FloorRig floor;
    for (int warm = 0; warm < 200; ++warm) {
        rig.process();
        floor.run();
    }
    Stopwatch watch, floorWatch;
    for (auto _ : state) {
        timeGroup(rig, watch);
        timeFloorGroup(floor, floorWatch);
    }
    report(state, watch, floorWatch, int64_t(kGroup) * kFrames);
}
BENCHMARK_TEMPLATE(BM_Process, Sample32)->Name("Process32_Loud");
BENCHMARK_TEMPLATE(BM_Process, Sample64)->Name("Process64_Loud");

// The busy state at 768 kHz with the high-pass and the band handles at their lowest
// corners, timed in turn with the 48 kHz busy case and the floor: vs_48k is its cost per
// frame over the 48 kHz case's, which precision kept for corners near 0 Hz may raise.
template <typename SampleType>
void BM_LowCorners768k(benchmark::State& state)
{
    constexpr double kHighRate = 768000.0;
    const int32 sampleSize = sizeof(SampleType) == 8 ? kSample64 : kSample32;
    ProcessRig<SampleType> rig(sampleSize, {kHighRate, lowCornersState()});
    ProcessRig<SampleType> at48k(sampleSize);
    FloorRig floor;
    for (int warm = 0; warm < 200; ++warm) {
        rig.process();
        at48k.process();
        floor.run();
    }
    Stopwatch watch, watch48k, floorWatch;
    for (auto _ : state) {
        timeGroup(rig, watch);
        timeGroup(at48k, watch48k);
        timeFloorGroup(floor, floorWatch);
    }
    report(state, watch, floorWatch, int64_t(kGroup) * kFrames, kHighRate);
    state.counters["ns_per_frame_48k"] =
        watch48k.nanoseconds / (double(state.iterations()) * kGroup * kFrames);
    state.counters["vs_48k"] = watch.nanoseconds / watch48k.nanoseconds;
}
BENCHMARK_TEMPLATE(BM_LowCorners768k, Sample32)->Name("Process32_LowCorners768k");
BENCHMARK_TEMPLATE(BM_LowCorners768k, Sample64)->Name("Process64_LowCorners768k");

// The floor kernel alone.
void BM_Floor(benchmark::State& state)
{
    FloorRig floor;
    Stopwatch watch;
    watch.start();
    for (auto _ : state)
        floor.run();
    watch.stop();
    const double perFrame = watch.nanoseconds / (double(state.iterations()) * kFrames);
    state.counters["ns_per_frame"] = perFrame;
    state.counters["realtime_factor"] = (1e9 / kSampleRate) / perFrame;
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}
BENCHMARK(BM_Floor)->Name("FloorKernel");

// A loud passage, then eight seconds of zeros (not flagged silent): the filter states
// decay through the subnormal range. Only the tail is timed, followed by as many blocks
// of the floor kernel; "Loud" times the same number of loud blocks for comparison.
constexpr int kTailBlocks = int(8 * kSampleRate) / kFrames;

template <bool Tail, bool Guarded>
void BM_TailOrLoud(benchmark::State& state)
{
    ProcessRig<Sample32> rig(kSample32);
    FloorRig floor;
    Stopwatch watch, floorWatch;
    for (auto _ : state) {
        state.PauseTiming();
        rig.feedLoud();
        for (int warm = 0; warm < 100; ++warm)
            rig.process();
        if (Tail)
            rig.feedSilence();
        state.ResumeTiming();
        watch.start();
        for (int b = 0; b < kTailBlocks; ++b) {
            if (Guarded)
                rig.process();
            else
                rig.runChainUnguarded();
        }
        benchmark::ClobberMemory();
        watch.stop();
        floorWatch.start();
        for (int b = 0; b < kTailBlocks; ++b)
            floor.run();
        floorWatch.stop();
    }
    report(state, watch, floorWatch, int64_t(kTailBlocks) * kFrames);
}
BENCHMARK_TEMPLATE(BM_TailOrLoud, false, true)->Name("Process32_LoudRun")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TailOrLoud, true, true)
    ->Name("Process32_TailIntoSilence")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TailOrLoud, true, false)
    ->Name("Chain32_TailWithoutDenormalGuard")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
