#pragma once
// Host-side parameter change lists for process calls: queues of (offset, value) points.
// Storage is reserved up front, so a plug-in adding output points during process makes
// the host allocate nothing (the allocation-counting tests rely on this).
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <memory>
#include <utility>
#include <vector>

namespace zvktest {

class ParamQueue : public Steinberg::Vst::IParamValueQueue {
public:
    explicit ParamQueue(Steinberg::int32 pointCapacity);

    void reset(Steinberg::Vst::ParamID id);
    // getPoint fails for every index: a queue whose points cannot be read.
    bool unreadable = false;
    std::vector<std::pair<Steinberg::int32, double>> points;

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return paramId; }
    Steinberg::int32 PLUGIN_API getPointCount() override;
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;

    // Owned by the list: reference counting is not used.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    Steinberg::Vst::ParamID paramId = 0;
    Steinberg::int32 capacity;
};

class ParamChanges : public Steinberg::Vst::IParameterChanges {
public:
    explicit ParamChanges(Steinberg::int32 queueCapacity = 64, Steinberg::int32 pointCapacity = 64);

    // Appends a point to the queue of id, opening the queue if needed.
    ParamChanges& add(Steinberg::Vst::ParamID id, double value, Steinberg::int32 offset = 0);
    // Opens a queue without points (or returns the existing one).
    ParamQueue& queue(Steinberg::Vst::ParamID id);
    void clear();

    // Looking at what the plug-in wrote.
    const ParamQueue* find(Steinberg::Vst::ParamID id) const;
    Steinberg::int32 pointCount(Steinberg::Vst::ParamID id) const;
    double lastValue(Steinberg::Vst::ParamID id) const;

    Steinberg::int32 PLUGIN_API getParameterCount() override { return used; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<std::unique_ptr<ParamQueue>> queues;
    Steinberg::int32 used = 0;
};

} // namespace zvktest
