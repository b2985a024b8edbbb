#pragma once

#include <cstddef>

namespace zvk::platform {

// The user's data folder by the XDG base-directory convention: $XDG_DATA_HOME when it
// is an absolute path, else <home>/.local/share, where home is $HOME when it is an
// absolute path, else the home folder of the password database.
// Writes the path (no trailing "/") into out and returns 0; returns ENOENT when no
// home can be found and ENAMETOOLONG when the path does not fit; out is then "".
int findUserDataFolder(char* out, std::size_t outSize);

} // namespace zvk::platform
