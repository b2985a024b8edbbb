#pragma once
// The plug-in's edit controller: publishes the parameter table, follows the processor's state,
// keeps the message text as its own state, maps MIDI volume to Gain, and is the editor's
// delegate (custom views, the message sub-controller and the editor itself come through it).
#include "channel/data_folders.h"
#include "platform/plain_file_output.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "toolkit/vst3editor.h"

#include <fstream>
#include <vector>

namespace Steinberg {
namespace Vst {

class AGainController;
template <typename ControllerType>
class AGainUIMessageController;
struct ChannelEntry;

class AGainController : public EditControllerEx1, public IMidiMapping, public VSTGUI::VST3EditorDelegate {
public:
    using MessageController = AGainUIMessageController<AGainController>;

    // userText: 127 UTF-16 units and the NUL.
    static constexpr int kUserTextUnits = 128;

    AGainController();
    ~AGainController() override;

    // One reference count, FObject's, for every interface.
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    tresult receiveText(const char8* text) override;

    // IConnectionPoint: prints a "TextMessage" through receiveText.
    tresult PLUGIN_API notify(IMessage* message) override;

    // ---- Data folders, report and product message (defined with their own files) ----
    virtual ChannelEntry* getChannelRecords(int8& count);
    virtual int createDataFolders();
    virtual bool readChannelCache();
    virtual bool writeChannelCache();
    virtual bool fetchChannel();
    // ---- end ----

    // IPluginBase
    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API terminate() override;

    // IEditController
    tresult PLUGIN_API setComponentState(IBStream* state) override;
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;
    tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
    tresult PLUGIN_API getParamStringByValue(ParamID tag, ParamValue valueNormalized,
                                             String128 string) override;
    tresult PLUGIN_API getParamValueByString(ParamID tag, TChar* string,
                                             ParamValue& valueNormalized) override;
    tresult PLUGIN_API setParamNormalized(ParamID tag, ParamValue value) override;
    IPlugView* PLUGIN_API createView(FIDString name) override;

    // IMidiMapping
    tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                   CtrlNumber midiControllerNumber, ParamID& id) override;

    // VST3EditorDelegate
    VSTGUI::CView* createCustomView(VSTGUI::UTF8StringPtr name, const VSTGUI::UIAttributes& attributes,
                                    const VSTGUI::IUIDescription* description,
                                    VSTGUI::VST3Editor* editor) override;
    VSTGUI::IController* createSubController(VSTGUI::UTF8StringPtr name,
                                             const VSTGUI::IUIDescription* description,
                                             VSTGUI::VST3Editor* editor) override;

    // The message text and the sub-controllers that show it.
    const TChar* getUserText() const { return userText; }
    void setUserText(const TChar* text);
    void addTextSubController(MessageController* controller);
    void removeTextSubController(MessageController* controller);
    const std::vector<MessageController*>& getTextSubControllers() const { return textSubControllers; }

    OBJ_METHODS(AGainController, EditControllerEx1)

protected:
    // Registers the parameter table, in table order.
    void registerParameters();
    // The start-up steps after the parameters: data folders, report, product message.
    // Returns the profile-folder lookup's result, which becomes initialize's.
    tresult runStartupSteps();
    // Puts the (UTF-8) text into the bound text edit of every listed sub-controller.
    void showTextInSubControllers(const char* utf8Text);

    std::vector<MessageController*> textSubControllers;
    TChar userText[kUserTextUnits] = {};

    // ---- Data folders, report and product message (their files own these) ----
    char channelReplyBuffer[20000] = {};
    char profilePath[kProfilePathSize] = {};
    zvk::platform::PlainFileOutput debugLog;
    char reportPath[kReportPathSize] = {};
    char logLineBuffer[kLogLineSize] = {};
    char productFolder[kFolderPathSize] = {};
    char makerFolder[kFolderPathSize] = {};
    std::ifstream channelCacheIn;
    zvk::platform::PlainFileOutput channelCacheOut;
    // ---- end ----
};

} // namespace Vst
} // namespace Steinberg
