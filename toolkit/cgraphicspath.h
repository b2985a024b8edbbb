#pragma once
// Vector paths: recorded elements, replayed by the draw context.

#include "toolkit/cgradient.h"
#include "toolkit/crect.h"

#include <vector>

namespace VSTGUI {

class CGraphicsPath : public CBaseObject {
public:
    struct Element {
        enum Type { kBeginSubpath, kLine, kBezierCurve, kArc, kEllipse, kRect, kCloseSubpath };
        Type type;
        CPoint point;         // begin, line, curve end
        CPoint control1;      // curve
        CPoint control2;      // curve
        CRect rect;           // arc, ellipse, rect
        double startAngle{0}; // arc, degrees
        double endAngle{0};   // arc, degrees
        bool clockwise{true}; // arc
    };

    CGraphicsPath() = default;

    void beginSubpath(const CPoint& start);
    void addLine(const CPoint& to);
    void addBezierCurve(const CPoint& control1, const CPoint& control2, const CPoint& end);
    // Arc of the ellipse inscribed in rect; angles in degrees from the positive x axis towards
    // the positive y axis (clockwise on screen); clockwise chooses the direction of travel.
    // Joins the current point with a straight line, if there is one.
    void addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise);
    void addEllipse(const CRect& rect); // a closed subpath of its own
    void addRect(const CRect& rect);    // a closed subpath of its own
    void closeSubpath();

    // Old-style gradient factory (the gradient has one reference for the caller).
    CGradient* createGradient(double color1Start, double color2Start, const CColor& color1,
                              const CColor& color2)
    {
        return CGradient::create(color1Start, color2Start, color1, color2);
    }

    const std::vector<Element>& getElements() const { return elements; }
    bool isEmpty() const { return elements.empty(); }
    void clear() { elements.clear(); }

private:
    std::vector<Element> elements;
};

} // namespace VSTGUI
