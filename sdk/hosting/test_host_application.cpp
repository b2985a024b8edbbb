/*
 * Implements the host application object a test host passes to plug-ins: it gives the host name,
 * creates host messages and attribute lists, and answers queries for itself or through its
 * PlugInterfaceSupport. The count starts at one, so the creator holds the first reference and the
 * last release deletes the object.
 */
#include "sdk/hosting/test_host_application.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "pluginterfaces/base/ustring.h"

namespace Steinberg {
namespace Vst {

// owned() adopts the creation reference, leaving interfaceSupport as the only holder.
TestHostApplication::TestHostApplication() : interfaceSupport(owned(new PlugInterfaceSupport)) {}

tresult PLUGIN_API TestHostApplication::getName(String128 name)
{
    if (!name)
        return kInvalidArgument;
    // The 128 bound keeps the write inside the String128 buffer.
    UString(name, 128).assign(USTRING("ZVK Test Host"));
    return kResultOk;
}

tresult PLUGIN_API TestHostApplication::createInstance(TUID cid, TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid)
        return kInvalidArgument;
    const FUID classId = FUID::fromTUID(cid);
    const FUID interfaceId = FUID::fromTUID(iid);
    // Class and interface id must both name the same interface; any other pairing gives
    // kResultFalse.
    if (classId == IMessage::iid && interfaceId == IMessage::iid) {
        *obj = static_cast<IMessage*>(new HostMessage);
        // Only messages are counted, not attribute lists.
        ++messageCount;
        return kResultTrue;
    }
    if (classId == IAttributeList::iid && interfaceId == IAttributeList::iid) {
        *obj = static_cast<IAttributeList*>(new HostAttributeList);
        return kResultTrue;
    }
    return kResultFalse;
}

tresult PLUGIN_API TestHostApplication::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(iid, IHostApplication::iid)) {
        addRef();
        *obj = static_cast<IHostApplication*>(this);
        return kResultOk;
    }
    // Forwarded with the caller's own iid; on success the support object has already filled obj.
    if (interfaceSupport && interfaceSupport->queryInterface(iid, obj) == kResultOk)
        return kResultOk;
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API TestHostApplication::addRef()
{
    return static_cast<uint32>(++refCount);
}

uint32 PLUGIN_API TestHostApplication::release()
{
    int32 left = --refCount;
    // The decremented value is kept in left, since refCount must not be read after delete.
    if (left == 0) {
        delete this;
        return 0;
    }
    return static_cast<uint32>(left);
}

} // namespace Vst
} // namespace Steinberg
