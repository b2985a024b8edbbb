#pragma once
// Affine transform: x' = m11 x + m12 y + dx, y' = m21 x + m22 y + dy.
// translate/scale/rotate apply AFTER what the transform already does, so
// CGraphicsTransform ().rotate (30, c).translate (5, 0) rotates first, then shifts.

#include "toolkit/crect.h"

namespace VSTGUI {

struct CGraphicsTransform {
    double m11{1.}, m12{0.}, m21{0.}, m22{1.}, dx{0.}, dy{0.};

    CGraphicsTransform() = default;
    CGraphicsTransform(double m11, double m12, double m21, double m22, double dx, double dy)
        : m11(m11), m12(m12), m21(m21), m22(m22), dx(dx), dy(dy)
    {}

    CGraphicsTransform& translate(double x, double y);
    CGraphicsTransform& translate(const CPoint& p) { return translate(p.x, p.y); }
    CGraphicsTransform& scale(double x, double y);
    CGraphicsTransform& scale(const CPoint& p) { return scale(p.x, p.y); }
    // Degrees; positive angles turn clockwise on screen (y grows downwards).
    CGraphicsTransform& rotate(double angle);
    CGraphicsTransform& rotate(double angle, const CPoint& center);
    CGraphicsTransform& skew(double angleX, double angleY);

    CPoint& transform(CPoint& p) const;
    CRect& transform(CRect& r) const; // bounding box of the transformed corners
    CPoint& inverseTransform(CPoint& p) const;
    CRect& inverseTransform(CRect& r) const;

    bool isInvariant() const { return *this == CGraphicsTransform(); }
    bool isOnlyTranslateOrScale() const { return m12 == 0. && m21 == 0.; }
    CGraphicsTransform inverse() const;

    // Composition: (a * b) (p) == a (b (p)), b applied first.
    CGraphicsTransform operator*(const CGraphicsTransform& o) const;
    CGraphicsTransform& operator*=(const CGraphicsTransform& o) { return *this = *this * o; }
    bool operator==(const CGraphicsTransform& o) const
    {
        return m11 == o.m11 && m12 == o.m12 && m21 == o.m21 && m22 == o.m22 && dx == o.dx && dy == o.dy;
    }
    bool operator!=(const CGraphicsTransform& o) const { return !(*this == o); }
};

} // namespace VSTGUI
