// The preset text on its own: what the writer produces and what the reader accepts.
#include "controller/preset_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace Steinberg::Vst;

namespace {

// Joins the header line and the body with a single newline; the body brings its own line ends, so
// nothing else separates the two.
std::string presetWith(const std::string& header, const std::string& body)
{
    return header + "\n" + body;
}

// The 21 lines "key value", the value the same on every line.
std::string rows(const std::string& value, int count = kPresetRowCount, bool realKeys = true)
{
    // Builds `count` lines. With real keys they cycle through kPresetRows by i modulo
    // kPresetRowCount, so a 22nd line reuses the first key; otherwise every key is "whatever".
    // Each line ends in a newline, so text appended after it starts on its own line.
    std::string text;
    for (int i = 0; i < count; ++i)
        text +=
            std::string(realKeys ? kPresetRows[i % kPresetRowCount].key : "whatever") + " " + value + "\n";
    return text;
}

// Holds the reader's out-parameters. The header starts as all zeros and the version at -1;
// `values` is left for parse to fill.
struct Parsed {
    bool valid = false;
    char header[kPresetHeaderWordSize] = {};
    float version = -1.f;
    float values[kParsedPresetSlots];
};

// Every slot is preset to 7 before the call. The zero checks on slots kPresetRowCount up to
// kParsedPresetSlots - 1 therefore pass only if parsePresetText writes those slots itself, whether
// it accepts the text or refuses it.
Parsed parse(const std::string& text)
{
    Parsed p;
    for (float& v : p.values)
        v = 7.f; // the parser must clear every slot
    p.valid = parsePresetText(text.c_str(), p.header, p.version, p.values);
    return p;
}

// LC_NUMERIC switched to a locale with a decimal comma while it lives: the system's own de_DE
// or fr_FR, else de_DE compiled from the glibc locale sources (Debian's locales package) into
// a private folder named by LOCPATH, so the check runs on machines that install no locale.
class CommaLocale {
public:
    // The current LC_NUMERIC name and LOCPATH are saved before anything changes. An installed
    // de_DE or fr_FR is tried first. Only if both are missing is a temporary folder made, de_DE
    // compiled into it and LOCPATH pointed at it. Any failure just returns, leaving the locale
    // unchanged, and active() then reports false.
    CommaLocale()
    {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        // setlocale with nullptr only queries the current name; "C" stands in if even that is
        // null.
        saved = current ? current : "C";
        if (const char* path = std::getenv("LOCPATH"))
            savedLocPath = path;
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "zvk-locale-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        folder = pattern;
        // -c: the sources draw warnings that do not matter for the numeric category.
        const std::string command =
            "localedef -c -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
        // system returns -1 only when no shell could run. A localedef that fails still reaches the
        // setlocale below, which then fails, and active() stays false.
        if (std::system(command.c_str()) == -1)
            return;
        // LOCPATH is set before setlocale so that glibc looks in the private folder for de_DE.
        setenv("LOCPATH", folder.c_str(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~CommaLocale()
    {
        // The numeric locale is restored in every case. LOCPATH and the folder are touched only
        // when the constructor got as far as making a folder.
        std::setlocale(LC_NUMERIC, saved.c_str());
        if (folder.empty())
            return;
        if (savedLocPath.empty())
            unsetenv("LOCPATH");
        else
            setenv("LOCPATH", savedLocPath.c_str(), 1);
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::filesystem::remove_all(folder, ignored);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // localeconv follows LC_NUMERIC, so its decimal point tells whether a comma locale is really
    // in effect.
    static bool active() { return std::string(std::localeconv()->decimal_point) == ","; }

private:
    std::string saved, savedLocPath, folder;
};

// The header line "ZVK 010000\n" is 11 bytes. Each row adds its key length plus 14 (a space, the
// 12-character value, a newline). So 448 leaves 143 bytes of key names. With CR line ends every
// one of the 22 newlines gains a byte, giving 470.
TEST(PresetTextWriter, AllHalvesGive448BytesInRowOrder)
{
    double values[kPresetRowCount];
    for (double& v : values)
        v = 0.5;
    const std::string text = writePresetText(values);
    EXPECT_EQ(text.size(), 448u);
    // rfind with position 0 only matches at the start, so this is a starts-with check.
    EXPECT_EQ(text.rfind("ZVK 010000\nGain 0.5000000000\nVolume 0.5000000000\nHiPass", 0), 0u);
    EXPECT_NE(text.find("\nH2ndX1 0.5000000000\nH2ndAmnt1 0.5000000000\n"), std::string::npos);
    EXPECT_NE(text.find("\nHarmOnOff 0.5000000000\nEnvelope"), std::string::npos);
    // The last 39 bytes are the Dynamic row (22 bytes counting the newline before it) plus the Mix
    // row (17 bytes).
    EXPECT_EQ(text.substr(text.size() - 39), "\nDynamic 0.5000000000\nMix 0.5000000000\n");
    EXPECT_EQ(withCrLineEnds(text).size(), 470u);
}

// The writer prints the double it is given to ten places. A float 0.3 widened to double shows
// 0.3000000119, while a double 0.3 shows 0.3000000000. The zero-initialised rows, such as HiPass,
// print as 0.0000000000.
TEST(PresetTextWriter, TenDecimalsOfTheWidenedValue)
{
    double values[kPresetRowCount] = {};
    values[0] = 1.0;
    values[1] = static_cast<double>(0.3f);
    values[20] = 0.3;
    const std::string text = writePresetText(values);
    EXPECT_NE(text.find("Gain 1.0000000000\n"), std::string::npos);
    EXPECT_NE(text.find("Volume 0.3000000119\n"), std::string::npos);
    EXPECT_NE(text.find("Mix 0.3000000000\n"), std::string::npos);
    EXPECT_NE(text.find("HiPass 0.0000000000\n"), std::string::npos);
}

// Writing and parsing both happen while the comma locale lives. The checks run after the scope has
// restored the locale. If the ASSERT fails it returns early, but the destructor still undoes the
// change.
TEST(PresetTextWriter, IgnoresTheHostsNumericLocale)
{
    // A host running with a comma locale must still write and read points.
    std::string text;
    Parsed p;
    {
        const CommaLocale comma;
        ASSERT_TRUE(CommaLocale::active()) << "no comma locale: localedef needs the locales package";
        double values[kPresetRowCount];
        for (double& v : values)
            v = 0.25;
        text = writePresetText(values);
        p = parse(text);
    }
    EXPECT_NE(text.find("Gain 0.2500000000\n"), std::string::npos);
    EXPECT_TRUE(p.valid);
    // 0.25 is exact in a float, so an exact comparison is fair.
    EXPECT_EQ(p.values[0], 0.25f);
}

// The values run from 0 to 1 in steps of 1/20. Each is compared with its own float cast, and row 3
// is swapped for a widened float 0.3. "010000" is read as the number 10000, not as octal.
TEST(PresetTextReader, ReadsBackWhatTheWriterWrote)
{
    double values[kPresetRowCount];
    for (int i = 0; i < kPresetRowCount; ++i)
        values[i] = i / 20.0;
    values[3] = static_cast<double>(0.3f);
    const Parsed p = parse(writePresetText(values));
    ASSERT_TRUE(p.valid);
    EXPECT_STREQ(p.header, "ZVK");
    EXPECT_EQ(p.version, 10000.f);
    for (int i = 0; i < kPresetRowCount; ++i)
        EXPECT_EQ(p.values[i], static_cast<float>(values[i])) << i;
    for (int i = kPresetRowCount; i < kParsedPresetSlots; ++i)
        ASSERT_EQ(p.values[i], 0.f) << i;
    // 0.3 travels as the nearest float: written again it shows the float's digits.
    double again[kPresetRowCount];
    for (int i = 0; i < kPresetRowCount; ++i)
        again[i] = p.values[i];
    EXPECT_NE(writePresetText(again).find("Tilt 0.3000000119\n"), std::string::npos);
}

// The name becomes the gtest parameter name, so it may hold only letters, digits and underscores.
struct ReaderCase {
    const char* name;
    std::string text;
    bool valid;
};

class PresetTextReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(PresetTextReaderCases, AcceptsOrRefuses)
{
    // Every case, accepted or refused, must also leave the slots past the rows at zero.
    const Parsed p = parse(GetParam().text);
    EXPECT_EQ(p.valid, GetParam().valid) << GetParam().text;
    for (int i = kPresetRowCount; i < kParsedPresetSlots; ++i)
        ASSERT_EQ(p.values[i], 0.f);
}

// Forty-two characters is the longest header word accepted; the cases below add one more character
// to cross that limit.
const std::string k42(42, 'W');

// These cases pin the rules. The version is compared as a number (1e4 passes, 9999.9 fails). At
// least 21 values are needed and extras are ignored. Keys and the header word are not checked. Any
// whitespace separates items. A value must be a finite number that fits in a float, which 1e60
// does not.
INSTANTIATE_TEST_SUITE_P(
    Rules, PresetTextReaderCases,
    ::testing::Values(
        ReaderCase{"Version9999", presetWith("ZVK 9999", rows("0.5")), false},
        ReaderCase{"Version010000", presetWith("ZVK 010000", rows("0.5")), true},
        ReaderCase{"Version10000", presetWith("ZVK 10000", rows("0.5")), true},
        ReaderCase{"Version1e4", presetWith("ZVK 1e4", rows("0.5")), true},
        ReaderCase{"Version9999point9", presetWith("ZVK 9999.9", rows("0.5")), false},
        ReaderCase{"VersionMissing", presetWith("ZVK", rows("0.5")), false},
        ReaderCase{"VersionNan", presetWith("ZVK nan", rows("0.5")), false},
        ReaderCase{"VersionInf", presetWith("ZVK inf", rows("0.5")), false},
        ReaderCase{"TwentyValues", presetWith("ZVK 010000", rows("0.5", 20)), false},
        ReaderCase{"TwentyTwoValues", presetWith("ZVK 010000", rows("0.5", 22)), true},
        ReaderCase{"TrailingKeyWithoutValue", presetWith("ZVK 010000", rows("0.5") + "Extra"), true},
        ReaderCase{"AnyKeys", presetWith("ZVK 010000", rows("0.5", 21, false)), true},
        ReaderCase{"OtherHeaderWord", presetWith("XYZ 010000", rows("0.5")), true},
        ReaderCase{"HeaderWordOf42", presetWith(k42 + " 010000", rows("0.5")), true},
        ReaderCase{"HeaderWordOf43", presetWith(k42 + "W 010000", rows("0.5")), false},
        ReaderCase{"HeaderWordOf43EndingInDigits", presetWith(k42 + "1 10000", rows("0.5")), false},
        ReaderCase{"Empty", "", false}, ReaderCase{"OnlySpace", " \r\n\t ", false},
        ReaderCase{"ValueNotANumber", presetWith("ZVK 010000", "Gain x\n" + rows("0.5", 20)), false},
        ReaderCase{"ValueNan", presetWith("ZVK 010000", "Gain nan\n" + rows("0.5", 20)), false},
        ReaderCase{"ValueInf", presetWith("ZVK 010000", rows("0.5", 20) + "Mix -inf\n"), false},
        ReaderCase{"ValueInfinity", presetWith("ZVK 010000", rows("0.5", 20) + "Mix INFINITY\n"), false},
        ReaderCase{"ValueOverflow", presetWith("ZVK 010000", "Gain 1e60\n" + rows("0.5", 20)), false},
        ReaderCase{"ValueWithPlusSign", presetWith("ZVK 010000", rows("+0.5")), true},
        ReaderCase{"ValueWithTwoSigns", presetWith("ZVK 010000", rows("+-0.5")), false},
        ReaderCase{"ExponentValues", presetWith("ZVK 010000", rows("5E-1")), true},
        ReaderCase{"CrLfLineEnds", withCrLineEnds(presetWith("ZVK 010000", rows("0.5"))), true},
        ReaderCase{"AllOnOneLineWithTabs", "ZVK\t010000\t" + rows("0.25"), true}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// The keys are written in reverse row order with the values i·0.01, for example "5e-2" on the
// sixth line. Each value still lands at its position, so the key names play no part in placement.
TEST(PresetTextReader, TakesValuesByPositionWhateverTheKeys)
{
    std::string body;
    for (int i = 0; i < kPresetRowCount; ++i)
        body += std::string(kPresetRows[kPresetRowCount - 1 - i].key) + " " + std::to_string(i) + "e-2\n";
    const Parsed p = parse(presetWith("ZVK 010000", body));
    ASSERT_TRUE(p.valid);
    for (int i = 0; i < kPresetRowCount; ++i)
        EXPECT_EQ(p.values[i], std::stof(std::to_string(i) + "e-2")) << i;
}

// Nothing is clamped to the unit range; 1.5 and -0.25 are exact floats and come back unchanged.
TEST(PresetTextReader, KeepsValuesOutsideTheUnitRangeAsWritten)
{
    const Parsed p = parse(presetWith("ZVK 010000", "Gain 1.5\nVolume -0.25\n" + rows("0.5", 19)));
    ASSERT_TRUE(p.valid);
    EXPECT_EQ(p.values[0], 1.5f);
    EXPECT_EQ(p.values[1], -0.25f);
}

TEST(PresetTextReader, ANumberGluedToAWordLeavesTheRestAsTheNextItem)
{
    // As with formatted input: "0.5Volume" is the value 0.5, then the key "Volume".
    std::string body = "Gain 0.5Volume 0.25";
    // Nineteen more "k 0.75" pairs follow the two glued ones, making 21 values. The header shares
    // the line with them, separated only by a space.
    for (int i = 2; i < kPresetRowCount; ++i)
        body += std::string(" k ") + "0.75";
    const Parsed p = parse("ZVK 010000 " + body);
    ASSERT_TRUE(p.valid);
    EXPECT_EQ(p.values[0], 0.5f);
    EXPECT_EQ(p.values[1], 0.25f);
    EXPECT_EQ(p.values[20], 0.75f);
}

// The second parse is refused, yet the header still holds the first 42 characters, terminated.
TEST(PresetTextReader, HeaderWordIsKeptUpTo42Characters)
{
    Parsed p = parse(presetWith(k42 + " 010000", rows("0.5")));
    EXPECT_EQ(std::string(p.header), k42);
    p = parse(presetWith(k42 + "XYZ 010000", rows("0.5")));
    EXPECT_FALSE(p.valid);
    EXPECT_EQ(std::string(p.header), k42);
}

struct ProductWordCase {
    std::string text;
    bool found;
};

// 16 spaces put the three-letter word at characters 17 to 19; one more space pushes its end to 20.
// A CR LF counts as two characters. The match is case-sensitive, may follow any text, and a null
// pointer gives false.
TEST(PresetProductWord, MustLieWhollyWithinTheFirst19Characters)
{
    const ProductWordCase cases[] = {
        {"ZVK 010000", true},
        {std::string(16, ' ') + "ZVK 010000", true},
        {std::string(17, ' ') + "ZVK 010000", false},
        {std::string(14, ' ') + "\r\nZVK", true},
        {std::string(15, ' ') + "\r\nZVK", false},
        {"zvk 010000", false},
        {"Zvk 010000", false},
        {"ZV", false},
        {"", false},
        {"abcdefghijklmnopZVK", true},
        {"abcdefghijklmnopqZVK", false},
        {"XYZ 010000\nZVK", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasPresetProductWord(c.text.c_str()), c.found) << '"' << c.text << '"';
    EXPECT_FALSE(hasPresetProductWord(nullptr));
}

// The check is case-sensitive and looks for ".zvk" anywhere in the path, even inside a folder name
// or followed by more letters. ".ZVK" and the partial ".zv" still need the extension.
TEST(PresetFilePath, ExtensionIsAppendedUnlessThePathContainsIt)
{
    const struct {
        const char* path;
        bool needs;
    } cases[] = {
        {"/home/u/bright", true},       {"/home/u/bright.ZVK", true},
        {"/home/u/bright.zvk", false},  {"/home/u/my.zvk.presets/bright", false},
        {"/home/u/bright.zvkx", false}, {"bright.zv", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(presetPathNeedsExtension(c.path), c.needs) << c.path;
}

} // namespace
