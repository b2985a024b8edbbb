// The processor component through the built bundle: buses, sample sizes, activation and
// the messages it exchanges with its controller.
#include "tests/host/strict_message.h"
#include "tests/processor/hosted_plugin_test.h"

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zvktest::HostedPlugin;

namespace {

// Named arrangements let each case read as the layout it requests; the processor names buses with
// these two layouts "Mono" and "Stereo".
constexpr SpeakerArrangement kMono = SpeakerArr::kMono;
constexpr SpeakerArrangement kStereo = SpeakerArr::kStereo;
// Any other two-channel mask is also stereo enough.
constexpr SpeakerArrangement kSurroundPair = SpeakerArr::kStereoSurround;
// A three-channel layout, used only as a request the processor must refuse.
constexpr SpeakerArrangement kThree = SpeakerArr::k30Cine;

// Each test starts from a plugin that the base fixture's SetUp has already loaded and brought up
// through setUp, so the helpers below can use plugin's component, processor and hostApp at once.
class ProcessorComponentTest : public zvktest::HostedPluginTest {
protected:
    // Checks arrangement and name of audio bus 0 in both directions together, because the tests
    // show that the name follows the channel count while the arrangement keeps the exact mask
    // requested; for example, a surround pair is still named "Stereo In".
    void expectBuses(SpeakerArrangement in, const char* inName, SpeakerArrangement out, const char* outName)
    {
        EXPECT_EQ(plugin->arrangement(kInput, 0), in);
        EXPECT_EQ(plugin->arrangement(kOutput, 0), out);
        EXPECT_EQ(plugin->busName(kAudio, kInput, 0), inName);
        EXPECT_EQ(plugin->busName(kAudio, kOutput, 0), outName);
    }

    // Gets a message the way a plug-in asks its host for one: through the host application's
    // createInstance, with the IMessage id passed as both class id and interface id.
    IPtr<IMessage> newMessage(const char* id)
    {
        void* obj = nullptr;
        TUID iid;
        IMessage::iid.toTUID(iid);
        plugin->hostApp->createInstance(iid, iid, &obj);
        // owned() adopts the reference that createInstance handed over without adding one, so the
        // returned pointer releases it exactly once.
        IPtr<IMessage> message = owned(static_cast<IMessage*>(obj));
        message->setMessageID(id);
        return message;
    }

