/*
 * Tests reading and writing the channel entry table. It covers the byte layout built by
 * entryBytes, the signed count byte and its cap, partial reads from a short file and a
 * write-then-read round trip. It also covers the cache file under the product folder: the log
 * lines, the count reset when the file is missing, and the refusal of a folder, a FIFO or a
 * symbolic link in place of the file. Entries are pre-filled with a pattern, so a field the reader
 * left alone can be told from one it wrote.
 */
#include "channel/channel_cache.h"
#include "channel/channel_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace Steinberg::Vst;

// One entry as the file lays it out, each text padded with NULs (or cut) to 255 bytes.
std::string entryBytes(std::int64_t createdOn, std::int16_t days, const std::string& message1,
                       char fill = '\0')
{
    // Numbers are copied in the machine's own byte order: 8 bytes of creation time, then 2 of the
    // lifetime.
    std::string bytes(reinterpret_cast<const char*>(&createdOn), 8);
    bytes.append(reinterpret_cast<const char*>(&days), 2);
    std::string text = message1.substr(0, 255);
    text.resize(255, '\0');
    bytes += text;
    // The eight other texts are filled with fill, so passing 'R' shows whether the reader copied
    // them rather than leaving NULs.
    for (int t = 0; t < 8; ++t)
        bytes += std::string(255, fill);
    // Three trailing bytes; the count test reads reservedBytes[2] back as 3.
    bytes += std::string("\x01\x02\x03", 3);
    // 8 + 2 + nine texts of 255 + 3 gives 2308 bytes, which must equal the size the reader takes
    // per entry.
    EXPECT_EQ(bytes.size(), kChannelEntryBytesInFile);
    return bytes;
}

// Entries filled with a pattern, so that untouched fields show.
struct Table {
    ChannelEntry entries[kMaxChannelEntries];
    Table()
    {
        for (ChannelEntry& e : entries) {
            // 0x5A fills every byte, texts included, so an untouched text is neither empty nor
            // ended by a NUL at its start.
            std::memset(&e, 0x5A, sizeof(e));
            // -7 marks numbers the reader never wrote; untouched() checks it together with the
            // first text byte.
            e.ullcreatedon = -7;
            e.idurationdays = -7;
        }
    }
    bool untouched(int i) const { return entries[i].ullcreatedon == -7 && entries[i].cMessage1[0] == 0x5A; }
};

std::int8_t readFrom(const std::string& bytes, Table& table)
{
    std::istringstream in(bytes);
    return readChannelEntries(in, table.entries);
}

TEST(ChannelCache, CountRule)
{
    const std::string one = entryBytes(1, 1, "a");
    struct Case {
        unsigned char countByte;
        int entriesInFile;
        int expectedCount;
        int expectedRead;
    };
    // The count byte is read as signed and capped at three: 255 becomes -1 and 128 becomes -128. A
    // negative count reads no entry but is still returned.
    const Case cases[] = {
        {5, 3, 3, 3}, // more than 3 reads 3
        {127, 3, 3, 3},    {3, 3, 3, 3}, {2, 3, 2, 2},
        {1, 1, 1, 1},      {0, 3, 0, 0}, {255, 3, -1, 0}, // negative as a signed byte: nothing read
        {128, 3, -128, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.countByte));
        std::string file(1, static_cast<char>(c.countByte));
        for (int i = 0; i < c.entriesInFile; ++i)
            file += entryBytes(100 + i, static_cast<std::int16_t>(10 + i), "m" + std::to_string(i));
        Table table;
        EXPECT_EQ(readFrom(file, table), c.expectedCount);
        // Entries past the count keep their pattern, so the reader must not clear them.
        for (int i = 0; i < kMaxChannelEntries; ++i) {
            if (i < c.expectedRead) {
                EXPECT_EQ(table.entries[i].ullcreatedon, 100 + i);
                EXPECT_EQ(table.entries[i].idurationdays, 10 + i);
                EXPECT_EQ(std::string(table.entries[i].cMessage1), "m" + std::to_string(i));
                EXPECT_EQ(table.entries[i].reservedBytes[2], 3);
            } else {
                EXPECT_TRUE(table.untouched(i)) << "entry " << i;
            }
        }
    }
}

TEST(ChannelCache, TextsOf255BytesGetTheirNul)
{
    Table table;
    // entryBytes cuts the 300 'A's to 255, so each text arrives full with no NUL in the file. The
    // reader must write the terminating byte at index 255 for std::string to stop there.
    ASSERT_EQ(readFrom(std::string(1, '\x01') + entryBytes(1, 1, std::string(300, 'A'), 'R'), table), 1);
    const ChannelEntry& e = table.entries[0];
    EXPECT_EQ(std::string(e.cMessage1), std::string(255, 'A'));
    EXPECT_EQ(std::string(e.cMessage2), std::string(255, 'R'));
    EXPECT_EQ(std::string(e.reservedTexts[5]), std::string(255, 'R'));
}

