// Renders the Ardour test's tone through the built bundle with a given processor state, as
// the reference that Ardour's export of the reloaded session must equal.
// Usage: render_reference <bundle> <processor state file> <frames> <output: raw float32, L R L R ...>
#include "tests/controller/ardour/test_tone.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/loaded_module.h"
#include "tests/host/private_data_home.h"
#include "tests/host/process_block.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace zvktest;

// Loads the bundle, sets the processor up with the given state, renders the test tone in 512-frame
// blocks, and writes every frame as two float32 values, left then right.
int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <bundle> <state file> <frames> <output>\n", argv[0]);
        return 2;
    }
    usePrivateDataHome();
    std::ifstream stateFile(argv[2], std::ios::binary);
    const Bytes state((std::istreambuf_iterator<char>(stateFile)), std::istreambuf_iterator<char>());
    const long frames = std::atol(argv[3]);
    // The state must be exactly 96 bytes. atol gives 0 for text that is not a number, so such
    // input is refused here too.
    if (state.size() != 96 || frames <= 0) {
        std::fprintf(stderr, "need a 96-byte state and a frame count\n");
        return 2;
    }

    LoadedModule module;
    if (!module.load(argv[1])) {
        std::fprintf(stderr, "%s\n", module.error().c_str());
        return 1;
    }
    constexpr int32 kBlock = 512;
    HostedPlugin plugin(module);
    // Creation, initialize, setupProcessing, loadState and setActive run in this order, and the ||
    // chain stops at the first failure.
    if (!plugin.create() || plugin.initializeComponent() != kResultOk ||
        plugin.setupProcessing(kToneSampleRate, kBlock) != kResultOk ||
        plugin.loadState(state) != kResultOk || plugin.setActive(true) != kResultOk) {
        std::fprintf(stderr, "cannot set up the processor: %s\n", plugin.error().c_str());
        return 1;
    }

    plugin.setProcessing(true);

    std::FILE* out = std::fopen(argv[4], "wb");
    if (!out)
        return 1;
    AudioBlock block(2, 2, kBlock);
    for (long start = 0; start < frames; start += kBlock) {
        // The last block may be shorter: 1000 frames give one block of 512 and one of 488.
        const int32 n = static_cast<int32>(std::min<long>(kBlock, frames - start));
        block.numSamples = n;
        for (int32 i = 0; i < n; ++i) {
            // Indexing the tone with start + i keeps the sine continuous across block boundaries.
            block.setInput(0, i, testToneLeft(start + i));
            block.setInput(1, i, testToneRight(start + i));
        }
        block.process(plugin.processor);
        for (int32 i = 0; i < n; ++i) {
            // Outputs are stored as float, matching the precision of Ardour's exported buffers
            // that the reference is compared with.
            const float frame[2] = {static_cast<float>(block.output(0, i)),
                                    static_cast<float>(block.output(1, i))};
            std::fwrite(frame, sizeof(float), 2, out);
        }
    }
    std::fclose(out);
    plugin.tearDown();
    return 0;
}
