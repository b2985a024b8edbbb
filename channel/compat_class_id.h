#pragma once
// Class IDs by the VST 3 rule for VST 2-compatible classes, computed for the report only:
// kind (6 hex digits), four-character code (8), the first nine name bytes (18).
#include "channel/diagnostics_report.h"
#include "pluginterfaces/base/funknown.h"

namespace Steinberg {
namespace Vst {

constexpr uint32 kCompatKindProcessor = 0x565354;  // "VST"
constexpr uint32 kCompatKindController = 0x565345; // "VSE"
constexpr uint32 kCompatFourCharCode = 0x305A564B; // "0ZVK", first character most significant
constexpr const char* kCompatName = "zvk";

// True when FUID::fromString took the 32 digits.
bool makeCompatClassId(FUID& uid, uint32 fourCharCode, const char* name, bool controllerKind);

// The two report lines: "Da: %s\na: %s\n%s\n" and "Controller: %s\n%s\n\n".
void writeCompatClassIdLines(DiagnosticsReport& report);

} // namespace Vst
} // namespace Steinberg
