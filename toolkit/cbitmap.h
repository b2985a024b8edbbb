#pragma once
// Placeholder for bitmap arguments: every view of this toolkit is vector-drawn, so a bitmap
// only carries its size and is never drawn.

#include "toolkit/crect.h"

namespace VSTGUI {

class CBitmap : public CBaseObject {
public:
    explicit CBitmap(const CPoint& size = {}) : size(size) {}
    CCoord getWidth() const { return size.x; }
    CCoord getHeight() const { return size.y; }
    const CPoint& getSize() const { return size; }

private:
    CPoint size;
};

} // namespace VSTGUI
