/*
 * Tests the gain parameter on its own: the info it reports, how it formats a normalized value as
 * decibel text, and how it parses decibel text back into a normalized factor. The `textOf` helper
 * turns the UTF-16 result of `toString` into an ASCII `std::string` so cases compare as plain
 * strings.
 */
#include "controller/gain_parameter.h"

#include "pluginterfaces/base/ustring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

std::string textOf(const GainParameter& p, double normalized)
{
    // The buffer starts zeroed, so anything `toString` leaves unwritten reads as the end of the
    // string.
    String128 text{};
    p.toString(normalized, text);
    char ascii[128];
    UString(text, 128).toAscii(ascii, sizeof(ascii));
    return ascii;
}

TEST(GainParameter, DescribesItselfInDecibels)
{
    // The constructor takes flags then id, as the `GainParameter(3, 77)` check shows. The default
    // normalized value is 0.5, while the current value starts at 1.0.
    GainParameter p(ParameterInfo::kCanAutomate, 0);
    char title[128], units[128];
    UString(p.getInfo().title, 128).toAscii(title, sizeof(title));
    UString(p.getInfo().units, 128).toAscii(units, sizeof(units));
    EXPECT_STREQ(title, "Gain");
    EXPECT_STREQ(units, "dB");
    EXPECT_EQ(p.getInfo().flags, ParameterInfo::kCanAutomate);
    EXPECT_EQ(p.getInfo().stepCount, 0);
    EXPECT_EQ(p.getInfo().defaultNormalizedValue, 0.5);
    EXPECT_EQ(p.getNormalized(), 1.0);
    EXPECT_EQ(GainParameter(3, 77).getInfo().id, 77u);
}

TEST(GainParameter, Texts)
{
    GainParameter p(ParameterInfo::kCanAutomate, 0);
    const struct {
        double normalized;
        const char* text;
    } cases[] = {{1.0, "0.00"},   {0.5, "-6.02"}, {0.1, "-20.00"}, {0.00011, "-79.17"},
                 {0.0001, "-oo"}, {0.0, "-oo"},   {-1.0, "-oo"},   {NAN, "-oo"}};
    for (const auto& c : cases)
        EXPECT_EQ(textOf(p, c.normalized), c.text) << c.normalized;
}

TEST(GainParameter, ParsesDecibelsAtOrBelowZero)
{
    GainParameter p(ParameterInfo::kCanAutomate, 0);
    float factor;
    // These bits become the float `factor`. Each expected value is `exp(decibels * factor)`,
    // computed in float and then widened.
    const uint32_t bits = 0x3DEBC8E3;
    std::memcpy(&factor, &bits, 4);
    const struct {
        const char16_t* text;
        float decibels;
    } cases[] = {{u"-6", -6.f}, {u"6", -6.f}, {u"0", 0.f}, {u"-20.5 dB", -20.5f}, {u"-inf", -INFINITY}};
    for (const auto& c : cases) {
        ParamValue value = -1.;
        ASSERT_TRUE(p.fromString(c.text, value));
        EXPECT_EQ(value, static_cast<double>(std::exp(c.decibels * factor))) << c.decibels;
    }
    ParamValue six = 0.;
    ASSERT_TRUE(p.fromString(u"6", six));
    EXPECT_NEAR(six, 0.501, 0.0005);

    const char16_t lone[] = {0xD800, u'5', 0};
    // Each rejected text must return false and leave the out value at 0.25.
    for (const char16_t* bad : {u"", u"dB", u"nan", lone}) {
        ParamValue value = 0.25;
        EXPECT_FALSE(p.fromString(bad, value));
        EXPECT_EQ(value, 0.25);
    }
}

} // namespace
