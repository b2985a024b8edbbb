/*
 * Loads a UI description with expat into a tree of Nodes, then checks every view class before
 * keeping the tree. It indexes the colors, fonts, control tags and templates it declares.
 * createView later builds the view hierarchy of a template recursively, setting each built-in
 * view's properties from its attributes. It asks the controller for custom views, sub-controllers,
 * tags, listeners and a final verifyView. currentController is shared state: it is set around each
 * controller call and restored afterwards, so nested calls see the controller of their own level.
 */
#include "toolkit/uidescription.h"

#include "toolkit/cbuttons.h"
#include "toolkit/cknob.h"
#include "toolkit/ctextedit.h"
#include "toolkit/cviewcontainer.h"

#include <expat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace VSTGUI {

namespace {

// Built once on first call. getColor looks here only after the file's own colors, so a file color
// with the same name wins.
const std::map<std::string, CColor>& standardColors()
{
    static const std::map<std::string, CColor> colors = {{"~ BlackCColor", kBlackCColor},
                                                         {"~ WhiteCColor", kWhiteCColor},
                                                         {"~ GreyCColor", kGreyCColor},
                                                         {"~ LtGreyCColor", kLtGreyCColor},
                                                         {"~ RedCColor", kRedCColor},
                                                         {"~ GreenCColor", kGreenCColor},
                                                         {"~ BlueCColor", kBlueCColor},
                                                         {"~ YellowCColor", kYellowCColor},
                                                         {"~ MagentaCColor", kMagentaCColor},
                                                         {"~ CyanCColor", kCyanCColor},
                                                         {"~ TransparentCColor", kTransparentCColor}};
    return colors;
}

// Consulted by getFont only when the file defines no font of that name.
const std::map<std::string, CFontRef>& standardFonts()
{
    static const std::map<std::string, CFontRef> fonts = {{"~ SystemFont", kSystemFont},
                                                          {"~ NormalFontVeryBig", kNormalFontVeryBig},
                                                          {"~ NormalFontBig", kNormalFontBig},
                                                          {"~ NormalFont", kNormalFont},
                                                          {"~ NormalFontSmall", kNormalFontSmall},
                                                          {"~ NormalFontSmaller", kNormalFontSmaller},
                                                          {"~ NormalFontVerySmall", kNormalFontVerySmall},
                                                          {"~ SymbolFont", kSymbolFont}};
    return fonts;
}

// Expat callbacks building the node tree.
struct ParseState {
    // Owns the whole tree; each Node owns its children.
    std::unique_ptr<UIDescription::Node> root;
    // Non-owning pointers to the elements still open, the innermost last; startElement attaches
    // each new node to the last one.
    std::vector<UIDescription::Node*> stack;
};

void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char** atts)
{
    auto* state = static_cast<ParseState*>(userData);
    // The first element becomes the root; later ones become children of the innermost open
    // element.
    auto node = std::make_unique<UIDescription::Node>();
    node->name = name;
    // Expat passes attributes as name, value pairs ending with a null entry.
    for (int i = 0; atts[i] && atts[i + 1]; i += 2)
        node->attributes.setAttribute(atts[i], atts[i + 1]);
    // Taken before the move, which empties node.
    UIDescription::Node* raw = node.get();
    if (state->stack.empty())
        state->root = std::move(node);
    else
        state->stack.back()->children.push_back(std::move(node));
    state->stack.push_back(raw);
}

void XMLCALL endElement(void* userData, const XML_Char*)
{
    auto* state = static_cast<ParseState*>(userData);
    if (!state->stack.empty())
        state->stack.pop_back();
}

// Only "view" elements become views; other children are skipped both when checking classes and
// when building.
bool isViewNode(const UIDescription::Node& n)
{
    return n.name == "view";
}

// Templates fall back to CViewContainer and views to CView when "class" is absent.
std::string classOf(const UIDescription::Node& n, const char* fallback)
{
    const std::string* c = n.attributes.getAttributeValue("class");
    return c ? *c : std::string(fallback);
}

// Returns -1 for any non-hex character, which makes parseColor fail.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

