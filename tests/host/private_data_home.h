#pragma once
// Points XDG_DATA_HOME at a fresh temporary folder, so a test's plug-in writes its data
// folders there and not into the user's profile.
#include <string>

namespace zvktest {

// Creates the folder once per process and sets the variable; returns the folder.
const std::string& usePrivateDataHome();

} // namespace zvktest