TEST(ChannelCache, FileThatEndsEarlyKeepsWhatItHad)
{
    // The count, the two numbers and the first 100 bytes of cMessage1.
    std::string file = std::string(1, '\x02') + entryBytes(42, 9, std::string(255, 'N')).substr(0, 110);
    Table table;
    // The count byte says 2 and is returned as 2, although the file holds only part of one entry.
    EXPECT_EQ(readFrom(file, table), 2);
    const ChannelEntry& e = table.entries[0];
    EXPECT_EQ(e.ullcreatedon, 42);
    EXPECT_EQ(e.idurationdays, 9);
    EXPECT_EQ(std::string(e.cMessage1, 100), std::string(100, 'N'));
    // Only the 100 bytes present overwrite cMessage1; the other 155 keep the pattern.
    EXPECT_EQ(std::string(e.cMessage1 + 100, 155), std::string(155, '\x5A')) << "rest of the field kept";
    EXPECT_EQ(e.cMessage1[255], '\0');
    EXPECT_EQ(e.cMessage2[0], '\x5A');
    EXPECT_EQ(e.cMessage2[255], '\0') << "the NUL is set even when nothing was read";
    EXPECT_EQ(e.reservedBytes[0], 0x5A);
    // The second entry is not touched at all.
    EXPECT_EQ(table.entries[1].ullcreatedon, -7);

    // A creation time cut after three bytes takes those three, the rest stays.
    Table cut;
    std::int64_t created = 0x0102030405060708;
    // Only the count and three bytes of the creation time are in this file.
    readFrom(std::string(1, '\x01') + std::string(reinterpret_cast<const char*>(&created), 3), cut);
    // On a little-endian machine those three bytes are 0x08, 0x07 and 0x06 and land at the low
    // end. The five higher bytes keep the 0xFF bytes of the -7 marker, which gives
    // 0xFFFFFFFFFF060708.
    EXPECT_EQ(static_cast<std::uint64_t>(cut.entries[0].ullcreatedon), 0xFFFFFFFFFF060708ull);

    Table empty;
    EXPECT_EQ(readFrom("", empty), 0) << "an empty file counts no entry";
}

TEST(ChannelCache, WrittenTableReadsBack)
{
    // Every entry starts zeroed, so texts that are never set stay empty and compare equal after
    // reading.
    ChannelEntry written[kMaxChannelEntries] = {};
    for (int i = 0; i < kMaxChannelEntries; ++i) {
        written[i].ullcreatedon = 13300000000 + i;
        written[i].idurationdays = static_cast<std::int16_t>(-30 - i);
        std::snprintf(written[i].cMessage3, kChannelTextSize, "third %d", i);
        std::snprintf(written[i].reservedTexts[4], kChannelTextSize, "reserved %d", i);
        written[i].reservedBytes[1] = static_cast<std::uint8_t>(200 + i);
    }
    std::ostringstream out;
    // Only the count byte and three entries are written: 1 + 3 × 2308 = 6925 bytes.
    writeChannelEntries(out, written, 3);
    ASSERT_EQ(out.str().size(), 1 + 3 * kChannelEntryBytesInFile);

    Table table;
    ASSERT_EQ(readFrom(out.str(), table), 3);
    for (int i = 0; i < kMaxChannelEntries; ++i) {
        EXPECT_EQ(table.entries[i].ullcreatedon, written[i].ullcreatedon);
        EXPECT_EQ(table.entries[i].idurationdays, written[i].idurationdays);
        EXPECT_STREQ(table.entries[i].cMessage3, written[i].cMessage3);
        EXPECT_STREQ(table.entries[i].reservedTexts[4], written[i].reservedTexts[4]);
        EXPECT_EQ(table.entries[i].reservedBytes[1], written[i].reservedBytes[1]);
    }

    std::ostringstream negative;
    writeChannelEntries(negative, written, -1);
    // A negative count writes only its own byte, 0xFF for -1, and no entry.
    EXPECT_EQ(negative.str(), std::string(1, '\xFF'));
}

