/*
 * Shows a stored UTF-8 string instead of the control's value: getDisplayText returns text, so
 * CParamDisplay's drawing paints it with the same back, frame and font.
 */
#pragma once
// A static text in a rectangle.

#include "toolkit/cparamdisplay.h"

namespace VSTGUI {

class CTextLabel : public CParamDisplay {
public:
    CTextLabel(const CRect& size, UTF8StringPtr txt = nullptr, CBitmap* background = nullptr,
               const int32_t style = 0);
    CTextLabel(const CTextLabel& t) = default;

    CBaseObject* newCopy() const override { return new CTextLabel(*this); }

    virtual void setText(const UTF8String& txt);
    virtual const UTF8String& getText() const { return text; }

protected:
    UTF8String getDisplayText() const override { return text; }

    UTF8String text;
};

} // namespace VSTGUI
