/*
 * Defines an 8-bit RGBA colour that starts as opaque white, can be compared, and converts each
 * channel to and from the 0..1 range. Also provides named constants for the common colours.
 */
#pragma once
// 8-bit RGBA colours and the toolkit's standard colours.

#include <cstdint>

namespace VSTGUI {

struct CColor {
    uint8_t red{255};
    uint8_t green{255};
    uint8_t blue{255};
    uint8_t alpha{255};

    constexpr CColor() = default;
    constexpr CColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : red(r), green(g), blue(b), alpha(a)
    {}

    constexpr bool operator==(const CColor& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    constexpr bool operator!=(const CColor& o) const { return !(*this == o); }

    // Byte divided by 255: 255 gives 1.0 and 51 gives 0.2.
    double normRed() const { return red / 255.; }
    double normGreen() const { return green / 255.; }
    double normBlue() const { return blue / 255.; }
    double normAlpha() const { return alpha / 255.; }
    void setNormRed(double v) { red = toByte(v); }
    void setNormGreen(double v) { green = toByte(v); }
    void setNormBlue(double v) { blue = toByte(v); }
    void setNormAlpha(double v) { alpha = toByte(v); }

private:
    // Clamps to [0, 1] and then rounds to the nearest byte: 0.5 gives 0.5 * 255 + 0.5 = 128, and
    // 1.2 gives 255.
    static uint8_t toByte(double v)
    {
        return static_cast<uint8_t>(v <= 0. ? 0 : v >= 1. ? 255 : v * 255. + 0.5);
    }
};

constexpr CColor MakeCColor(uint8_t r = 0, uint8_t g = 0, uint8_t b = 0, uint8_t a = 255)
{
    return CColor(r, g, b, a);
}

// White with zero alpha, so it draws nothing.
constexpr CColor kTransparentCColor = CColor(255, 255, 255, 0);
constexpr CColor kBlackCColor = CColor(0, 0, 0, 255);
constexpr CColor kWhiteCColor = CColor(255, 255, 255, 255);
constexpr CColor kGreyCColor = CColor(127, 127, 127, 255);
constexpr CColor kLtGreyCColor = CColor(184, 184, 184, 255);
constexpr CColor kRedCColor = CColor(255, 0, 0, 255);
constexpr CColor kGreenCColor = CColor(0, 255, 0, 255);
constexpr CColor kBlueCColor = CColor(0, 0, 255, 255);
constexpr CColor kYellowCColor = CColor(255, 255, 0, 255);
constexpr CColor kMagentaCColor = CColor(255, 0, 255, 255);
constexpr CColor kCyanCColor = CColor(0, 255, 255, 255);

} // namespace VSTGUI
