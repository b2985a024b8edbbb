/*
 * Fills the 25-row table with two constexpr row makers and finds rows by id. Range rows read
 * 0..100 and derive their normalized default from the plain one. Plain rows carry their own step
 * count and flags and have no units.
 */
#include "controller/parameter_table.h"

namespace Steinberg {
namespace Vst {
namespace {

constexpr int32 kAuto = ParameterInfo::kCanAutomate;

constexpr ParameterRow range(ParamID id, const char* title, const char* units, double defaultPlain)
{
    return {id,
            title,
            units,
            ParameterKind::range,
            defaultPlain,
            (defaultPlain - kRangePlainMin) / (kRangePlainMax - kRangePlainMin),
            0,
            kAuto};
}

constexpr ParameterRow plain(ParamID id, const char* title, int32 stepCount, int32 flags)
{
    // Units stay nullptr and both defaults are zero, so Bypass and InLevelL start at normalized 0.
    return {id, title, nullptr, ParameterKind::plain, 0., 0., stepCount, flags};
}

} // namespace

// Id 23 is not used; Size (2000) takes index 23 and InLevelL index 24.
const ParameterRow kParameterRows[kNumParameters] = {
    range(kGainId, "Gain", "%", 100),
    range(kVolumeId, "Volume", "%", 100),
    range(kHiPassId, "HiPass", "%", 100),
    range(kTiltId, "Tilt", "%", 100),
    range(kLoPassId, "LoPass", "%", 100),
    range(kHarmonicsId, "Harmonics", "%", 100),
    range(kH0Id, "H0", "%", 50),
    range(kH1Id, "H1", "%", 50),
    range(kH2Id, "H2", "%", 50),
    range(kH3Id, "H3", "%", 50),
    range(kH4Id, "H4", "%", 50),
    range(kH5Id, "H5", "%", 50),
    range(kH6Id, "H6", "%", 50),
    range(kH7Id, "H7", "%", 50),
    range(kHOnOffId, "HOnOff", "%", 0),
    range(kEnvelopeId, "Envelope", "%", 100),
    range(kAttackId, "Attack", "%", 50),
    range(kReleaseId, "Release", "%", 50),
    range(kEnvOnOffId, "EnvOnOff", "%", 100),
    plain(kBypassId, "Bypass", 1, kAuto | ParameterInfo::kIsBypass),
    range(kBypAllId, "BypAll", "", 100),
    range(kDynamicId, "Dynamic", "%", 0),
    range(kMixId, "Mix", "%", 50),
    range(kSizeId, "Size", "", 33),
    plain(kInLevelLId, "InLevelL", 0, ParameterInfo::kIsReadOnly),
};

const ParameterRow* findParameterRow(ParamID id)
{
    // Linear scan in table order: an id listed twice gives its first row, and an unlisted one
    // gives nullptr.
    for (const auto& row : kParameterRows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

} // namespace Vst
} // namespace Steinberg
