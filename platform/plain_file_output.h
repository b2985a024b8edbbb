#pragma once
// Files the module writes (the report, the message cache, presets) are opened without
// following a link in their place and only when they are regular files: a link planted
// there would otherwise have its target overwritten, and a FIFO or a device could block
// the host's thread for good.
#include <ios>
#include <memory>
#include <ostream>
#include <streambuf>

namespace zvk::platform {

// Opens path for writing, creating a regular file (mode 0666 less the umask) when nothing is
// there. A link, a FIFO, a device or a folder in its place fails with errno set and is left as
// it is; truncate empties the file only after that check. Returns the descriptor, or -1.
int openPlainFileForWriting(const char* path, bool truncate);

// An output stream on a file opened as above. Until open succeeds, and after close, the
// stream is not open and every write to it is dropped.
class PlainFileOutput : public std::ostream {
public:
    PlainFileOutput();
    ~PlainFileOutput() override;
    PlainFileOutput(const PlainFileOutput&) = delete;
    PlainFileOutput& operator=(const PlainFileOutput&) = delete;

    // std::ios::trunc in mode empties the file; false when it cannot be opened.
    bool open(const char* path, std::ios::openmode mode);
    bool is_open() const { return file != nullptr; }
    void close();

private:
    std::unique_ptr<std::streambuf> file;
};

} // namespace zvk::platform
