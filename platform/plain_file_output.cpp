/*
 * Opens files for writing only when they turn out to be regular, and wraps the descriptor in an
 * output stream. openPlainFileForWriting does the checks and returns a raw descriptor.
 * PlainFileOutput::open installs it in a stdio_filebuf as the stream's buffer, and close flushes,
 * detaches and destroys that buffer.
 */
#include "platform/plain_file_output.h"

#include <cerrno>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvk::platform {

int openPlainFileForWriting(const char* path, bool truncate)
{
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    // Non-blocking only for the open itself: a FIFO without a reader then fails at once.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    // errno is kept across close so the caller sees the real cause.
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || (truncate && ftruncate(fd, 0) != 0)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

PlainFileOutput::PlainFileOutput() : std::ostream(nullptr) {}

PlainFileOutput::~PlainFileOutput()
{
    close();
}

bool PlainFileOutput::open(const char* path, std::ios::openmode mode)
{
    close();
    const int fd = openPlainFileForWriting(path, (mode & std::ios::trunc) != 0);
    if (fd < 0)
        return false;
    // The buffer owns the descriptor from here on and closes it with itself.
    auto buffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::out | std::ios::binary);
    if (!buffer->is_open()) {
        ::close(fd);
        return false;
    }
    file = std::move(buffer);
    rdbuf(file.get());
    return true;
}

void PlainFileOutput::close()
{
    if (!file)
        return;
    // Flushed while the buffer is still attached; after rdbuf(nullptr) writes are dropped.
    flush();
    rdbuf(nullptr);
    file.reset();
}

} // namespace zvk::platform
