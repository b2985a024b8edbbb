// Reading a UI description and building a template's views through a controller.

#include "tests/toolkit/toolkit_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace VSTGUI;
using Events = std::vector<std::string>;

namespace {

// Valid entries mixed with ones the build must tolerate: an unknown template attribute, a colour
// with non-hex digits, a custom view name the controller does not know, and a group with its own
// sub-controller. The template holds seven elements directly.
const char* kGoodDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <bitmaps/>
  <fonts>
    <font name="status" font-name="Arial" size="18"/>
    <font name="bold" font-name="Verdana" size="12" bold="true"/>
  </fonts>
  <colors>
    <color name="panel" rgba="#343434ff"/>
    <color name="legend" rgba="#d7d7d0"/>
    <color name="broken" rgba="#zz0000"/>
  </colors>
  <control-tags>
    <control-tag name="Bypass" tag="19"/>
    <control-tag name="Size" tag="2000"/>
    <control-tag name="Send" tag="1000"/>
  </control-tags>
  <template name="view" class="CViewContainer" origin="0, 0" size="410, 860"
            background-color="panel" minSize="410, 860" maxSize="410, 860" some-future-attribute="x">
    <view class="COnOffButton" origin="10, 40" size="30, 20" control-tag="Bypass"/>
    <view class="CKickButton" origin="50, 40" size="30, 20" control-tag="29"/>
    <view class="CKnob" origin="100, 40" size="40, 40" control-tag="Size" min-value="0" max-value="1" default-value="0.33"/>
    <view class="CTextLabel" origin="10, 90" size="100, 20" title="Size" text-alignment="left"
          font="~ NormalFontBig" font-color="legend" back-color="~ TransparentCColor" style-no-frame="true"/>
    <view class="CView" custom-view-name="customknob1" origin="1, 2" size="3, 4"/>
    <view class="CView" custom-view-name="no-such-view" origin="1, 2" size="3, 4"/>
    <view class="CViewContainer" sub-controller="MessageController" origin="10, 700" size="390, 60">
      <view class="CTextEdit" origin="0, 0" size="300, 30" font="status" font-color="~ WhiteCColor"/>
      <view class="CTextButton" origin="310, 0" size="70, 30" control-tag="Send" title="Send" kick-style="false"/>
    </view>
  </template>
  <template name="other" class="CViewContainer" origin="0, 0" size="10, 10"/>
</vstgui-ui-description>
)";

// Logs each view it verifies, keeps the group's CTextEdit and listens for its deletion, so the
// tests can see the order in which views and the sub-controller go.
class SubController : public IController, public ViewListenerAdapter {
public:
    explicit SubController(Events& log) : log(log) {}
    // viewWillDelete clears edit when the view goes first, so the destructor unregisters only from
    // an edit that still exists.
    ~SubController() override
    {
        if (edit)
            edit->unregisterViewListener(this);
        log.push_back("sub deleted");
    }
    void valueChanged(CControl*) override {}
    // Returning the view unchanged keeps it in the built tree.
    CView* verifyView(CView* view, const UIAttributes&, const IUIDescription*) override
    {
        log.push_back("sub verifies " + className(view));
        if (auto* e = dynamic_cast<CTextEdit*>(view)) {
            edit = e;
            edit->registerViewListener(this);
        }
        return view;
    }
    void viewWillDelete(CView* view) override
    {
        if (view == edit) {
            log.push_back("sub sees edit go");
            edit->unregisterViewListener(this);
            edit = nullptr;
        }
    }
    static std::string className(CView* v)
    {
        if (dynamic_cast<CTextEdit*>(v))
            return "CTextEdit";
        if (dynamic_cast<CTextButton*>(v))
            return "CTextButton";
        return "other";
    }

    Events& log;
    CTextEdit* edit{nullptr};
};

class TestController : public IController {
public:
    void valueChanged(CControl*) override {}
    // Called only for custom-view-name elements, as the log shows; only "customknob1" yields a
    // view, with a fixed rectangle, tag 0 and this controller as listener.
    CView* createView(const UIAttributes& attributes, const IUIDescription*) override
    {
        const std::string* name = attributes.getAttributeValue("custom-view-name");
        log.push_back("custom " + *name);
        if (*name == "customknob1")
            return new CKnob(CRect(30, 260, 180, 410), this, 0, nullptr, nullptr);
        return nullptr;
    }
    IController* createSubController(UTF8StringPtr name, const IUIDescription*) override
    {
        log.push_back(std::string("sub-controller ") + name);
        // Any other name gives nullptr, leaving the group with the parent controller.
        if (std::string(name) != "MessageController")
            return nullptr;
        sub = new SubController(log);
        return sub;
    }
    CView* verifyView(CView* view, const UIAttributes&, const IUIDescription*) override
    {
        // Counts verifications; views inside the group go to the sub-controller instead.
        ++verified;
        return view;
    }

    Events log;
    SubController* sub{nullptr};
    int verified{0};
};

