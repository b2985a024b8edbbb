/*
 * Thin POSIX wrappers that report folder and file state through return codes and errno.
 * openFolderScan proves a folder can be listed and holds the listing open until closeFolderScan.
 * The two folder makers create either one level or a whole private chain. fileKind classifies a
 * path after following links. The functions share no state.
 */
#include "platform/folders.h"

#include <cerrno>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace zvk::platform {

struct FolderScan {
    DIR* dir;
};

FolderScan* openFolderScan(const char* path)
{
    if (!path || !*path) {
        errno = ENOENT;
        return nullptr;
    }
    DIR* dir = opendir(path);
    if (!dir) {
        // Any opendir failure is folded into ENOENT, a denied permission or a file in place
        // included.
        errno = ENOENT;
        return nullptr;
    }
    // A listing always yields "." on POSIX; reading one entry keeps the rule
    // "exists when the listing yields an entry" honest all the same.
    errno = 0;
    if (!readdir(dir)) {
        closedir(dir);
        errno = ENOENT;
        return nullptr;
    }
    return new FolderScan{dir};
}

int closeFolderScan(FolderScan* scan)
{
    if (!scan) {
        errno = EBADF;
        return -1;
    }
    closedir(scan->dir);
    delete scan;
    return 0;
}

int makeFolder(const char* path)
{
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    return mkdir(path, 0777) == 0 ? 0 : -1;
}

int makePrivateFolderChain(const char* path)
{
    if (!path || path[0] != '/') {
        errno = ENOENT;
        return -1;
    }
    std::string full(path);
    // Visits each prefix that ends before a slash, then the whole path: for "/a/b" it checks "/a",
    // then "/a/b" once find returns npos.
    for (std::size_t slash = full.find('/', 1);; slash = full.find('/', slash + 1)) {
        std::string part = full.substr(0, slash);
        struct stat info {};
        if (stat(part.c_str(), &info) != 0) {
            // EEXIST is tolerated, so a folder that another process creates between stat and mkdir
            // does not count as a failure.
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return -1;
        } else if (!S_ISDIR(info.st_mode)) {
            errno = ENOTDIR;
            return -1;
        }
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode) ? 0 : -1;
}

FileKind fileKind(const char* path)
{
    struct stat info {};
    if (!path || !*path || stat(path, &info) != 0)
        return FileKind::absent;
    if (S_ISREG(info.st_mode))
        return FileKind::regular;
    if (S_ISDIR(info.st_mode))
        return FileKind::folder;
    return FileKind::other;
}

} // namespace zvk::platform
