/*
 * writePresetText lays out the header line and one key-value line per row of kPresetRows.
 * parsePresetText walks the same layout through ItemScanner, which splits white-space-separated
 * items and converts numbers to float, leaving what follows a number in its item for the next
 * read. The other helpers add CR line ends, look for the product word and test a path for the
 * extension.
 */
#include "controller/preset_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Steinberg {
namespace Vst {

const PresetRow kPresetRows[kPresetRowCount] = {
    {"Gain", kGainId},     {"Volume", kVolumeId},       {"HiPass", kHiPassId},     {"Tilt", kTiltId},
    {"LoPass", kLoPassId}, {"Harmonics", kHarmonicsId}, {"H2ndX1", kH0Id},         {"H2ndAmnt1", kH1Id},
    {"H2ndX2", kH2Id},     {"H2ndAmnt2", kH3Id},        {"H3rdX1", kH4Id},         {"H3rdAmnt1", kH5Id},
    {"H3rdX2", kH6Id},     {"H3rdAmnt2", kH7Id},        {"HarmOnOff", kHOnOffId},  {"Envelope", kEnvelopeId},
    {"Attack", kAttackId}, {"Release", kReleaseId},     {"EnvOnOff", kEnvOnOffId}, {"Dynamic", kDynamicId},
    {"Mix", kMixId},
};

namespace {

constexpr const char* kHeaderLine = "ZVK 010000";
constexpr const char* kProductWord = "ZVK";
constexpr std::size_t kMaxHeaderWordLength = kPresetHeaderWordSize - 1;

// The white space of the C locale, which the formatted input functions skip.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// charconv rather than printf/scanf: a host's LC_NUMERIC must not turn the point into a comma.
void appendFixed10(std::string& out, double value)
{
    // 400 bytes fit the widest fixed finite double: sign, 309 digits, point and ten decimals. On
    // failure nothing is appended.
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed, 10);
    if (result.ec == std::errc())
        out.append(digits, result.ptr);
}

class ItemScanner {
public:
    explicit ItemScanner(const char* text) : pos(text) {}

    // A run of non-white-space characters, or false at the end of the text.
    bool word(const char*& begin, std::size_t& length)
    {
        skipSpace();
        begin = pos;
        while (*pos && !isSpace(*pos))
            ++pos;
        length = static_cast<std::size_t>(pos - begin);
        return length > 0;
    }

    enum class Number { converted, none, unusable };

    // The longest decimal number at the front of the next item, as a single-precision float;
    // what follows it in the same item stays for the next read, as with scanf.
    Number number(float& value)
    {
        skipSpace();
        const char* start = pos;
        const char* end = pos + std::strlen(pos);
        bool negative = false;
        // Signs are taken here because from_chars accepts no leading '+'. A second sign, as in
        // "--1", counts as no number.
        if (*start == '+' || *start == '-') {
            negative = *start == '-';
            ++start;
            if (*start == '+' || *start == '-')
                return Number::none;
        }
        float parsed = 0.f;
        const auto result = std::from_chars(start, end, parsed, std::chars_format::general);
        if (result.ptr == start)
            return Number::none;
        // The position moves past the parsed text even when the value is then refused: "1e39"
        // overflows a float and comes back unusable.
        pos = result.ptr;
        // Overflow, underflow, "inf" and "nan" are no preset values.
        if (result.ec != std::errc() || !std::isfinite(parsed))
            return Number::unusable;
        value = negative ? -parsed : parsed;
        return Number::converted;
    }

private:
    void skipSpace()
    {
        while (*pos && isSpace(*pos))
            ++pos;
    }

    const char* pos;
};

} // namespace

std::string writePresetText(const double (&values)[kPresetRowCount])
{
    std::string text;
    text.reserve(512);
    text += kHeaderLine;
    text += '\n';
    for (int row = 0; row < kPresetRowCount; ++row) {
        text += kPresetRows[row].key;
        text += ' ';
        appendFixed10(text, values[row]);
        text += '\n';
    }
    return text;
}

std::string withCrLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 32);
    // Every LF gains a CR before it, including one already preceded by a CR, so "\r\n" becomes
    // "\r\r\n".
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

bool parsePresetText(const char* text, char (&headerWord)[kPresetHeaderWordSize], float& version,
                     float (&values)[kParsedPresetSlots])
{
    // Values and header word are cleared before any check, so a null or failed text still leaves
    // them defined. Slots 21..199 always stay zero.
    for (float& v : values)
        v = 0.f;
    headerWord[0] = 0;
    if (!text)
        return false;

    ItemScanner scanner(text);
    const char* word = nullptr;
    std::size_t length = 0;
    if (!scanner.word(word, length))
        return false;
    // Copied, cut to 42 characters, before the length check, so a failed header word still reaches
    // the caller.
    const std::size_t kept = length < kMaxHeaderWordLength ? length : kMaxHeaderWordLength;
    std::memcpy(headerWord, word, kept);
    headerWord[kept] = 0;
    if (length > kMaxHeaderWordLength)
        return false;

    float parsedVersion = 0.f;
    if (scanner.number(parsedVersion) != ItemScanner::Number::converted)
        return false;
    version = parsedVersion;

    for (int row = 0; row < kPresetRowCount; ++row) {
        // Keys are read but never compared; position alone maps values. "Gain 0.5x" stores 0.5 and
        // then reads "x" as the next key.
        if (!scanner.word(word, length))
            return false;
        if (scanner.number(values[row]) != ItemScanner::Number::converted)
            return false;
    }
    // The header word is not compared here. "010000" reads as 10000 and passes, while 9999 fails
    // even when every row parsed.
    return version >= kMinPresetVersion;
}

bool hasPresetProductWord(const char* text)
{
    if (!text)
        return false;
    const std::size_t window = strnlen(text, kProductWordWindow);
    const std::size_t wordLength = std::strlen(kProductWord);
    // The word must end inside the first 19 bytes. With "ZVK" the last start tried is 16, and a
    // text under three characters fails.
    for (std::size_t at = 0; at + wordLength <= window; ++at) {
        if (std::memcmp(text + at, kProductWord, wordLength) == 0)
            return true;
    }
    return false;
}

bool presetPathNeedsExtension(const char* path)
{
    // A match anywhere counts, so "a.zvk.bak" needs nothing added, while a null path does.
    return !path || !std::strstr(path, kPresetFileExtension);
}

} // namespace Vst
} // namespace Steinberg
