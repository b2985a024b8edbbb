/*
 * Converts text between UTF-16 and UTF-8 in both directions without failing: each decoding loop
 * builds one code point at a time, replaces any malformed unit or sequence with U+FFFD and passes
 * the result to the matching encoder helper. It also provides a check that every surrogate is
 * paired and a copy that is bounded and always terminated. All inputs are NUL-terminated, and a
 * null pointer yields an empty result or false.
 */
#include "sdk/utf16_text.h"

namespace Steinberg {
namespace Vst {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Encodes one code point as 1 to 4 bytes. For example 0xE9 becomes 0xC0|3 = 0xC3 followed by
// 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code points above 0xFFFF are split into a pair. For example 0x1F600 - 0x10000 = 0xF600 gives
// 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
void appendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

} // namespace

std::string utf16ToUtf8(const char16_t* text, std::size_t maxUnits)
{
    std::string out;
    if (!text)
        return out;
    for (std::size_t i = 0; i < maxUnits && text[i] != 0; ++i) {
        char32_t u = text[i];
        // A pair is joined only when both units lie inside the limit. A high surrogate in the last
        // allowed unit therefore becomes U+FFFD even if a low one follows it; D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (isHighSurrogate(u) && i + 1 < maxUnits && isLowSurrogate(text[i + 1])) {
            u = 0x10000 + ((u - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            u = kReplacement;
        }
        appendUtf8(out, u);
    }
    return out;
}

std::u16string utf8ToUtf16(const char* text)
{
    std::u16string out;
    if (!text)
        return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        const unsigned char lead = *s;
        int extra = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        } else {
            appendUtf16(out, kReplacement);
            ++s;
            continue;
        }
        int taken = 0;
        // The loop stops at the first byte that is not a continuation byte, which includes the
        // terminating NUL. A truncated sequence is replaced, and the byte that stopped it is read
        // again as a new lead.
        while (taken < extra && (s[1 + taken] & 0xC0) == 0x80) {
            c = (c << 6) | (s[1 + taken] & 0x3F);
            ++taken;
        }
        s += 1 + taken;
        const bool bad =
            taken < extra || c < minimum || c > 0x10FFFF || isHighSurrogate(c) || isLowSurrogate(c);
        appendUtf16(out, bad ? kReplacement : c);
    }
    return out;
}

bool isWellFormedUtf16(const char16_t* text)
{
    if (!text)
        return false;
    for (std::size_t i = 0; text[i] != 0; ++i) {
        if (isHighSurrogate(text[i])) {
            // A high surrogate in the last unit is tested against the NUL, which fails, so the
            // loop never reads past the terminator.
            if (!isLowSurrogate(text[i + 1]))
                return false;
            ++i;
        } else if (isLowSurrogate(text[i])) {
            return false;
        }
    }
    return true;
}

void copyUtf16Bounded(char16_t* dest, const char16_t* text, std::size_t maxUnits)
{
    std::size_t i = 0;
    if (text) {
        for (; i < maxUnits && text[i] != 0; ++i)
            dest[i] = text[i];
    }
    // dest[maxUnits] may be written, so dest needs maxUnits + 1 units.
    dest[i] = 0;
}

} // namespace Vst
} // namespace Steinberg
