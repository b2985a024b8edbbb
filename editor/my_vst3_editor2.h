#pragma once
// The plug-in's editor: the UI description's template "view" plus a zoom that follows Size,
// the frame colour, a status line, the product-message label, and the preset actions.
#include "toolkit/vst3editor.h"
#include "toolkit/vstgui.h"

namespace VSTGUI {
class CNewFileSelector;
}

namespace Steinberg {
namespace Vst {

class AGainController;

// The product-message label's font: Verdana 14, plain, for the module's lifetime.
extern const VSTGUI::CFontRef kPanelFont;

class myVST3Editor2 : public VSTGUI::VST3Editor {
public:
    myVST3Editor2(EditController* controller, VSTGUI::UTF8StringPtr templateName,
                  VSTGUI::UTF8StringPtr xmlFile);
    ~myVST3Editor2() override;

    bool PLUGIN_API open(void* parent,
                         const VSTGUI::PlatformType& type = VSTGUI::PlatformType::kDefaultNative) override;
    // Forgets the labels the closing frame takes with it, so later status texts are skipped.
    void PLUGIN_API close() override;
    void valueChanged(VSTGUI::CControl* control) override;

    const char* getStatusText() const { return statusText; }
    VSTGUI::CTextLabel* getStatusLabel() const { return statusLabel; }
    VSTGUI::CTextLabel* getChannelMessageLabel() const { return channelMessageLabel; }

    // Preset actions, defined beside the preset codec.
    void exportPresetText();
    bool parsePresetText();
    void applyPresetValues();
    void loadPresetFile();
    void savePresetFile();
    bool pastePresetFromClipboard();

    // Preset fields, filled before every use.
    char presetTextBuffer[10000];
    char selectedPresetPath[1000];
    char presetHeaderWord[43];
    float parsedPresetValues[200];
    float presetVersion;
    char importTextBuffer[10000];
    VSTGUI::CNewFileSelector* presetFileSelector = nullptr;

private:
    void showStatus(const char* text);
    // Runs the load or save action behind tags 29 and 30.
    void runPresetFileAction(bool save);

    char statusText[256];
    VSTGUI::CTextLabel* statusLabel = nullptr;
    VSTGUI::CTextLabel* channelMessageLabel = nullptr;
};

} // namespace Vst
} // namespace Steinberg
