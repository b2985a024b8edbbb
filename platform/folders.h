#pragma once

namespace zvk::platform {

// A folder listing held open only to learn that a folder exists and can be read.
struct FolderScan;

// Returns a handle when the folder can be listed, else null with errno set to ENOENT
// (also for a null or empty path, and for a path that names a file).
FolderScan* openFolderScan(const char* path);

// Releases a handle and returns 0; a null handle sets errno to EBADF and returns -1.
int closeFolderScan(FolderScan* scan);

// Creates the one folder named by path (its parent must exist). 0 on success, else -1.
int makeFolder(const char* path);

// Creates path and any missing parents with mode 0700, as the XDG convention asks for
// a missing data folder. 0 when the folder exists afterwards, else -1.
int makePrivateFolderChain(const char* path);

// What a path names, links followed. Opening a FIFO or a device as if it were a file can
// block the caller for good, so callers open only what is absent or a regular file.
enum class FileKind {
    absent,
    regular,
    folder,
    other, // FIFO, socket, device
};
FileKind fileKind(const char* path);

} // namespace zvk::platform
