/*
 * Ties one text edit in the editor to the controller's message text. verifyView binds the edit and
 * fills it, viewLostFocus writes its text back, and viewWillDelete and the destructor drop the
 * binding. The send button posts the text and then a binary message. Only the AGainController form
 * of the template is instantiated here.
 */
#include "editor/message_controller.h"

#include "controller/again_controller.h"
#include "processor/parameter_ids.h"
#include "sdk/utf16_text.h"
#include "toolkit/ccontrol.h"
#include "toolkit/ctextedit.h"

#include <cstring>
#include <string>

namespace Steinberg {
namespace Vst {

namespace {

constexpr const char* kMessageControllerName = "MessageController";
constexpr const char* kBinaryMessageId = "BinaryMessage";
constexpr const char* kBinaryAttributeId = "MyData";
constexpr int kBinaryMessageSize = 100;

} // namespace

template <typename ControllerType>
AGainUIMessageController<ControllerType>::AGainUIMessageController(ControllerType& controller)
    : controller(controller)
{}

template <typename ControllerType>
AGainUIMessageController<ControllerType>::~AGainUIMessageController()
{
    // Unbinding comes first so the edit stops calling into this object. The controller then drops
    // one entry for it, the one createSubController added.
    unbind();
    controller.removeTextSubController(this);
}

template <typename ControllerType>
void AGainUIMessageController<ControllerType>::unbind()
{
    if (boundTextEdit) {
        boundTextEdit->unregisterViewListener(this);
        boundTextEdit = nullptr;
    }
}

template <typename ControllerType>
VSTGUI::CView* AGainUIMessageController<ControllerType>::verifyView(VSTGUI::CView* view,
                                                                    const VSTGUI::UIAttributes& attributes,
                                                                    const VSTGUI::IUIDescription* description)
{
    // Views other than text edits pass through untouched. The edit is filled with the stored text,
    // converted from its fixed kUserTextUnits units.
    if (auto* edit = dynamic_cast<VSTGUI::CTextEdit*>(view)) {
        // Only the last edit is bound. The one before stops reporting to us, so that no edit
        // outliving this sub-controller keeps a pointer to it.
        if (boundTextEdit != edit)
            unbind();
        boundTextEdit = edit;
        edit->registerViewListener(this);
        edit->setText(utf16ToUtf8(controller.getUserText(), ControllerType::kUserTextUnits).c_str());
    }
    return view;
}

template <typename ControllerType>
void AGainUIMessageController<ControllerType>::viewLostFocus(VSTGUI::CView* view)
{
    if (!view || view != boundTextEdit)
        return;
    // The typed UTF-8 becomes UTF-16, and setUserText keeps at most kUserTextUnits - 1 units of
    // it.
    const std::u16string text = utf8ToUtf16(boundTextEdit->getText().get());
    controller.setUserText(text.c_str());
}

template <typename ControllerType>
void AGainUIMessageController<ControllerType>::viewWillDelete(VSTGUI::CView* view)
{
    if (view && view == boundTextEdit)
        unbind();
}

template <typename ControllerType>
void AGainUIMessageController<ControllerType>::controlEndEdit(VSTGUI::CControl* control)
{
    // Acts only on the send tag and a value above 0.5, as 1.0 is. A NaN value fails the test too.
    if (!control || control->getTag() != kMessageSendTag || !(control->getValueNormalized() > 0.5f))
        return;
    // The edit's text as it stands, not the stored text: it may be longer than 127 units.
    // Without a bound edit there is no text to send.
    if (boundTextEdit)
        controller.sendTextMessage(boundTextEdit->getText().get());
    // Reset to 0 and redrawn, so the next press ends its edit above 0.5 again. The binary message
    // goes out even when no edit is bound.
    control->setValue(0.f);
    control->invalid();
    sendBinaryMessage();
}

template <typename ControllerType>
void AGainUIMessageController<ControllerType>::sendBinaryMessage()
{
    IMessage* message = controller.allocateMessage();
    if (!message)
        return;
    message->setMessageID(kBinaryMessageId);
    char data[kBinaryMessageSize];
    // The 100 bytes run 0, 1, 2 up to 99.
    for (int i = 0; i < kBinaryMessageSize; ++i)
        data[i] = static_cast<char>(i);
    // Without an attribute list the message still goes out, only without data.
    if (IAttributeList* attributes = message->getAttributes())
        attributes->setBinary(kBinaryAttributeId, data, kBinaryMessageSize);
    controller.sendMessage(message);
    // Releases the reference that allocateMessage handed over, once sendMessage returns.
    message->release();
}

template <typename ControllerType>
void AGainUIMessageController<ControllerType>::showText(const char* utf8Text)
{
    if (boundTextEdit)
        boundTextEdit->setText(utf8Text ? utf8Text : "");
}

template class AGainUIMessageController<AGainController>;

VSTGUI::IController* AGainController::createSubController(VSTGUI::UTF8StringPtr name,
                                                          const VSTGUI::IUIDescription* description,
                                                          VSTGUI::VST3Editor* editor)
{
    // Any other sub-controller name gets nullptr.
    if (!name || std::strcmp(name, kMessageControllerName) != 0)
        return nullptr;
    auto* subController = new MessageController(*this);
    addTextSubController(subController);
    return subController;
}

void AGainController::showTextInSubControllers(const char* utf8Text)
{
    for (MessageController* subController : textSubControllers)
        subController->showText(utf8Text);
}

} // namespace Vst
} // namespace Steinberg
