/*
 * Forms the product, maker and report paths from the user's data folder. It also creates the
 * folder tree one level at a time, parent before child, making a folder only when it cannot
 * already be listed.
 */
#include "channel/data_folders.h"

#include "channel/bounded_format.h"
#include "platform/folders.h"

namespace Steinberg {
namespace Vst {

bool gProcessSetupDone = false;

bool formDataFolderPaths(const char* dataFolder, char* productFolder, std::size_t productSize,
                         char* makerFolder, std::size_t makerSize)
{
    // Both outputs are emptied so that a caller never sees leftover paths.
    if (!dataFolder || !*dataFolder) {
        productFolder[0] = '\0';
        makerFolder[0] = '\0';
        return false;
    }
    bool product =
        formatWhole(productFolder, productSize, "%s/%s/%s", dataFolder, kMakerFolderName, kProductFolderName);
    bool maker = formatWhole(makerFolder, makerSize, "%s/%s", dataFolder, kMakerFolderName);
    return product && maker;
}

bool formReportPath(const char* dataFolder, char* reportPath, std::size_t reportSize)
{
    if (!dataFolder || !*dataFolder) {
        reportPath[0] = '\0';
        return false;
    }
    return formatWhole(reportPath, reportSize, "%s/%s/%s/%s", dataFolder, kMakerFolderName,
                       kProductFolderName, kReportFileName);
}

bool opensAsPlainFile(const char* path, bool orAbsent)
{
    zvk::platform::FileKind kind = zvk::platform::fileKind(path);
    // A missing file is accepted only when orAbsent is set, which suits a file about to be
    // created.
    return kind == zvk::platform::FileKind::regular || (orAbsent && kind == zvk::platform::FileKind::absent);
}

namespace {

bool folderPresent(const char* path)
{
    // A folder that exists but cannot be opened for listing counts as missing, so makeFolder is
    // tried on it.
    zvk::platform::FolderScan* scan = zvk::platform::openFolderScan(path);
    if (!scan)
        return false;
    zvk::platform::closeFolderScan(scan);
    return true;
}

int ensureFolder(const char* path)
{
    if (folderPresent(path))
        return 0;
    // The result of makeFolder is passed through unchanged, and any nonzero value stops the tree.
    return zvk::platform::makeFolder(path);
}

} // namespace

int createDataFolderTree(const char* dataFolder, const char* makerFolder)
{
    if (!dataFolder || !*dataFolder || !makerFolder || !*makerFolder)
        return -1;
    // Only the data folder is made together with any missing parents. Every folder below it is
    // made singly, so each one needs its parent to exist first.
    if (!folderPresent(dataFolder) && zvk::platform::makePrivateFolderChain(dataFolder) != 0)
        return -1;

    if (int result = ensureFolder(makerFolder); result != 0)
        return result;

    // Below the maker folder, in creation order.
    static const char* const belowMaker[] = {"/cache", "/ZVK", "/ZVK/cache", "/ZVK/preset"};
    char path[kSubFolderPathSize];
    for (const char* suffix : belowMaker) {
        // A path that does not fit ends the run with -1, so no cut-down path is ever created.
        if (!formatWhole(path, sizeof(path), "%s%s", makerFolder, suffix))
            return -1;
        if (int result = ensureFolder(path); result != 0)
            return result;
    }
    return 0;
}

} // namespace Vst
} // namespace Steinberg
