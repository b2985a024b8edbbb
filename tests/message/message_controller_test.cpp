// The "MessageController" sub-controller with the real controller: in the editor built from
// the bundle's description (off screen), and on its own with hand-made views.
#include "tests/editor/editor_fixture.h"

#include "editor/message_controller.h"
#include "processor/parameter_ids.h"
#include "public.sdk/source/common/memorystream.h"
#include "sdk/utf16_text.h"

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace zvktest {
namespace {

// One message as the peer saw it: its ID, the "Text" attribute converted to UTF-8, and the bytes
// of the "MyData" attribute. A field stays empty when the message lacks that attribute.
struct SentMessage {
    std::string id;
    std::string text;
    std::vector<uint8_t> data;
};

// The processor's side of the connection: keeps what arrives.
class RecordingPeer : public IConnectionPoint {
public:
    // Each notify appends here in arrival order, so tests check both how many messages came and
    // which came first.
    std::vector<SentMessage> received;

    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    // Each attribute is read on its own, so a missing attribute list or attribute leaves only that
    // field empty and the message is still recorded. A null message ID is recorded as an empty
    // string.
    tresult PLUGIN_API notify(IMessage* message) override
    {
        SentMessage m;
        m.id = message->getMessageID() ? message->getMessageID() : "";
        if (IAttributeList* attributes = message->getAttributes()) {
            // Holds up to 256 UTF-16 units including the terminator. getString is given the size
            // in bytes, which sizeof yields here.
            TChar text[256] = {};
            if (attributes->getString("Text", text, sizeof(text)) == kResultOk)
                m.text = utf16ToUtf8(text, 256);
            const void* data = nullptr;
            uint32 size = 0;
            // The pointer is checked as well as the result, so a success reported without data
            // records no bytes.
            if (attributes->getBinary("MyData", data, size) == kResultOk && data)
                m.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        }
        received.push_back(m);
        return kResultOk;
    }
    // Answers only for IConnectionPoint and FUnknown and hands out this object itself. Any other
    // interface gets a null pointer and kNoInterface.
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, IConnectionPoint::iid) ||
            FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // The counts stay fixed at 1 because the peer is a fixture member that lives as long as the
    // test, so no release may delete it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// The controller state stream carrying this text.
IPtr<MemoryStream> stateWith(const std::u16string& text)
{
    // Built in the layout setState reads: one order byte, zero here, then a fixed block of 128
    // UTF-16 units (256 bytes).
    auto stream = Steinberg::owned(new MemoryStream());
    const char order = 0;
    int32 written = 0;
    stream->write(const_cast<char*>(&order), 1, &written);
    char16_t units[128] = {};
    // At most 127 units go into the zeroed block, so the last unit stays zero and ends the text.
    text.copy(units, 127);
    stream->write(units, sizeof(units), &written);
    // Rewinds so that setState reads from the first byte.
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    return stream;
}

std::string userTextOf(AGainController* controller)
{
    // Reads the stored text over its full fixed length of kUserTextUnits units and converts it to
    // UTF-8.
    return utf16ToUtf8(controller->getUserText(), AGainController::kUserTextUnits);
}

class MessageControllerTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Every test starts with the recording peer connected;
        // WithoutAPeerTheButtonStillSwitchesOff disconnects it again.
        ASSERT_EQ(controller->connect(&peer), kResultOk);
    }
    void TearDown() override
    {
        // Disconnects only when the fixture still holds a controller; the base teardown runs in
        // either case.
        if (controller)
            controller->disconnect(&peer);
        EditorFixture::TearDown();
    }

    // Collects views of type T from the whole tree of the open editor's frame and returns the
    // first one. The default tag -2 matches any tag; any other value matches only views with that
    // tag. Returns null when nothing matches.
    template <class T>
    T* find(int32_t tag = -2)
    {
        std::vector<T*> views;
        editor->getFrame()->getChildViewsOfType<T>(views, true);
        for (T* v : views)
            if (tag == -2 || v->getTag() == tag)
                return v;
        return nullptr;
    }

    void clickSend()
    {
        // The ASSERT only returns from this helper, so a missing send control fails the test but
        // the caller goes on.
        auto* send = find<CControl>(kMessageSendTag);
        ASSERT_NE(send, nullptr);
        // Pressing at the control's centre keeps both events inside its bounds, so the release
        // counts as a click on it.
        CPoint where = send->getViewSize().getCenter();
        // A press and a release over the button, as a click gives them.
        send->onMouseDown(where, CButtonState(kLButton));
        send->onMouseUp(where, CButtonState(kLButton));
    }

    RecordingPeer peer;
};

