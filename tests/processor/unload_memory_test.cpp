// Hosts load and unload modules while scanning: 200 cycles of load, create, set up, tear
// down and unload must leave the process's memory where it was. Counted by the allocator's
// bytes in use and by the resident set, after a few cycles that settle one-time costs.
#include "tests/host/hosted_plugin.h"
#include "tests/host/loaded_module.h"
#include "tests/host/private_data_home.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

using zvktest::HostedPlugin;
using zvktest::LoadedModule;

constexpr int kCycles = 200;
constexpr double kMaxGrowthPerCycle = 4096.;

long long heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

long long residentBytes()
{
    long long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

void loadUseAndUnload()
{
    LoadedModule module;
    ASSERT_TRUE(module.load(ZVK_BUNDLE_DIR)) << module.error();
    {
        HostedPlugin plugin(module);
        ASSERT_TRUE(plugin.create()) << plugin.error();
        ASSERT_TRUE(plugin.setUp()) << plugin.error();
        plugin.tearDown();
    }
    module.unload();
}

TEST(UnloadMemory, LoadCycleGivesItsMemoryBack)
{
    if (!LoadedModule::closesLibrary())
        GTEST_SKIP() << "this build keeps the module mapped after unload, so nothing is given back";
    zvktest::usePrivateDataHome();
    for (int i = 0; i < 5; ++i)
        ASSERT_NO_FATAL_FAILURE(loadUseAndUnload());
    malloc_trim(0);
    const long long heapBefore = heapBytesInUse();
    const long long residentBefore = residentBytes();

    for (int i = 0; i < kCycles; ++i)
        ASSERT_NO_FATAL_FAILURE(loadUseAndUnload());
    malloc_trim(0);
    const double heapGrowth = double(heapBytesInUse() - heapBefore) / kCycles;
    const double residentGrowth = double(residentBytes() - residentBefore) / kCycles;
    RecordProperty("heap_growth_per_cycle", std::to_string(heapGrowth));
    RecordProperty("resident_growth_per_cycle", std::to_string(residentGrowth));
    std::printf("per cycle: heap %+.0f bytes, resident set %+.0f bytes\n", heapGrowth, residentGrowth);
    EXPECT_LT(heapGrowth, kMaxGrowthPerCycle);
    EXPECT_LT(residentGrowth, kMaxGrowthPerCycle);
}

} // namespace