UIDescription::UIDescription(const std::string& fileName) : filePath(fileName) {}
UIDescription::~UIDescription() = default;

// Must list exactly the classes createViewFromNode can build; a class added there must be added
// here, or files using it are rejected.
bool UIDescription::isKnownViewClass(const std::string& c)
{
    return c == "CView" || c == "CViewContainer" || c == "CKnob" || c == "CKickButton" ||
           c == "COnOffButton" || c == "CTextButton" || c == "CParamDisplay" || c == "CTextLabel" ||
           c == "CTextEdit";
}

// Accepts "#RRGGBB" (alpha 255) or "#RRGGBBAA"; the loop runs (7-1)/2 = 3 or (9-1)/2 = 4 times.
// "#FF800080" gives (255, 128, 0, 128). On failure color is unchanged.
bool UIDescription::parseColor(const std::string& text, CColor& color)
{
    if (text.size() != 7 && text.size() != 9)
        return false;
    if (text[0] != '#')
        return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        const int hi = hexDigit(text[1 + 2 * i]);
        const int lo = hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    color = CColor(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

bool UIDescription::parse()
{
    if (filePath.empty()) {
        lastError = "no UI description file given";
        return false;
    }
    return parseFile(filePath);
}

bool UIDescription::parseFile(const std::string& fileName)
{
    // Stored even when opening fails, so parse() and later error messages use this path.
    filePath = fileName;
    // Binary mode hands expat the bytes unchanged.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        lastError = "cannot open UI description \"" + fileName + "\"";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        lastError = "cannot read UI description \"" + fileName + "\"";
        return false;
    }
    return parseString(content.str());
}

bool UIDescription::parseString(const std::string& xmlText)
{
    // Everything from an earlier parse is dropped first, so a failed parse leaves an empty
    // description rather than the previous one.
    root.reset();
    colors.clear();
    fonts.clear();
    controlTags.clear();
    templates.clear();
    lastError.clear();

    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) {
        lastError = "out of memory";
        return false;
    }
    ParseState state;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, startElement, endElement);
    // XML_Parse takes an int length, so text longer than INT32_MAX is reported as malformed
    // without being parsed.
    const bool ok =
        xmlText.size() <= static_cast<size_t>(INT32_MAX) &&
        XML_Parse(parser, xmlText.data(), static_cast<int>(xmlText.size()), XML_TRUE) == XML_STATUS_OK;
    if (!ok) {
        // The message names the file path last given, if any, and expat's line number and error
        // text.
        std::ostringstream msg;
        msg << "malformed UI description";
        if (!filePath.empty())
            msg << " \"" << filePath << "\"";
        msg << " at line " << XML_GetCurrentLineNumber(parser) << ": "
            << XML_ErrorString(XML_GetErrorCode(parser));
        lastError = msg.str();
        XML_ParserFree(parser);
        return false;
    }
    XML_ParserFree(parser);
    return build(std::move(state.root));
}

