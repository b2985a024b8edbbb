/*
 * Checks makeCompatClassId and writeCompatClassIdLines through the 32 hex digits that
 * FUID::toString prints. Each ID is 16 bytes: a three-byte prefix whose last byte the controller
 * flag changes, then the four-byte code, then the first nine bytes of the name, padded with zeros.
 */
#include "channel/compat_class_id.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

std::string digitsOf(const FUID& uid)
{
    // Holds 32 hex digits plus the terminator. Zero-filling keeps the buffer terminated whatever
    // toString writes.
    char digits[33] = {};
    uid.toString(digits);
    return digits;
}

TEST(CompatClassId, KindCodeAndNineNameBytes)
{
    struct Case {
        uint32 code;
        const char* name;
        bool controller;
        const char* digits;
    };
    const Case cases[] = {
        {kCompatFourCharCode, "zvk", false, "565354305A564B7A766B000000000000"},
        {kCompatFourCharCode, "zvk", true, "565345305A564B7A766B000000000000"},
        {0x41424344, "abcdefghijkl", false,
         "565354414243446162636465666768"
         "69"}, // cut at nine
        {0, "", false, "56535400000000000000000000000000"},
        {0xFFFFFFFF, "\xFF\x80", true, "565345FFFFFFFFFF8000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        FUID uid;
        EXPECT_TRUE(makeCompatClassId(uid, c.code, c.name, c.controller));
        EXPECT_EQ(digitsOf(uid), c.digits);
    }
}

TEST(CompatClassId, ReportLines)
{
    std::ostringstream log;
    char line[20000];
    DiagnosticsReport report(log, line, sizeof(line));
    // Prints the name, then each ID both as digits and as four 32-bit words, and ends with a blank
    // line.
    writeCompatClassIdLines(report);
    EXPECT_EQ(log.str(), "Da: zvk\n"
                         "a: 565354305A564B7A766B000000000000\n"
                         "FUID (0x56535430, 0x5A564B7A, 0x766B0000, 0x00000000)\n"
                         "Controller: 565345305A564B7A766B000000000000\n"
                         "FUID (0x56534530, 0x5A564B7A, 0x766B0000, 0x00000000)\n"
                         "\n");
}

} // namespace
