/*
 * Fixed-capacity parameter change lists: ParamChanges allocates all its queues at construction and
 * hands them out in order, and each ParamQueue reserves its points, so adding within the
 * capacities never allocates. A queue is bound to a parameter id by reset when taken into use;
 * clear only rewinds the count of queues in use, and a queue's old points go when it is taken
 * again. Both classes answer queryInterface without counting references, since the list owns its
 * queues.
 */
#include "tests/host/parameter_changes.h"

#include <cstring>

namespace zvktest {

using namespace Steinberg;
using namespace Steinberg::Vst;

ParamQueue::ParamQueue(int32 pointCapacity) : capacity(pointCapacity)
{
    points.reserve(static_cast<size_t>(pointCapacity));
}

void ParamQueue::reset(ParamID id)
{
    paramId = id;
    unreadable = false;
    // clear keeps the reserved storage, so a reused queue still adds points without allocating.
    points.clear();
}

int32 PLUGIN_API ParamQueue::getPointCount()
{
    return static_cast<int32>(points.size());
}

tresult PLUGIN_API ParamQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (unreadable || index < 0 || index >= getPointCount())
        return kResultFalse;
    sampleOffset = points[static_cast<size_t>(index)].first;
    value = points[static_cast<size_t>(index)].second;
    return kResultOk;
}

tresult PLUGIN_API ParamQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // Refusing past capacity keeps emplace_back from ever reallocating; index is written only on
    // success.
    if (getPointCount() >= capacity)
        return kResultFalse;
    index = getPointCount();
    points.emplace_back(sampleOffset, value);
    return kResultOk;
}

tresult PLUGIN_API ParamQueue::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IParamValueQueue::iid) ||
        FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IParamValueQueue*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

ParamChanges::ParamChanges(int32 queueCapacity, int32 pointCapacity)
{
    for (int32 i = 0; i < queueCapacity; ++i)
        queues.push_back(std::make_unique<ParamQueue>(pointCapacity));
}

ParamQueue& ParamChanges::queue(ParamID id)
{
    for (int32 i = 0; i < used; ++i)
        if (queues[static_cast<size_t>(i)]->getParameterId() == id)
            return *queues[static_cast<size_t>(i)];
    // Takes the next free queue; at() throws std::out_of_range once every queue is in use.
    ParamQueue& q = *queues.at(static_cast<size_t>(used++));
    q.reset(id);
    return q;
}

ParamChanges& ParamChanges::add(ParamID id, double value, int32 offset)
{
    int32 index = 0;
    // A point beyond the queue's capacity is dropped, as the result of addPoint is not looked at.
    queue(id).addPoint(offset, value, index);
    return *this;
}

void ParamChanges::clear()
{
    used = 0;
}

const ParamQueue* ParamChanges::find(ParamID id) const
{
    for (int32 i = 0; i < used; ++i)
        if (queues[static_cast<size_t>(i)]->getParameterId() == id)
            return queues[static_cast<size_t>(i)].get();
    return nullptr;
}

int32 ParamChanges::pointCount(ParamID id) const
{
    const ParamQueue* q = find(id);
    return q ? static_cast<int32>(q->points.size()) : 0;
}

double ParamChanges::lastValue(ParamID id) const
{
    const ParamQueue* q = find(id);
    // -1.0 stands for no queue or no points.
    return q && !q->points.empty() ? q->points.back().second : -1.0;
}

IParamValueQueue* PLUGIN_API ParamChanges::getParameterData(int32 index)
{
    // Only queues in use count, so valid indexes run from 0 to used - 1.
    if (index < 0 || index >= used)
        return nullptr;
    return queues[static_cast<size_t>(index)].get();
}

IParamValueQueue* PLUGIN_API ParamChanges::addParameterData(const ParamID& id, int32& index)
{
    for (int32 i = 0; i < used; ++i) {
        if (queues[static_cast<size_t>(i)]->getParameterId() == id) {
            index = i;
            return queues[static_cast<size_t>(i)].get();
        }
    }
    // When every queue is taken the plug-in gets null instead of an exception.
    if (used >= static_cast<int32>(queues.size()))
        return nullptr;
    index = used;
    ParamQueue& q = *queues[static_cast<size_t>(used++)];
    q.reset(id);
    return &q;
}

tresult PLUGIN_API ParamChanges::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IParameterChanges::iid) ||
        FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IParameterChanges*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace zvktest
