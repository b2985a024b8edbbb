/*
 * Resolves the user's data folder from XDG_DATA_HOME, then HOME, then the password database, and
 * copies it into the caller's buffer. The helpers only validate and tidy the candidate string.
 */
#include "platform/user_data_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace zvk::platform {
namespace {

bool isAbsolute(const char* path)
{
    return path && path[0] == '/';
}

std::string homeFromPasswordDatabase()
{
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
        // The buffer starts at sysconf's hint, or 16384 bytes, and doubles while the lookup
        // reports ERANGE. Once it reaches 1 MiB, a further ERANGE counts as failure.
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found || !isAbsolute(found->pw_dir))
            return {};
        return found->pw_dir;
    }
}

// One trailing "/" would double up once the caller appends "/Morvane".
void dropTrailingSlashes(std::string& path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
}

} // namespace

int findUserDataFolder(char* out, std::size_t outSize)
{
    if (!out || outSize == 0)
        return EINVAL;
    out[0] = '\0';

    std::string folder;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (isAbsolute(xdg)) {
        folder = xdg;
    } else {
        const char* homeVariable = std::getenv("HOME");
        std::string home = isAbsolute(homeVariable) ? std::string(homeVariable) : homeFromPasswordDatabase();
        if (home.empty())
            return ENOENT;
        dropTrailingSlashes(home);
        // A home of "/" yields "/.local/share" rather than "//.local/share".
        folder = (home == "/" ? std::string() : home) + "/.local/share";
    }
    dropTrailingSlashes(folder);

    // A 20-character path needs an outSize of at least 21 for its terminator, so snprintf never
    // truncates.
    if (folder.size() >= outSize)
        return ENAMETOOLONG;
    std::snprintf(out, outSize, "%s", folder.c_str());
    return 0;
}

} // namespace zvk::platform
