/*
 * Value types for positions and rectangles in CCoord units. Most mutators change the object in
 * place and return *this so calls can be chained. CRect stores its four edges, so width and height
 * are derived, and the size setters move only right and bottom. Nothing keeps right >= left or
 * bottom >= top; isEmpty treats such rectangles as empty and normalize swaps them back.
 */
#pragma once
// Points and rectangles in view coordinates (x to the right, y downwards).

#include "toolkit/vstguibase.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

struct CPoint {
    CCoord x{0};
    CCoord y{0};

    constexpr CPoint() = default;
    constexpr CPoint(CCoord x, CCoord y) : x(x), y(y) {}

    CPoint& offset(CCoord dx, CCoord dy)
    {
        x += dx;
        y += dy;
        return *this;
    }
    CPoint& offset(const CPoint& p) { return offset(p.x, p.y); }
    CPoint& offsetInverse(const CPoint& p) { return offset(-p.x, -p.y); }
    // Assigns both coordinates at once.
    CPoint& operator()(CCoord nx, CCoord ny)
    {
        x = nx;
        y = ny;
        return *this;
    }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
    CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
    CPoint operator-() const { return {-x, -y}; }
    CPoint& operator+=(const CPoint& o) { return offset(o); }
    CPoint& operator-=(const CPoint& o) { return offsetInverse(o); }
    // std::round rounds halves away from zero: -2.5 becomes -3, unlike CRect::makeIntegral, which
    // gives -2.
    CPoint& makeIntegral()
    {
        x = std::round(x);
        y = std::round(y);
        return *this;
    }
};

struct CRect {
    CCoord left{0};
    CCoord top{0};
    CCoord right{0};
    CCoord bottom{0};

    constexpr CRect() = default;
    // Takes edges, not width and height.
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
    // Origin and size.
    CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y)
    {}

    CRect& operator()(CCoord l, CCoord t, CCoord r, CCoord b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
        return *this;
    }
    bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }

    CCoord getWidth() const { return right - left; }
    CCoord getHeight() const { return bottom - top; }
    // Keeps left and moves right; a negative w leaves an inverted, empty rectangle.
    CRect& setWidth(CCoord w)
    {
        right = left + w;
        return *this;
    }
    CRect& setHeight(CCoord h)
    {
        bottom = top + h;
        return *this;
    }
    CPoint getSize() const { return {getWidth(), getHeight()}; }
    CRect& setSize(const CPoint& s)
    {
        setWidth(s.x);
        return setHeight(s.y);
    }

    CPoint getTopLeft() const { return {left, top}; }
    CPoint getTopRight() const { return {right, top}; }
    CPoint getBottomLeft() const { return {left, bottom}; }
    CPoint getBottomRight() const { return {right, bottom}; }
    // Width and height are halved in CCoord, so odd sizes give fractional centres, e.g. (0,0,5,5)
    // gives (2.5,2.5).
    CPoint getCenter() const { return {left + getWidth() / 2., top + getHeight() / 2.}; }
    CRect& setTopLeft(const CPoint& p)
    {
        left = p.x;
        top = p.y;
        return *this;
    }
    CRect& setBottomRight(const CPoint& p)
    {
        right = p.x;
        bottom = p.y;
        return *this;
    }

    CRect& offset(CCoord dx, CCoord dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    CRect& offset(const CPoint& p) { return offset(p.x, p.y); }
    CRect& offsetInverse(const CPoint& p) { return offset(-p.x, -p.y); }
    // Moves the top-left corner to (x, y) and keeps the size.
    CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    CRect& moveTo(const CPoint& p) { return moveTo(p.x, p.y); }
    // Shrinks each side by dx and dy; e.g. (0,0,10,10).inset(2,1) gives (2,1,8,9). Negative values
    // grow it, and insets larger than half the size invert it.
    CRect& inset(CCoord dx, CCoord dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    CRect& inset(const CPoint& p) { return inset(p.x, p.y); }
    CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }
    CRect& extend(const CPoint& p) { return extend(p.x, p.y); }
    // Moves the top-left corner to (0,0) keeping the size.
    CRect& originize() { return offset(-left, -top); }
    // Keeps the size and places the centre on r's centre.
    CRect& centerInside(const CRect& r)
    {
        CPoint c = r.getCenter();
        return moveTo(c.x - getWidth() / 2., c.y - getHeight() / 2.);
    }
    CRect& normalize()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
        return *this;
    }
    CRect& makeIntegral()
    {
        // floor(x + 0.5) rounds halves upwards: 2.5 gives 3, -2.5 gives -2.
        left = std::floor(left + 0.5);
        top = std::floor(top + 0.5);
        right = std::floor(right + 0.5);
        bottom = std::floor(bottom + 0.5);
        return *this;
    }

    // Zero or negative width or height counts as empty.
    bool isEmpty() const { return right <= left || bottom <= top; }
    // Left and top edges inside, right and bottom outside.
    bool pointInside(const CPoint& p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // Strict comparisons: touching rectangles such as (0,0,10,10) and (10,0,20,10) do not overlap.
    bool rectOverlap(const CRect& r) const
    {
        return right > r.left && left < r.right && bottom > r.top && top < r.bottom;
    }
    // Intersection; an empty rectangle at the edge when they do not overlap.
    CRect& bound(const CRect& r)
    {
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        right = std::min(right, r.right);
        bottom = std::min(bottom, r.bottom);
        // E.g. (0,0,10,10) bounded by (20,0,30,10) gives left 20 and right 10, so right becomes
        // 20: an empty rectangle at x = 20.
        if (right < left)
            right = left;
        if (bottom < top)
            bottom = top;
        return *this;
    }
    CRect& unite(const CRect& r)
    {
        // Empty rectangles are ignored, so a zero rectangle does not stretch the union out to the
        // origin.
        if (r.isEmpty())
            return *this;
        if (isEmpty())
            return *this = r;
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
        return *this;
    }
};

} // namespace VSTGUI
