/*
 * Tests the folder helpers, each test in its own fresh temporary folder: opening and closing a
 * folder scan, making one folder or a private chain of folders, and sorting paths by file kind.
 * Failures show as null or -1, with errno set where the tests check it.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace zvk::platform;

class Folders : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's and creates the folder; TearDown removes it with all its
        // contents.
        char pattern[] = "/tmp/zvk-folders-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(Folders, OnlyAFolderThatCanBeListedIsPresent)
{
    fs::create_directory(root / "empty");
    std::ofstream(root / "file") << "x";

    FolderScan* scan = openFolderScan((root / "empty").c_str());
    ASSERT_NE(scan, nullptr) << "an empty folder still lists";
    EXPECT_EQ(closeFolderScan(scan), 0);

    struct Missing {
        const char* name;
        std::string path;
    };
    const Missing missing[] = {
        {"a file", (root / "file").string()},
        {"nothing there", (root / "absent").string()},
        {"empty path", ""},
    };
    for (const Missing& m : missing) {
        SCOPED_TRACE(m.name);
        // errno is cleared first, so ENOENT afterwards must come from the call itself. A file, a
        // missing path, an empty path and a null path all give ENOENT.
        errno = 0;
        EXPECT_EQ(openFolderScan(m.path.c_str()), nullptr);
        EXPECT_EQ(errno, ENOENT);
    }
    errno = 0;
    EXPECT_EQ(openFolderScan(nullptr), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(Folders, ClosingNoScanIsABadHandle)
{
    errno = 0;
    // A null scan gives -1 with errno set to EBADF.
    EXPECT_EQ(closeFolderScan(nullptr), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST_F(Folders, MakeFolderCreatesOneLevelOnly)
{
    EXPECT_EQ(makeFolder((root / "one").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(root / "one"));
    // makeFolder fails on an existing folder and when the parent is missing, and it creates no
    // parent.
    EXPECT_EQ(makeFolder((root / "one").c_str()), -1) << "already there";
    EXPECT_EQ(makeFolder((root / "a" / "b").c_str()), -1) << "parent missing";
    EXPECT_FALSE(fs::exists(root / "a"));
    EXPECT_EQ(makeFolder(""), -1);
}

TEST_F(Folders, PrivateChainMakesMissingParentsWithMode0700)
{
    fs::path deep = root / "x" / "y" / "z";
    // Each missing level is created, and every level gets permissions 0700.
    ASSERT_EQ(makePrivateFolderChain(deep.c_str()), 0);
    for (const fs::path& p : {root / "x", root / "x" / "y", deep}) {
        struct stat info {};
        ASSERT_EQ(stat(p.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << p;
    }
    // Folders that already exist count as success, while a regular file in the path or a relative
    // path gives -1.
    EXPECT_EQ(makePrivateFolderChain(deep.c_str()), 0) << "already there is fine";

    std::ofstream(root / "blocker") << "x";
    EXPECT_EQ(makePrivateFolderChain((root / "blocker" / "sub").c_str()), -1);
    EXPECT_EQ(makePrivateFolderChain("relative/path"), -1);
}

TEST_F(Folders, FileKinds)
{
    fs::create_directory(root / "dir");
    std::ofstream(root / "file") << "x";
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
    fs::create_symlink(root / "file", root / "link");
    EXPECT_EQ(fileKind((root / "dir").c_str()), FileKind::folder);
    EXPECT_EQ(fileKind((root / "file").c_str()), FileKind::regular);
    // A link is reported by the kind of its target. FIFOs and devices count as other, and missing
    // or empty paths as absent.
    EXPECT_EQ(fileKind((root / "link").c_str()), FileKind::regular) << "links are followed";
    EXPECT_EQ(fileKind((root / "fifo").c_str()), FileKind::other);
    EXPECT_EQ(fileKind("/dev/null"), FileKind::other);
    EXPECT_EQ(fileKind((root / "absent").c_str()), FileKind::absent);
    EXPECT_EQ(fileKind(""), FileKind::absent);
}

} // namespace