class ChannelCacheFile : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so pattern then names the newly made folder.
        char pattern[] = "/tmp/zvk-chcon-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        product = pattern;
        // The cache subfolder exists from the start; the tests that need it gone remove it
        // themselves.
        fs::create_directories(product / "cache");
    }
    void TearDown() override { fs::remove_all(product); }

    bool read(const char* folder)
    {
        // A fresh report for each call writes to log and uses line as its buffer.
        DiagnosticsReport report(log, line, sizeof(line));
        return readChannelCacheFile(in, folder, table.entries, count, report);
    }

    fs::path product;
    std::ifstream in;
    std::ostringstream log;
    char line[20000];
    Table table;
    // Starts at 2 so that a reset to 0 by the reader shows.
    std::int8_t count = 2;
};

TEST_F(ChannelCacheFile, MissingFileIsReportedAndResetsTheCount)
{
    EXPECT_FALSE(read(product.c_str()));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(log.str(), "Product channel file NOT found...\n");
    EXPECT_FALSE(in.is_open());

    count = 2;
    // An empty product folder also fails, and it still resets the count.
    EXPECT_FALSE(read("")) << "no product folder, no cache";
    EXPECT_EQ(count, 0);
}

TEST_F(ChannelCacheFile, OnlyARegularFileIsACache)
{
    fs::path cache = product / "cache" / "chcon";
    fs::create_directory(cache);
    EXPECT_FALSE(read(product.c_str())) << "a folder";
    fs::remove(cache);
    ASSERT_EQ(mkfifo(cache.c_str(), 0600), 0);
    // Each refusal writes the same not-found line as a missing file, and the next check counts
    // both lines.
    EXPECT_FALSE(read(product.c_str())) << "a FIFO, which would block on open";
    EXPECT_EQ(log.str(), "Product channel file NOT found...\nProduct channel file NOT found...\n");

    zvk::platform::PlainFileOutput out;
    ChannelEntry entries[kMaxChannelEntries] = {};
    DiagnosticsReport report(log, line, sizeof(line));
    // The writer also refuses while a FIFO sits at the cache path.
    EXPECT_FALSE(writeChannelCacheFile(out, product.c_str(), entries, 1, report));
}

TEST_F(ChannelCacheFile, PresentFileIsReadAndClosed)
{
    std::ofstream(product / "cache" / "chcon", std::ios::binary)
        << std::string(1, '\x01') << entryBytes(5, 6, "from file");
    EXPECT_TRUE(read(product.c_str()));
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(table.entries[0].cMessage1, "from file");
    EXPECT_EQ(log.str(), "Product channel file found...\n");
    // The reader leaves the stream closed after a successful read as well as after a miss.
    EXPECT_FALSE(in.is_open());
}

TEST_F(ChannelCacheFile, WriterStoresWhereTheReaderLooks)
{
    ChannelEntry entries[kMaxChannelEntries] = {};
    entries[0].ullcreatedon = 77;
    zvk::platform::PlainFileOutput out;
    DiagnosticsReport report(log, line, sizeof(line));
    ASSERT_TRUE(writeChannelCacheFile(out, product.c_str(), entries, 1, report));
    std::string path = (product / "cache" / "chcon").string();
    EXPECT_EQ(log.str(), "Storing channel file in path:\n" + path + "\n");
    // One count byte and one entry, since the count passed is 1.
    EXPECT_EQ(fs::file_size(path), 1 + kChannelEntryBytesInFile);

    fs::remove_all(product / "cache");
    log.str("");
    // With the cache folder gone, the writer fails without creating it and logs the path it tried.
    EXPECT_FALSE(writeChannelCacheFile(out, product.c_str(), entries, 1, report));
    EXPECT_EQ(log.str(), "Couldn't generate channel file in path:\n" + path + "\n");
}

TEST_F(ChannelCacheFile, LinkInPlaceOfTheCacheIsNotWrittenThrough)
{
    const fs::path cache = product / "cache" / "chcon";
    const fs::path victim = product / "victim";
    std::ofstream(victim) << "keep";
    const fs::path missing = product / "missing";
    ChannelEntry entries[kMaxChannelEntries] = {};
    DiagnosticsReport report(log, line, sizeof(line));
    // Once with a link to an existing file and once with a dangling link. In both cases the writer
    // must fail and leave the link itself in place.
    for (const fs::path& target : {victim, missing}) {
        SCOPED_TRACE(target);
        fs::remove(cache);
        fs::create_symlink(target, cache);
        zvk::platform::PlainFileOutput out;
        EXPECT_FALSE(writeChannelCacheFile(out, product.c_str(), entries, 1, report));
        EXPECT_TRUE(fs::is_symlink(cache));
    }
    std::ifstream kept(victim);
    // The linked file's contents must be unchanged.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    EXPECT_FALSE(fs::exists(missing)) << "a dangling link made its target";
}

} // namespace
