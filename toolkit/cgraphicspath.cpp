/*
 * Records a path as a list of elements in call order, one per call, without computing any
 * geometry; the elements are read back when the path is drawn.
 */
#include "toolkit/cgraphicspath.h"

namespace VSTGUI {

void CGraphicsPath::beginSubpath(const CPoint& start)
{
    // Value-initialisation zeroes the fields this element kind does not use, so every stored
    // element has defined contents.
    Element e{};
    e.type = Element::kBeginSubpath;
    e.point = start;
    elements.push_back(e);
}

void CGraphicsPath::addLine(const CPoint& to)
{
    Element e{};
    e.type = Element::kLine;
    e.point = to;
    elements.push_back(e);
}

void CGraphicsPath::addBezierCurve(const CPoint& control1, const CPoint& control2, const CPoint& end)
{
    Element e{};
    e.type = Element::kBezierCurve;
    e.control1 = control1;
    e.control2 = control2;
    e.point = end;
    elements.push_back(e);
}

void CGraphicsPath::addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise)
{
    Element e{};
    e.type = Element::kArc;
    e.rect = rect;
    e.startAngle = startAngle;
    e.endAngle = endAngle;
    // The direction flag is stored as given, and the angles are not normalised or checked.
    e.clockwise = clockwise;
    elements.push_back(e);
}

void CGraphicsPath::addEllipse(const CRect& rect)
{
    Element e{};
    e.type = Element::kEllipse;
    e.rect = rect;
    elements.push_back(e);
}

void CGraphicsPath::addRect(const CRect& rect)
{
    Element e{};
    e.type = Element::kRect;
    e.rect = rect;
    elements.push_back(e);
}

void CGraphicsPath::closeSubpath()
{
    Element e{};
    // A close carries no point, and its other fields stay zero.
    e.type = Element::kCloseSubpath;
    elements.push_back(e);
}

} // namespace VSTGUI
