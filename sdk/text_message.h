#pragma once
// The "TextMessage" that the processor and the controller send each other. The SDK's own
// reading of it (ComponentBase::notify) trusts the attribute list to terminate the text inside
// its stack array and converts with a converter that throws on a lone surrogate; this reads a
// bounded, terminated copy and converts malformed units to U+FFFD.
#include "pluginterfaces/vst/ivstmessage.h"

#include <string>

namespace Steinberg {
namespace Vst {

// The most UTF-16 units of a text that are read; longer texts are cut.
constexpr uint32 kTextMessageUnits = 256;

bool isTextMessage(IMessage& message);

// The "Text" attribute as UTF-8; false when the message has no attribute list or no text.
bool readMessageText(IMessage& message, std::string& utf8);

} // namespace Vst
} // namespace Steinberg
