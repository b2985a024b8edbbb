/*
 * Builds the plug-in's editor on the VST3Editor base and the controller's view factory. open sets
 * the zoom from the normalized Size parameter before the base class builds the frame. It then
 * recolours the frame and adds two labels that the frame owns: a status line and a text taken from
 * the controller's first channel record. valueChanged turns control tags into status texts, zoom
 * changes or preset file and clipboard actions, and passes some tags on to the base class. close
 * clears the label pointers, so showStatus does nothing between close and the next open.
 */
#include "editor/my_vst3_editor2.h"

#include "controller/again_controller.h"
#include "channel/channel_entry.h"
#include "editor/palette.h"
#include "editor/zoom_factor.h"
#include "processor/parameter_ids.h"
#include "toolkit/file_selector.h"

#include <cstdio>
#include <cstring>

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {
// The description lives in static storage, and kPanelFont takes its address, so labels using it
// rely on no separate allocation.
CFontDesc panelFont("Verdana", 14, 0);
} // namespace

const CFontRef kPanelFont = &panelFont;

namespace {

// Frame coordinates: the status line is 110 wide and 38 high at the bottom left.
const CRect kStatusLabelRect(10, 822, 120, 860);
// The channel message strip is 600 wide and 20 high.
const CRect kChannelMessageRect(10, 130, 610, 150);

// The label has no bitmap, no background and no frame, and its text is left-aligned; the caller
// adds it to the frame.
CTextLabel* makeLabel(const CRect& rect, UTF8StringPtr text, CFontRef font, const CColor& fontColor)
{
    auto* label = new CTextLabel(rect, text, nullptr, 0);
    label->setFont(font);
    label->setFontColor(fontColor);
    label->setBackColor(kTransparentCColor);
    label->setFrameColor(kTransparentCColor);
    label->setHoriAlign(kLeftText);
    return label;
}

} // namespace

myVST3Editor2::myVST3Editor2(EditController* controller, UTF8StringPtr templateName, UTF8StringPtr xmlFile)
    : VST3Editor(controller, templateName, xmlFile)
{
    // Gives getStatusText a defined string even before the first open.
    std::snprintf(statusText, sizeof(statusText), "---");
}

myVST3Editor2::~myVST3Editor2() = default;

bool PLUGIN_API myVST3Editor2::open(void* parent, const PlatformType& type)
{
    auto* gainController = static_cast<AGainController*>(getController());
    // The zoom is set before the base open so the frame is built at the size the stored Size value
    // asks for.
    setZoomFactor(zoomFactorFromSize(gainController->getParamNormalized(kSizeId)));
    if (!VST3Editor::open(parent, type))
        return false;

    CFrame* frame = getFrame();
    // Dropping the background bitmap lets the flat panel colour show.
    frame->setBackground(nullptr);
    frame->setBackgroundColor(kPanelColor);
    frame->setFocusDrawingEnabled(false);

    // Resets text left in the buffer from an earlier session, so each open starts at "---".
    std::snprintf(statusText, sizeof(statusText), "---");
    statusLabel = makeLabel(kStatusLabelRect, statusText, kNormalFontVeryBig, kOutlineColor);
    frame->addView(statusLabel);

    channelMessageLabel = makeLabel(kChannelMessageRect, "", kPanelFont, kWhiteCColor);
    frame->addView(channelMessageLabel);

    // count is filled by getChannelRecords; only the first record's first message is shown.
    int8 count = 0;
    ChannelEntry* records = gainController->getChannelRecords(count);
    if (count > 0 && records) {
        // The record's text is a fixed field: never read past it.
        const char* message = records[0].cMessage1;
        channelMessageLabel->setText(
            UTF8String(std::string(message, strnlen(message, sizeof(records[0].cMessage1)))));
        channelMessageLabel->invalid();
    }

    // The base class's idle timer runs every 100 milliseconds.
    setIdleRate(100);
    return true;
}

void PLUGIN_API myVST3Editor2::close()
{
    // The frame owns the labels and takes them down with it.
    statusLabel = nullptr;
    channelMessageLabel = nullptr;
    // The pointers are cleared before the base tears the frame down, so a showStatus call made
    // during that teardown finds no label.
    VST3Editor::close();
}

