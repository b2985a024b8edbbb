/*
 * Interface through which a view tells observers about size changes (with the old rectangle),
 * attachment, removal, focus changes and coming deletion; ViewListenerAdapter gives empty bodies
 * so an observer overrides only the calls it needs.
 */
#pragma once
// Observers of a view's life: size, attachment, focus, deletion.

#include "toolkit/crect.h"

namespace VSTGUI {

class CView;

class IViewListener {
public:
    // Virtual so that deleting an observer through an IViewListener pointer runs the derived
    // destructor.
    virtual ~IViewListener() = default;
    virtual void viewSizeChanged(CView* view, const CRect& oldSize) = 0;
    virtual void viewAttached(CView* view) = 0;
    virtual void viewRemoved(CView* view) = 0;
    virtual void viewLostFocus(CView* view) = 0;
    virtual void viewTookFocus(CView* view) = 0;
    virtual void viewWillDelete(CView* view) = 0;
};

// Does nothing unless overridden.
class ViewListenerAdapter : public IViewListener {
public:
    void viewSizeChanged(CView* view, const CRect& oldSize) override {}
    void viewAttached(CView* view) override {}
    void viewRemoved(CView* view) override {}
    void viewLostFocus(CView* view) override {}
    void viewTookFocus(CView* view) override {}
    void viewWillDelete(CView* view) override {}
};

} // namespace VSTGUI
