/*
 * Plays the host's part for one plug-in module. create finds the first audio-effect class and its
 * controller class in the factory. setUp initializes both, wires their connection points through
 * two ConnectionProxy objects and hands the processor's state to the controller; tearDown reverses
 * all of it. The componentInitialized, controllerInitialized, active, processing and connected
 * flags record how far set-up got, so tearDown runs only the steps that took effect and can be
 * called again.
 */
#include "tests/host/hosted_plugin.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstring>

namespace zvktest {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {
template <typename T>
T* queryFrom(FUnknown* object)
{
    void* obj = nullptr;
    if (!object || object->queryInterface(T::iid, &obj) != kResultOk)
        return nullptr;
    return static_cast<T*>(obj);
}

std::string narrow(const TChar* text)
{
    std::string out;
    // Units of 0x80 and above become '?'.
    for (; text && *text; ++text)
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}
} // namespace

IPtr<IBStream> streamWith(const Bytes& bytes)
{
    auto* stream = new MemoryStream();
    // The stream is rewound after writing so the reader starts at the first byte; empty bytes give
    // an empty stream.
    if (!bytes.empty()) {
        int32 written = 0;
        stream->write(const_cast<uint8_t*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
    }
    // owned adopts the reference from new, so the returned pointer is the only owner.
    return owned(static_cast<IBStream*>(stream));
}

Bytes bytesOf(IBStream* stream)
{
    // Only MemoryStream contents can be read back; any other stream yields no bytes.
    auto* memory = dynamic_cast<MemoryStream*>(stream);
    if (!memory)
        return {};
    const auto* data = reinterpret_cast<const uint8_t*>(memory->getData());
    return Bytes(data, data + memory->getSize());
}

HostedPlugin::HostedPlugin(LoadedModule& m) : hostApp(owned(new TestHostApplication())), module(m) {}

HostedPlugin::~HostedPlugin()
{
    tearDown();
}

bool HostedPlugin::create()
{
    IPluginFactory* factory = module.factory();
    if (!factory) {
        lastError = "module not loaded";
        return false;
    }
    // The first class in category kVstAudioEffectClass is used, and every other class is skipped.
    for (int32 i = 0; i < factory->countClasses(); ++i) {
        PClassInfo info;
        if (factory->getClassInfo(i, &info) != kResultOk ||
            std::strcmp(info.category, kVstAudioEffectClass) != 0)
            continue;
        void* obj = nullptr;
        if (factory->createInstance(info.cid, IComponent::iid, &obj) != kResultOk || !obj) {
            lastError = "createInstance of the component failed";
            return false;
        }
        component = static_cast<IComponent*>(obj);
        break;
    }
    if (!component) {
        lastError = "no audio module class";
        return false;
    }
    // The processor is another interface on the component with its own reference, released
    // separately in tearDown. It stays null if the component does not provide it.
    processor = queryFrom<IAudioProcessor>(component);
    TUID controllerId = {};
    if (component->getControllerClassId(controllerId) != kResultOk) {
        lastError = "no controller class id";
        return false;
    }
    void* obj = nullptr;
    if (factory->createInstance(controllerId, IEditController::iid, &obj) != kResultOk || !obj) {
        lastError = "createInstance of the controller failed";
        return false;
    }
    controller = static_cast<IEditController*>(obj);
    return true;
}

tresult HostedPlugin::initializeComponent()
{
    tresult r = component->initialize(hostApp);
    componentInitialized = r == kResultOk;
    return r;
}

tresult HostedPlugin::initializeController()
{
    tresult r = controller->initialize(hostApp);
    controllerInitialized = r == kResultOk;
    return r;
}

void HostedPlugin::connect()
{
    if (connected)
        return;
    // Each proxy forwards to one side and records the other side as its source. The component then
    // sends through toController and the controller through toProcessor, so every message between
    // them is logged.
    auto* componentPoint = queryFrom<IConnectionPoint>(component);
    auto* controllerPoint = queryFrom<IConnectionPoint>(controller);
    if (componentPoint && controllerPoint) {
        toController = std::make_unique<ConnectionProxy>(controllerPoint);
        toProcessor = std::make_unique<ConnectionProxy>(componentPoint);
        toController->connect(componentPoint);
        toProcessor->connect(controllerPoint);
        componentPoint->connect(toController.get());
        controllerPoint->connect(toProcessor.get());
        connected = true;
    }
    // The query references are dropped once wiring is done, whether or not it succeeded.
    if (componentPoint)
        componentPoint->release();
    if (controllerPoint)
        controllerPoint->release();
}

void HostedPlugin::disconnect()
{
    if (!connected)
        return;
    auto* componentPoint = queryFrom<IConnectionPoint>(component);
    auto* controllerPoint = queryFrom<IConnectionPoint>(controller);
    // The component drops toController and toProcessor drops the controller as its source; the
    // block below mirrors this for the other direction.
    if (componentPoint) {
        componentPoint->disconnect(toController.get());
        toProcessor->disconnect(controllerPoint);
        componentPoint->release();
    }
    if (controllerPoint) {
        controllerPoint->disconnect(toProcessor.get());
        toController->disconnect(componentPoint);
        controllerPoint->release();
    }
    connected = false;
}

tresult HostedPlugin::syncControllerState()
{
    tresult r = kResultFalse;
    // As a host does after initialization, the component's current state is handed to the
    // controller so both start from the same values.
    Bytes state = saveState(&r);
    if (r != kResultOk)
        return r;
    return controller->setComponentState(streamWith(state));
}

bool HostedPlugin::setUp()
{
    // create runs only once; a later setUp reuses the existing instances.
    if (!component && !create())
        return false;
    if (initializeComponent() != kResultOk) {
        lastError = "component initialize failed";
        return false;
    }
    if (initializeController() != kResultOk) {
        lastError = "controller initialize failed";
        return false;
    }
    connect();
    if (syncControllerState() != kResultOk) {
        lastError = "setComponentState failed";
        return false;
    }
    return true;
}

tresult HostedPlugin::setupProcessing(double sampleRate, int32 maxBlock, int32 sampleSize, int32 mode)
{
    // The fields follow ProcessSetup order: process mode, sample size, block length and sample
    // rate.
    ProcessSetup setup{mode, sampleSize, maxBlock, sampleRate};
    return processor->setupProcessing(setup);
}

tresult HostedPlugin::setActive(bool state)
{
    tresult r = component->setActive(state);
    // The flag changes only on success, so tearDown deactivates only a component that accepted
    // activation.
    if (r == kResultOk)
        active = state;
    return r;
}

tresult HostedPlugin::setProcessing(bool state)
{
    // The flag is set before the call, whatever the call returns.
    processing = state;
    return processor->setProcessing(state);
}

tresult HostedPlugin::setBusArrangements(std::vector<SpeakerArrangement> inputs,
                                         std::vector<SpeakerArrangement> outputs)
{
    // An empty list is passed as a null pointer with a count of 0.
    return processor->setBusArrangements(
        inputs.empty() ? nullptr : inputs.data(), static_cast<int32>(inputs.size()),
        outputs.empty() ? nullptr : outputs.data(), static_cast<int32>(outputs.size()));
}

BusInfo HostedPlugin::busInfo(MediaType type, BusDirection dir, int32 index, tresult* result)
{
    // The info starts zeroed, so a refused index returns zeros unless the plug-in wrote to it.
    BusInfo info{};
    tresult r = component->getBusInfo(type, dir, index, info);
    if (result)
        *result = r;
    return info;
}

std::string HostedPlugin::busName(MediaType type, BusDirection dir, int32 index)
{
    return narrow(busInfo(type, dir, index).name);
}

SpeakerArrangement HostedPlugin::arrangement(BusDirection dir, int32 index)
{
    // The result is ignored, and 0 is returned when the plug-in writes no value.
    SpeakerArrangement arr = 0;
    processor->getBusArrangement(dir, index, arr);
    return arr;
}

Bytes HostedPlugin::saveState(tresult* result)
{
    auto stream = owned(new MemoryStream());
    tresult r = component->getState(stream);
    if (result)
        *result = r;
    return bytesOf(stream);
}

tresult HostedPlugin::loadState(const Bytes& bytes)
{
    return component->setState(streamWith(bytes));
}

void HostedPlugin::tearDown()
{
    // Processing stops before deactivation, and both happen before disconnect and terminate, the
    // reverse of set-up.
    if (processing && processor)
        setProcessing(false);
    if (active && component)
        setActive(false);
    disconnect();
    if (controller) {
        if (controllerInitialized)
            controller->terminate();
        controller->release();
        controller = nullptr;
    }
    // processor holds its own reference from queryFrom, so it is released apart from component.
    if (processor) {
        processor->release();
        processor = nullptr;
    }
    if (component) {
        if (componentInitialized)
            component->terminate();
        component->release();
        component = nullptr;
    }
    // The flags are reset so a later setUp or a second tearDown starts clean.
    componentInitialized = controllerInitialized = false;
}

} // namespace zvktest