bool UIDescription::build(std::unique_ptr<Node> newRoot)
{
    if (!newRoot || newRoot->name != "vstgui-ui-description") {
        lastError = "not a UI description (root element must be vstgui-ui-description)";
        return false;
    }
    // Check every view class first: one clear report rather than half a layout.
    std::vector<std::pair<const Node*, const std::string*>> pending; // node, its template's name
    for (const auto& section : newRoot->children)
        if (section->name == "template")
            pending.emplace_back(section.get(), section->attributes.getAttributeValue("name"));
    while (!pending.empty()) {
        const Node* n = pending.back().first;
        const std::string* templateName = pending.back().second;
        pending.pop_back();
        // Custom views skip the class check because the controller builds them.
        const bool custom = n->attributes.hasAttribute("custom-view-name");
        const std::string cls = classOf(*n, n->name == "template" ? "CViewContainer" : "CView");
        if (!custom && !isKnownViewClass(cls)) {
            lastError = "unknown view class \"" + cls + "\"" +
                        (templateName ? " in template \"" + *templateName + "\"" : std::string());
            // Also printed, since a rejected file otherwise yields no views and no other sign.
            std::fprintf(stderr, "UI description: %s\n", lastError.c_str());
            return false;
        }
        for (const auto& child : n->children)
            if (isViewNode(*child))
                pending.emplace_back(child.get(), templateName);
    }

    // Ownership is taken only after every class passed, so a rejected file leaves root empty.
    root = std::move(newRoot);
    // Sections are read in document order. For colors, fonts and tags a later entry with the same
    // name overwrites an earlier one, but for templates emplace keeps the first.
    for (const auto& section : root->children) {
        if (section->name == "colors") {
            for (const auto& c : section->children) {
                const std::string* name = c->attributes.getAttributeValue("name");
                const std::string* rgba = c->attributes.getAttributeValue("rgba");
                // "rgba" wins when both are given; either accepts both 6- and 8-digit forms.
                if (!rgba)
                    rgba = c->attributes.getAttributeValue("rgb");
                CColor color;
                if (c->name == "color" && name && rgba && parseColor(*rgba, color))
                    colors[*name] = color;
            }
        } else if (section->name == "fonts") {
            for (const auto& f : section->children) {
                const std::string* name = f->attributes.getAttributeValue("name");
                const std::string* fontName = f->attributes.getAttributeValue("font-name");
                if (f->name != "font" || !name || !fontName)
                    continue;
                // A missing or unparsable size leaves 12; a non-positive one is replaced by 12
                // below, so size="-3" gives 12.
                double size = 12;
                f->attributes.getDoubleAttribute("size", size);
                int32_t style = kNormalFace;
                bool flag = false;
                // A style bit is set only when its attribute is exactly "true".
                if (f->attributes.getBooleanAttribute("bold", flag) && flag)
                    style |= kBoldFace;
                if (f->attributes.getBooleanAttribute("italic", flag) && flag)
                    style |= kItalicFace;
                if (f->attributes.getBooleanAttribute("underline", flag) && flag)
                    style |= kUnderlineFace;
                if (f->attributes.getBooleanAttribute("strike-through", flag) && flag)
                    style |= kStrikethroughFace;
                fonts[*name] = owned(new CFontDesc(*fontName, size > 0 ? size : 12, style));
            }
        } else if (section->name == "control-tags") {
            for (const auto& t : section->children) {
                const std::string* name = t->attributes.getAttributeValue("name");
                int32_t tag = 0;
                // Entries whose tag is missing or not a whole number ("7.5") are skipped.
                if (t->name == "control-tag" && name && t->attributes.getIntegerAttribute("tag", tag))
                    controlTags[*name] = tag;
            }
        } else if (section->name == "template") {
            // Stores raw pointers into the tree owned by root; they stay valid until the next
            // parse resets both.
            if (const std::string* name = section->attributes.getAttributeValue("name"))
                templates.emplace(*name, section.get());
        }
    }
    return true;
}

bool UIDescription::hasTemplate(UTF8StringPtr name) const
{
    return name && templates.count(name) != 0;
}

bool UIDescription::getTemplateSize(UTF8StringPtr name, CPoint& size) const
{
    if (!hasTemplate(name))
        return false;
    // Reads the template's "size" attribute as "w, h"; false when it is absent or malformed.
    return templates.at(name)->attributes.getPointAttribute("size", size);
}

std::vector<std::string> UIDescription::getTemplateNames() const
{
    std::vector<std::string> names;
    for (const auto& t : templates)
        names.push_back(t.first);
    return names;
}

// Looks up the file's colors, then the standard names, then takes the name itself as literal text:
// "#00FF00" gives opaque green.
bool UIDescription::getColor(UTF8StringPtr name, CColor& color) const
{
    if (!name)
        return false;
    auto it = colors.find(name);
    if (it != colors.end()) {
        color = it->second;
        return true;
    }
    auto st = standardColors().find(name);
    if (st != standardColors().end()) {
        color = st->second;
        return true;
    }
    return parseColor(name, color);
}

// Unlike getColor there is no literal fallback: an unknown name gives nullptr.
CFontRef UIDescription::getFont(UTF8StringPtr name) const
{
    if (!name)
        return nullptr;
    auto it = fonts.find(name);
    if (it != fonts.end())
        return it->second.get();
    auto st = standardFonts().find(name);
    return st != standardFonts().end() ? st->second : nullptr;
}

