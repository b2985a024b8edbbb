#pragma once
// Stands between two connection points as hosts do: forwards each message to the other
// side and keeps a record of what passed.
#include "pluginterfaces/vst/ivstmessage.h"

#include <string>
#include <vector>

namespace zvktest {

struct PassedMessage {
    std::string id;
    std::string text; // the "Text" attribute as UTF-8, if any
    bool hasText = false;
    Steinberg::tresult result = 0; // what the destination answered
};

class ConnectionProxy : public Steinberg::Vst::IConnectionPoint {
public:
    // Messages sent to this proxy go on to `destination`.
    explicit ConnectionProxy(Steinberg::Vst::IConnectionPoint* destination) : target(destination) {}
    virtual ~ConnectionProxy() = default;

    std::vector<PassedMessage> messages;

    // The texts of the "TextMessage"s that passed, in order.
    std::vector<std::string> texts() const;

    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;

    // Owned by the test host: reference counting is a no-op.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    Steinberg::Vst::IConnectionPoint* target;
    Steinberg::Vst::IConnectionPoint* source = nullptr;
};

} // namespace zvktest
