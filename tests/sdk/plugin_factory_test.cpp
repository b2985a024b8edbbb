// The class factory on its own: registration, descriptions, creation and its lifetime.
#include "sdk/pluginfactory.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;

namespace {

// A bare object that counts how many exist.
int liveObjects = 0;

// A minimal IPluginBase whose reference count starts at 1 for its creator and whose global
// liveObjects counter lets TearDown check that every instance was deleted.
class Counted : public IPluginBase {
public:
    Counted() { ++liveObjects; }
    virtual ~Counted() { --liveObjects; }
    tresult PLUGIN_API initialize(FUnknown*) override { return kResultOk; }
    tresult PLUGIN_API terminate() override { return kResultOk; }
    // Answers only FUnknown and IPluginBase, adding a reference on success; anything else clears
    // *obj and returns kNoInterface, which lets the factory tests check that a failed query leaks
    // nothing.
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
            FUnknownPrivate::iidEqual(iid, IPluginBase::iid)) {
            addRef();
            *obj = static_cast<IPluginBase*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++refs; }
    uint32 PLUGIN_API release() override
    {
        // The object deletes itself when the count reaches zero, which is what brings liveObjects
        // back down.
        if (--refs == 0) {
            delete this;
            return 0;
        }
        return refs;
    }
    uint32 refs = 1;
};

// Records the context the factory passes in, so a test can check that the pointer given at
// registration reaches the create function.
void* lastContext = nullptr;
FUnknown* createCounted(void* context)
{
    lastContext = context;
    return static_cast<IPluginBase*>(new Counted());
}
// Stands for a create function that fails.
FUnknown* createNothing(void*)
{
    return nullptr;
}

const FUID kFirst(0x11111111, 0x22222222, 0x33333333, 0x44444444);
const FUID kSecond(0x55555555, 0x66666666, 0x77777777, 0x88888888);

// Descriptions built here differ only in id and name, so entries can be told apart by those two
// fields.
PClassInfo2 classInfo(const FUID& cid, const char* name)
{
    return PClassInfo2(cid.toTUID(), PClassInfo::kManyInstances, "Audio Module Class", name, 1, "Fx", nullptr,
                       "1.0.0.0", "VST 3.7.6");
}

class PluginFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        factory = new CPluginFactory(
            PFactoryInfo("Vendor", "https://example.org", "mailto:a@example.org", PFactoryInfo::kUnicode));
        // This makes it the module's factory, which the last-release test relies on; TearDown
        // expects the final release to have cleared the pointer.
        gPluginFactory = factory;
    }
    void TearDown() override
    {
        if (factory)
            factory->release();
        EXPECT_EQ(gPluginFactory, nullptr);
        EXPECT_EQ(liveObjects, 0);
    }
    CPluginFactory* factory = nullptr;
};

// Classes are listed in registration order, so index 1 is the second class registered. A repeated
// id, a null description and a null create function are all refused, leaving two classes.
TEST_F(PluginFactoryTest, RegistersClassesInOrderAndRefusesDuplicates)
{
    const PClassInfo2 first = classInfo(kFirst, "First");
    const PClassInfo2 second = classInfo(kSecond, "Second");
    EXPECT_TRUE(factory->registerClass(&first, createCounted));
    EXPECT_TRUE(factory->registerClass(&second, createCounted));
    EXPECT_FALSE(factory->registerClass(&first, createCounted));
    EXPECT_FALSE(factory->registerClass(static_cast<const PClassInfo2*>(nullptr), createCounted));
    const PClassInfo2 third = classInfo(FUID(9, 9, 9, 9), "Third");
    EXPECT_FALSE(factory->registerClass(&third, nullptr));
    EXPECT_EQ(factory->countClasses(), 2);
    EXPECT_TRUE(factory->isClassRegistered(kSecond));
    EXPECT_FALSE(factory->isClassRegistered(FUID(9, 9, 9, 9)));

    PClassInfo2 info;
    ASSERT_EQ(factory->getClassInfo2(1, &info), kResultOk);
    // The description comes back whole, equal byte for byte to the one registered.
    EXPECT_EQ(std::memcmp(&info, &second, sizeof(info)), 0);
    PClassInfo plain;
    ASSERT_EQ(factory->getClassInfo(0, &plain), kResultOk);
    EXPECT_STREQ(plain.name, "First");
    // Index 2 is one past the last class; it, and a null output, give kInvalidArgument.
    EXPECT_EQ(factory->getClassInfo(2, &plain), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo2(0, nullptr), kInvalidArgument);
}