TEST_F(MessageControllerTest, TheEditorsEditShowsTheMessageTextAndIsListedWhileOpen)
{
    // No text sub-controller is listed before the editor opens; opening it from the description
    // lists exactly one.
    EXPECT_TRUE(controller->getTextSubControllers().empty());
    ASSERT_NE(openEditor(), nullptr);
    ASSERT_EQ(controller->getTextSubControllers().size(), 1u);
    auto* edit = find<CTextEdit>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(controller->getTextSubControllers()[0]->getBoundTextEdit(), edit);
    // "Hello Fifth!" is the controller's starting text, which the edit shows once it is bound.
    EXPECT_EQ(std::string(edit->getText()), "Hello Fifth!");

    // After closing, setState must update only the stored text, since no listed sub-controller is
    // left to reach an edit.
    editor->close();
    EXPECT_TRUE(controller->getTextSubControllers().empty()) << "closing the editor unlists it";
    // A state restored now changes the text only.
    EXPECT_EQ(controller->setState(stateWith(u"After close")), kResultOk);
    EXPECT_EQ(userTextOf(controller), "After close");
}

TEST_F(MessageControllerTest, LeavingTheEditStoresAtMost127Units)
{
    ASSERT_NE(openEditor(), nullptr);
    auto* edit = find<CTextEdit>();
    ASSERT_NE(edit, nullptr);
    std::string typed;
    // 200 letters cycling through a to z, more than the 127 units the state keeps.
    for (int i = 0; i < 200; ++i)
        typed += static_cast<char>('a' + i % 26);
    // The edit gets focus first so that clearing focus afterwards counts as leaving it, which is
    // when the text is stored.
    editor->getFrame()->setFocusView(edit);
    edit->setText(typed);
    EXPECT_EQ(userTextOf(controller), "Hello Fifth!") << "nothing is stored while typing";
    editor->getFrame()->setFocusView(nullptr);
    // Only the first 127 of the 200 letters are kept, one unit less than the 128-unit block.
    EXPECT_EQ(userTextOf(controller), typed.substr(0, 127));

    // The send carries the edit's full text, not the stored one.
    clickSend();
    // One click sends two messages, the text message first; its text holds all 200 letters.
    ASSERT_EQ(peer.received.size(), 2u);
    EXPECT_EQ(peer.received[0].id, "TextMessage");
    EXPECT_EQ(peer.received[0].text, typed);
}

