/*
 * Defines how a shape is drawn: a draw mode word whose low bits pick antialiasing and whose high
 * flag bits turn off integral coordinates, the stroke or fill choice, text alignment, and line
 * cap, join and dash settings, plus the line and point list types the drawing calls take.
 */
#pragma once
// Drawing enumerations and line styles.

#include "toolkit/crect.h"

#include <vector>

namespace VSTGUI {

enum CDrawModeFlags : uint32_t {
    kAliasing = 0,
    kAntiAliasing = 1,
    kNonIntegralMode = 0xF000000,
    kLineWidthIntegralMode = 0xF0000000
};

class CDrawMode {
public:
    constexpr CDrawMode(uint32_t mode = kAliasing) : mode(mode) {}
    // Clears both integral-mode flag groups so only the aliasing choice is compared; kAntiAliasing
    // with kNonIntegralMode set still yields kAntiAliasing.
    uint32_t modeIgnoringIntegralMode() const { return mode & ~(kNonIntegralMode | kLineWidthIntegralMode); }
    // Integral mode is the default: this is true unless a kNonIntegralMode bit is set, so plain
    // kAliasing or kAntiAliasing counts as integral.
    bool integralMode() const { return !(mode & kNonIntegralMode); }
    uint32_t operator()() const { return mode; }
    bool operator==(const CDrawMode& o) const { return mode == o.mode; }
    bool operator!=(const CDrawMode& o) const { return mode != o.mode; }

private:
    uint32_t mode;
};

enum CDrawStyle : int32_t { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };

enum CHoriTxtAlign : int32_t { kLeftText = 0, kCenterText, kRightText };

class CLineStyle {
public:
    enum LineCap { kLineCapButt = 0, kLineCapRound, kLineCapSquare };
    enum LineJoin { kLineJoinMiter = 0, kLineJoinRound, kLineJoinBevel };
    using CoordVector = std::vector<CCoord>;

    CLineStyle(LineCap cap = kLineCapButt, LineJoin join = kLineJoinMiter, CCoord dashPhase = 0.,
               const CoordVector& dashLengths = {})
        : cap(cap), join(join), dashPhase(dashPhase), dashLengths(dashLengths)
    {}

    LineCap getLineCap() const { return cap; }
    LineJoin getLineJoin() const { return join; }
    CCoord getDashPhase() const { return dashPhase; }
    const CoordVector& getDashLengths() const { return dashLengths; }
    void setLineCap(LineCap c) { cap = c; }
    void setLineJoin(LineJoin j) { join = j; }
    void setDashPhase(CCoord p) { dashPhase = p; }
    void setDashLengths(const CoordVector& d) { dashLengths = d; }

    bool operator==(const CLineStyle& o) const
    {
        // Dash lists must match element by element, so {2,2} and {2,2,2,2} compare unequal even
        // though they dash alike.
        return cap == o.cap && join == o.join && dashPhase == o.dashPhase && dashLengths == o.dashLengths;
    }
    bool operator!=(const CLineStyle& o) const { return !(*this == o); }

private:
    LineCap cap;
    LineJoin join;
    CCoord dashPhase;
    CoordVector dashLengths; // in units of the line width
};

extern const CLineStyle kLineSolid;
extern const CLineStyle kLineOnOffDash;

using LinePair = std::pair<CPoint, CPoint>;
using LineList = std::vector<LinePair>;
using PointList = std::vector<CPoint>;

} // namespace VSTGUI
