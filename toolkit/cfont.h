/*
 * Describes a font as a plain value of family name, pixel size and style bits that is copied and
 * compared field by field, and declares the shared standard descriptions.
 */
#pragma once
// Font descriptions (family name, size in pixels, style bits) and the standard fonts.

#include "toolkit/vstguibase.h"

namespace VSTGUI {

// Each face is its own bit, so faces combine with OR: kBoldFace | kItalicFace is 6, and
// kNormalFace is no bits at all.
enum CTxtFace : int32_t {
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
    kStrikethroughFace = 1 << 4
};

class CFontDesc : public CBaseObject {
public:
    CFontDesc(const UTF8String& name = "", const CCoord& size = 0, const int32_t style = 0)
        : name(name), size(size), style(style)
    {}
    // The base part is default-constructed, not copied, so only name, size and style carry over to
    // the new object.
    CFontDesc(const CFontDesc& o) : CBaseObject(), name(o.name), size(o.size), style(o.style) {}

    const UTF8String& getName() const { return name; }
    const CCoord& getSize() const { return size; }
    const int32_t& getStyle() const { return style; }
    void setName(const UTF8String& n) { name = n; }
    void setSize(CCoord s) { size = s; }
    void setStyle(int32_t s) { style = s; }

    // Sizes are compared as exact floating-point values.
    bool operator==(const CFontDesc& o) const { return name == o.name && size == o.size && style == o.style; }
    bool operator!=(const CFontDesc& o) const { return !(*this == o); }

    // Returns a new heap object made by the copy constructor above.
    CBaseObject* newCopy() const override { return new CFontDesc(*this); }

private:
    UTF8String name;
    CCoord size;
    int32_t style;
};

using CFontRef = CFontDesc*;

// Standard fonts (module-lifetime objects, never forgotten by their users).
extern const CFontRef kSystemFont;          // "Arial" 12
extern const CFontRef kNormalFontVeryBig;   // "Arial" 18
extern const CFontRef kNormalFontBig;       // "Arial" 14
extern const CFontRef kNormalFont;          // "Arial" 12
extern const CFontRef kNormalFontSmall;     // "Arial" 11
extern const CFontRef kNormalFontSmaller;   // "Arial" 10
extern const CFontRef kNormalFontVerySmall; // "Arial" 9
extern const CFontRef kSymbolFont;          // "Symbol" 12

} // namespace VSTGUI