TEST_F(MessageControllerTest, SendGivesTheTextThenTheBinaryMessageAndSwitchesOff)
{
    ASSERT_NE(openEditor(), nullptr);
    clickSend();
    ASSERT_EQ(peer.received.size(), 2u);
    EXPECT_EQ(peer.received[0].id, "TextMessage");
    EXPECT_EQ(peer.received[0].text, "Hello Fifth!");
    EXPECT_EQ(peer.received[1].id, "BinaryMessage");
    // The binary message carries 100 bytes counting from 0 to 99.
    ASSERT_EQ(peer.received[1].data.size(), 100u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(peer.received[1].data[i], i);
    // After a send the button is set back to 0, ready to be pressed again.
    EXPECT_EQ(find<CControl>(kMessageSendTag)->getValue(), 0.f);
    EXPECT_TRUE(recorder.edits.empty()) << "the send button is no parameter";

    // Pressed again: the same again.
    clickSend();
    EXPECT_EQ(peer.received.size(), 4u);
}

TEST_F(MessageControllerTest, ARestoredStateReachesTheOpenEdit)
{
    ASSERT_NE(openEditor(), nullptr);
    // The state holds é as one UTF-16 unit (U+00E9), and the edit shows it as the two UTF-8 bytes
    // C3 A9.
    EXPECT_EQ(controller->setState(stateWith(u"Restored \u00e9t\u00e9")), kResultOk);
    EXPECT_EQ(std::string(find<CTextEdit>()->getText()), "Restored \xc3\xa9t\xc3\xa9");
}

TEST_F(MessageControllerTest, WithoutAPeerTheButtonStillSwitchesOff)
{
    // With the peer gone nothing arrives, yet the button is still reset.
    controller->disconnect(&peer);
    ASSERT_NE(openEditor(), nullptr);
    clickSend();
    EXPECT_TRUE(peer.received.empty());
    EXPECT_EQ(find<CControl>(kMessageSendTag)->getValue(), 0.f);
}

// On its own: the sub-controller with hand-made views.
class MessageSubControllerTest : public MessageControllerTest {
protected:
    void SetUp() override
    {
        MessageControllerTest::SetUp();
        // Made straight from the controller with no description and no views. The test owns it,
        // and TearDown deletes it.
        IController* made = controller->createSubController("MessageController", nullptr, nullptr);
        sub = dynamic_cast<AGainController::MessageController*>(made);
        ASSERT_NE(sub, nullptr);
    }
    void TearDown() override
    {
        // Deleting the sub-controller unlists it. TheDestructorUnlistsAndStopsListening sets sub
        // to null first, so there this delete does nothing.
        delete sub;
        MessageControllerTest::TearDown();
    }

    CTextEdit* newEdit(const char* text = "")
    {
        // Tag -1 and no listener, so the edit stays plain until verifyView binds it.
        return new CTextEdit(CRect(0, 0, 100, 20), nullptr, -1, text);
    }

    AGainController::MessageController* sub = nullptr;
};

TEST_F(MessageSubControllerTest, OnlyTheExactNameMakesOne)
{
    // A different case, a trailing space, a prefix, the empty name and a null name all fail, and
    // the list keeps only the one sub-controller from SetUp.
    for (const char* name : {"messagecontroller", "MessageController ", "Message", ""})
        EXPECT_EQ(controller->createSubController(name, nullptr, nullptr), nullptr) << name;
    EXPECT_EQ(controller->createSubController(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(controller->getTextSubControllers().size(), 1u);
}

TEST_F(MessageSubControllerTest, OnlyTheLastEditIsBound)
{
    CTextEdit* first = newEdit();
    CTextEdit* second = newEdit();
    CTextLabel* label = new CTextLabel(CRect(0, 0, 10, 10), "label");
    const UIAttributes attributes;
    // verifyView hands each view back unchanged. Each edit it sees is given the stored text, but
    // only the last edit seen stays bound, and the label is skipped.
    EXPECT_EQ(sub->verifyView(first, attributes, nullptr), first);
    EXPECT_EQ(sub->verifyView(label, attributes, nullptr), label);
    EXPECT_EQ(sub->verifyView(second, attributes, nullptr), second);
    EXPECT_EQ(sub->getBoundTextEdit(), second);
    EXPECT_EQ(std::string(first->getText()), "Hello Fifth!");
    EXPECT_EQ(std::string(label->getText()), "label") << "labels are left alone";

    // A restored state reaches only the bound edit; the first edit keeps its earlier text.
    controller->setState(stateWith(u"Only the second"));
    EXPECT_EQ(std::string(second->getText()), "Only the second");
    EXPECT_EQ(std::string(first->getText()), "Hello Fifth!");

    first->setText("from the first");
    // Focus loss on an unbound edit stores nothing. On the bound edit, its text becomes the stored
    // text.
    sub->viewLostFocus(first);
    EXPECT_EQ(userTextOf(controller), "Only the second");
    second->setText("from the second");
    sub->viewLostFocus(second);
    EXPECT_EQ(userTextOf(controller), "from the second");

    // The first edit going first must not reach the sub-controller; the second unbinds it.
    first->forget();
    // Releasing the bound edit clears the binding.
    second->forget();
    EXPECT_EQ(sub->getBoundTextEdit(), nullptr);
    label->forget();
}

TEST_F(MessageSubControllerTest, SendsOnlyForTag1000AboveOneHalf)
{
    CTextEdit* edit = newEdit();
    sub->verifyView(edit, UIAttributes(), nullptr);
    // Each case gets a fresh button that reports to the sub-controller. Only the send tag with a
    // value strictly above 0.5 sends: 0.5 itself and 0 send nothing, and other tags never send.
    // With an edit bound, a send is two messages.
    const struct {
        int32_t tag;
        float value;
        size_t messages;
    } cases[] = {{kMessageSendTag, 0.5f, 0},
                 {kMessageSendTag, 0.f, 0},
                 {31, 1.f, 0},
                 {0, 1.f, 0},
                 {kMessageSendTag, 0.51f, 2}};
    for (const auto& c : cases) {
        peer.received.clear();
        CControl* control = new COnOffButton(CRect(0, 0, 10, 10), sub, c.tag);
        control->setValue(c.value);
        sub->controlEndEdit(control);
        EXPECT_EQ(peer.received.size(), c.messages) << c.tag << " " << c.value;
        // A button that sent is reset to 0; any other keeps the value it was given.
        EXPECT_EQ(control->getValue(), c.messages ? 0.f : c.value);
        sub->valueChanged(control);
        sub->controlBeginEdit(control);
        EXPECT_EQ(peer.received.size(), c.messages) << "valueChanged and controlBeginEdit send nothing";
        control->forget();
    }
    edit->forget();
}

TEST_F(MessageSubControllerTest, WithoutAnEditTheSendSkipsTheText)
{
    CControl* control = new COnOffButton(CRect(0, 0, 10, 10), sub, kMessageSendTag);
    control->setValue(1.f);
    sub->controlEndEdit(control);
    // With no bound edit, only the binary message goes out.
    ASSERT_EQ(peer.received.size(), 1u);
    EXPECT_EQ(peer.received[0].id, "BinaryMessage");
    control->forget();
}

TEST_F(MessageSubControllerTest, TheDestructorUnlistsAndStopsListening)
{
    CTextEdit* edit = newEdit();
    sub->verifyView(edit, UIAttributes(), nullptr);
    // A second sub-controller makes the list two long, so the test can see that the destructor
    // removes only its own entry.
    IController* other = controller->createSubController("MessageController", nullptr, nullptr);
    ASSERT_EQ(controller->getTextSubControllers().size(), 2u);
    delete sub;
    sub = nullptr;
    ASSERT_EQ(controller->getTextSubControllers().size(), 1u);
    EXPECT_EQ(controller->getTextSubControllers()[0], other);
    // The edit outlives it and must not call back into it.
    edit->setText("x");
    edit->takeFocus();
    edit->looseFocus();
    edit->forget();
    // Deleting the last sub-controller leaves the list empty.
    delete other;
    EXPECT_TRUE(controller->getTextSubControllers().empty());
}

} // namespace
} // namespace zvktest
