/*
 * Converts between a normalized gain and its decibel text. toString writes 20·log10 of the value
 * with two decimals. fromString parses a number, makes it zero or below and maps it back with exp,
 * so no parsed value exceeds 1.
 */
#include "controller/gain_parameter.h"

#include "pluginterfaces/base/ustring.h"
#include "sdk/utf16_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Steinberg {
namespace Vst {
namespace {

// ln 10 / 20 (float bits 0x3DEBC8E3): exp(x * this) is 10^(x/20).
constexpr float kDecibelToExponent = 0x1.d791c6p-4f;

} // namespace

GainParameter::GainParameter(int32 flags, ParamID id)
{
    UString(info.title, str16BufferSize(String128)).assign(u"Gain");
    UString(info.units, str16BufferSize(String128)).assign(u"dB");
    info.flags = flags;
    info.id = id;
    info.stepCount = 0;
    info.defaultNormalizedValue = 0.5;
    info.unitId = kRootUnitId;
    // Starts at 1.0 (0 dB), not at the 0.5 default the info reports.
    setNormalized(1.0);
}

GainParameter::~GainParameter() = default;

void GainParameter::toString(ParamValue normValue, String128 string) const
{
    char text[32];
    // The test is strict, so 0.0001 itself (-80 dB) and anything below it read as "-oo".
    if (normValue > 0.0001)
        std::snprintf(text, sizeof(text), "%.2f", 20.f * std::log10(static_cast<float>(normValue)));
    else
        std::snprintf(text, sizeof(text), "%s", "-oo");
    UString(string, str16BufferSize(String128)).fromAscii(text);
}

bool GainParameter::fromString(const TChar* string, ParamValue& normValue) const
{
    // Parsed from our own UTF-8 copy: the SDK's scanner throws on a lone surrogate.
    const std::string text = utf16ToUtf8(string, str16BufferSize(String128));
    double decibels = 0.;
    if (std::sscanf(text.c_str(), "%lf", &decibels) != 1 || std::isnan(decibels))
        return false;
    // Typed gain is never a boost: "6" becomes -6 dB, giving about 0.501.
    if (decibels > 0.)
        decibels = -decibels;
    normValue = std::exp(static_cast<float>(decibels) * kDecibelToExponent);
    return true;
}

} // namespace Vst
} // namespace Steinberg
