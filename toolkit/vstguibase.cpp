/*
 * Drops one reference; the last one runs beforeDelete, then deletes the object.
 */
#include "toolkit/vstguibase.h"

namespace VSTGUI {

void CBaseObject::forget()
{
    if (--nbReference == 0) {
        beforeDelete();
        delete this;
    }
}

} // namespace VSTGUI
