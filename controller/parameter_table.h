#pragma once
// The 25 host-visible parameters in registration order: the one place that says what each
// parameter is called, how it reads and where it starts. The controller registers from it;
// the preset codec and the editor look rows up in it.
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "processor/parameter_ids.h"

namespace Steinberg {
namespace Vst {

enum class ParameterKind {
    range, // RangeParameter, plain 0..100, two decimals
    plain, // Parameter from the container's title-based add, the SDK's own text
};

struct ParameterRow {
    ParamID id;
    const char* title;
    const char* units; // nullptr: no unit text set at all
    ParameterKind kind;
    double defaultPlain; // range rows only
    double defaultNormalized;
    int32 stepCount;
    int32 flags;
};

constexpr int kNumParameters = 25;
constexpr double kRangePlainMin = 0.;
constexpr double kRangePlainMax = 100.;
constexpr int32 kRangePrecision = 2;

extern const ParameterRow kParameterRows[kNumParameters];

// The row of an id, or nullptr (id 23, for one, has none).
const ParameterRow* findParameterRow(ParamID id);

} // namespace Vst
} // namespace Steinberg
