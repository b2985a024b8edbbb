/*
 * Keeps each component-handler call as a RecordedEdit in the order it arrives. editsOf and
 * gestureOf then filter that list by parameter for assertions.
 */
#include "tests/host/edit_recorder.h"

using namespace Steinberg;

namespace zvktest {

std::vector<RecordedEdit> EditRecorder::editsOf(Vst::ParamID id) const
{
    std::vector<RecordedEdit> result;
    for (const auto& e : edits)
        if (e.kind != RecordedEdit::Restart && e.id == id)
            result.push_back(e);
    return result;
}

std::string EditRecorder::gestureOf(Vst::ParamID id) const
{
    std::string text;
    for (const auto& e : editsOf(id)) {
        if (!text.empty())
            text += ' ';
        // A begin, a perform and an end of parameter 19 read as "B19 P19 E19".
        text += e.kind == RecordedEdit::Begin ? 'B' : e.kind == RecordedEdit::Perform ? 'P' : 'E';
        text += std::to_string(id);
    }
    return text;
}

tresult PLUGIN_API EditRecorder::beginEdit(Vst::ParamID id)
{
    edits.push_back({RecordedEdit::Begin, id, 0});
    return kResultOk;
}

tresult PLUGIN_API EditRecorder::performEdit(Vst::ParamID id, Vst::ParamValue value)
{
    edits.push_back({RecordedEdit::Perform, id, value});
    return kResultOk;
}

tresult PLUGIN_API EditRecorder::endEdit(Vst::ParamID id)
{
    edits.push_back({RecordedEdit::End, id, 0});
    return kResultOk;
}

tresult PLUGIN_API EditRecorder::restartComponent(int32 flags)
{
    // The restart flags are kept in the value field as a double.
    edits.push_back({RecordedEdit::Restart, 0, static_cast<double>(flags)});
    return kResultOk;
}

tresult PLUGIN_API EditRecorder::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler::iid)) {
        *obj = this;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace zvktest
