#pragma once
// The controller's folder tree under the user's data folder:
//   <data>/Morvane, <data>/Morvane/cache, <data>/Morvane/ZVK, <data>/Morvane/ZVK/cache,
//   <data>/Morvane/ZVK/preset
// with the diagnostics report <data>/Morvane/ZVK/DebugReport.txt.
#include <climits>
#include <cstddef>

namespace Steinberg {
namespace Vst {

constexpr const char* kMakerFolderName = "Morvane";
constexpr const char* kProductFolderName = "ZVK";
constexpr const char* kReportFileName = "DebugReport.txt";

// Sizes of the controller's path texts, NUL included: any path the system can open fits.
constexpr std::size_t kProfilePathSize = PATH_MAX;
constexpr std::size_t kReportPathSize = PATH_MAX;
constexpr std::size_t kFolderPathSize = PATH_MAX;
constexpr std::size_t kSubFolderPathSize = PATH_MAX;
constexpr std::size_t kLogLineSize = 20000;

// Set by the first controller of the process that initializes; never cleared.
extern bool gProcessSetupDone;

// productFolder = <data>/Morvane/ZVK, makerFolder = <data>/Morvane. Without a data folder,
// or when a path does not fit, the path is left empty so that nothing is ever made
// relative to the file-system root or the working folder. False when either is empty.
bool formDataFolderPaths(const char* dataFolder, char* productFolder, std::size_t productSize,
                         char* makerFolder, std::size_t makerSize);

// reportPath = <data>/Morvane/ZVK/DebugReport.txt; false (and empty) when it does not fit.
bool formReportPath(const char* dataFolder, char* reportPath, std::size_t reportSize);

// Makes the data folder itself when it is missing (mode 0700, the XDG rule), then the
// five folders of the tree in order; a folder counts as present only when it can be
// listed. Returns 0 when the last folder exists afterwards, else -1 from the first
// creation that failed, and no later folder is attempted.
int createDataFolderTree(const char* dataFolder, const char* makerFolder);

// True when path names a regular file, or nothing yet and orAbsent is set. Opening a FIFO
// or a device in its place could block the host's main thread for good.
bool opensAsPlainFile(const char* path, bool orAbsent);

} // namespace Vst
} // namespace Steinberg
