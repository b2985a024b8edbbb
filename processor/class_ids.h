#pragma once
// The factory's two class IDs. Built from four 32-bit words; the SDK lays the bytes out
// for the platform (on Linux each word most significant byte first).
#include "pluginterfaces/base/funknown.h"

namespace Steinberg {
namespace Vst {

// "VST0" / "VSE0", then "ZVKz", "vk\0\0", 0.
static const FUID ProcessorClassId(0x56535430, 0x5A564B7A, 0x766B0000, 0x00000000);
static const FUID ControllerClassId(0x56534530, 0x5A564B7A, 0x766B0000, 0x00000000);

} // namespace Vst
} // namespace Steinberg