void myVST3Editor2::showStatus(const char* text)
{
    // No label between close and open: the text is dropped and statusText keeps its old value.
    if (!statusLabel)
        return;
    // "%s" keeps a '%' in the text from acting as a format; longer texts are cut to 255
    // characters.
    std::snprintf(statusText, sizeof(statusText), "%s", text);
    statusLabel->setText(statusText);
    // Marks the label for redraw on the next update.
    statusLabel->setDirty(true);
}

void myVST3Editor2::valueChanged(CControl* control)
{
    const int32_t tag = control->getTag();
    const float value = control->getValue();
    switch (tag) {
    case kBypassId:
        showStatus("Bypass");
        VST3Editor::valueChanged(control);
        break;
    case kMixId: {
        char text[64];
        // Example: a mix value of 0.25 gives dry 75 and wet 25, shown as "D75 W25"; %.0f rounds to
        // whole percent.
        const float dry = (1.f - value) * 100.f;
        const float wet = value * 100.f;
        std::snprintf(text, sizeof(text), "D%.0f W%.0f", static_cast<double>(dry), static_cast<double>(wet));
        showStatus(text);
        VST3Editor::valueChanged(control);
        break;
    }
    // Preset tags are not passed to the base class; only the press (above 0.5) acts, so the
    // release of the button does nothing.
    case kLoadPresetTag:
        if (static_cast<double>(value) > 0.5)
            runPresetFileAction(false);
        break;
    case kSavePresetTag:
        if (static_cast<double>(value) > 0.5)
            runPresetFileAction(true);
        break;
    case kCopyPresetTag:
        if (value > 0.5f) {
            exportPresetText();
            showStatus("Preset to Clipboard");
        }
        break;
    case kPastePresetTag:
        if (value > 0.5f)
            showStatus(pastePresetFromClipboard() ? "Preset From Clipboard" : "Failed From Clipboard");
        break;
    // The zoom follows the new value; forwarding then lets the base class send the Size parameter
    // change.
    case kSizeId:
        setZoomFactor(zoomFactorFromSize(value));
        VST3Editor::valueChanged(control);
        break;
    default:
        VST3Editor::valueChanged(control);
        break;
    }
}

void myVST3Editor2::runPresetFileAction(bool save)
{
    // The selector is kept in a member while its modal dialog runs.
    presetFileSelector = CNewFileSelector::create(getFrame(), save ? CNewFileSelector::kSelectSaveFile
                                                                   : CNewFileSelector::kSelectFile);
    if (!presetFileSelector)
        return;
    const CFileExtension extension("ZVK", "zvk", "", 0, "");
    presetFileSelector->addFileExtension(extension);
    presetFileSelector->setDefaultExtension(extension);
    presetFileSelector->setTitle(save ? "Choose A Preset File To Save" : "Choose A Preset File To Load");
    // The branch runs only when the dialog ends with a file chosen.
    if (presetFileSelector->runModal()) {
        const char* path = presetFileSelector->getSelectedFile(0);
        // A path that does not fit is refused rather than cut short.
        if (path && std::strlen(path) < sizeof(selectedPresetPath)) {
            // loadPresetFile and savePresetFile read the path from this member.
            std::snprintf(selectedPresetPath, sizeof(selectedPresetPath), "%s", path);
            if (save)
                savePresetFile();
            else
                loadPresetFile();
        }
    }
    // Releases the selector and clears the member so no stale pointer is left.
    presetFileSelector->forget();
    presetFileSelector = nullptr;
}

// Only the view name "editor" gets a view; any other name, or null, gets none.
IPlugView* PLUGIN_API AGainController::createView(FIDString name)
{
    if (!name || std::strcmp(name, "editor") != 0)
        return nullptr;
    auto* editor = new myVST3Editor2(this, "view", "again.uidesc");
    // Sets the zoom on the new editor before the host opens it; open repeats this with the
    // then-current value.
    editor->setZoomFactor(zoomFactorFromSize(getParamNormalized(kSizeId)));
    return editor;
}

} // namespace Vst
} // namespace Steinberg
