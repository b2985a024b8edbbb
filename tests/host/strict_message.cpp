/*
 * Implements the strict host's attribute list and message, and the table of awkward texts that
 * tests feed through them. Only strings and binary blocks are held, each in its own map keyed by a
 * copy of the id; the integer and float calls always fail. Both classes answer queries through one
 * helper that hands out the object itself. hostileTexts pairs each input text with the UTF-8 a
 * receiver is expected to print.
 */
#include "tests/host/strict_message.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

namespace zvktest {

namespace {
template <typename Interface>
tresult answerQuery(Interface* self, const TUID iid, void** obj)
{
    // Only the class's own interface and FUnknown are answered, and no reference is taken, since
    // counting is a no-op.
    if (FUnknownPrivate::iidEqual(iid, Interface::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}
} // namespace

tresult PLUGIN_API StrictAttributeList::setInt(AttrID, int64)
{
    return kNotImplemented;
}
tresult PLUGIN_API StrictAttributeList::getInt(AttrID, int64&)
{
    return kResultFalse;
}
tresult PLUGIN_API StrictAttributeList::setFloat(AttrID, double)
{
    return kNotImplemented;
}
tresult PLUGIN_API StrictAttributeList::getFloat(AttrID, double&)
{
    return kResultFalse;
}

tresult PLUGIN_API StrictAttributeList::setString(AttrID id, const Vst::TChar* string)
{
    if (!id || !string)
        return kInvalidArgument;
    strings[id] = std::u16string(string);
    return kResultOk;
}

tresult PLUGIN_API StrictAttributeList::getString(AttrID id, Vst::TChar* string, uint32 sizeInBytes)
{
    // A null id finds nothing and is never turned into a std::string key.
    auto found = id ? strings.find(id) : strings.end();
    if (found == strings.end() || !string)
        return kResultFalse;
    // The text and its terminator, as far as the caller's size reaches: not one unit more.
    const std::u16string& text = found->second;
    // Counted in UTF-16 units, with odd byte counts rounding down. For "abc", 6 bytes copy 3 units
    // and no terminator, 8 bytes copy all 4 units, and a size of 0 copies nothing but still
    // succeeds.
    const std::size_t units = std::min<std::size_t>(sizeInBytes / sizeof(Vst::TChar), text.size() + 1);
    std::memcpy(string, text.c_str(), units * sizeof(Vst::TChar));
    return kResultOk;
}

tresult PLUGIN_API StrictAttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes)
{
    // Null data is accepted only with a size of 0, which stores an empty block.
    if (!id || (!data && sizeInBytes))
        return kInvalidArgument;
    const char* bytes = static_cast<const char*>(data);
    blocks[id] = std::vector<char>(bytes, bytes + sizeInBytes);
    return kResultOk;
}

tresult PLUGIN_API StrictAttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes)
{
    auto found = id ? blocks.find(id) : blocks.end();
    if (found == blocks.end())
        return kResultFalse;
    // The pointer refers to the stored block, which a later setBinary for the same id replaces.
    data = found->second.data();
    sizeInBytes = static_cast<uint32>(found->second.size());
    return kResultOk;
}

tresult PLUGIN_API StrictAttributeList::queryInterface(const TUID iid, void** obj)
{
    return answerQuery<Vst::IAttributeList>(this, iid, obj);
}

tresult PLUGIN_API StrictMessage::queryInterface(const TUID iid, void** obj)
{
    return answerQuery<Vst::IMessage>(this, iid, obj);
}

// The last three cases sit at the 256-unit limit. 300 units print as 256. In the last case, 255
// letters are followed by the smiley's surrogate pair, so only the pair's high half falls inside
// the limit and prints as the replacement.
std::vector<HostileText> hostileTexts()
{
    const std::string replacement = "\xEF\xBF\xBD";
    const std::u16string smiley = u"\U0001F600";
    return {
        {"plain text", u"abc", "abc"},
        {"a pair", u"a" + smiley + u"b",
         "a\xF0\x9F\x98\x80"
         "b"},
        {"lone high surrogate inside",
         u"a\xD800"
         u"b",
         "a" + replacement + "b"},
        {"lone low surrogate inside",
         u"a\xDC00"
         u"b",
         "a" + replacement + "b"},
        {"lone high surrogate last", u"ab\xD800", "ab" + replacement},
        {"exactly 256 units", std::u16string(256, u'y'), std::string(256, 'y')},
        {"longer than 256 units", std::u16string(300, u'x'), std::string(256, 'x')},
        {"a pair cut by the limit", std::u16string(255, u'z') + smiley, std::string(255, 'z') + replacement},
    };
}

} // namespace zvktest
