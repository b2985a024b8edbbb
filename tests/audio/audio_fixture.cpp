/*
 * Loads the built bundle once for each test program and brings processor instances through the
 * host's start-up order. It also reads and writes the fixed 96-byte state layout used by the
 * tests.
 */
#include "tests/audio/audio_fixture.h"

namespace zvktest {

using namespace Steinberg;
using namespace Steinberg::Vst;

LoadedModule& sharedModule()
{
    // Loaded once and kept. A failed load is tried again on the next call.
    static LoadedModule module;
    if (!module.loaded()) {
        if (!module.load(ZVK_BUNDLE_DIR))
            ADD_FAILURE() << "cannot load " << ZVK_BUNDLE_DIR << ": " << module.error();
    }
    return module;
}

// Order: create, initialize, an optional mono arrangement on both buses, setupProcessing,
// setActive and then setProcessing. A failed create stops right after reporting the error.
ProcessorInstance::ProcessorInstance(double sampleRate, int32 sampleSize, bool mono, int32 maxBlock)
    : plugin(std::make_unique<HostedPlugin>(sharedModule()))
{
    if (!plugin->create()) {
        ADD_FAILURE() << plugin->error();
        return;
    }
    EXPECT_EQ(plugin->initializeComponent(), kResultOk);
    if (mono) {
        EXPECT_EQ(plugin->setBusArrangements({SpeakerArr::kMono}, {SpeakerArr::kMono}), kResultTrue);
    }
    EXPECT_EQ(plugin->setupProcessing(sampleRate, maxBlock, sampleSize), kResultOk);
    EXPECT_EQ(plugin->setActive(true), kResultOk);
    plugin->setProcessing(true);
}

ProcessorInstance::~ProcessorInstance()
{
    plugin->tearDown();
}

void ProcessorInstance::reactivate()
{
    plugin->setProcessing(false);
    plugin->setActive(false);
    plugin->setActive(true);
    plugin->setProcessing(true);
}

StateFields readState(const Bytes& bytes)
{
    StateFields fields{};
    if (bytes.size() < 96) {
        ADD_FAILURE() << "state of " << bytes.size() << " bytes";
        return fields;
    }
    // Reads 24 floats at offsets 0 to 92. The int at 76 overlaps float 19, so it is read
    // separately as bypass.
    for (int i = 0; i < 24; ++i)
        std::memcpy(&fields.values[i], bytes.data() + 4 * i, 4);
    std::memcpy(&fields.bypass, bytes.data() + 76, 4);
    return fields;
}

Bytes makeState(const float values[23], int32 bypass, float size)
{
    Bytes bytes(96);
    for (int i = 0; i < 23; ++i)
        std::memcpy(bytes.data() + 4 * i, &values[i], 4);
    // Bypass overwrites the bytes of value 19, and size fills slot 23 at offset 92.
    std::memcpy(bytes.data() + 76, &bypass, 4);
    std::memcpy(bytes.data() + 92, &size, 4);
    return bytes;
}

void liftBypassAll()
{
    ProcessorInstance instance;
    AudioBlock block(2, 2, 1);
    // A single one-sample block on a fresh instance sets parameter 20 to 0.
    block.inChanges.add(20, 0.0);
    block.process(instance.processor());
}

} // namespace zvktest
