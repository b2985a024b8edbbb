#include "sdk/text_message.h"

#include "sdk/utf16_text.h"

#include <cstring>

namespace Steinberg {
namespace Vst {

bool isTextMessage(IMessage& message)
{
    const char* id = message.getMessageID();
    return id && std::strcmp(id, "TextMessage") == 0;
}

bool readMessageText(IMessage& message, std::string& utf8)
{
    IAttributeList* attributes = message.getAttributes();
    if (!attributes)
        return false;
    // One unit more than is asked for, so that a text filling the request is still terminated.
    char16_t text[kTextMessageUnits + 1] = {};
    if (attributes->getString("Text", text, kTextMessageUnits * sizeof(char16_t)) != kResultOk)
        return false;
    text[kTextMessageUnits] = 0;
    utf8 = utf16ToUtf8(text, kTextMessageUnits);
    return true;
}

} // namespace Vst
} // namespace Steinberg
