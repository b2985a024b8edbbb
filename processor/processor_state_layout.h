#pragma once
// The processor's state stream: 24 little-endian fields of 4 bytes, 96 bytes, no header.
// The processor writes and reads it; the controller reads it into its parameters.
#include "processor/parameter_ids.h"

#include "base/source/fstreamer.h"

#include <array>
#include <iterator>

namespace Steinberg {
namespace Vst {

enum class StateFieldType { float32, bypassInt32 };

struct ProcessorStateField {
    ParameterTable id; // the parameter the field carries (2000 for Size)
    StateFieldType type;
};

// The fields in stream order.
constexpr ProcessorStateField kProcessorStateFields[] = {
    {kGainId, StateFieldType::float32},     {kVolumeId, StateFieldType::float32},
    {kHiPassId, StateFieldType::float32},   {kTiltId, StateFieldType::float32},
    {kLoPassId, StateFieldType::float32},   {kHarmonicsId, StateFieldType::float32},
    {kH0Id, StateFieldType::float32},       {kH1Id, StateFieldType::float32},
    {kH2Id, StateFieldType::float32},       {kH3Id, StateFieldType::float32},
    {kH4Id, StateFieldType::float32},       {kH5Id, StateFieldType::float32},
    {kH6Id, StateFieldType::float32},       {kH7Id, StateFieldType::float32},
    {kHOnOffId, StateFieldType::float32},   {kEnvelopeId, StateFieldType::float32},
    {kAttackId, StateFieldType::float32},   {kReleaseId, StateFieldType::float32},
    {kEnvOnOffId, StateFieldType::float32}, {kBypassId, StateFieldType::bypassInt32},
    {kBypAllId, StateFieldType::float32},   {kDynamicId, StateFieldType::float32},
    {kMixId, StateFieldType::float32},      {kSizeId, StateFieldType::float32},
};
static_assert(sizeof(kProcessorStateFields) / sizeof(kProcessorStateFields[0]) == 24, "24 fields of 4 bytes");

// Reads one field; false when fewer than 4 bytes arrive. The Bypass switch reads as 1 when
// its integer is positive, else 0, on both sides.
inline bool readStateField(IBStreamer& streamer, StateFieldType type, float& value)
{
    if (type == StateFieldType::float32)
        return streamer.readFloat(value);
    int32 on = 0;
    if (!streamer.readInt32(on))
        return false;
    value = on > 0 ? 1.f : 0.f;
    return true;
}

// One value per field, in stream order.
using ProcessorStateValues = std::array<float, std::size(kProcessorStateFields)>;

// Reads every field; false when the stream ends early. Callers store nothing until it returns
// true, so a cut stream leaves them as they were.
inline bool readProcessorState(IBStreamer& streamer, ProcessorStateValues& values)
{
    for (size_t i = 0; i < values.size(); ++i) {
        if (!readStateField(streamer, kProcessorStateFields[i].type, values[i]))
            return false;
    }
    return true;
}

} // namespace Vst
} // namespace Steinberg
