// Stand-ins for the editor side of the controller until editor/ defines them; each goes from
// here when its real definition lands (delete the file when it is empty).
#include "controller/again_controller.h"

namespace Steinberg {
namespace Vst {

VSTGUI::IController* AGainController::createSubController(VSTGUI::UTF8StringPtr name,
                                                          const VSTGUI::IUIDescription* description,
                                                          VSTGUI::VST3Editor* editor)
{
    return nullptr;
}

void AGainController::showTextInSubControllers(const char* utf8Text) {}

} // namespace Vst
} // namespace Steinberg
