// The factory as a host sees it through the built bundle: its description, both class
// descriptions, the class ids, instance creation and reference counting.
#include "tests/host/loaded_module.h"
#include "tests/host/private_data_home.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zvktest::LoadedModule;

namespace {

// The ids as the four words of the class table; the platform lays out the bytes.
const FUID kProcessorId(0x56535430, 0x5A564B7A, 0x766B0000, 0x00000000);
// Only the first word differs from the processor id.
const FUID kControllerId(0x56534530, 0x5A564B7A, 0x766B0000, 0x00000000);

// Each char16 is kept as its low byte, which suffices for the ASCII text compared here. The loop
// stops at the first zero.
std::string narrow16(const char16* text)
{
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

bool allZeroAfter(const char* field, size_t width)
{
    // strnlen is bounded by the width, so a field filled to the end without a terminator counts as
    // length width and passes.
    size_t length = strnlen(field, width);
    for (size_t i = length; i < width; ++i)
        if (field[i] != 0)
            return false;
    return true;
}

class FactoryTest : public ::testing::Test {
protected:
    // The private data home is set once for the suite, before any test loads the bundle.
    static void SetUpTestSuite() { zvktest::usePrivateDataHome(); }
    void SetUp() override { ASSERT_TRUE(module.load(ZVK_BUNDLE_DIR)) << module.error(); }
    LoadedModule module;
};

TEST_F(FactoryTest, FactoryInfoNamesTheVendorWithUnicodeFlag)
{
    PFactoryInfo info;
    ASSERT_EQ(module.factory()->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Morvane");
    // The second check pins the flag's numeric value as well as its name.
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    EXPECT_EQ(info.flags, 16);
    EXPECT_GT(strnlen(info.url, sizeof(info.url)), 0u);
    EXPECT_EQ(std::strncmp(info.email, "mailto:", 7), 0);
    EXPECT_EQ(module.factory()->countClasses(), 2);
}

TEST_F(FactoryTest, ClassIdsAreTheFourWordsOfTheTable)
{
    PClassInfo processor, controller;
    ASSERT_EQ(module.factory()->getClassInfo(0, &processor), kResultOk);
    ASSERT_EQ(module.factory()->getClassInfo(1, &controller), kResultOk);
    uint32 w[4];
    // to4Int gives the four 32-bit words whatever the platform's byte order inside TUID. Class 0
    // must be the processor and class 1 the controller.
    FUID::fromTUID(processor.cid).to4Int(w[0], w[1], w[2], w[3]);
    EXPECT_EQ(w[0], 0x56535430u);
    EXPECT_EQ(w[1], 0x5A564B7Au);
    EXPECT_EQ(w[2], 0x766B0000u);
    EXPECT_EQ(w[3], 0u);
    FUID::fromTUID(controller.cid).to4Int(w[0], w[1], w[2], w[3]);
    EXPECT_EQ(w[0], 0x56534530u);
    EXPECT_EQ(w[1], 0x5A564B7Au);
    EXPECT_EQ(w[2], 0x766B0000u);
    EXPECT_EQ(w[3], 0u);
    EXPECT_EQ(FUID::fromTUID(processor.cid), kProcessorId);
    EXPECT_EQ(FUID::fromTUID(controller.cid), kControllerId);
    EXPECT_STREQ(processor.category, "Audio Module Class");
    EXPECT_STREQ(processor.name, "ZVK");
    EXPECT_EQ(processor.cardinality, PClassInfo::kManyInstances);
}

struct ExpectedClass {
    int32 index;
    const FUID* cid;
    const char* category;
    const char* name;
    uint32 flags;
    const char* subCategories;
};

// These entries follow the factory's class order, and `index` is passed straight to the
// getClassInfo calls.
const ExpectedClass kClasses[] = {
    {0, &kProcessorId, "Audio Module Class", "ZVK", 1, "Fx"},
    {1, &kControllerId, "Component Controller Class", "ZVKController", 0, ""},
};

TEST_F(FactoryTest, ClassInfo2FieldByField)
{
    // owned adopts the reference queryFactory2 hands back without adding one, so the IPtr's
    // release balances it.
    IPtr<IPluginFactory2> factory2 = owned(module.queryFactory2());
    ASSERT_TRUE(factory2);
    for (const auto& expected : kClasses) {
        SCOPED_TRACE(expected.name);
        PClassInfo2 info;
        ASSERT_EQ(factory2->getClassInfo2(expected.index, &info), kResultOk);
        EXPECT_EQ(FUID::fromTUID(info.cid), *expected.cid);
        // 0x7FFFFFFF is the value of kManyInstances.
        EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ(info.category, expected.category);
        EXPECT_STREQ(info.name, expected.name);
        EXPECT_EQ(info.classFlags, expected.flags);
        EXPECT_STREQ(info.subCategories, expected.subCategories);
        EXPECT_STREQ(info.vendor, "");
        EXPECT_STREQ(info.version, "1.0.0.0");
        EXPECT_STREQ(info.sdkVersion, "VST 3.7.6");
        // Fixed-width fields: the text, then zero bytes to the end.
        EXPECT_TRUE(allZeroAfter(info.category, sizeof(info.category)));
        EXPECT_TRUE(allZeroAfter(info.name, sizeof(info.name)));
        EXPECT_TRUE(allZeroAfter(info.subCategories, sizeof(info.subCategories)));
        EXPECT_TRUE(allZeroAfter(info.vendor, sizeof(info.vendor)));
        EXPECT_TRUE(allZeroAfter(info.version, sizeof(info.version)));
        EXPECT_TRUE(allZeroAfter(info.sdkVersion, sizeof(info.sdkVersion)));
    }
    PClassInfo2 beyond;
    // 2 is one past the two classes, and -1 is below the first.
    EXPECT_NE(factory2->getClassInfo2(2, &beyond), kResultOk);
    EXPECT_NE(factory2->getClassInfo2(-1, &beyond), kResultOk);
}

TEST_F(FactoryTest, ClassInfoUnicodeFieldByField)
{
    IPtr<IPluginFactory3> factory3 = owned(module.queryFactory3());
    ASSERT_TRUE(factory3);
    for (const auto& expected : kClasses) {
        SCOPED_TRACE(expected.name);
        PClassInfoW info;
        ASSERT_EQ(factory3->getClassInfoUnicode(expected.index, &info), kResultOk);
        EXPECT_EQ(FUID::fromTUID(info.cid), *expected.cid);
        EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ(info.category, expected.category);
        // In the Unicode info, name, vendor, version and sdkVersion are char16, while category and
        // subCategories stay 8-bit.
        EXPECT_EQ(narrow16(info.name), expected.name);
        EXPECT_EQ(info.classFlags, expected.flags);
        EXPECT_STREQ(info.subCategories, expected.subCategories);
        EXPECT_EQ(narrow16(info.vendor), "");
        EXPECT_EQ(narrow16(info.version), "1.0.0.0");
        EXPECT_EQ(narrow16(info.sdkVersion), "VST 3.7.6");
    }
    EXPECT_EQ(factory3->setHostContext(nullptr), kResultOk);
}

// Every interface each class offers, asked for at creation; the unknown one is refused.
TEST_F(FactoryTest, CreateInstanceGivesEachOfferedInterface)
{
    struct Case {
        const FUID* cid;
        const char* interfaceName;
        FUID iid;
    };
    const Case offered[] = {
        {&kProcessorId, "FUnknown", FUnknown::iid},
        {&kProcessorId, "IComponent", IComponent::iid},
        {&kProcessorId, "IAudioProcessor", IAudioProcessor::iid},
        {&kProcessorId, "IPluginBase", IPluginBase::iid},
        {&kProcessorId, "IConnectionPoint", IConnectionPoint::iid},
        {&kProcessorId, "IProcessContextRequirements", IProcessContextRequirements::iid},
        {&kControllerId, "FUnknown", FUnknown::iid},
        {&kControllerId, "IEditController", IEditController::iid},
        {&kControllerId, "IPluginBase", IPluginBase::iid},
        {&kControllerId, "IConnectionPoint", IConnectionPoint::iid},
        {&kControllerId, "IMidiMapping", IMidiMapping::iid},
    };
    for (const auto& c : offered) {
        SCOPED_TRACE(c.interfaceName);
        void* obj = nullptr;
        // Each interface derives from FUnknown, so the returned pointer can be used as one for
        // reference counting.
        ASSERT_EQ(module.factory()->createInstance(c.cid->toTUID(), c.iid.toTUID(), &obj), kResultOk);
        ASSERT_NE(obj, nullptr);
        auto* unknown = static_cast<FUnknown*>(obj);
        // The host holds exactly one reference: one more and one less bring it back to it.
        EXPECT_EQ(unknown->addRef(), 2u);
        EXPECT_EQ(unknown->release(), 1u);
        EXPECT_EQ(unknown->release(), 0u);
    }

    // The pointer is preset to a non-null value so the test sees the factory write null when it
    // refuses.
    void* obj = reinterpret_cast<void*>(0x1);
    EXPECT_NE(module.factory()->createInstance(kProcessorId.toTUID(), IEditController::iid.toTUID(), &obj),
              kResultOk);
    EXPECT_EQ(obj, nullptr);
    obj = reinterpret_cast<void*>(0x1);
    EXPECT_NE(module.factory()->createInstance(kControllerId.toTUID(), IAudioProcessor::iid.toTUID(), &obj),
              kResultOk);
    EXPECT_EQ(obj, nullptr);
    // A class id that is not in the table.
    const FUID unknownClass(1, 2, 3, 4);
    obj = reinterpret_cast<void*>(0x1);
    EXPECT_NE(module.factory()->createInstance(unknownClass.toTUID(), FUnknown::iid.toTUID(), &obj),
              kResultOk);
    EXPECT_EQ(obj, nullptr);
}

TEST_F(FactoryTest, ProcessorNamesTheControllerClass)
{
    for (const FUID* iid : {&IAudioProcessor::iid, &IComponent::iid}) {
        void* obj = nullptr;
        ASSERT_EQ(module.factory()->createInstance(kProcessorId.toTUID(), iid->toTUID(), &obj), kResultOk);
        auto* unknown = static_cast<FUnknown*>(obj);
        // FUnknownPtr adds a reference through queryInterface. Resetting `component` drops it
        // before the creation reference is released.
        IPtr<IComponent> component = FUnknownPtr<IComponent>(unknown);
        ASSERT_TRUE(component);
        TUID controllerId = {};
        EXPECT_EQ(component->getControllerClassId(controllerId), kResultOk);
        EXPECT_EQ(FUID::fromTUID(controllerId), kControllerId);
        component = nullptr;
        unknown->release();
    }
}

TEST_F(FactoryTest, SameFactoryWhileHeldNewOneAfterFullRelease)
{
    IPluginFactory* first = module.getPluginFactory();
    IPluginFactory* second = module.getPluginFactory();
    EXPECT_EQ(first, module.factory());
    EXPECT_EQ(second, first);
    // The module's own reference plus the two calls.
    EXPECT_EQ(first->addRef(), 4u);
    EXPECT_EQ(first->release(), 3u);
    // The two call references are released, leaving only the module's.
    first->release();
    second->release();

    // Drop the last reference: the next call builds a fresh factory with the same classes.
    IPluginFactory* held = module.factory();
    // Reaching zero destroys the factory, so the next call must build a new one.
    EXPECT_EQ(held->release(), 0u);
    IPluginFactory* fresh = module.getPluginFactory();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->countClasses(), 2);
    PClassInfo2 info;
    IPtr<IPluginFactory2> fresh2 = FUnknownPtr<IPluginFactory2>(fresh);
    ASSERT_TRUE(fresh2);
    ASSERT_EQ(fresh2->getClassInfo2(0, &info), kResultOk);
    EXPECT_STREQ(info.name, "ZVK");
    EXPECT_EQ(FUID::fromTUID(info.cid), kProcessorId);
    ASSERT_EQ(fresh2->getClassInfo2(1, &info), kResultOk);
    EXPECT_STREQ(info.name, "ZVKController");
    // fresh2 is reset first, so only the getPluginFactory reference is left for the module to
    // release.
    fresh2 = nullptr;
    // Hand the fresh factory to the module object, which releases it at unload.
    module.adoptFactory(fresh);
}

TEST_F(FactoryTest, FactoryAnswersOnlyItsInterfaces)
{
    void* obj = nullptr;
    // The refusal must also write null into obj.
    EXPECT_EQ(module.factory()->queryInterface(IComponent::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    for (const FUID* iid :
         {&FUnknown::iid, &IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid}) {
        ASSERT_EQ(module.factory()->queryInterface(iid->toTUID(), &obj), kResultOk);
        // Each successful query adds a reference, which is released at once.
        static_cast<FUnknown*>(obj)->release();
    }
}

} // namespace
