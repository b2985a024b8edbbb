#pragma once
// The sub-controller behind the UI description's "MessageController" group: it shows the edit
// controller's message text in the group's text edit, takes the typed text back when the edit
// loses focus, and on the send button (tag 1000) sends the text and a binary message to the
// processor. It stands in the controller's list for its whole life, so that a restored state
// reaches the open edit.
#include "toolkit/icontroller.h"
#include "toolkit/iviewlistener.h"

namespace VSTGUI {
class CTextEdit;
}

namespace Steinberg {
namespace Vst {

template <typename ControllerType>
class AGainUIMessageController : public VSTGUI::IController, public VSTGUI::ViewListenerAdapter {
public:
    explicit AGainUIMessageController(ControllerType& controller);
    ~AGainUIMessageController() override;

    // IController
    void valueChanged(VSTGUI::CControl* control) override {}
    void controlBeginEdit(VSTGUI::CControl* control) override {}
    void controlEndEdit(VSTGUI::CControl* control) override;
    VSTGUI::CView* verifyView(VSTGUI::CView* view, const VSTGUI::UIAttributes& attributes,
                              const VSTGUI::IUIDescription* description) override;

    // IViewListener
    void viewLostFocus(VSTGUI::CView* view) override;
    void viewWillDelete(VSTGUI::CView* view) override;

    // Puts the (UTF-8) text into the bound edit, if there is one.
    void showText(const char* utf8Text);
    VSTGUI::CTextEdit* getBoundTextEdit() const { return boundTextEdit; }

private:
    void unbind();
    void sendBinaryMessage();

    ControllerType& controller;
    VSTGUI::CTextEdit* boundTextEdit = nullptr;
};

} // namespace Vst
} // namespace Steinberg
