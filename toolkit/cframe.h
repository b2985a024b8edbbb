#pragma once
// The top view of a window. Its view size is in device pixels (zoomed); its children are
// in unzoomed coordinates, scaled by the zoom when drawn and for the mouse.

#include "toolkit/cviewcontainer.h"
#include "toolkit/platform_window.h"

#include <memory>

namespace VSTGUI {

class CFrame;

// What the frame knows of the editor that owns it.
class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual CFrame* getFrame() const { return frame; }
    virtual int32_t getKnobMode() const;
    virtual bool beforeSizeChange(const CRect& newSize, const CRect& oldSize) { return true; }
    virtual void doIdleStuff() {}

protected:
    CFrame* frame{nullptr};
};

class CFrame : public CViewContainer {
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor = nullptr);
    ~CFrame() override;

    // Opens the native window through the platform window factory. False when none is set
    // or the window cannot be made.
    bool open(void* parent, PlatformType type = PlatformType::kDefaultNative);
    // Uses a window made elsewhere (owned by the frame from now on).
    void setPlatformWindow(std::unique_ptr<IPlatformWindow> window);
    IPlatformWindow* getPlatformWindow() const { return platformWindow.get(); }
    // Removes every view, drops the window and forgets the frame's reference.
    void close();

    VSTGUIEditorInterface* getEditor() const { return editor; }
    void setEditor(VSTGUIEditorInterface* e) { editor = e; }

    // Zoom: scales drawing and mouse coordinates; the frame's size follows.
    bool setZoom(double zoomFactor);
    double getZoom() const { return zoom; }
    // Size in device pixels.
    bool setSize(CCoord width, CCoord height);
    bool getSize(CRect& rect) const
    {
        rect = size;
        return true;
    }
    CRect getUnzoomedSize() const;

    // Redraws what is dirty (call from the UI thread timer).
    void idle();

    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }
    void setFocusDrawingEnabled(bool state) { focusDrawing = state; }
    bool focusDrawingEnabled() const { return focusDrawing; }
    void setFocusColor(const CColor& color) { focusColor = color; }
    CColor getFocusColor() const { return focusColor; }
    void setFocusWidth(CCoord width) { focusWidth = width; }
    CCoord getFocusWidth() const { return focusWidth; }
    int32_t getKnobMode() const;

    // Entry points for the platform window (device pixel coordinates).
    void platformDrawRect(CDrawContext* context, const CRect& rect);
    CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons);
    bool platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                              const CButtonState& buttons);
    bool platformOnKeyDown(VstKeyCode& keyCode);
    bool platformOnKeyUp(VstKeyCode& keyCode);
    void platformOnActivate(bool state) {}

    // CView / CViewContainer
    void invalidRect(const CRect& rect) override;
    bool removeView(CView* view, bool withForget = true) override;
    bool removeAll(bool withForget = true) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;

    // Called by a view that leaves the hierarchy (drops focus and mouse tracking of it).
    void onViewRemoved(CView* view);

private:
    void takeSize(const CRect& newSize);

    VSTGUIEditorInterface* editor;
    std::unique_ptr<IPlatformWindow> platformWindow;
    CView* focusView{nullptr};
    double zoom{1.};
    bool focusDrawing{false};
    CColor focusColor{kRedCColor};
    CCoord focusWidth{2.};
    bool inIdle{false};
};

} // namespace VSTGUI
