// Keyboard entry in a text edit: focus, typing, ending the edit, and what listeners hear.

#include "tests/toolkit/toolkit_test_support.h"

#include <gtest/gtest.h>

using namespace VSTGUI;
using Events = std::vector<std::string>;

namespace {

// Turns view-listener calls into strings in call order. On focus loss it records the edit's text
// at that moment, so a test can tell whether typed text was kept or thrown away before focus went;
// a view that is not a CTextEdit records "lost:?".
struct FocusWatch : ViewListenerAdapter {
    void viewLostFocus(CView* view) override
    {
        auto* edit = dynamic_cast<CTextEdit*>(view);
        events.push_back("lost:" + std::string(edit ? edit->getText().getString() : "?"));
    }
    void viewTookFocus(CView*) override { events.push_back("took"); }
    void viewWillDelete(CView*) override { events.push_back("willDelete"); }
    Events events;
};

// Each test starts with a 200×100 frame holding the edit at (10, 10, 190, 40) with "Hello", tag
// 1001 and the recording listener, plus a kick button at (10, 60, 50, 90). A click at (50, 20)
// lands in the edit and one at (20, 70) on the button; the edit's own image is 180×30.
struct TextEditFixture : ::testing::Test {
    void SetUp() override
    {
        zvktest::useTestFonts();
        frame = owned(new CFrame(CRect(0, 0, 200, 100)));
        edit = new CTextEdit(CRect(10, 10, 190, 40), &listener, 1001, "Hello");
        other = new CKickButton(CRect(10, 60, 50, 90), nullptr, 5, nullptr);
        frame->addView(edit);
        frame->addView(other);
        edit->registerViewListener(&watch);
    }
    // The removal test takes the edit out of the frame, so the watch is unregistered only while
    // the frame still holds the edit.
    void TearDown() override
    {
        if (frame->isChild(edit))
            edit->unregisterViewListener(&watch);
    }
    void click(CPoint p)
    {
        frame->platformOnMouseDown(p, kLButton);
        frame->platformOnMouseUp(p, kLButton);
    }
    // One key-down per code point, carrying only the character.
    void type(const std::u32string& text)
    {
        for (char32_t c : text) {
            VstKeyCode key;
            key.character = static_cast<int32_t>(c);
            frame->platformOnKeyDown(key);
        }
    }
    // A key carrying only a virtual code; the result is whether the frame handled it.
    bool press(unsigned char virt)
    {
        VstKeyCode key;
        key.virt = virt;
        return frame->platformOnKeyDown(key);
    }

    zvktest::RecordingListener listener;
    FocusWatch watch;
    SharedPointer<CFrame> frame;
    CTextEdit* edit{nullptr};
    CView* other{nullptr};
};

} // namespace

// After the click the caret follows "Hello", so " World" appends. Return commits: focus is
// cleared, the watch sees the committed text, and the control listener hears begin, change and
// end.
TEST_F(TextEditFixture, typingThenReturnCommitsAndReportsLostFocus)
{
    click(CPoint(50, 20));
    EXPECT_EQ(frame->getFocusView(), edit);
    EXPECT_TRUE(edit->isEditing());
    type(U" World");
    EXPECT_TRUE(press(VKEY_RETURN));
    EXPECT_EQ(edit->getText(), "Hello World");
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(watch.events, (Events{"took", "lost:Hello World"}));
    EXPECT_EQ(listener.events.size(), 3u); // begin, change, end
}

TEST_F(TextEditFixture, clickElsewhereEndsTheEdit)
{
    click(CPoint(50, 20));
    type(U"!");
    click(CPoint(20, 70));
    EXPECT_FALSE(edit->isEditing());
    EXPECT_EQ(watch.events, (Events{"took", "lost:Hello!"}));
}

// Escape puts back the old text before focus goes, and the control listener hears nothing at all.
TEST_F(TextEditFixture, escapeRestoresTheTextFromBefore)
{
    click(CPoint(50, 20));
    type(U"xyz");
    press(VKEY_ESCAPE);
    EXPECT_EQ(edit->getText(), "Hello");
    EXPECT_EQ(watch.events, (Events{"took", "lost:Hello"}));
    EXPECT_TRUE(listener.events.empty());
}

