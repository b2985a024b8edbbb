#pragma once
// The built bundle loaded once per test program, and processor instances made from it,
// initialised and activated as a host does before processing.
#include "tests/host/hosted_plugin.h"
#include "tests/host/loaded_module.h"
#include "tests/host/process_block.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace zvktest {

LoadedModule& sharedModule();

// One processor instance (its controller is created but not started).
class ProcessorInstance {
public:
    explicit ProcessorInstance(double sampleRate = 48000.0,
                               Steinberg::int32 sampleSize = Steinberg::Vst::kSample32, bool mono = false,
                               Steinberg::int32 maxBlock = 4096);
    ~ProcessorInstance();

    Steinberg::Vst::IAudioProcessor* processor() const { return plugin->processor; }
    HostedPlugin& host() { return *plugin; }
    // Re-activation as a host does after a pause.
    void reactivate();

private:
    std::unique_ptr<HostedPlugin> plugin;
};

// The stored state fields: 23 floats by parameter id (19 holds the Bypass int), then Size.
struct StateFields {
    float values[24];
    Steinberg::int32 bypass;
};
StateFields readState(const Bytes& bytes);
Bytes makeState(const float values[23], Steinberg::int32 bypass, float size);

inline uint32_t floatBits(float v)
{
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

inline uint64_t doubleBits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The module-wide BypAll is lifted after each test that may have set it.
void liftBypassAll();

} // namespace zvktest
