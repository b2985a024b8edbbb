// Text messages from the processor reach the connected controller, which prints them.
#include "tests/controller/controller_fixture.h"
#include "tests/host/strict_message.h"

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace zvktest;

namespace {

TEST_F(ControllerFixture, ActivationMessageIsPrintedAsOneLine)
{
    // Processing is set up before activation. Each `setActive` call below then leads to one text
    // message reaching the controller, which both the printout and the recorded messages confirm.
    ASSERT_EQ(plugin->setupProcessing(48000.), kResultOk);
    // The capture starts before the first `setActive`, so the lines printed during both calls are
    // collected. `finish` ends the capture and returns what was written.
    StderrCapture capture;
    ASSERT_EQ(plugin->setActive(true), kResultOk);
    ASSERT_EQ(plugin->setActive(false), kResultOk);
    const std::string printed = capture.finish();

    // Both lines must appear next to each other and in call order, each with the controller's
    // prefix and exactly one newline.
    EXPECT_NE(printed.find("[AGainController] received: AGain::setActive (true)\n"
                           "[AGainController] received: AGain::setActive (false)\n"),
              std::string::npos)
        << printed;
    // `toController` holds what passed through the connection, so the messages themselves are
    // checked as well as the printout. Each delivery must also have returned `kResultOk`.
    ASSERT_EQ(plugin->toController->texts(),
              (std::vector<std::string>{"AGain::setActive (true)", "AGain::setActive (false)"}));
    for (const auto& message : plugin->toController->messages)
        EXPECT_EQ(message.result, kResultOk);
}

TEST_F(ControllerFixture, ReceivedTextIsPrintedAsDataNotAsAFormat)
{
    FUnknownPtr<IConnectionPoint> point(&controller());
    ASSERT_TRUE(point);
    IPtr<IMessage> message;
    {
        TUID cid;
        std::memcpy(cid, IMessage::iid, sizeof(TUID));
        void* obj = nullptr;
        // The message comes from the host application, with the `IMessage` iid as both class and
        // interface id. `owned` adopts the returned reference so the `IPtr` releases it.
        ASSERT_EQ(plugin->hostApp->createInstance(cid, cid, &obj), kResultOk);
        message = owned(static_cast<IMessage*>(obj));
    }
    message->setMessageID("TextMessage");
    // The percent signs and `%s %n` would act as directives if the text were used as a format. The
    // expected output shows them verbatim.
    message->getAttributes()->setString("Text", u"100% %s %n");

    StderrCapture capture;
    EXPECT_EQ(point->notify(message), kResultOk);
    EXPECT_EQ(capture.finish(), "[AGainController] received: 100% %s %n\n");
}

// Long texts and malformed UTF-16 from a host that copies exactly what is asked for, and
// a message without an attribute list: nothing throws, crashes or reads past a buffer.
TEST_F(ControllerFixture, AnyTextMessageIsPrintedSafely)
{
    FUnknownPtr<IConnectionPoint> point(&controller());
    ASSERT_TRUE(point);
    for (const auto& c : hostileTexts()) {
        SCOPED_TRACE(c.what);
        StrictMessage message("TextMessage");
        message.attributes.setText("Text", c.text);
        StderrCapture capture;
        EXPECT_EQ(point->notify(&message), kResultOk);
        EXPECT_EQ(capture.finish(), "[AGainController] received: " + c.printed + "\n");
    }

    // Three messages must print nothing and return `kResultFalse`: one with no attribute list, one
    // with no `Text` attribute, and one with another message ID. A null message returns
    // `kInvalidArgument`.
    StrictMessage bare("TextMessage", /*withAttributes=*/false);
    StrictMessage noText("TextMessage");
    StrictMessage other("SomethingElse");
    other.attributes.setText("Text", u"abc");
    StderrCapture capture;
    EXPECT_EQ(point->notify(&bare), kResultFalse);
    EXPECT_EQ(point->notify(&noText), kResultFalse);
    EXPECT_EQ(point->notify(&other), kResultFalse);
    EXPECT_EQ(point->notify(nullptr), kInvalidArgument);
    EXPECT_EQ(capture.finish(), "");
}

} // namespace