    // Calls notify on the component's own IConnectionPoint, so each test sees the processor's
    // return code directly; FUnknownPtr gives null if the component lacks that interface.
    tresult notifyProcessor(IMessage* message)
    {
        IPtr<IConnectionPoint> point = FUnknownPtr<IConnectionPoint>(plugin->component);
        return point->notify(message);
    }
};

// Checks the state right after initialize: one stereo audio bus in each direction, one event input
// and no event output, zero latency and tail, and an empty process-context requirement mask.
TEST_F(ProcessorComponentTest, InitializeAddsStereoBusesAndOneEventInput)
{
    EXPECT_EQ(plugin->component->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(plugin->component->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(plugin->component->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(plugin->component->getBusCount(kEvent, kOutput), 0);
    expectBuses(kStereo, "Stereo In", kStereo, "Stereo Out");
    BusInfo in = plugin->busInfo(kAudio, kInput, 0);
    EXPECT_EQ(in.channelCount, 2);
    EXPECT_EQ(in.busType, kMain);
    // The flags must be exactly kDefaultActive with no other bit set; the cast matches BusInfo's
    // unsigned flags field.
    EXPECT_EQ(in.flags, static_cast<uint32>(BusInfo::kDefaultActive));
    BusInfo events = plugin->busInfo(kEvent, kInput, 0);
    EXPECT_EQ(plugin->busName(kEvent, kInput, 0), "Event In");
    EXPECT_EQ(events.channelCount, 1);
    EXPECT_EQ(events.busType, kMain);
    EXPECT_EQ(plugin->processor->getLatencySamples(), 0u);
    EXPECT_EQ(plugin->processor->getTailSamples(), 0u);
    // The requirements interface is queried from the component, as a host would; the ASSERT stops
    // the test before a null pointer is used.
    IPtr<IProcessContextRequirements> requirements =
        FUnknownPtr<IProcessContextRequirements>(plugin->component);
    ASSERT_TRUE(requirements);
    EXPECT_EQ(requirements->getProcessContextRequirements(), 0u);
}

// Traces the rule that a one-channel input decides both buses. Mono/mono is taken first. Then,
// with kMono as input, a different one-channel output is overwritten back to kMono. Finally, input
// kSpeakerC moves the output to kSpeakerC as well. The names stay "Mono" throughout because they
// follow the channel count.
TEST_F(ProcessorComponentTest, MonoRequestSetsBothBusesToTheInputArrangement)
{
    EXPECT_EQ(plugin->setBusArrangements({kMono}, {kMono}), kResultTrue);
    expectBuses(kMono, "Mono In", kMono, "Mono Out");
    // Input already mono: a different one-channel output changes nothing.
    const SpeakerArrangement otherMono = Steinberg::Vst::kSpeakerC;
    EXPECT_EQ(plugin->setBusArrangements({kMono}, {otherMono}), kResultTrue);
    expectBuses(kMono, "Mono In", kMono, "Mono Out");
    // A different one-channel input moves both buses to it, the output included.
    EXPECT_EQ(plugin->setBusArrangements({otherMono}, {kMono}), kResultTrue);
    expectBuses(otherMono, "Mono In", otherMono, "Mono Out");
}

// Starting from mono shows that stereo is taken again afterwards. A surround-pair input keeps its
// own mask while the output stays kStereo, and both names still read Stereo.
TEST_F(ProcessorComponentTest, StereoRequestsAreTakenAsTheyCome)
{
    EXPECT_EQ(plugin->setBusArrangements({kMono}, {kMono}), kResultTrue);
    EXPECT_EQ(plugin->setBusArrangements({kStereo}, {kStereo}), kResultTrue);
    expectBuses(kStereo, "Stereo In", kStereo, "Stereo Out");
    EXPECT_EQ(plugin->setBusArrangements({kSurroundPair}, {kStereo}), kResultTrue);
    expectBuses(kSurroundPair, "Stereo In", kStereo, "Stereo Out");
}

// Each refused request is tried from a mono state, so finding stereo afterwards proves that a
// refusal resets both buses to stereo rather than leaving them unchanged.
TEST_F(ProcessorComponentTest, RefusedRequestsFallBackToStereo)
{
    struct Case {
        const char* what;
        std::vector<SpeakerArrangement> in, out;
    };
    const Case mismatches[] = {
        {"mono in, stereo out", {kMono}, {kStereo}},
        {"stereo in, mono out", {kStereo}, {kMono}},
        {"three channels", {kThree}, {kThree}},
        {"no channels", {SpeakerArr::kEmpty}, {SpeakerArr::kEmpty}},
    };
    for (const auto& c : mismatches) {
        SCOPED_TRACE(c.what);
        // Going back to mono in every round keeps the cases independent; without it, each later
        // round would start from the stereo left by the one before, and the stereo check would
        // pass whatever the refusal did.
        ASSERT_EQ(plugin->setBusArrangements({kMono}, {kMono}), kResultTrue);
        EXPECT_EQ(plugin->setBusArrangements(c.in, c.out), kResultFalse);
        expectBuses(kStereo, "Stereo In", kStereo, "Stereo Out");
    }
}

// Unlike the refusals above, a request with the wrong number of buses leaves the earlier mono
// arrangement in place.
TEST_F(ProcessorComponentTest, WrongBusCountsChangeNothing)
{
    ASSERT_EQ(plugin->setBusArrangements({kMono}, {kMono}), kResultTrue);
    EXPECT_EQ(plugin->setBusArrangements({kStereo, kStereo}, {kStereo}), kResultFalse);
    EXPECT_EQ(plugin->setBusArrangements({kStereo}, {}), kResultFalse);
    EXPECT_EQ(plugin->setBusArrangements({}, {}), kResultFalse);
    expectBuses(kMono, "Mono In", kMono, "Mono Out");
    // Null arrays with counts of 1 give kInvalidArgument, a different code from the kResultFalse
    // refusals, and also change nothing.
    EXPECT_EQ(plugin->processor->setBusArrangements(nullptr, 1, nullptr, 1), kInvalidArgument);
    expectBuses(kMono, "Mono In", kMono, "Mono Out");
}

// A fresh instance made with create() alone lets the test reach the component before initialize.
// Requests are refused until initialize; terminate removes the buses, bringing the count to 0, and
// refuses requests again until the next initialize adds them back.
TEST_F(ProcessorComponentTest, BusRequestsBeforeInitializeAndAfterTerminateAreRefused)
{
    plugin->tearDown();
    HostedPlugin fresh(module);
    ASSERT_TRUE(fresh.create()) << fresh.error();
    EXPECT_EQ(fresh.setBusArrangements({kStereo}, {kStereo}), kResultFalse);
    ASSERT_EQ(fresh.initializeComponent(), kResultOk);
    EXPECT_EQ(fresh.setBusArrangements({kStereo}, {kStereo}), kResultTrue);
    EXPECT_EQ(fresh.component->terminate(), kResultOk);
    EXPECT_EQ(fresh.component->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(fresh.setBusArrangements({kStereo}, {kStereo}), kResultFalse);
    // Initialising again brings the buses back.
    EXPECT_EQ(fresh.initializeComponent(), kResultOk);
    EXPECT_EQ(fresh.component->getBusCount(kAudio, kInput), 1);
}

// Only kSample32 and kSample64 are accepted; the symbolic values 2 and -1 are refused by
// canProcessSampleSize, and setupProcessing answers kResultFalse for 2. Setting 64 and then 32
// shows that the size can be switched back.
TEST_F(ProcessorComponentTest, SampleSizes)
{
    EXPECT_EQ(plugin->processor->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(plugin->processor->canProcessSampleSize(kSample64), kResultTrue);
    EXPECT_EQ(plugin->processor->canProcessSampleSize(2), kResultFalse);
    EXPECT_EQ(plugin->processor->canProcessSampleSize(-1), kResultFalse);
    EXPECT_EQ(plugin->setupProcessing(48000.0, 512, kSample64), kResultOk);
    EXPECT_EQ(plugin->setupProcessing(48000.0, 512, kSample32), kResultOk);
    EXPECT_EQ(plugin->setupProcessing(48000.0, 512, 2), kResultFalse);
}

TEST_F(ProcessorComponentTest, SetActiveTellsTheControllerEachTime)
{
    ASSERT_TRUE(plugin->toController);
    // Messages gathered during setup are dropped, so exactly the four setActive messages below are
    // counted.
    plugin->toController->messages.clear();
    // Processing is set up before activation, as a host does it.
    ASSERT_EQ(plugin->setupProcessing(96000.0), kResultOk);
    EXPECT_EQ(plugin->setActive(true), kResultOk);
    EXPECT_EQ(plugin->setActive(false), kResultOk);
    EXPECT_EQ(plugin->setActive(true), kResultOk);
    EXPECT_EQ(plugin->setActive(false), kResultOk);
    const std::vector<std::string> expected = {"AGain::setActive (true)", "AGain::setActive (false)",
                                               "AGain::setActive (true)", "AGain::setActive (false)"};
    // Each call, true or false, sends one text, and the texts arrive in call order.
    EXPECT_EQ(plugin->toController->texts(), expected);
    // The controller took each of them.
    for (const auto& m : plugin->toController->messages)
        EXPECT_EQ(m.result, kResultOk) << m.text;
}

// With no peer to send to, setActive still returns kResultOk, so sending its message is not a
// condition of success.
TEST_F(ProcessorComponentTest, SetActiveWithoutAPeerStillSucceeds)
{
    plugin->disconnect();
    EXPECT_EQ(plugin->setActive(true), kResultOk);
    EXPECT_EQ(plugin->setActive(false), kResultOk);
}

// The processor prints its fixed prefix and the "Text" attribute to stderr, which is captured
// around the notify call. A missing attribute is refused further below.
TEST_F(ProcessorComponentTest, TextMessageIsPrintedToStandardError)
{
    auto message = newMessage("TextMessage");
    // The char16_t literal is passed as the SDK's 16-bit TChar through a cast.
    message->getAttributes()->setString("Text", reinterpret_cast<const TChar*>(u"abc"));
    ::testing::internal::CaptureStderr();
    tresult result = notifyProcessor(message);
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, kResultOk);
    EXPECT_EQ(printed, "[AGain] received: abc\n");

    // Through the connection as the controller would send it, non-ASCII as UTF-8.
    auto accented = newMessage("TextMessage");
    accented->getAttributes()->setString("Text", reinterpret_cast<const TChar*>(u"gr\u00fc\u00df"));
    ::testing::internal::CaptureStderr();
    // Here the message goes through the hosted plugin's toProcessor connection point instead of
    // the component directly, and the printed line must match in the same way.
    result = plugin->toProcessor->notify(accented);
    printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, kResultOk);
    // Each of the two UTF-16 units above 0x7F comes out as a two-byte UTF-8 sequence.
    EXPECT_EQ(printed, "[AGain] received: gr\xc3\xbc\xc3\x9f\n");
}

// Only a "MyData" block of exactly 100 bytes whose byte 1 equals 1 prints anything; 99 or 101
// bytes, or byte 1 set to 2 or 0, print nothing. Every case still returns kResultOk, so size and
// content decide only the print.
TEST_F(ProcessorComponentTest, BinaryMessagePrintsOnlyForTheRightBlock)
{
    struct Case {
        const char* what;
        size_t size;
        uint8_t byte1;
        bool prints;
    };
    const Case cases[] = {
        {"100 bytes, byte 1 set", 100, 1, true}, {"99 bytes", 99, 1, false},     {"101 bytes", 101, 1, false},
        {"byte 1 is 2", 100, 2, false},          {"byte 1 is 0", 100, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All bytes are zero except byte 1, which is the only content varied.
        std::vector<uint8_t> block(c.size, 0);
        block[1] = c.byte1;
        auto message = newMessage("BinaryMessage");
        message->getAttributes()->setBinary("MyData", block.data(), static_cast<uint32>(block.size()));
        ::testing::internal::CaptureStderr();
        tresult result = notifyProcessor(message);
        std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, kResultOk);
        EXPECT_EQ(printed, c.prints ? "[AGain] received the binary message!\n" : "");
    }
}

// A null message gives kInvalidArgument. An unknown id, or a known id without its attribute, gives
// kResultFalse. By contrast, a present but wrong binary block above still gives kResultOk.
TEST_F(ProcessorComponentTest, UnreadableMessagesAreRefused)
{
    EXPECT_EQ(notifyProcessor(nullptr), kInvalidArgument);
    EXPECT_EQ(notifyProcessor(newMessage("SomethingElse")), kResultFalse);
    EXPECT_EQ(notifyProcessor(newMessage("BinaryMessage")), kResultFalse); // no "MyData"
    EXPECT_EQ(notifyProcessor(newMessage("TextMessage")), kResultFalse);   // no "Text"
}

// A message whose attribute list is missing (a host's own message class may do that).
class BareMessage : public IMessage {
public:
    // The id pointer is stored, not copied, so the string must outlive the object; the tests pass
    // literals.
    explicit BareMessage(const char* id) : messageId(id) {}
    const char* PLUGIN_API getMessageID() override { return messageId; }
    void PLUGIN_API setMessageID(const char* id) override { messageId = id; }
    // A null list is what the test below feeds to the processor, which answers kResultFalse
    // instead of reading it.
    IAttributeList* PLUGIN_API getAttributes() override { return nullptr; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    // Reference counting does nothing here: instances live on the stack, and addRef and release
    // always report 1 and never delete.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    const char* messageId;
};

// Both known ids arriving without an attribute list are refused with kResultFalse.
TEST_F(ProcessorComponentTest, MessageWithoutAttributeListIsRefusedNotCrashed)
{
    BareMessage binary("BinaryMessage");
    BareMessage text("TextMessage");
    EXPECT_EQ(notifyProcessor(&binary), kResultFalse);
    EXPECT_EQ(notifyProcessor(&text), kResultFalse);
}

// Long texts and malformed UTF-16 from a host that copies exactly what is asked for: the
// text is cut, bad units are replaced, and nothing throws or reads past a buffer.
TEST_F(ProcessorComponentTest, AnyTextMessageIsPrintedSafely)
{
    // Each case pairs a text with the exact line expected after the prefix. A fresh StrictMessage
    // per case keeps earlier texts out, and every case must return kResultOk.
    for (const auto& c : zvktest::hostileTexts()) {
        SCOPED_TRACE(c.what);
        zvktest::StrictMessage message("TextMessage");
        message.attributes.setText("Text", c.text);
        ::testing::internal::CaptureStderr();
        const tresult result = notifyProcessor(&message);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, kResultOk);
        EXPECT_EQ(printed, "[AGain] received: " + c.printed + "\n");
    }
}

} // namespace
