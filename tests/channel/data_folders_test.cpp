/*
 * Tests the data-folder helpers from three sides. DataFolderTree runs createDataFolderTree in a
 * fresh temporary folder and checks three things: that the five-folder tree appears under Morvane,
 * that an existing tree keeps its files, and that the first folder it cannot make ends the run
 * with -1. The path tests check that formDataFolderPaths and formReportPath either form the whole
 * path or leave their buffers empty. The last two tests fix how formatWhole and DiagnosticsReport
 * handle text longer than their buffers.
 */
#include "channel/bounded_format.h"
#include "channel/data_folders.h"
#include "channel/diagnostics_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace Steinberg::Vst;

class DataFolderTree : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zvk-tree-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so pattern holds the new folder's name afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        data = pattern;
        maker = data / "Morvane";
    }
    void TearDown() override { fs::remove_all(data); }

    int create() { return createDataFolderTree(data.c_str(), maker.c_str()); }

    std::vector<fs::path> tree() const
    {
        // The folders are listed parent before child, in the order the run is expected to create
        // them; FirstFailureStopsTheRest depends on that order.
        return {maker, maker / "cache", maker / "ZVK", maker / "ZVK" / "cache", maker / "ZVK" / "preset"};
    }

    fs::path data, maker;
};

TEST_F(DataFolderTree, CreatesTheFiveFolders)
{
    EXPECT_EQ(create(), 0);
    for (const fs::path& folder : tree())
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
}

TEST_F(DataFolderTree, PresentTreeIsLeftAlone)
{
    ASSERT_EQ(create(), 0);
    std::ofstream(maker / "ZVK" / "preset" / "keep.zvk") << "x";
    EXPECT_EQ(create(), 0);
    EXPECT_TRUE(fs::exists(maker / "ZVK" / "preset" / "keep.zvk"));
}

TEST_F(DataFolderTree, FirstFailureStopsTheRest)
{
    // A file in the place of each folder in turn: the folders before it exist, none after.
    const std::vector<fs::path> folders = tree();
    // For example, blocked = 2 makes maker and maker/cache, then puts a file at maker/ZVK. Both
    // ZVK subfolders must then be missing.
    for (std::size_t blocked = 0; blocked < folders.size(); ++blocked) {
        SCOPED_TRACE(folders[blocked].string());
        // Clears the previous round's folders and file so that each round starts from an empty
        // data folder.
        fs::remove_all(maker);
        for (std::size_t i = 0; i < blocked; ++i)
            fs::create_directory(folders[i]);
        // Creating the file works because its parent is either the data folder or a folder made
        // just above.
        std::ofstream(folders[blocked]) << "file";
        EXPECT_EQ(create(), -1);
        EXPECT_TRUE(fs::is_regular_file(folders[blocked]));
        for (std::size_t i = blocked + 1; i < folders.size(); ++i)
            EXPECT_FALSE(fs::exists(folders[i])) << folders[i];
    }
}

TEST(DataFolderPaths, FormedUnderTheDataFolder)
{
    char product[256], maker[256], report[255];
    // Both product buffers are 256 bytes while the report buffer is 255. The length checks below
    // depend on these exact sizes.
    ASSERT_TRUE(formDataFolderPaths("/d", product, sizeof(product), maker, sizeof(maker)));
    EXPECT_STREQ(product, "/d/Morvane/ZVK");
    EXPECT_STREQ(maker, "/d/Morvane");
    ASSERT_TRUE(formReportPath("/d", report, sizeof(report)));
    EXPECT_STREQ(report, "/d/Morvane/ZVK/DebugReport.txt");
}

TEST(DataFolderPaths, NoDataFolderOrNoRoomLeavesThemEmpty)
{
    char product[256] = "x", maker[256] = "x", report[255] = "x";
    EXPECT_FALSE(formDataFolderPaths("", product, sizeof(product), maker, sizeof(maker)));
    EXPECT_STREQ(product, "");
    EXPECT_STREQ(maker, "");
    EXPECT_FALSE(formReportPath("", report, sizeof(report)));
    EXPECT_STREQ(report, "");
    EXPECT_EQ(createDataFolderTree("", ""), -1);

    // The report path adds 28 characters to the data folder, the product folder 12.
    std::string longest = "/" + std::string(225, 'd'); // 226 + 28 = 254 fits in 255
    ASSERT_TRUE(formReportPath(longest.c_str(), report, sizeof(report)));
    std::string tooLong = longest + "d";
    // 227 characters plus 28 is 255, which leaves no room for the terminator in 255 bytes, so
    // nothing is written.
    EXPECT_FALSE(formReportPath(tooLong.c_str(), report, sizeof(report)));
    EXPECT_STREQ(report, "") << "never a cut path that names something else";

    std::string productTooLong = "/" + std::string(243, 'd'); // 244 + 12 = 256: no room for NUL
    EXPECT_FALSE(formDataFolderPaths(productTooLong.c_str(), product, sizeof(product), maker, sizeof(maker)));
    EXPECT_STREQ(product, "");
}

TEST(BoundedText, FormatWholeRefusesToCut)
{
    char text[8];
    // Seven characters plus the terminator fill all eight bytes exactly.
    EXPECT_TRUE(formatWhole(text, sizeof(text), "%s", "1234567"));
    EXPECT_STREQ(text, "1234567");
    EXPECT_FALSE(formatWhole(text, sizeof(text), "%s", "12345678"));
    EXPECT_STREQ(text, "");
}

TEST(DiagnosticsReportLines, CutToTheBufferAndFlushedToTheStream)
{
    std::ostringstream log;
    char line[8];
    DiagnosticsReport report(log, line, sizeof(line));
    report.line("%s\n", "abc");
    report.line("%s", "0123456789");
    // The second line is cut to seven characters, which is as many as an eight-byte buffer holds
    // besides the terminator.
    EXPECT_EQ(log.str(), "abc\n0123456");

    // A stream that is not open drops the lines quietly.
    std::ofstream closed;
    // A default-constructed ofstream has no file open, so the write fails and sets the stream's
    // error state.
    DiagnosticsReport dropped(closed, line, sizeof(line));
    dropped.line("lost\n");
    EXPECT_FALSE(closed.good());
}

} // namespace
