#pragma once
// A gain parameter that reads in decibels: normalized 1.0 is 0 dB, 0.5 about -6 dB.
// The module keeps it ready; the parameter table does not use it.
#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {

class GainParameter : public Parameter {
public:
    GainParameter(int32 flags, ParamID id);
    ~GainParameter() override;

    void toString(ParamValue normValue, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& normValue) const override;
};

} // namespace Vst
} // namespace Steinberg
