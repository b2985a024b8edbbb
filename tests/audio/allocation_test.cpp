// No heap allocation on the audio thread: malloc and operator new are replaced in this
// test program and count what the processing thread allocates inside process calls.
// The module's own (static) runtime allocates through malloc, so its allocations are
// counted as well; the first test shows that the counting sees them.
#include "tests/audio/audio_fixture.h"
#include "tests/audio/reference_chain.h"

#include "processor/parameter_ids.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

extern "C" {
// glibc's internal allocators. The replacements below forward to these, so they never call back
// into themselves.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
// Per thread: only the thread inside a CountingScope is counted, and allocations made by other
// threads at the same time are ignored.
thread_local bool countHere = false;
std::atomic<long> allocations{0};

inline void noteAllocation()
{
    if (countHere)
        allocations.fetch_add(1, std::memory_order_relaxed);
}

// Counts the allocations of the calling thread while alive.
struct CountingScope {
    CountingScope() { countHere = true; }
    ~CountingScope() { countHere = false; }
};
} // namespace

extern "C" {
void* malloc(size_t size)
{
    noteAllocation();
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size)
{
    noteAllocation();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size)
{
    noteAllocation();
    return __libc_realloc(p, size);
}
void* aligned_alloc(size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign(alignment, size);
}
void* memalign(size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size)
{
    noteAllocation();
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : ENOMEM;
}
// Releases are not counted; the tests look only at acquisitions.
void free(void* p)
{
    __libc_free(p);
}
}

// A zero-byte request asks for one byte, so a distinct non-null pointer comes back. Failure throws
// std::bad_alloc as the replaced operator must.
void* operator new(size_t size)
{
    noteAllocation();
    if (void* p = __libc_malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The array and nothrow array forms forward to the single-object forms, so each allocation is
// counted exactly once.
void* operator new[](size_t size)
{
    return operator new(size);
}
// Returns null on failure instead of throwing.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void* operator new(size_t size, std::align_val_t align)
{
    noteAllocation();
    if (void* p = __libc_memalign(static_cast<size_t>(align), size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t align)
{
    return operator new(size, align);
}
// Every delete form, aligned ones included, returns memory through __libc_free, because each
// allocation above came from a __libc_ allocator.
void operator delete(void* p) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, size_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept
{
    __libc_free(p);
}

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

// Counting the creation and teardown of a whole plug-in must register more than two allocations. A
// zero count from the next test would otherwise mean nothing.
TEST(AudioThreadAllocation, CountingSeesTheModulesOwnAllocations)
{
    LoadedModule& module = sharedModule();
    ASSERT_TRUE(module.loaded());
    const long before = allocations.load();
    {
        CountingScope scope;
        HostedPlugin plugin(module); // host-side objects and the plug-in's objects alike
        ASSERT_TRUE(plugin.create());
        plugin.tearDown();
    }
    EXPECT_GT(allocations.load() - before, 2);
}

// Covers 32- and 64-bit samples, mono and stereo. Each case runs 40 rounds with changing block
// lengths, parameter ramps, bypass toggles, silence flags and state loads.
TEST(AudioThreadAllocation, ProcessAllocatesNothing)
{
    for (int32 size : {int32(kSample32), int32(kSample64)}) {
        for (bool mono : {false, true}) {
            ProcessorInstance instance(48000.0, size, mono);
            const int32 channels = mono ? 1 : 2;
            AudioBlock block(channels, channels, 4096, size);
            float values[23];
            std::copy(std::begin(kProcessorDefaults), std::end(kProcessorDefaults), values);
            // Switches the H parameter on so that its processing runs during the counted calls.
            values[kHOnOffId] = 1.f;
            const Bytes state = makeState(values, 0, 0.5f);

            long counted = 0;
            for (int round = 0; round < 40; ++round) {
                // Block lengths cycle through 1, 7, 511, 4096 and 64 samples, so the largest
                // length equals the 4096-sample block buffer.
                block.numSamples = std::array<int32, 5>{1, 7, 511, 4096, 64}[size_t(round % 5)];
                block.inChanges.clear();
                // Two points for each id from 0 to 24, one at the first sample and one at the
                // last, so every parameter changes within the block.
                for (ParamID id = 0; id <= 24; ++id)
                    block.inChanges.add(id, double((round * 7 + int(id)) % 11) / 10.0, 0)
                        .add(id, double((round + int(id)) % 5) / 4.0, block.numSamples - 1);
                block.inChanges.add(kSizeId, 0.3);
                // Bypass is on in rounds where round % 4 == 1, BypAll in rounds where round % 4 ==
                // 2.
                block.inChanges.add(kBypassId, round % 4 == 1 ? 1.0 : 0.0);
                block.inChanges.add(kBypAllId, round % 4 == 2 ? 1.0 : 0.0);
                // Every sixth round (5, 11, ...) flags the first input channel as silent.
                block.inputSilenceFlags = round % 6 == 5 ? 1 : 0;
                for (int32 i = 0; i < block.numSamples; ++i)
                    for (int32 ch = 0; ch < channels; ++ch)
                        block.setInput(ch, i, 0.5 * std::sin(0.01 * (i + round)));
                // Rounds 3, 13, 23 and 33 load a state outside the counting scope. Only the work
                // the next process call does to apply it is counted.
                if (round % 10 == 3)
                    instance.host().loadState(state); // re-derived inside the next process call
                const long before = allocations.load();
                {
                    CountingScope scope;
                    block.process(instance.processor());
                }
                counted += allocations.load() - before;
            }
            EXPECT_EQ(counted, 0) << "sample size " << size << (mono ? " mono" : " stereo");
        }
    }
    // Some rounds set the module-wide BypAll, which would otherwise carry over into later tests.
    liftBypassAll();
}
