/*
 * Tests PlainFileOutput and openPlainFileForWriting, which write only into regular or new files.
 * Writes made before open are dropped and trunc empties an existing file. Links, dangling links,
 * FIFOs and folders are refused with -1 or a failed open, and their targets stay unchanged.
 */
#include "platform/plain_file_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace zvk::platform;

class PlainFileOutputTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zvk-plainfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    static std::string contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root;
};

TEST_F(PlainFileOutputTest, NewAndRegularFilesAreWritten)
{
    const fs::path path = root / "file";
    PlainFileOutput out;
    // Written while the stream is closed, so this text must not appear in the file later.
    out << "dropped while closed";
    ASSERT_TRUE(out.open(path.c_str(), std::ios::out | std::ios::trunc));
    out << "first";
    out.close();
    EXPECT_FALSE(out.is_open());
    EXPECT_EQ(contents(path), "first");

    ASSERT_TRUE(out.open(path.c_str(), std::ios::out | std::ios::trunc));
    out << "2nd";
    // The flush makes the text readable from outside while the stream stays open.
    out.flush();
    EXPECT_EQ(contents(path), "2nd") << "trunc empties the old text";
}

// Whatever stands in a file's place other than a regular file is left as it is, and opening
// fails at once (a FIFO without a reader would otherwise block).
TEST_F(PlainFileOutputTest, LinksAndSpecialFilesAreNotOpened)
{
    const fs::path victim = root / "victim";
    std::ofstream(victim) << "keep";
    fs::create_directory(root / "folder");
    fs::create_symlink(victim, root / "link");
    // The dangling link names a path that does not exist, and opening through it must not create
    // that path.
    fs::create_symlink(root / "nothing", root / "dangling");
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);

    for (const char* name : {"link", "dangling", "fifo", "folder"}) {
        SCOPED_TRACE(name);
        const fs::path path = root / name;
        EXPECT_EQ(openPlainFileForWriting(path.c_str(), true), -1);
        PlainFileOutput out;
        EXPECT_FALSE(out.open(path.c_str(), std::ios::out | std::ios::trunc));
        EXPECT_FALSE(out.is_open());
    }
    EXPECT_EQ(contents(victim), "keep");
    EXPECT_FALSE(fs::exists(root / "nothing")) << "a dangling link made its target";
    // Empty and null paths give -1 as well.
    EXPECT_EQ(openPlainFileForWriting("", true), -1);
    EXPECT_EQ(openPlainFileForWriting(nullptr, true), -1);
}

} // namespace
