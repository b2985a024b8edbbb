#pragma once
// A message as a strict host might build it: its attribute list hands out exactly what is
// asked for. A string is copied up to the requested size and no further, with no terminator
// when it does not fit, so a reader that trusts a terminator reads past its own buffer.
// Owned by the test: reference counting is a no-op.
#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <map>
#include <string>
#include <vector>

namespace zvktest {

class StrictAttributeList : public Steinberg::Vst::IAttributeList {
public:
    using AttrID = Steinberg::Vst::IAttributeList::AttrID;

    Steinberg::tresult PLUGIN_API setInt(AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult PLUGIN_API getInt(AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult PLUGIN_API setFloat(AttrID id, double value) override;
    Steinberg::tresult PLUGIN_API getFloat(AttrID id, double& value) override;
    Steinberg::tresult PLUGIN_API setString(AttrID id, const Steinberg::Vst::TChar* string) override;
    Steinberg::tresult PLUGIN_API getString(AttrID id, Steinberg::Vst::TChar* string,
                                            Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API setBinary(AttrID id, const void* data,
                                            Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API getBinary(AttrID id, const void*& data,
                                            Steinberg::uint32& sizeInBytes) override;

    // Stores the text as given, lone surrogates and all.
    void setText(AttrID id, const std::u16string& text) { strings[id] = text; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::map<std::string, std::u16string> strings;
    std::map<std::string, std::vector<char>> blocks;
};

class StrictMessage : public Steinberg::Vst::IMessage {
public:
    // withAttributes false: getAttributes answers null, as some hosts' messages may.
    explicit StrictMessage(const char* id, bool withAttributes = true)
        : messageId(id), hasAttributes(withAttributes)
    {}

    const char* PLUGIN_API getMessageID() override { return messageId.c_str(); }
    void PLUGIN_API setMessageID(const char* id) override { messageId = id ? id : ""; }
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override
    {
        return hasAttributes ? &attributes : nullptr;
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    StrictAttributeList attributes;

private:
    std::string messageId;
    bool hasAttributes;
};

// Texts a host may send in a "TextMessage", with the UTF-8 a receiver prints for each:
// malformed units become U+FFFD and at most 256 units are read.
struct HostileText {
    const char* what;
    std::u16string text;
    std::string printed;
};
std::vector<HostileText> hostileTexts();

} // namespace zvktest
