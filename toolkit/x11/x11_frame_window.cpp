/*
 * Adapts an X11::Window to a CFrame. The window calls back into this object as its WindowClient
 * for drawing, pointer, wheel and key input. Those callbacks turn the window's button and modifier
 * bits and virtual keys into the toolkit's CButtonState, VstKeyCode and VKEY values, then hand
 * them to the frame's platformOn* methods. The frame reaches the window in the other direction
 * through invalidRect and setWantsKeyboard. installAsPlatformFactory registers createForFrame, so
 * only kX11EmbedWindowID parents get such a window; any other platform type yields null.
 */
#include "toolkit/x11/x11_frame_window.h"

#include "toolkit/cdrawcontext.h"
#include "toolkit/cframe.h"

#include <cmath>

namespace VSTGUI {
namespace X11 {
namespace {

// Only shift, control and alt are carried over; any other window modifier bit is dropped.
int32_t modifierButtons(uint32_t modifiers)
{
    int32_t state = 0;
    if (modifiers & WindowClient::kShift)
        state |= kShift;
    if (modifiers & WindowClient::kControl)
        state |= kControl;
    if (modifiers & WindowClient::kAlt)
        state |= kAlt;
    return state;
}

// Window buttons (low byte) and modifiers (next byte) as the toolkit's button state.
CButtonState buttonState(uint32_t buttons)
{
    // Window::handleEvent packs the modifiers with `<< 8`. For example, a shift-left-click arrives
    // as kLeft | kShift << 8 and becomes kLButton | kShift here.
    int32_t state = modifierButtons(buttons >> 8);
    if (buttons & WindowClient::kLeft)
        state |= kLButton;
    if (buttons & WindowClient::kMiddle)
        state |= kMButton;
    if (buttons & WindowClient::kRight)
        state |= kRButton;
    if (buttons & WindowClient::kDoubleClick)
        state |= kDoubleClick;
    return CButtonState(state);
}

// A key with no toolkit counterpart gives 0, so the VstKeyCode then carries only its character.
unsigned char virtualKey(WindowClient::VirtualKey key)
{
    switch (key) {
    case WindowClient::kKeyBack:
        return VKEY_BACK;
    case WindowClient::kKeyTab:
        return VKEY_TAB;
    case WindowClient::kKeyReturn:
        return VKEY_RETURN;
    case WindowClient::kKeyEscape:
        return VKEY_ESCAPE;
    case WindowClient::kKeyDelete:
        return VKEY_DELETE;
    case WindowClient::kKeyLeft:
        return VKEY_LEFT;
    case WindowClient::kKeyRight:
        return VKEY_RIGHT;
    case WindowClient::kKeyUp:
        return VKEY_UP;
    case WindowClient::kKeyDown:
        return VKEY_DOWN;
    case WindowClient::kKeyHome:
        return VKEY_HOME;
    case WindowClient::kKeyEnd:
        return VKEY_END;
    case WindowClient::kKeyEnter:
        return VKEY_ENTER;
    default:
        return 0;
    }
}

// The parent pointer carries an X11 window id, which is narrowed to 32 bits.
std::unique_ptr<IPlatformWindow> createForFrame(CFrame& frame, void* parent, PlatformType type)
{
    if (type != PlatformType::kX11EmbedWindowID)
        return nullptr;
    return FrameWindow::open(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parent)), frame);
}

} // namespace

// The window gets the frame's size rounded to whole pixels, so 400.5 × 300.2 becomes 401 × 300.
// The FrameWindow exists first because Window::create takes it as its client. On failure, `result`
// destroys that half-built object.
std::unique_ptr<FrameWindow> FrameWindow::open(uint32_t parent, CFrame& frame)
{
    CRect size;
    frame.getSize(size);
    std::unique_ptr<FrameWindow> result(new FrameWindow(frame));
    result->window = Window::create(parent, static_cast<int>(std::lround(size.getWidth())),
                                    static_cast<int>(std::lround(size.getHeight())), *result);
    if (!result->window)
        return nullptr;
    return result;
}

void FrameWindow::installAsPlatformFactory()
{
    setPlatformWindowFactory(&createForFrame);
}

void FrameWindow::invalidRect(const CRect& deviceRect)
{
    // The invalid area goes on as left, top, width and height.
    window->invalidate(deviceRect.left, deviceRect.top, deviceRect.getWidth(), deviceRect.getHeight());
}

void FrameWindow::drawArea(cairo_t* context, double x, double y, double width, double height)
{
    // The draw context spans the whole window, and platformDrawRect redraws only the asked-for
    // area. Window::drawInvalid has already clipped the cairo context to the invalid rectangles.
    CDrawContext drawContext(context, CRect(0, 0, window->width(), window->height()));
    frame.platformDrawRect(&drawContext, CRect(x, y, x + width, y + height));
}

void FrameWindow::mouseDown(double x, double y, uint32_t buttons)
{
    // The focus view is read before the click because the click itself may move focus to another
    // view.
    CView* editing = frame.getFocusView();
    CPoint where(x, y);
    frame.platformOnMouseDown(where, buttonState(buttons));
    // A click into the field being edited: the host may have taken the keyboard meanwhile.
    if (editing && frame.getFocusView() == editing)
        window->requestKeyboardFocus();
}

void FrameWindow::setWantsKeyboard(bool wanted)
{
    // Only a view that takes keys asks: a click on a knob leaves the host's shortcuts alone.
    if (!window)
        return;
    if (wanted)
        window->requestKeyboardFocus();
    else
        window->releaseKeyboardFocus();
}

void FrameWindow::keyboardLost()
{
    // Like a click elsewhere: the edit ends and keeps what was typed.
    frame.setFocusView(nullptr);
}

void FrameWindow::mouseMoved(double x, double y, uint32_t buttons)
{
    CPoint where(x, y);
    frame.platformOnMouseMoved(where, buttonState(buttons));
}

void FrameWindow::mouseUp(double x, double y, uint32_t buttons)
{
    CPoint where(x, y);
    frame.platformOnMouseUp(where, buttonState(buttons));
}

void FrameWindow::mouseExited()
{
    // (-1, -1) lies outside the frame, and no buttons are reported as held.
    CPoint where(-1, -1);
    frame.platformOnMouseExited(where, CButtonState(0));
}

void FrameWindow::mouseWheel(double x, double y, double distance, uint32_t modifiers)
{
    // Only the vertical axis is used. Window sends +1 or -1 for each wheel step.
    frame.platformOnMouseWheel(CPoint(x, y), kMouseWheelAxisY, static_cast<float>(distance),
                               CButtonState(modifierButtons(modifiers)));
}

bool FrameWindow::keyDown(const Key& key)
{
    // The character comes from the window's keymap and the virtual key from virtualKey. The result
    // tells whether the frame used the key.
    VstKeyCode code;
    code.character = static_cast<int32_t>(key.character);
    code.virt = virtualKey(key.virt);
    if (key.modifiers & WindowClient::kShift)
        code.modifier |= MODIFIER_SHIFT;
    if (key.modifiers & WindowClient::kAlt)
        code.modifier |= MODIFIER_ALTERNATE;
    if (key.modifiers & WindowClient::kControl)
        code.modifier |= MODIFIER_CONTROL;
    return frame.platformOnKeyDown(code);
}

} // namespace X11
} // namespace VSTGUI