template <class T>
std::vector<T*> childrenOfType(CViewContainer* c)
{
    std::vector<T*> result;
    // The true argument searches descendants too, so views inside the nested group are found.
    c->getChildViewsOfType<T>(result, true);
    return result;
}

std::string writeTempFile(const std::string& content)
{
    // mkstemp replaces the X's with a unique name and creates the file; the descriptor is closed
    // and the file reopened by name to write it.
    char path[] = "/tmp/zvk-uidesc-XXXXXX";
    const int fd = mkstemp(path);
    // An empty path tells the caller the file could not be made.
    if (fd < 0)
        return {};
    close(fd);
    std::ofstream(path) << content;
    return path;
}

} // namespace

TEST(UIDescription, buildsTheTemplateWithItsAttributes)
{
    UIDescription description;
    ASSERT_TRUE(description.parseString(kGoodDescription)) << description.getLastError();
    EXPECT_TRUE(description.hasTemplate("view"));
    EXPECT_EQ(description.getTagForName("Size"), 2000);
    // A name that is a number resolves to that number; an unknown name gives -1.
    EXPECT_EQ(description.getTagForName("17"), 17);
    EXPECT_EQ(description.getTagForName("Nope"), -1);
    EXPECT_STREQ(description.lookupControlTagName(19), "Bypass");
    CColor c;
    EXPECT_TRUE(description.getColor("legend", c));
    EXPECT_EQ(c, CColor(215, 215, 208, 255));
    // The colour with non-hex digits is not accepted.
    EXPECT_FALSE(description.getColor("broken", c));
    // The "~ " prefix reaches the toolkit's built-in colours and fonts without declaring them.
    EXPECT_TRUE(description.getColor("~ TransparentCColor", c));
    EXPECT_EQ(c, kTransparentCColor);
    EXPECT_EQ(description.getFont("~ NormalFontVeryBig"), kNormalFontVeryBig);
    ASSERT_NE(description.getFont("bold"), nullptr);
    EXPECT_EQ(description.getFont("bold")->getStyle(), kBoldFace);

    TestController controller;
    SharedPointer<CView> root = owned(description.createView("view", &controller));
    ASSERT_TRUE(root);
    auto* container = root->asViewContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(root->getViewSize(), CRect(0, 0, 410, 860));
    EXPECT_EQ(container->getBackgroundColor(), CColor(52, 52, 52, 255));

    auto onOff = childrenOfType<COnOffButton>(container);
    ASSERT_EQ(onOff.size(), 1u);
    EXPECT_EQ(onOff[0]->getTag(), 19);
    EXPECT_EQ(onOff[0]->getListener(), &controller);
    EXPECT_EQ(onOff[0]->getViewSize(), CRect(10, 40, 40, 60));

    std::vector<CKickButton*> kicks;
    // CTextButton is a CKickButton, so it is filtered out to count the plain kick button alone.
    for (auto* k : childrenOfType<CKickButton>(container))
        if (!dynamic_cast<CTextButton*>(k))
            kicks.push_back(k);
    ASSERT_EQ(kicks.size(), 1u);
    EXPECT_EQ(kicks[0]->getTag(), 29);

    auto knobs = childrenOfType<CKnob>(container);
    // The template's knob and the custom view, in document order.
    ASSERT_EQ(knobs.size(), 2u);
    EXPECT_EQ(knobs[0]->getTag(), 2000);
    EXPECT_FLOAT_EQ(knobs[0]->getDefaultValue(), 0.33f);
    // The custom view keeps the factory's rectangle.
    EXPECT_EQ(knobs[1]->getViewSize(), CRect(30, 260, 180, 410));

    auto labels = childrenOfType<CTextLabel>(container);
    // CTextEdit is a CTextLabel, so the group's edit is counted here too.
    ASSERT_EQ(labels.size(), 2u); // the label and the text edit
    EXPECT_EQ(labels[0]->getText(), "Size");
    EXPECT_EQ(labels[0]->getHoriAlign(), kLeftText);
    EXPECT_EQ(labels[0]->getFontColor(), CColor(215, 215, 208, 255));
    EXPECT_TRUE(labels[0]->getStyle() & CParamDisplay::kNoFrame);

    // The group reports to its sub-controller.
    ASSERT_NE(controller.sub, nullptr);
    auto edits = childrenOfType<CTextEdit>(container);
    ASSERT_EQ(edits.size(), 1u);
    // The declared font "status" carries size 18.
    EXPECT_EQ(edits[0]->getFont()->getSize(), 18);
    EXPECT_EQ(edits[0]->getFontColor(), kWhiteCColor);
    EXPECT_EQ(controller.sub->edit, edits[0]);
    auto sendButtons = childrenOfType<CTextButton>(container);
    ASSERT_EQ(sendButtons.size(), 1u);
    EXPECT_EQ(sendButtons[0]->getTag(), 1000);
    // Views in the group report to the sub-controller, not to the top controller.
    EXPECT_EQ(sendButtons[0]->getListener(), controller.sub);
    // kick-style="false" gives the on-off style.
    EXPECT_EQ(sendButtons[0]->getStyle(), CTextButton::kOnOffStyle);

    // Custom views are asked for first in document order, then the sub-controller is made, then it
    // verifies its two children.
    EXPECT_EQ(controller.log,
              (Events{"custom customknob1", "custom no-such-view", "sub-controller MessageController",
                      "sub verifies CTextEdit", "sub verifies CTextButton"}));
    EXPECT_EQ(controller.verified, 7); // everything outside the group, the group and the root

    // The group's controller goes with the group, after its views.
    root = nullptr;
    EXPECT_EQ(controller.log.back(), "sub deleted");
    EXPECT_EQ(controller.log[controller.log.size() - 2], "sub sees edit go");
}