// Named tags first, then a number written directly with the integer rules: "42" gives 42, while
// "4.2" or an unknown name gives -1.
int32_t UIDescription::getTagForName(UTF8StringPtr name) const
{
    if (!name)
        return -1;
    auto it = controlTags.find(name);
    if (it != controlTags.end())
        return it->second;
    UIAttributes probe;
    probe.setAttribute("tag", name);
    int32_t tag = -1;
    return probe.getIntegerAttribute("tag", tag) ? tag : -1;
}

UTF8StringPtr UIDescription::lookupControlTagName(const int32_t tag) const
{
    // Linear search in the container's iteration order; if several names share a tag the first
    // found wins. The pointer refers to the stored key and is valid until the next parse.
    for (const auto& t : controlTags)
        if (t.second == tag)
            return t.first.c_str();
    return nullptr;
}

CView* UIDescription::createView(UTF8StringPtr templateName, IController* c) const
{
    if (!templateName)
        return nullptr;
    auto it = templates.find(templateName);
    if (it == templates.end())
        return nullptr;
    // An explicit controller overrides the stored one; when both are null views are built with no
    // controller callbacks.
    IController* use = c ? c : controller;
    // Saved and restored so a createView called from inside a controller callback leaves the outer
    // controller in place afterwards.
    IController* saved = currentController;
    currentController = use;
    CView* view = createViewFromNode(*it->second, use);
    currentController = saved;
    return view;
}

CView* UIDescription::createViewFromNode(const Node& node, IController* c) const
{
    const UIAttributes& a = node.attributes;
    CPoint origin, extent;
    // Missing or malformed origin and size leave the points default-constructed.
    a.getPointAttribute("origin", origin);
    a.getPointAttribute("size", extent);
    const CRect rect(origin, extent);

    CView* view = nullptr;
    // The controller's view is used as returned: its rect and attributes are not applied here.
    if (a.hasAttribute("custom-view-name")) {
        // The factory's view, with the factory's rectangle; none means nothing is placed.
        IController* saved = currentController;
        currentController = c;
        view = c ? c->createView(a, this) : nullptr;
        currentController = saved;
        if (!view)
            return nullptr;
    } else {
        const std::string cls = classOf(node, node.name == "template" ? "CViewContainer" : "CView");
        if (cls == "CViewContainer")
            view = new CViewContainer(rect);
        else if (cls == "CKnob")
            view = new CKnob(rect, nullptr, -1, nullptr, nullptr);
        else if (cls == "CKickButton")
            view = new CKickButton(rect, nullptr, -1, nullptr);
        else if (cls == "COnOffButton")
            view = new COnOffButton(rect);
        else if (cls == "CTextButton")
            view = new CTextButton(rect);
        else if (cls == "CParamDisplay")
            view = new CParamDisplay(rect);
        else if (cls == "CTextLabel")
            view = new CTextLabel(rect);
        else if (cls == "CTextEdit")
            view = new CTextEdit(rect, nullptr, -1);
        else if (cls == "CView")
            view = new CView(rect);
        else
            return nullptr; // rejected when the file was read
        // Applied before children are added and before verifyView, so the controller sees a
        // configured view.
        applyAttributes(view, a, c);
    }

    IController* childController = c;
    if (auto* container = view->asViewContainer()) {
        // Only containers take a sub-controller. When it is made, the container receives it and
        // its children use it; otherwise children keep the parent's controller.
        if (const std::string* sub = a.getAttributeValue("sub-controller")) {
            IController* saved = currentController;
            currentController = c;
            IController* created = c ? c->createSubController(sub->c_str(), this) : nullptr;
            currentController = saved;
            if (created) {
                container->setController(created);
                childController = created;
            }
        }
        IController* saved = currentController;
        currentController = childController;
        for (const auto& child : node.children) {
            if (!isViewNode(*child))
                continue;
            // A child that yields nullptr (a declined custom view) is left out without stopping
            // its siblings.
            if (CView* childView = createViewFromNode(*child, childController))
                container->addView(childView);
        }
        currentController = saved;
    }
    if (c) {
        IController* saved = currentController;
        currentController = c;
        // Runs after the children are built, so the controller sees the complete subtree; its
        // return value, possibly a different view, is what gets placed.
        view = c->verifyView(view, a, this);
        currentController = saved;
    }
    return view;
}

