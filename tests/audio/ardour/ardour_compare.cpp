// The test host's side of the Ardour comparison (driven by ardour_render.sh):
//   --same-audio A.wav B.wav       exit 0 when both files hold the same samples
//   --render LEAD PARAMS L.wav R.wav EXPORT.wav
//                                  renders LEAD samples of silence and then L/R through the
//                                  bundle with PARAMS ("index=plain,..." on 0..100 ranges,
//                                  sent as plain/100) and compares every sample after the
//                                  lead-in with Ardour's export, bit for bit.
#include "tests/host/hosted_plugin.h"
#include "tests/host/loaded_module.h"
#include "tests/host/process_block.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace zvktest;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The channels of a 32-bit float WAV file; false when it is not one.
bool readFloatWav(const std::string& path, Channels& channels)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    // Files shorter than the 12-byte RIFF/WAVE header are rejected before any chunk is read.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
        return false;
    uint16_t format = 0, count = 0, bits = 0;
    // Walks the chunks while a whole 8-byte chunk header remains.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = u32(at + 4);
        // A data chunk may claim more than the file holds (a header written before the end
        // of a recording); what is there counts.
        if (at + 8 + size > bytes.size()) {
            // An oversized chunk is accepted only if it is the data chunk; any other oversized
            // chunk rejects the file.
            if (std::memcmp(bytes.data() + at, "data", 4))
                return false;
            size = uint32_t(bytes.size() - at - 8);
        }
        // Inside the fmt chunk the format tag is at body offset 0, the channel count at 2 and the
        // bits per sample at 14, that is at +8, +10 and +22 from the chunk start.
        if (!std::memcmp(bytes.data() + at, "fmt ", 4) && size >= 16) {
            format = u16(at + 8);
            count = u16(at + 10);
            bits = u16(at + 22);
        } else if (!std::memcmp(bytes.data() + at, "data", 4)) {
            // Format 3 is IEEE float. A data chunk that comes before any fmt chunk finds format
            // still 0 and is rejected.
            if (format != 3 || bits != 32 || count == 0)
                return false;
            // A trailing partial frame is dropped. For example, 20 bytes of stereo data give 20 /
            // 8 = 2 frames.
            const size_t frames = size / (4u * count);
            channels.assign(count, std::vector<double>(frames));
            for (size_t i = 0; i < frames; ++i)
                for (size_t ch = 0; ch < count; ++ch) {
                    float v;
                    std::memcpy(&v, bytes.data() + at + 8 + 4 * (i * count + ch), 4);
                    channels[ch][i] = v;
                }
            return true;
        }
        // Chunks with an odd size are followed by one pad byte.
        at += 8 + size + (size & 1);
    }
    return false;
}

int sameAudio(const std::string& a, const std::string& b)
{
    Channels first, second;
    if (!readFloatWav(a, first) || !readFloatWav(b, second)) {
        std::printf("cannot read %s or %s as float WAV\n", a.c_str(), b.c_str());
        return 1;
    }
    // Equal only when the channel count, the length and every sample value all match.
    return first == second ? 0 : 1;
}

// Builds the stereo input, parses the parameters, renders through a freshly loaded bundle and then
// compares only the frames after the lead-in.
int renderAndCompare(long leadIn, const std::string& params, const std::string& leftPath,
                     const std::string& rightPath, const std::string& exportPath)
{
    Channels left, right, exported;
    if (!readFloatWav(leftPath, left) || !readFloatWav(rightPath, right) ||
        !readFloatWav(exportPath, exported) || left.size() != 1 || right.size() != 1 ||
        exported.size() != 2) {
        std::printf("FAIL: cannot read the recorded sources (%s, %s) or the export (%s) as float WAV\n",
                    leftPath.c_str(), rightPath.c_str(), exportPath.c_str());
        return 1;
    }
    // The same count of silent frames is put before both sources, so the export must be exactly
    // that many frames longer than each source.
    Channels input(2, std::vector<double>(size_t(leadIn), 0.0));
    input[0].insert(input[0].end(), left[0].begin(), left[0].end());
    input[1].insert(input[1].end(), right[0].begin(), right[0].end());
    if (exported[0].size() != input[0].size()) {
        std::printf("FAIL: export has %zu frames, expected %zu\n", exported[0].size(), input[0].size());
        return 1;
    }

    ParamChanges changes;
    std::stringstream list(params);
    std::string item;
    // "3=50,7=100" gives id 3 at 0.5 and id 7 at 1.0.
    while (std::getline(list, item, ',')) {
        const size_t eq = item.find('=');
        changes.add(ParamID(std::stoul(item.substr(0, eq))), std::stod(item.substr(eq + 1)) / 100.0);
    }

    LoadedModule module;
    if (!module.load(ZVK_BUNDLE_DIR)) {
        std::printf("FAIL: %s\n", module.error().c_str());
        return 1;
    }
    Channels output;
    {
        HostedPlugin plugin(module);
        // 48 kHz and a maximum block of 752 samples in 32-bit float. render is given the same
        // block length.
        if (!plugin.create() || plugin.initializeComponent() != kResultOk ||
            plugin.setupProcessing(48000.0, 752, kSample32) != kResultOk ||
            plugin.setActive(true) != kResultOk) {
            std::printf("FAIL: cannot start the processor: %s\n", plugin.error().c_str());
            return 1;
        }
        plugin.setProcessing(true);
        output = zvktest::render(plugin.processor, input, 752, kSample32, &changes);
        plugin.tearDown();
    }

    size_t differ = 0, first = 0;
    for (size_t i = size_t(leadIn); i < input[0].size(); ++i)
        for (size_t ch = 0; ch < 2; ++ch) {
            // The sign bit is checked as well, because +0.0 and -0.0 are equal under != but are
            // different bits.
            if (float(output[ch][i]) != float(exported[ch][i]) ||
                std::signbit(output[ch][i]) != std::signbit(exported[ch][i])) {
                // differ++ is zero only for the first mismatch, so first holds the earliest
                // differing frame.
                if (!differ++)
                    first = i;
            }
        }
    const size_t compared = input[0].size() - size_t(leadIn);
    if (differ) {
        std::printf("FAIL: %zu of %zu samples differ, first at frame %zu: host %.9g/%.9g, Ardour %.9g/%.9g\n",
                    differ, 2 * compared, first, output[0][first], output[1][first], exported[0][first],
                    exported[1][first]);
        return 1;
    }
    std::printf("PASS: %zu stereo frames after a lead-in of %ld equal bit for bit\n", compared, leadIn);
    return 0;
}

} // namespace

// Returns 0 for a match or pass, 1 for a difference or any read or start failure, and 2 for a
// wrong usage.
int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--same-audio")
        return sameAudio(argv[2], argv[3]);
    if (argc == 7 && std::string(argv[1]) == "--render")
        return renderAndCompare(std::stol(argv[2]), argv[3], argv[4], argv[5], argv[6]);
    std::printf("usage: %s --same-audio A.wav B.wav | --render LEAD PARAMS L.wav R.wav EXPORT.wav\n",
                argv[0]);
    return 2;
}
