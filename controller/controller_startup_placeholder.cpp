// Stand-ins for the data-folder, report and product-message steps until their own files land
// (delete this file then).
#include "controller/again_controller.h"

namespace Steinberg {
namespace Vst {

ChannelEntry* AGainController::getChannelRecords(int8& count)
{
    count = 0;
    return nullptr;
}
int AGainController::createDataFolders() { return 0; }
bool AGainController::readChannelCache() { return false; }
bool AGainController::writeChannelCache() { return false; }
bool AGainController::fetchChannel() { return false; }
tresult AGainController::runStartupSteps() { return kResultOk; }

} // namespace Vst
} // namespace Steinberg
