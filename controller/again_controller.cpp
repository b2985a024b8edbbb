#include "controller/again_controller.h"

#include "controller/parameter_table.h"
#include "processor/normalized_value.h"
#include "sdk/text_message.h"
#include "sdk/utf16_text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Steinberg {
namespace Vst {

AGainController::AGainController() = default;

// Members go in reverse order: the cache streams, the report, the list's storage; the
// sub-controllers in the list belong to the editor and are not touched.
AGainController::~AGainController() = default;

tresult PLUGIN_API AGainController::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    QUERY_INTERFACE(iid, obj, IUnitInfo::iid, IUnitInfo)
    QUERY_INTERFACE(iid, obj, IEditController::iid, IEditController)
    QUERY_INTERFACE(iid, obj, IEditController2::iid, IEditController2)
    // IEditController derives from IPluginBase as well; answer with ComponentBase's, as the SDK does.
    if (FUnknownPrivate::iidEqual(iid, IPluginBase::iid)) {
        addRef();
        *obj = static_cast<IPluginBase*>(static_cast<ComponentBase*>(this));
        return kResultOk;
    }
    QUERY_INTERFACE(iid, obj, IConnectionPoint::iid, IConnectionPoint)
    return FObject::queryInterface(iid, obj);
}

uint32 PLUGIN_API AGainController::addRef()
{
    return FObject::addRef();
}

uint32 PLUGIN_API AGainController::release()
{
    return FObject::release();
}

tresult PLUGIN_API AGainController::initialize(FUnknown* context)
{
    tresult result = EditControllerEx1::initialize(context);
    if (result != kResultOk)
        return result;
    // The base only notices a second initialize by its context; with a null context it would
    // let the table be registered twice.
    if (parameters.getParameterCount() != 0)
        return kResultFalse;

    setUserText(u"Hello Fifth!");
    registerParameters();
    return runStartupSteps();
}

void AGainController::registerParameters()
{
    for (const ParameterRow& row : kParameterRows) {
        const std::u16string title = utf8ToUtf16(row.title);
        if (row.kind == ParameterKind::range) {
            const std::u16string units = utf8ToUtf16(row.units);
            auto* parameter =
                new RangeParameter(title.c_str(), row.id, units.c_str(), kRangePlainMin, kRangePlainMax,
                                   row.defaultPlain, row.stepCount, row.flags, kRootUnitId, nullptr);
            parameter->setPrecision(kRangePrecision);
            parameters.addParameter(parameter);
        } else {
            parameters.addParameter(title.c_str(), nullptr, row.stepCount, row.defaultNormalized, row.flags,
                                    static_cast<int32>(row.id), kRootUnitId, nullptr);
        }
    }
}

// Parameters go; the message text, the sub-controller list and the report stay.
tresult PLUGIN_API AGainController::terminate()
{
    return EditControllerEx1::terminate();
}

tresult AGainController::receiveText(const char8* text)
{
    if (text)
        std::fprintf(stderr, "[AGainController] received: %s\n", text);
    return kResultOk;
}

// The SDK's notify reads the text unbounded and converts it with a converter that throws.
tresult PLUGIN_API AGainController::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    try {
        std::string text;
        if (isTextMessage(*message) && readMessageText(*message, text))
            return receiveText(text.c_str());
        return kResultFalse;
    } catch (...) {
        return kInternalError;
    }
}

tresult PLUGIN_API AGainController::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                                CtrlNumber midiControllerNumber, ParamID& id)
{
    if (busIndex == 0 && midiControllerNumber == kCtrlVolume) {
        id = kGainId;
        return kResultTrue;
    }
    return kResultFalse;
}

// The SDK's container indexes with at(), which would throw into the host.
tresult PLUGIN_API AGainController::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    if (paramIndex < 0 || paramIndex >= parameters.getParameterCount())
        return kResultFalse;
    return EditControllerEx1::getParameterInfo(paramIndex, info);
}

// A host value outside 0..1 (or NaN) is taken as the nearest end; NaN as 0, as the processor does.
tresult PLUGIN_API AGainController::setParamNormalized(ParamID tag, ParamValue value)
{
    return EditControllerEx1::setParamNormalized(tag, sanitizeNormalized(value));
}

// The SDK formats into the host's 128 units with a length it does not check, so a huge
// "normalized" value would write past them; inside 0..1 every text is short.
tresult PLUGIN_API AGainController::getParamStringByValue(ParamID tag, ParamValue valueNormalized,
                                                          String128 string)
{
    return EditControllerEx1::getParamStringByValue(tag, sanitizeNormalized(valueNormalized), string);
}

// The SDK's scanner throws on a lone surrogate, so such text is refused before it gets there;
// a text that reads as NaN is refused, anything else lands in 0..1.
tresult PLUGIN_API AGainController::getParamValueByString(ParamID tag, TChar* string,
                                                          ParamValue& valueNormalized)
{
    if (!isWellFormedUtf16(string))
        return kResultFalse;
    ParamValue value = 0.;
    const tresult result = EditControllerEx1::getParamValueByString(tag, string, value);
    if (result != kResultTrue || std::isnan(value))
        return kResultFalse;
    valueNormalized = sanitizeNormalized(value);
    return result;
}

} // namespace Vst
} // namespace Steinberg
