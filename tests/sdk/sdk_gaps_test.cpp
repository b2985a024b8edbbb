// The two gaps of the packaged SDK: interface ids declared but never defined, and a host
// application object that cannot hand out its interface support.
#include "sdk/hosting/test_host_application.h"

#include "public.sdk/source/common/pluginview.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstpluginterfacesupport.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Each id is defined once and carries the interface's published words.
TEST(SdkGaps, EditorInterfaceIdsAreDefined)
{
    // Each case keeps a reference to the interface's static id rather than a copy, so the test
    // only links when every listed id has a definition, and the comparison then reads that defined
    // symbol.
    struct Case {
        const char* name;
        const FUID& iid;
        uint32 words[4];
    };
    const Case cases[] = {
        {"IPlugView", IPlugView::iid, {0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29}},
        {"IPlugFrame", IPlugFrame::iid, {0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3}},
        {"IPlugViewContentScaleSupport",
         IPlugViewContentScaleSupport::iid,
         {0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F}},
        {"Linux::IEventHandler", Linux::IEventHandler::iid, {0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983}},
        {"Linux::ITimerHandler", Linux::ITimerHandler::iid, {0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9}},
        {"Linux::IRunLoop", Linux::IRunLoop::iid, {0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389}},
    };
    // SCOPED_TRACE tags any failure inside the loop with the interface name, because the six
    // comparisons are otherwise indistinguishable in the output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The id built from the four 32-bit words must equal the defined id; a single wrong word
        // fails only the case it belongs to.
        EXPECT_EQ(c.iid, FUID(c.words[0], c.words[1], c.words[2], c.words[3]));
    }
}

// The SDK's own view base answers for IPlugView with the id defined here.
TEST(SdkGaps, PluginViewAnswersForIPlugView)
{
    // The view starts with one reference from new, and a successful queryInterface adds a second,
    // so two releases are needed to balance it.
    auto* view = new CPluginView(nullptr);
    void* obj = nullptr;
    ASSERT_EQ(view->queryInterface(IPlugView::iid, &obj), kResultOk);
    // The handed-out pointer must be the IPlugView base of the same object, not merely some
    // non-null pointer.
    EXPECT_EQ(obj, static_cast<IPlugView*>(view));
    static_cast<IPlugView*>(obj)->release();
    view->release();
}

TEST(SdkGaps, HostApplicationHandsOutItsInterfaceSupport)
{
    // owned() adopts the reference from new, so the IPtr holds exactly one and releases it when
    // the test ends.
    IPtr<TestHostApplication> host = owned(new TestHostApplication());
    // The id is registered through the host's own accessor before any query, so the check below
    // passes only if queryInterface hands out this same support object rather than a fresh, empty
    // one.
    host->getPlugInterfaceSupport()->addPlugInterfaceSupported(IPlugView::iid);

    void* obj = nullptr;
    ASSERT_EQ(host->queryInterface(IPlugInterfaceSupport::iid, &obj), kResultOk);
    auto* support = static_cast<IPlugInterfaceSupport*>(obj);
    EXPECT_EQ(support->isPlugInterfaceSupported(IPlugView::iid), kResultTrue);
    // An id that was never added must not come back as true; EXPECT_NE accepts any other result
    // code.
    EXPECT_NE(support->isPlugInterfaceSupported(FUID(1, 2, 3, 4)), kResultTrue);
    support->release();

    // The same out-pointer is reused; IHostApplication must resolve to the host object itself.
    ASSERT_EQ(host->queryInterface(IHostApplication::iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IHostApplication*>(host.get()));
    static_cast<IHostApplication*>(obj)->release();
    ASSERT_EQ(host->queryInterface(FUnknown::iid, &obj), kResultOk);
    static_cast<FUnknown*>(obj)->release();
    // An interface the host does not have must give kNoInterface and clear the out-pointer.
    EXPECT_EQ(host->queryInterface(IMessage::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
}

TEST(SdkGaps, HostApplicationMakesMessagesAndAttributeLists)
{
    IPtr<TestHostApplication> host = owned(new TestHostApplication());
    // The buffer is zeroed, so a getName that reports success but writes nothing leaves name[0] at
    // 0 and fails the check.
    String128 name = {};
    EXPECT_EQ(host->getName(name), kResultOk);
    EXPECT_NE(name[0], 0);

    // createInstance takes raw TUIDs, so the FUIDs are converted first; otherId is an id the host
    // has no class for.
    TUID messageId, listId, otherId;
    IMessage::iid.toTUID(messageId);
    IAttributeList::iid.toTUID(listId);
    FUID(1, 2, 3, 4).toTUID(otherId);

    void* obj = nullptr;
    // Class and interface id must both name the message type, and success here is kResultTrue.
    ASSERT_EQ(host->createInstance(messageId, messageId, &obj), kResultTrue);
    IPtr<IMessage> message = owned(static_cast<IMessage*>(obj));
    message->setMessageID("TextMessage");
    EXPECT_STREQ(message->getMessageID(), "TextMessage");
    ASSERT_NE(message->getAttributes(), nullptr);
    // Only one message has been made so far, so the host's count must be exactly 1.
    EXPECT_EQ(host->createdMessages(), 1);

    ASSERT_EQ(host->createInstance(listId, listId, &obj), kResultTrue);
    IPtr<IAttributeList> list = owned(static_cast<IAttributeList*>(obj));
    EXPECT_EQ(list->setInt("n", 7), kResultTrue);

    // obj is preset to a non-null value so the test can see that the failing call clears it.
    obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(host->createInstance(otherId, otherId, &obj), kResultFalse);
    EXPECT_EQ(obj, nullptr);
    // Asking for a message class through the attribute-list interface id is refused, even though
    // both ids are known to the host.
    EXPECT_EQ(host->createInstance(messageId, listId, &obj), kResultFalse);
    // A null out-pointer is rejected with kInvalidArgument rather than counted as failure to
    // create.
    EXPECT_EQ(host->createInstance(messageId, messageId, nullptr), kInvalidArgument);
}

} // namespace
