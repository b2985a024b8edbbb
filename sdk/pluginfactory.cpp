/*
 * Implements the plug-in factory: a growing array of class entries, each holding an 8-bit and a
 * UTF-16 description, a create function and its context. The registerClass overloads fill both
 * descriptions, and addEntry rejects entries without a create function or with an id already
 * present. The host reads descriptions by index and creates instances by class id; a host context
 * passed in is referenced until it is replaced or the factory dies. gPluginFactory is cleared only
 * when the object it points to is destroyed.
 */
#include "sdk/pluginfactory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Steinberg {

CPluginFactory* gPluginFactory = nullptr;

namespace {
// UTF-16 to an 8-bit field, cut to its width; characters beyond ASCII become '?'.
void narrowInto(char8* dest, const char16* source, int32 size)
{
    int32 i = 0;
    // Copies up to size - 1 characters, then zero-fills the rest, so the field always ends in
    // zero: size 4 and "Gain" give 'G', 'a', 'i', 0.
    for (; i < size - 1 && source[i] != 0; ++i)
        dest[i] = source[i] < 0x80 ? static_cast<char8>(source[i]) : '?';
    for (; i < size; ++i)
        dest[i] = 0;
}
} // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo(info) {}

CPluginFactory::~CPluginFactory()
{
    if (gPluginFactory == this)
        gPluginFactory = nullptr;
    if (hostContext)
        hostContext->release();
    delete[] classes;
}

bool CPluginFactory::addEntry(const ClassEntry& entry)
{
    // Duplicates are found by class id, so the first registration of an id wins.
    if (!entry.createFunc || isClassRegistered(FUID::fromTUID(entry.info8.cid)))
        return false;
    if (classCount == maxClassCount) {
        // Capacity grows 0, 4, 8, 16 and so on; a failed allocation returns false with the old
        // array and count unchanged.
        int32 newMax = maxClassCount == 0 ? 4 : maxClassCount * 2;
        auto* grown = new (std::nothrow) ClassEntry[static_cast<size_t>(newMax)];
        if (!grown)
            return false;
        for (int32 i = 0; i < classCount; ++i)
            grown[i] = classes[i];
        delete[] classes;
        classes = grown;
        maxClassCount = newMax;
    }
    classes[classCount++] = entry;
    return true;
}

bool CPluginFactory::registerClass(const PClassInfo* info, CreateInstanceFunc createFunc, void* context)
{
    if (!info)
        return false;
    // A PClassInfo is widened with zero class flags and null for the remaining strings, then
    // registered as PClassInfo2.
    PClassInfo2 info2(info->cid, info->cardinality, info->category, info->name, 0, nullptr, nullptr, nullptr,
                      nullptr);
    return registerClass(&info2, createFunc, context);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, CreateInstanceFunc createFunc, void* context)
{
    if (!info)
        return false;
    ClassEntry entry;
    entry.info8 = *info;
    // fromAscii builds the UTF-16 description from the 8-bit one, so each entry answers all three
    // info queries.
    entry.info16.fromAscii(*info);
    entry.createFunc = createFunc;
    entry.context = context;
    return addEntry(entry);
}

bool CPluginFactory::registerClass(const PClassInfoW* info, CreateInstanceFunc createFunc, void* context)
{
    if (!info)
        return false;
    ClassEntry entry;
    entry.info16 = *info;
    // The 8-bit description keeps what fits: ids, flags and the ASCII fields.
    std::memcpy(entry.info8.cid, info->cid, sizeof(TUID));
    entry.info8.cardinality = info->cardinality;
    strncpy8(entry.info8.category, info->category, PClassInfo::kCategorySize);
    narrowInto(entry.info8.name, info->name, PClassInfo::kNameSize);
    entry.info8.classFlags = info->classFlags;
    strncpy8(entry.info8.subCategories, info->subCategories, PClassInfo2::kSubCategoriesSize);
    narrowInto(entry.info8.vendor, info->vendor, PClassInfo2::kVendorSize);
    narrowInto(entry.info8.version, info->version, PClassInfo2::kVersionSize);
    narrowInto(entry.info8.sdkVersion, info->sdkVersion, PClassInfo2::kVersionSize);
    entry.createFunc = createFunc;
    entry.context = context;
    // Marks entries whose source description was UTF-16.
    entry.isUnicode = true;
    return addEntry(entry);
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const
{
    for (int32 i = 0; i < classCount; ++i)
        if (FUID::fromTUID(classes[i].info8.cid) == cid)
            return true;
    return false;
}

const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const
{
    if (index < 0 || index >= classCount)
        return nullptr;
    return &classes[index];
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return classCount;
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    // A null info or an index outside 0..classCount-1 both give kInvalidArgument.
    const ClassEntry* entry = info ? entryAt(index) : nullptr;
    if (!entry)
        return kInvalidArgument;
    *info = PClassInfo();
    std::memcpy(info->cid, entry->info8.cid, sizeof(TUID));
    info->cardinality = entry->info8.cardinality;
    strncpy8(info->category, entry->info8.category, PClassInfo::kCategorySize);
    strncpy8(info->name, entry->info8.name, PClassInfo::kNameSize);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const ClassEntry* entry = info ? entryAt(index) : nullptr;
    if (!entry)
        return kInvalidArgument;
    *info = entry->info8;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const ClassEntry* entry = info ? entryAt(index) : nullptr;
    if (!entry)
        return kInvalidArgument;
    *info = entry->info16;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid)
        return kInvalidArgument;
    // The FIDString is read as the 16 bytes of a TUID.
    const FUID classId = FUID::fromTUID(reinterpret_cast<const char8*>(cid));
    for (int32 i = 0; i < classCount; ++i) {
        const ClassEntry& entry = classes[i];
        // addEntry keeps ids unique, so the first match is the only one.
        if (FUID::fromTUID(entry.info8.cid) != classId)
            continue;
        FUnknown* instance = entry.createFunc(entry.context);
        // A create function returning null is reported as kOutOfMemory.
        if (!instance)
            return kOutOfMemory;
        // The host keeps only the reference it asked for; the creation reference goes.
        tresult result = instance->queryInterface(iid, obj);
        // Released whether or not the query succeeded; only the reference handed out through obj
        // stays with the caller.
        instance->release();
        if (result != kResultOk) {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }
    // An id matching no entry also gives kNoInterface.
    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context)
{
    // addRef comes before release, so passing the context already held cannot drop its count to
    // zero in between.
    if (context)
        context->addRef();
    if (hostContext)
        hostContext->release();
    hostContext = context;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid)) {
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    return static_cast<uint32>(++refCount);
}

uint32 PLUGIN_API CPluginFactory::release()
{
    int32 left = --refCount;
    // As in every release here, the result comes from the decrement itself, not from refCount read
    // after delete.
    if (left == 0) {
        delete this;
        return 0;
    }
    return static_cast<uint32>(left);
}

} // namespace Steinberg