// Twenty classes with ids FUID(i, i, i, i) each come back at their registration index with their
// own id.
TEST_F(PluginFactoryTest, ManyClassesKeepTheirDescriptions)
{
    for (uint32 i = 0; i < 20; ++i) {
        const PClassInfo2 info = classInfo(FUID(i, i, i, i), "Many");
        ASSERT_TRUE(factory->registerClass(&info, createCounted));
    }
    EXPECT_EQ(factory->countClasses(), 20);
    for (int32 i = 0; i < 20; ++i) {
        PClassInfo2 info;
        ASSERT_EQ(factory->getClassInfo2(i, &info), kResultOk);
        const auto w = static_cast<uint32>(i);
        EXPECT_EQ(FUID::fromTUID(info.cid), FUID(w, w, w, w));
    }
}

// A UTF-16 description also answers the 8-bit query: the non-ASCII é comes out as "?", while ASCII
// such as the version passes through unchanged. The Unicode query returns the original bytes.
TEST_F(PluginFactoryTest, UnicodeRegistrationNarrowsForTheOlderQueries)
{
    PClassInfoW wide(kFirst.toTUID(), 1, "Audio Module Class", u"Caf\u00e9", 0, "Fx", u"", u"2.0",
                     u"VST 3.7.6");
    ASSERT_TRUE(factory->registerClass(&wide, createCounted));
    PClassInfo2 narrow;
    ASSERT_EQ(factory->getClassInfo2(0, &narrow), kResultOk);
    EXPECT_STREQ(narrow.name, "Caf?");
    EXPECT_STREQ(narrow.version, "2.0");
    PClassInfoW back;
    ASSERT_EQ(factory->getClassInfoUnicode(0, &back), kResultOk);
    EXPECT_EQ(std::memcmp(&back, &wide, sizeof(back)), 0);
}

// After createInstance the object's count is 1, so the factory has given up its creator reference;
// one release by the caller then deletes the object.
TEST_F(PluginFactoryTest, CreateInstanceHandsOverExactlyOneReference)
{
    const PClassInfo2 first = classInfo(kFirst, "First");
    int context = 0;
    ASSERT_TRUE(factory->registerClass(&first, createCounted, &context));
    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(kFirst.toTUID(), IPluginBase::iid.toTUID(), &obj), kResultOk);
    EXPECT_EQ(lastContext, &context);
    auto* object = static_cast<Counted*>(static_cast<IPluginBase*>(obj));
    EXPECT_EQ(object->refs, 1u);
    object->release();
    EXPECT_EQ(liveObjects, 0);

    // An interface the object lacks: nothing handed out, nothing leaked.
    obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->createInstance(kFirst.toTUID(), IPluginFactory::iid.toTUID(), &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(liveObjects, 0);
    // An unknown class.
    EXPECT_EQ(factory->createInstance(kSecond.toTUID(), FUnknown::iid.toTUID(), &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(factory->createInstance(kFirst.toTUID(), FUnknown::iid.toTUID(), nullptr), kInvalidArgument);
    EXPECT_EQ(factory->createInstance(nullptr, FUnknown::iid.toTUID(), &obj), kInvalidArgument);
}

TEST_F(PluginFactoryTest, FailedCreationIsReported)
{
    const PClassInfo2 first = classInfo(kFirst, "First");
    ASSERT_TRUE(factory->registerClass(&first, createNothing));
    void* obj = reinterpret_cast<void*>(1);
    // A null result from the create function must not count as success, and obj must still be
    // cleared.
    EXPECT_NE(factory->createInstance(kFirst.toTUID(), FUnknown::iid.toTUID(), &obj), kResultOk);
    EXPECT_EQ(obj, nullptr);
}

// Releasing a different factory leaves gPluginFactory alone. For the module's factory, the pointer
// survives a release from 2 to 1 and is cleared at 0; factory is then nulled so that TearDown does
// not release it again.
TEST_F(PluginFactoryTest, LastReleaseClearsTheModulePointerOnlyForItself)
{
    auto* other = new CPluginFactory(PFactoryInfo());
    other->release(); // not the module's factory: the pointer stays
    EXPECT_EQ(gPluginFactory, factory);

    EXPECT_EQ(factory->addRef(), 2u);
    EXPECT_EQ(factory->release(), 1u);
    EXPECT_EQ(gPluginFactory, factory);
    EXPECT_EQ(factory->release(), 0u);
    factory = nullptr;
    EXPECT_EQ(gPluginFactory, nullptr);
}

// The factory holds its own reference to the host context (count 1 to 2) and drops it when nullptr
// replaces it (2 to 1), leaving only the test's reference to release.
TEST_F(PluginFactoryTest, HostContextIsHeldUntilReplaced)
{
    auto* context = new Counted();
    EXPECT_EQ(factory->setHostContext(context), kResultOk);
    EXPECT_EQ(context->refs, 2u);
    EXPECT_EQ(factory->setHostContext(nullptr), kResultOk);
    EXPECT_EQ(context->refs, 1u);
    context->release();
}

} // namespace
