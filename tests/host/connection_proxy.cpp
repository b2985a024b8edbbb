/*
 * Records and relays messages between processor and controller. Each side connects to its own
 * proxy, and notify copies the message id and any "Text" attribute into messages before passing
 * the message on to the destination given at construction. connect and disconnect only track which
 * point is the source, and texts filters the record for tests.
 */
#include "tests/host/connection_proxy.h"

#include "pluginterfaces/vst/ivstattributes.h"

#include <cstring>

namespace zvktest {

using namespace Steinberg;

namespace {
std::string narrow(const Vst::TChar* text)
{
    std::string out;
    // Each UTF-16 unit becomes one to three UTF-8 bytes on its own; for example, 0xE9 becomes 0xC3
    // 0xA9.
    for (; text && *text; ++text) {
        char16_t c = static_cast<char16_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
} // namespace

std::vector<std::string> ConnectionProxy::texts() const
{
    std::vector<std::string> out;
    for (const auto& m : messages)
        if (m.id == "TextMessage" && m.hasText)
            out.push_back(m.text);
    return out;
}

tresult PLUGIN_API ConnectionProxy::connect(Vst::IConnectionPoint* other)
{
    if (!other)
        return kInvalidArgument;
    // Only one source is held at a time; a second connect is refused until disconnect clears it.
    if (source)
        return kResultFalse;
    source = other;
    return kResultOk;
}

tresult PLUGIN_API ConnectionProxy::disconnect(Vst::IConnectionPoint* other)
{
    if (!other || other != source)
        return kResultFalse;
    source = nullptr;
    return kResultOk;
}

tresult PLUGIN_API ConnectionProxy::notify(Vst::IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    PassedMessage record;
    record.id = message->getMessageID() ? message->getMessageID() : "";
    if (Vst::IAttributeList* attributes = message->getAttributes()) {
        Vst::TChar text[256] = {};
        // The size argument is in bytes and covers the whole 256-unit buffer.
        if (attributes->getString("Text", text, sizeof(text)) == kResultOk) {
            record.hasText = true;
            record.text = narrow(text);
        }
    }
    // The message is recorded even with no destination, with kResultFalse as its answer.
    record.result = target ? target->notify(message) : kResultFalse;
    messages.push_back(record);
    return record.result;
}

tresult PLUGIN_API ConnectionProxy::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(iid, Vst::IConnectionPoint::iid)) {
        *obj = static_cast<Vst::IConnectionPoint*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace zvktest
