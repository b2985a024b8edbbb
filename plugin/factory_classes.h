#pragma once
// What the module's factory offers: its description, the two class descriptions and the
// functions that create the classes.
#include "pluginterfaces/base/ipluginbase.h"

namespace Steinberg {
namespace Vst {

// A new AGain as its IAudioProcessor, one reference.
FUnknown* createAGain(void* context);
// A new AGainController as its IEditController, one reference.
FUnknown* createAGainController(void* context);

const PFactoryInfo& zvkFactoryInfo();
// Filled on the first call, then the same description for the module's lifetime.
const PClassInfo2& processorClassInfo();
const PClassInfo2& controllerClassInfo();

} // namespace Vst
} // namespace Steinberg