// Byte counts: "a" 1, "é" 2, "€" 3, the emoji 4, "b" 1, 11 in all. Left puts the caret before "b",
// so Backspace removes the 4 emoji bytes (7 left); Home and Delete remove "a" (6 left). With a
// maximum of 6, a 2-byte "é" would make 8 and is refused.
TEST_F(TextEditFixture, editingKeysWorkOnWholeCharacters)
{
    edit->setText("");
    click(CPoint(50, 20));
    type(U"a\u00e9\u20ac\U0001F600b");
    EXPECT_EQ(edit->getText(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                               "b");
    press(VKEY_LEFT);
    press(VKEY_BACK); // the emoji, 4 bytes
    EXPECT_EQ(edit->getText(), "a\xC3\xA9\xE2\x82\xAC"
                               "b");
    press(VKEY_HOME);
    press(VKEY_DELETE);
    EXPECT_EQ(edit->getText(), "\xC3\xA9\xE2\x82\xAC"
                               "b");
    press(VKEY_END);
    type(U"\u0007"); // control characters are not text
    EXPECT_EQ(edit->getText(), "\xC3\xA9\xE2\x82\xAC"
                               "b");
    edit->setMaxLength(6);
    type(U"\u00e9"); // would exceed 6 bytes
    EXPECT_EQ(edit->getText().length(), 6u);
}

TEST_F(TextEditFixture, keysGoNowhereWithoutFocus)
{
    type(U"abc");
    EXPECT_EQ(edit->getText(), "Hello");
    EXPECT_FALSE(press(VKEY_RETURN));
}

// The edit ends before the view goes, so "lost" with the typed text comes before "willDelete".
TEST_F(TextEditFixture, removingTheFocusedEditEndsTheEditFirst)
{
    click(CPoint(50, 20));
    type(U"?");
    frame->removeView(edit);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(watch.events, (Events{"took", "lost:Hello?", "willDelete"}));
}

// Black on white with a white frame and no text: idle, every pixel is covered and none is dark, so
// once editing only the caret can darken pixels.
TEST_F(TextEditFixture, caretIsDrawnOnlyWhileEditing)
{
    edit->setFontColor(kBlackCColor);
    edit->setBackColor(kWhiteCColor);
    edit->setFrameColor(kWhiteCColor);
    edit->setHoriAlign(kLeftText);
    edit->setText("");
    auto idle = renderViewToImage(*edit);
    // A threshold of 0 counts every pixel with any alpha, so 180 × 30 = 5400 means fully opaque.
    EXPECT_EQ(zvktest::countInked(idle, CRect(0, 0, 180, 30), 0), 180 * 30); // opaque
    int darkIdle = 0, darkEditing = 0;
    click(CPoint(50, 20));
    auto editing = renderViewToImage(*edit);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 180; ++x) {
            darkIdle += idle.getPixel(x, y).red < 128;
            darkEditing += editing.getPixel(x, y).red < 128;
        }
    EXPECT_EQ(darkIdle, 0);
    EXPECT_GT(darkEditing, 5);
}

// 65 characters overflow the edit. Idle, the start shows; after the click the caret sits at the
// end and the text scrolls, so the left 40 columns, where "Hello" was, change in over 50 pixels.
// Home scrolls back, leaving the caret dark in column 0.
TEST_F(TextEditFixture, longTextScrollsToKeepTheCaretInView)
{
    edit->setFontColor(kBlackCColor);
    edit->setBackColor(kWhiteCColor);
    edit->setFrameColor(kWhiteCColor);
    edit->setHoriAlign(kLeftText);
    edit->setText("Hello" + std::string(60, 'W'));
    auto unscrolled = renderViewToImage(*edit); // not editing: the start shows
    click(CPoint(50, 20));                      // caret at the end
    auto scrolled = renderViewToImage(*edit);
    auto differences = [&](const OffscreenImage& a, const OffscreenImage& b) {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                n += a.getPixel(x, y) != b.getPixel(x, y);
        return n;
    };
    EXPECT_GT(differences(unscrolled, scrolled), 50); // "Hello" has scrolled out of view
    press(VKEY_HOME);
    auto atStart = renderViewToImage(*edit);
    int caretColumn = 0;
    for (int y = 0; y < 30; ++y)
        caretColumn += atStart.getPixel(0, y).red < 128;
    EXPECT_GE(caretColumn, 10); // the caret at the left edge, the start in view again
}

namespace {

// Records when the frame asks its window for the keyboard and gives it back.
struct KeyboardWindow : zvktest::FakeWindow {
    explicit KeyboardWindow(std::vector<bool>* requests) : requests(requests) {}
    void setWantsKeyboard(bool wanted) override { requests->push_back(wanted); }
    std::vector<bool>* requests;
};

} // namespace

// One request per edit: clicking the button asks nothing, a second click inside a running edit
// adds nothing, and Return or a click on the button ends the edit with false.
TEST_F(TextEditFixture, theWindowIsAskedForTheKeyboardOnlyWhileAnEditRuns)
{
    std::vector<bool> requests;
    frame->setPlatformWindow(std::make_unique<KeyboardWindow>(&requests));
    click(CPoint(20, 70)); // a button takes no keys
    EXPECT_TRUE(requests.empty());
    click(CPoint(50, 20));
    click(CPoint(60, 20)); // within the running edit
    EXPECT_EQ(requests, (std::vector<bool>{true}));
    press(VKEY_RETURN);
    click(CPoint(50, 20));
    click(CPoint(20, 70));
    EXPECT_EQ(requests, (std::vector<bool>{true, false, true, false}));
}
