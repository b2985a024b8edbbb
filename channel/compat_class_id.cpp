/*
 * Builds VST 2-compatible class IDs as 32 hex digits and writes each one to the report both as the
 * digit text and as FUID's printed form.
 */
#include "channel/compat_class_id.h"

#include <cstdio>

namespace Steinberg {
namespace Vst {

bool makeCompatClassId(FUID& uid, uint32 fourCharCode, const char* name, bool controllerKind)
{
    // The digits fill the buffer exactly: 6 + 8 + 9 * 2 = 32, plus the NUL.
    char digits[33];
    int at = std::snprintf(digits, sizeof(digits), "%06X%08X",
                           controllerKind ? kCompatKindController : kCompatKindProcessor, fourCharCode);
    bool ended = !name;
    // Once the name's NUL is met, every remaining byte is 0, and a null name gives all zeros. For
    // example, "zvk" yields 7A766B followed by six 00 bytes.
    for (int i = 0; i < 9; ++i) {
        unsigned byte = 0;
        if (!ended && name[i] == '\0')
            ended = true;
        if (!ended)
            byte = static_cast<unsigned char>(name[i]);
        at += std::snprintf(digits + at, sizeof(digits) - static_cast<std::size_t>(at), "%02X", byte);
    }
    return uid.fromString(digits);
}

namespace {

struct PrintedId {
    char digits[33] = {};
    char printed[128] = {};
};

PrintedId printCompatClassId(bool controllerKind)
{
    FUID uid;
    makeCompatClassId(uid, kCompatFourCharCode, kCompatName, controllerKind);
    PrintedId text;
    // toString gives the plain digit text, while print below uses the kFUID layout.
    uid.toString(text.digits);
    uid.print(text.printed, FUID::kFUID);
    return text;
}

} // namespace

void writeCompatClassIdLines(DiagnosticsReport& report)
{
    PrintedId processor = printCompatClassId(false);
    report.line("Da: %s\na: %s\n%s\n", kCompatName, processor.digits, processor.printed);
    PrintedId controller = printCompatClassId(true);
    report.line("Controller: %s\n%s\n\n", controller.digits, controller.printed);
}

} // namespace Vst
} // namespace Steinberg
