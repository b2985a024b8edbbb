/*
 * Helpers shared by the toolkit tests: a one-time font registration, run by a global gtest
 * environment before any test, a control listener that turns calls into readable strings, and
 * scans that count or locate pixels of an offscreen image by alpha.
 */
#include "tests/toolkit/toolkit_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zvktest {

void useTestFonts()
{
    // Later calls return at once, so fixtures may call this freely without registering folders
    // twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    std::string dirs = ZVK_TEST_FONT_DIRS;
    size_t start = 0;
    // The list is split at ':'; "a:b" registers "a" then "b", and text without a colon is
    // registered whole.
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        VSTGUI::registerFontsFolder(
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

void RecordingListener::add(const char* what, VSTGUI::CControl* c, bool withValue)
{
    std::ostringstream s;
    s << what << ' ' << c->getTag();
    if (withValue) {
        char buf[32];
        // "%.3g" keeps three significant digits, so 0.25 reads "0.25"; the exact value goes to
        // values.
        std::snprintf(buf, sizeof(buf), " %.3g", static_cast<double>(c->getValue()));
        s << buf;
        values.push_back(c->getValue());
    }
    events.push_back(s.str());
}

int countInked(const VSTGUI::OffscreenImage& image, const VSTGUI::CRect& region, int alphaAbove)
{
    int n = 0;
    for (int y = static_cast<int>(region.top); y < static_cast<int>(region.bottom); ++y)
        for (int x = static_cast<int>(region.left); x < static_cast<int>(region.right); ++x)
            if (image.getPixel(x, y).alpha > alphaAbove)
                ++n;
    return n;
}

// Scans whole columns left to right, so the result is the first column with any pixel above alpha
// 100 in the band.
int firstInkedColumn(const VSTGUI::OffscreenImage& image, int top, int bottom)
{
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = top; y < bottom; ++y)
            if (image.getPixel(x, y).alpha > 100)
                return x;
    return -1;
}

int lastInkedColumn(const VSTGUI::OffscreenImage& image, int top, int bottom)
{
    for (int x = image.getWidth() - 1; x >= 0; --x)
        for (int y = top; y < bottom; ++y)
            if (image.getPixel(x, y).alpha > 100)
                return x;
    return -1;
}

} // namespace zvktest

namespace {
// Every test draws with the same fonts, whichever runs first.
struct FontsEnvironment : ::testing::Environment {
    void SetUp() override { zvktest::useTestFonts(); }
};
const auto* const fontsEnvironment = ::testing::AddGlobalTestEnvironment(new FontsEnvironment);
} // namespace
