/*
 * The chcon cache is moved between streams and entry tables one field at a time, in file order, so
 * struct padding and the active flag never reach the file. A count byte comes first and bounds how
 * many entries follow. The path comes from formatWhole under the product folder.
 */
#include "channel/channel_cache.h"

#include "channel/bounded_format.h"

namespace Steinberg {
namespace Vst {

// The file's numbers are little-endian and are read straight into the fields.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "cache layout assumes a little-endian host");

bool formChannelCachePath(const char* productFolder, char* path, std::size_t pathSize)
{
    // Without this check, an empty folder would format to the root-level path "/cache/chcon".
    if (!productFolder || !*productFolder) {
        path[0] = '\0';
        return false;
    }
    return formatWhole(path, pathSize, "%s/cache/chcon", productFolder);
}

namespace {

template <typename Field>
void readField(std::istream& in, Field& field)
{
    // Raw bytes are copied in host order, which matches the file only because of the little-endian
    // assert above.
    in.read(reinterpret_cast<char*>(&field), sizeof(Field));
}

void readText(std::istream& in, char* text)
{
    in.read(text, kChannelTextBytesInFile);
    // Each text array holds 256 bytes, so index 255 is in range. It terminates the text even when
    // the read stopped short.
    text[kChannelTextBytesInFile] = '\0';
}

void readEntry(std::istream& in, ChannelEntry& entry)
{
    readField(in, entry.ullcreatedon);
    readField(in, entry.idurationdays);
    readText(in, entry.cMessage1);
    readText(in, entry.cMessage2);
    readText(in, entry.cMessage3);
    for (char* text : entry.reservedTexts)
        readText(in, text);
    for (std::uint8_t& byte : entry.reservedBytes)
        readField(in, byte);
}

template <typename Field>
void writeField(std::ostream& out, const Field& field)
{
    out.write(reinterpret_cast<const char*>(&field), sizeof(Field));
}

void writeEntry(std::ostream& out, const ChannelEntry& entry)
{
    writeField(out, entry.ullcreatedon);
    writeField(out, entry.idurationdays);
    out.write(entry.cMessage1, kChannelTextBytesInFile);
    out.write(entry.cMessage2, kChannelTextBytesInFile);
    out.write(entry.cMessage3, kChannelTextBytesInFile);
    for (const char* text : entry.reservedTexts)
        out.write(text, kChannelTextBytesInFile);
    for (std::uint8_t byte : entry.reservedBytes)
        writeField(out, byte);
}

} // namespace

std::int8_t readChannelEntries(std::istream& in, ChannelEntry entries[kMaxChannelEntries])
{
    char countByte = 0; // an empty file reads as count 0
    in.read(&countByte, 1);
    // The byte is read as signed. 0xFF gives -1, which reads no entries and is returned unchanged.
    // 5 is clamped to 3.
    auto count = static_cast<std::int8_t>(countByte);
    if (count > kMaxChannelEntries)
        count = kMaxChannelEntries;
    for (int i = 0; i < count; ++i)
        readEntry(in, entries[i]);
    return count;
}

void writeChannelEntries(std::ostream& out, const ChannelEntry entries[kMaxChannelEntries], std::int8_t count)
{
    writeField(out, count);
    // The count byte is written unchanged, but at most three entries follow. A negative count
    // writes none.
    for (int i = 0; i < count && i < kMaxChannelEntries; ++i)
        writeEntry(out, entries[i]);
}

} // namespace Vst
} // namespace Steinberg
