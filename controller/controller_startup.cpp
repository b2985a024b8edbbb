// The controller's start-up steps after its parameters: the data folders and the
// diagnostics report, the product message, the compatible class IDs.
#include "controller/again_controller.h"

#include "channel/channel_entry.h"
#include "channel/channel_files.h"
#include "channel/channel_steps.h"
#include "channel/compat_class_id.h"
#include "channel/data_folders.h"
#include "channel/diagnostics_report.h"
#include "platform/file_time.h"
#include "platform/user_data_folder.h"

namespace Steinberg {
namespace Vst {

tresult AGainController::runStartupSteps()
{
    // The user's data folder stands in for the profile folder. Without one the paths stay
    // empty: nothing is created, the report is not opened and no cache is found.
    tresult lookup =
        zvk::platform::findUserDataFolder(profilePath, sizeof(profilePath)) == 0 ? kResultOk : kResultFalse;
    formDataFolderPaths(profilePath, productFolder, sizeof(productFolder), makerFolder, sizeof(makerFolder));

    if (!gProcessSetupDone) {
        gProcessSetupDone = true;
        createDataFolders();
        // A link or anything but a regular file in the report's place leaves it closed.
        if (formReportPath(profilePath, reportPath, sizeof(reportPath)))
            debugLog.open(reportPath, std::ios::out | std::ios::trunc);
    }

    DiagnosticsReport report(debugLog, logLineBuffer, sizeof(logLineBuffer));
    report.line("File ready...\n");
    runChannelSteps({[this] { return readChannelCache(); }, [this] { return fetchChannel(); },
                     &zvk::platform::currentFileTimeTicks},
                    gChannelEntries[0], report);
    writeCompatClassIdLines(report);
    return lookup;
}

int AGainController::createDataFolders()
{
    return createDataFolderTree(profilePath, makerFolder);
}

ChannelEntry* AGainController::getChannelRecords(int8& count)
{
    count = static_cast<int8>(gChannelEntryCount);
    return gChannelEntries;
}

bool AGainController::readChannelCache()
{
    DiagnosticsReport report(debugLog, logLineBuffer, sizeof(logLineBuffer));
    return readChannelCacheFile(channelCacheIn, productFolder, gChannelEntries, gChannelEntryCount, report);
}

bool AGainController::writeChannelCache()
{
    DiagnosticsReport report(debugLog, logLineBuffer, sizeof(logLineBuffer));
    return writeChannelCacheFile(channelCacheOut, productFolder, gChannelEntries, gChannelEntryCount, report);
}

bool AGainController::fetchChannel()
{
    DiagnosticsReport report(debugLog, logLineBuffer, sizeof(logLineBuffer));
    return fetchChannelMessage(defaultChannelServer(), channelReplyBuffer, sizeof(channelReplyBuffer),
                               gChannelEntries[0], gChannelEntryCount, report);
}

} // namespace Vst
} // namespace Steinberg
