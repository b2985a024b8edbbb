// The module's three exported entry points.
#include "plugin/factory_classes.h"
#include "sdk/module_init.h"
#include "sdk/pluginfactory.h"

#define ZVK_EXPORT extern "C" __attribute__((visibility("default")))

ZVK_EXPORT bool ModuleEntry(void* sharedLibraryHandle)
{
    return Steinberg::enterModule(sharedLibraryHandle);
}

ZVK_EXPORT bool ModuleExit()
{
    return Steinberg::exitModule();
}

ZVK_EXPORT Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using namespace Steinberg;
    if (gPluginFactory) {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    // Released by the host; the factory clears gPluginFactory when it goes.
    gPluginFactory = new CPluginFactory(Vst::zvkFactoryInfo());
    gPluginFactory->registerClass(&Vst::processorClassInfo(), Vst::createAGain);
    gPluginFactory->registerClass(&Vst::controllerClassInfo(), Vst::createAGainController);
    return gPluginFactory;
}
