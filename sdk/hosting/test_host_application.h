#pragma once
// The host application object a test host hands to initialize(): names the host, makes
// messages and attribute lists, and answers IPlugInterfaceSupport queries.
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstpluginterfacesupport.h"
#include "public.sdk/source/vst/hosting/pluginterfacesupport.h"
#include "base/source/fobject.h"
#include <atomic>

namespace Steinberg {
namespace Vst {

// The packaged HostApplication forwards every unknown query to its interface support with
// its own IHostApplication id, so IPlugInterfaceSupport is never found; this one asks with
// the id the caller asked for.
class TestHostApplication : public IHostApplication {
public:
    TestHostApplication();
    virtual ~TestHostApplication() = default;

    tresult PLUGIN_API getName(String128 name) SMTG_OVERRIDE;
    tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) SMTG_OVERRIDE;

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE;
    uint32 PLUGIN_API release() SMTG_OVERRIDE;

    PlugInterfaceSupport* getPlugInterfaceSupport() const { return interfaceSupport; }
    // Messages made through createInstance so far (for tests).
    int createdMessages() const { return messageCount; }

private:
    std::atomic<int32> refCount{1};
    IPtr<PlugInterfaceSupport> interfaceSupport;
    int messageCount = 0;
};

} // namespace Vst
} // namespace Steinberg
