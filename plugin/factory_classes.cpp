/*
 * Describes the module and its two classes to the plugin factory and supplies the functions that
 * create them. Each description is a function-local static, built on its first call.
 */
#include "plugin/factory_classes.h"

#include "processor/again.h"
#include "processor/class_ids.h"
#include "controller/again_controller.h"

namespace Steinberg {
namespace Vst {

namespace {
constexpr const char* kVersion = "1.0.0.0";
constexpr const char* kSdkVersion = "VST 3.7.6";
} // namespace

FUnknown* createAGain(void* /*context*/)
{
    // Cast to the interface first, so the returned FUnknown pointer comes from that base.
    return static_cast<IAudioProcessor*>(new AGain());
}

FUnknown* createAGainController(void* /*context*/)
{
    return static_cast<IEditController*>(new AGainController());
}

const PFactoryInfo& zvkFactoryInfo()
{
    static const PFactoryInfo info("Morvane", "https://www.morvane.com", "mailto:info@morvane.com",
                                   PFactoryInfo::kUnicode);
    return info;
}

const PClassInfo2& processorClassInfo()
{
    // The 1 marks the processor class as distributable; the controller passes 0.
    static const PClassInfo2 info(ProcessorClassId.toTUID(), PClassInfo::kManyInstances, "Audio Module Class",
                                  "ZVK", 1 /* kDistributable */, "Fx", nullptr, kVersion, kSdkVersion);
    return info;
}

const PClassInfo2& controllerClassInfo()
{
    static const PClassInfo2 info(ControllerClassId.toTUID(), PClassInfo::kManyInstances,
                                  "Component Controller Class", "ZVKController", 0, nullptr, nullptr,
                                  kVersion, kSdkVersion);
    return info;
}

} // namespace Vst
} // namespace Steinberg
