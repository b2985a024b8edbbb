#pragma once
// Parameter identifiers (tags) shared by processor, controller, preset codec and editor.
#include <cstdint>

namespace Steinberg {
namespace Vst {

enum ParameterTable : uint32_t {
    kGainId = 0,
    kVolumeId = 1,
    kHiPassId = 2,
    kTiltId = 3,
    kLoPassId = 4,
    kHarmonicsId = 5,
    kH0Id = 6,  // 2nd harmonic, handle 1 position
    kH1Id = 7,  // 2nd harmonic, handle 1 amount
    kH2Id = 8,  // 2nd harmonic, handle 2 position
    kH3Id = 9,  // 2nd harmonic, handle 2 amount
    kH4Id = 10, // 3rd harmonic, handle 1 position
    kH5Id = 11, // 3rd harmonic, handle 1 amount
    kH6Id = 12, // 3rd harmonic, handle 2 position
    kH7Id = 13, // 3rd harmonic, handle 2 amount
    kHOnOffId = 14,
    kEnvelopeId = 15,
    kAttackId = 16,
    kReleaseId = 17,
    kEnvOnOffId = 18,
    kBypassId = 19,
    kBypAllId = 20,
    kDynamicId = 21,
    kMixId = 22,
    // 23 is not used.
    kInLevelLId = 24, // read-only output: the input peak of each block
    kSizeId = 2000,
};

// The processor stores the normalized values of ids 0..22 by id.
constexpr int kNumStoredParams = 23;

// Control tags of the editor that are no parameters.
enum EditorCommandTag : int32_t {
    kShape1Tag = 25,
    kShape2Tag = 26,
    kShape3Tag = 27,
    kShape4Tag = 28,
    kLoadPresetTag = 29,
    kSavePresetTag = 30,
    kCopyPresetTag = 31,
    kPastePresetTag = 32,
    kMessageSendTag = 1000,
};

} // namespace Vst
} // namespace Steinberg
