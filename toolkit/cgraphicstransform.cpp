/*
 * Implements composition, the steps that append translation, scaling, rotation and skew, point and
 * rectangle mapping, and inversion for the affine transform. Each appending step builds its own
 * matrix and multiplies it on the left, so it acts after what the transform already does.
 * Rectangles map to the bounding box of their four mapped corners. The inverse routines rebuild
 * the inverse on every call.
 */
#include "toolkit/cgraphicstransform.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

CGraphicsTransform CGraphicsTransform::operator*(const CGraphicsTransform& o) const
{
    // this (o (p))
    return CGraphicsTransform(m11 * o.m11 + m12 * o.m21, m11 * o.m12 + m12 * o.m22, m21 * o.m11 + m22 * o.m21,
                              m21 * o.m12 + m22 * o.m22, m11 * o.dx + m12 * o.dy + dx,
                              m21 * o.dx + m22 * o.dy + dy);
}

CGraphicsTransform& CGraphicsTransform::translate(double x, double y)
{
    dx += x;
    dy += y;
    return *this;
}

CGraphicsTransform& CGraphicsTransform::scale(double x, double y)
{
    return *this = CGraphicsTransform(x, 0, 0, y, 0, 0) * *this;
}

CGraphicsTransform& CGraphicsTransform::rotate(double angle)
{
    // With (c, -s, s, c), 90 degrees maps (1,0) to about (0,1), which points down on screen.
    const double radians = angle * M_PI / 180.;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return *this = CGraphicsTransform(c, -s, s, c, 0, 0) * *this;
}

CGraphicsTransform& CGraphicsTransform::rotate(double angle, const CPoint& center)
{
    // Each step is appended after the last: move the centre to the origin, rotate, then move it
    // back.
    translate(-center.x, -center.y);
    rotate(angle);
    return translate(center.x, center.y);
}

CGraphicsTransform& CGraphicsTransform::skew(double angleX, double angleY)
{
    return *this = CGraphicsTransform(1, std::tan(angleX * M_PI / 180.), std::tan(angleY * M_PI / 180.), 1, 0,
                                      0) *
                   *this;
}

CPoint& CGraphicsTransform::transform(CPoint& p) const
{
    const double x = m11 * p.x + m12 * p.y + dx;
    const double y = m21 * p.x + m22 * p.y + dy;
    p.x = x;
    p.y = y;
    return p;
}

static CRect& boundingBox(CRect& r, const CGraphicsTransform& t)
{
    // Under a 90 degree rotation, (0,0,2,1) maps to (0,0), (0,2), (-1,0) and (-1,2), giving the
    // box left -1, top 0, right 0, bottom 2.
    CPoint corners[4] = {r.getTopLeft(), r.getTopRight(), r.getBottomLeft(), r.getBottomRight()};
    for (auto& c : corners)
        t.transform(c);
    r.left = r.right = corners[0].x;
    r.top = r.bottom = corners[0].y;
    for (auto& c : corners) {
        r.left = std::min(r.left, c.x);
        r.right = std::max(r.right, c.x);
        r.top = std::min(r.top, c.y);
        r.bottom = std::max(r.bottom, c.y);
    }
    return r;
}

CRect& CGraphicsTransform::transform(CRect& r) const
{
    return boundingBox(r, *this);
}

CGraphicsTransform CGraphicsTransform::inverse() const
{
    const double det = m11 * m22 - m12 * m21;
    // A singular matrix, for example after scale (0, 1), returns the identity, so the inverse
    // mappings then leave points and rects unchanged.
    if (det == 0.)
        return CGraphicsTransform();
    const double i11 = m22 / det, i12 = -m12 / det, i21 = -m21 / det, i22 = m11 / det;
    // Example: x' = 2x + 4 inverts to 0.5 and offset -(0.5 * 4) = -2.
    return CGraphicsTransform(i11, i12, i21, i22, -(i11 * dx + i12 * dy), -(i21 * dx + i22 * dy));
}

CPoint& CGraphicsTransform::inverseTransform(CPoint& p) const
{
    return inverse().transform(p);
}
CRect& CGraphicsTransform::inverseTransform(CRect& r) const
{
    return boundingBox(r, inverse());
}

} // namespace VSTGUI