TEST(UIDescription, customViewWithoutAViewPlacesNothing)
{
    UIDescription description;
    ASSERT_TRUE(description.parseString(kGoodDescription));
    TestController controller;
    SharedPointer<CView> root = owned(description.createView("view", &controller));
    // Seven elements, of which "no-such-view" yields nothing.
    EXPECT_EQ(root->asViewContainer()->getNbViews(), 6u);
    // Without a controller there are no custom views and no sub-controller.
    SharedPointer<CView> plain = owned(description.createView("view", nullptr));
    // Seven elements less both custom views: without a controller the group is still built, only
    // without a sub-controller.
    EXPECT_EQ(plain->asViewContainer()->getNbViews(), 5u);
}

TEST(UIDescription, missingTemplateGivesNoView)
{
    UIDescription description;
    ASSERT_TRUE(description.parseString(kGoodDescription));
    TestController controller;
    EXPECT_FALSE(description.hasTemplate("editor"));
    EXPECT_EQ(description.createView("editor", &controller), nullptr);
    EXPECT_EQ(description.createView(nullptr, &controller), nullptr);
    // Neither call reaches the controller.
    EXPECT_TRUE(controller.log.empty());
}

TEST(UIDescription, fileIsReadFromDisk)
{
    const std::string path = writeTempFile(kGoodDescription);
    ASSERT_FALSE(path.empty());
    UIDescription description(path);
    // parse reads the path given at construction.
    EXPECT_TRUE(description.parse()) << description.getLastError();
    EXPECT_TRUE(description.hasTemplate("other"));
    std::remove(path.c_str());
}

// name names the test instance; errorPart must appear in getLastError.
struct BadCase {
    const char* name;
    std::string xml;
    const char* errorPart;
};

class BadDescriptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDescriptions, areRejectedWithAClearError)
{
    UIDescription description;
    EXPECT_FALSE(description.parseString(GetParam().xml));
    EXPECT_NE(description.getLastError().find(GetParam().errorPart), std::string::npos)
        << description.getLastError();
    // A failed parse leaves no template to build.
    EXPECT_FALSE(description.hasTemplate("view"));
    EXPECT_EQ(description.createView("view", nullptr), nullptr);
}

// An unknown view class, an unclosed template, a wrong root element and an empty document each
// fail, with the error phrase the case names.
INSTANTIATE_TEST_SUITE_P(
    UIDescription, BadDescriptions,
    ::testing::Values(
        BadCase{
            "unknownClass",
            R"(<vstgui-ui-description version="1"><template name="view" class="CViewContainer" size="10, 10">
                    <view class="CAnimKnob" origin="0, 0" size="5, 5"/></template></vstgui-ui-description>)",
            "unknown view class \"CAnimKnob\" in template"},
        BadCase{"malformed", "<vstgui-ui-description><template name=\"view\"></vstgui-ui-description>",
                "malformed"},
        BadCase{"wrongRoot", "<something-else/>", "root element"}, BadCase{"empty", "", "malformed"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(UIDescription, missingFileIsAnError)
{
    // The error names the missing path; a description with neither path nor string also fails to
    // parse.
    UIDescription description("/nonexistent/again.uidesc");
    EXPECT_FALSE(description.parse());
    EXPECT_NE(description.getLastError().find("/nonexistent/again.uidesc"), std::string::npos);
    UIDescription unnamed;
    EXPECT_FALSE(unnamed.parse());
}

TEST(UIDescription, builtTemplateRendersInAFrame)
{
    zvktest::useTestFonts();
    UIDescription description;
    ASSERT_TRUE(description.parseString(kGoodDescription));
    SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, 410, 860)));
    frame->addView(description.createView("view", nullptr));
    // Zoom 0.5 halves everything: width 410 renders as 205, and the label at (10, 90, 110, 110)
    // maps to (5, 45, 55, 55), whose left part holds the left-aligned text.
    frame->setZoom(0.5);
    auto image = renderToImage(*frame);
    EXPECT_EQ(image.getWidth(), 205);
    // (200, 300) at half zoom lies on the panel background, clear of any child view.
    EXPECT_EQ(image.getPixel(200, 300), CColor(52, 52, 52, 255));
    // The label "Size" shows as text.
    EXPECT_GT(zvktest::countInked(image, CRect(5, 45, 30, 55), 0), 0);
}
