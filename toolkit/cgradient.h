/*
 * Holds a gradient as offset-to-colour stops kept sorted by offset; the two-colour factory is a
 * shortcut that fills the same map.
 */
#pragma once
// Colour gradients: colour stops between 0 and 1.

#include "toolkit/ccolor.h"
#include "toolkit/vstguibase.h"

#include <map>

namespace VSTGUI {

using GradientColorStopMap = std::multimap<double, CColor>;

class CGradient : public CBaseObject {
public:
    static CGradient* create(const GradientColorStopMap& stops) { return new CGradient(stops); }
    static CGradient* create(double color1Start, double color2Start, const CColor& color1,
                             const CColor& color2)
    {
        GradientColorStopMap stops;
        // Because the map is a multimap, stops that share an offset are all kept, in insertion
        // order.
        stops.emplace(color1Start, color1);
        stops.emplace(color2Start, color2);
        return create(stops);
    }

    explicit CGradient(const GradientColorStopMap& stops) : colorStops(stops) {}

    // An added stop takes its sorted place by offset, wherever it is inserted.
    void addColorStop(double start, const CColor& color) { colorStops.emplace(start, color); }
    const GradientColorStopMap& getColorStops() const { return colorStops; }

private:
    GradientColorStopMap colorStops;
};

} // namespace VSTGUI
