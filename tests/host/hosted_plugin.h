#pragma once
// One plug-in instance as a host runs it: the component and its controller created through
// the factory, initialised with a host application object, connected through proxies,
// and driven through setup, activation and state streams.
#include "tests/host/connection_proxy.h"
#include "tests/host/loaded_module.h"

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "sdk/hosting/test_host_application.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zvktest {

using Bytes = std::vector<uint8_t>;

class HostedPlugin {
public:
    explicit HostedPlugin(LoadedModule& module);
    ~HostedPlugin();
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    // Creates the first "Audio Module Class" and the controller it names. False with error().
    bool create();
    // initialize on both, connect them, and hand the component's state to the controller.
    bool setUp();
    // The steps of setUp one by one.
    Steinberg::tresult initializeComponent();
    Steinberg::tresult initializeController();
    void connect();
    void disconnect();
    Steinberg::tresult syncControllerState();

    Steinberg::tresult setupProcessing(double sampleRate, Steinberg::int32 maxBlock = 1024,
                                       Steinberg::int32 sampleSize = Steinberg::Vst::kSample32,
                                       Steinberg::int32 mode = Steinberg::Vst::kRealtime);
    Steinberg::tresult setActive(bool state);
    Steinberg::tresult setProcessing(bool state);
    Steinberg::tresult setBusArrangements(std::vector<Steinberg::Vst::SpeakerArrangement> inputs,
                                          std::vector<Steinberg::Vst::SpeakerArrangement> outputs);
    Steinberg::Vst::BusInfo busInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                    Steinberg::int32 index, Steinberg::tresult* result = nullptr);
    std::string busName(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                        Steinberg::int32 index);
    Steinberg::Vst::SpeakerArrangement arrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index);

    // The component's state as bytes; result in *result when asked.
    Bytes saveState(Steinberg::tresult* result = nullptr);
    Steinberg::tresult loadState(const Bytes& bytes);

    // Deactivates if needed, disconnects, terminates and releases both objects.
    void tearDown();

    Steinberg::IPtr<Steinberg::Vst::TestHostApplication> hostApp;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    // Messages on their way to the controller / to the processor.
    std::unique_ptr<ConnectionProxy> toController;
    std::unique_ptr<ConnectionProxy> toProcessor;

    const std::string& error() const { return lastError; }

private:
    LoadedModule& module;
    bool componentInitialized = false;
    bool controllerInitialized = false;
    bool connected = false;
    bool active = false;
    bool processing = false;
    std::string lastError;
};

// A memory stream holding these bytes, with its cursor at the start.
Steinberg::IPtr<Steinberg::IBStream> streamWith(const Bytes& bytes);
// Everything written to a memory stream made by streamWith or a plain MemoryStream.
Bytes bytesOf(Steinberg::IBStream* stream);

} // namespace zvktest