void UIDescription::applyAttributes(CView* view, const UIAttributes& a, IController* c) const
{
    bool flag = false;
    double number = 0;
    CColor color;
    // Values go through getColor, so they may be a declared color name, a standard name or
    // "#RRGGBB[AA]".
    auto colorAttr = [&](const char* name, CColor& out) {
        const std::string* v = a.getAttributeValue(name);
        return v && getColor(v->c_str(), out);
    };
    // Sets or clears `bit` of `style` when the boolean attribute `name` is there.
    auto styleFlag = [&](int32_t& style, const char* name, int32_t bit) {
        // "true" sets the bit and "false" clears it; an absent or other value leaves it. With
        // style 0b101 and bit 0b100, "false" gives 0b001.
        if (a.getBooleanAttribute(name, flag))
            style = flag ? (style | bit) : (style & ~bit);
    };

    if (a.getBooleanAttribute("mouse-enabled", flag))
        view->setMouseEnabled(flag);
    if (a.getBooleanAttribute("transparent", flag))
        view->setTransparency(flag);
    if (a.getBooleanAttribute("visible", flag))
        view->setVisible(flag);

    if (auto* container = view->asViewContainer()) {
        if (colorAttr("background-color", color))
            container->setBackgroundColor(color);
    }

    auto* control = dynamic_cast<CControl*>(view);
    if (control) {
        if (a.getDoubleAttribute("min-value", number))
            control->setMin(static_cast<float>(number));
        if (a.getDoubleAttribute("max-value", number))
            control->setMax(static_cast<float>(number));
        if (a.getDoubleAttribute("default-value", number))
            control->setDefaultValue(static_cast<float>(number));
        if (a.getDoubleAttribute("wheel-inc-value", number))
            control->setWheelInc(static_cast<float>(number));
        // Runs after min and max are set, so every control starts at its minimum: min-value="-1"
        // starts it at -1.
        control->setValue(control->getMin());
        if (const std::string* tagName = a.getAttributeValue("control-tag")) {
            // The description resolves the name first, then the controller may replace the result.
            // An unknown name reaches the controller as -1.
            int32_t tag = getTagForName(tagName->c_str());
            if (c)
                tag = c->getTagForName(tagName->c_str(), tag);
            control->setTag(tag);
            if (c)
                control->setListener(c->getControlListener(tagName->c_str()));
        }
    }

    if (auto* display = dynamic_cast<CParamDisplay*>(view)) {
        if (const std::string* fontName = a.getAttributeValue("font"))
            if (CFontRef font = getFont(fontName->c_str()))
                display->setFont(font);
        if (colorAttr("font-color", color))
            display->setFontColor(color);
        if (colorAttr("back-color", color))
            display->setBackColor(color);
        if (colorAttr("frame-color", color))
            display->setFrameColor(color);
        if (colorAttr("shadow-color", color))
            display->setShadowColor(color);
        // Values other than left, right and center are ignored.
        if (const std::string* align = a.getAttributeValue("text-alignment")) {
            if (*align == "left")
                display->setHoriAlign(kLeftText);
            else if (*align == "right")
                display->setHoriAlign(kRightText);
            else if (*align == "center")
                display->setHoriAlign(kCenterText);
        }
        int32_t style = display->getStyle();
        styleFlag(style, "style-no-frame", CParamDisplay::kNoFrame);
        styleFlag(style, "style-no-draw", CParamDisplay::kNoDrawStyle);
        styleFlag(style, "style-no-text", CParamDisplay::kNoTextStyle);
        styleFlag(style, "style-shadow-text", CParamDisplay::kShadowText);
        styleFlag(style, "style-round-rect", CParamDisplay::kRoundRectStyle);
        display->setStyle(style);
        if (a.getDoubleAttribute("frame-width", number))
            display->setFrameWidth(number);
        if (a.getDoubleAttribute("round-rect-radius", number))
            display->setRoundRectRadius(number);
        CPoint inset;
        if (a.getPointAttribute("text-inset", inset))
            display->setTextInset(inset);
        // Title and placeholder are read here only for views that are also displays.
        if (auto* label = dynamic_cast<CTextLabel*>(view))
            if (const std::string* title = a.getAttributeValue("title"))
                label->setText(*title);
        if (auto* edit = dynamic_cast<CTextEdit*>(view))
            if (const std::string* placeholder = a.getAttributeValue("placeholder-title"))
                edit->setPlaceholderString(*placeholder);
    }

    // Else-if: a view that is a CTextButton gets none of the on-off colours below.
    if (auto* button = dynamic_cast<CTextButton*>(view)) {
        if (const std::string* title = a.getAttributeValue("title"))
            button->setTitle(*title);
        if (const std::string* fontName = a.getAttributeValue("font"))
            if (CFontRef font = getFont(fontName->c_str()))
                button->setFont(font);
        // "text-color" wins; "font-color" is read only when it is missing or invalid.
        if (colorAttr("text-color", color) || colorAttr("font-color", color))
            button->setTextColor(color);
        if (colorAttr("text-color-highlighted", color))
            button->setTextColorHighlighted(color);
        if (colorAttr("frame-color", color))
            button->setFrameColor(color);
        if (colorAttr("frame-color-highlighted", color))
            button->setFrameColorHighlighted(color);
        if (colorAttr("back-color", color))
            button->setBackColor(color);
        if (colorAttr("back-color-highlighted", color))
            button->setBackColorHighlighted(color);
        // "true" selects kick style, "false" on-off style; otherwise the button keeps its current
        // style.
        if (a.getBooleanAttribute("kick-style", flag))
            button->setStyle(flag ? CTextButton::kKickStyle : CTextButton::kOnOffStyle);
    } else if (auto* onOff = dynamic_cast<COnOffButton*>(view)) {
        if (colorAttr("back-color", color))
            onOff->setOffColor(color);
        if (colorAttr("on-color", color))
            onOff->setOnColor(color);
        if (colorAttr("frame-color", color))
            onOff->setFrameColor(color);
    }

    if (auto* knob = dynamic_cast<CKnob*>(view)) {
        // Attributes are in degrees and the knob takes radians: 90 gives about 1.5708.
        if (a.getDoubleAttribute("angle-start", number))
            knob->setStartAngle(static_cast<float>(number * M_PI / 180.));
        if (a.getDoubleAttribute("angle-range", number))
            knob->setRangeAngle(static_cast<float>(number * M_PI / 180.));
        if (a.getDoubleAttribute("inset-value", number))
            knob->setInsetValue(number);
        if (a.getDoubleAttribute("handle-line-width", number))
            knob->setHandleLineWidth(number);
        if (a.getDoubleAttribute("corona-inset", number))
            knob->setCoronaInset(number);
        if (colorAttr("handle-color", color))
            knob->setColorHandle(color);
        if (colorAttr("handle-shadow-color", color))
            knob->setColorShadowHandle(color);
        if (colorAttr("corona-color", color))
            knob->setCoronaColor(color);
        // Read-modify-write, so flags not named in the attributes keep the knob's current bits.
        int32_t style = knob->getDrawStyle();
        styleFlag(style, "circle-drawing", CKnob::kHandleCircleDrawing);
        styleFlag(style, "corona-drawing", CKnob::kCoronaDrawing);
        styleFlag(style, "corona-from-center", CKnob::kCoronaFromCenter);
        styleFlag(style, "corona-inverted", CKnob::kCoronaInverted);
        styleFlag(style, "corona-dash-dot", CKnob::kCoronaLineDashDot);
        styleFlag(style, "corona-outline", CKnob::kCoronaOutline);
        styleFlag(style, "skip-handle-drawing", CKnob::kSkipHandleDrawing);
        knob->setDrawStyle(style);
    }
}

} // namespace VSTGUI
