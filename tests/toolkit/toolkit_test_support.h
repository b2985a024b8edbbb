#pragma once
// Shared pieces of the toolkit tests: fonts, a recording control listener, a fake window.

#include "toolkit/vstgui.h"

#include <sstream>
#include <string>
#include <vector>

namespace zvktest {

// Registers the system's Liberation and DejaVu folders as the toolkit's own fonts.
void useTestFonts();

// Records the listener calls of controls as "begin 5", "change 5 0.25", "end 5".
class RecordingListener : public VSTGUI::IControlListener {
public:
    void valueChanged(VSTGUI::CControl* c) override { add("change", c, true); }
    void controlBeginEdit(VSTGUI::CControl* c) override { add("begin", c, false); }
    void controlEndEdit(VSTGUI::CControl* c) override { add("end", c, false); }

    std::vector<std::string> events;
    std::vector<float> values;

private:
    void add(const char* what, VSTGUI::CControl* c, bool withValue);
};

// A platform window that only records what the frame asks of it.
class FakeWindow : public VSTGUI::IPlatformWindow {
public:
    explicit FakeWindow(std::vector<VSTGUI::CRect>* invalids = nullptr, VSTGUI::CRect* lastSize = nullptr)
        : invalids(invalids), lastSize(lastSize)
    {}
    void invalidRect(const VSTGUI::CRect& r) override
    {
        if (invalids)
            invalids->push_back(r);
    }
    bool setSize(const VSTGUI::CRect& r) override
    {
        if (lastSize)
            *lastSize = r;
        return true;
    }

private:
    std::vector<VSTGUI::CRect>* invalids;
    VSTGUI::CRect* lastSize;
};

// Counts pixels in a region whose alpha exceeds a threshold.
int countInked(const VSTGUI::OffscreenImage& image, const VSTGUI::CRect& region, int alphaAbove = 128);
// Leftmost / rightmost column with ink in a row band; -1 when none.
int firstInkedColumn(const VSTGUI::OffscreenImage& image, int top, int bottom);
int lastInkedColumn(const VSTGUI::OffscreenImage& image, int top, int bottom);

} // namespace zvktest
