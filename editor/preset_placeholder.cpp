// Stand-ins for the preset actions until the preset codec's definitions land; they do nothing.
#include "editor/my_vst3_editor2.h"

namespace Steinberg {
namespace Vst {

void myVST3Editor2::exportPresetText() { presetTextBuffer[0] = 0; }
bool myVST3Editor2::parsePresetText() { return false; }
void myVST3Editor2::applyPresetValues() {}
void myVST3Editor2::loadPresetFile() {}
void myVST3Editor2::savePresetFile() {}
bool myVST3Editor2::pastePresetFromClipboard() { return false; }

} // namespace Vst
} // namespace Steinberg
