#pragma once
// Reader of VSTGUI's XML UI description: fonts, colours, control tags and templates, from
// which view trees are built through an IController.
//
// Supported view classes: CView, CViewContainer, CKnob,
// CKickButton, COnOffButton, CTextButton, CParamDisplay, CTextLabel, CTextEdit.
// Attributes: origin, size, control-tag, background-color, font, font-color, frame-color,
// back-color, title, text-alignment, min-value, max-value, default-value, mouse-enabled,
// transparent, custom-view-name, sub-controller; others are ignored.

#include "toolkit/ccolor.h"
#include "toolkit/cfont.h"
#include "toolkit/icontroller.h"
#include "toolkit/uiattributes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class CView;

class IUIDescription {
public:
    virtual ~IUIDescription() = default;
    // A named colour of the description, a standard colour name ("~ WhiteCColor") or "#rrggbb[aa]".
    virtual bool getColor(UTF8StringPtr name, CColor& color) const = 0;
    // A named font of the description or a standard font name ("~ NormalFontVeryBig");
    // nullptr when unknown. Owned by the description (or module-wide for standard fonts).
    virtual CFontRef getFont(UTF8StringPtr name) const = 0;
    // The tag of a control-tag name, or the number the name spells; -1 when neither.
    virtual int32_t getTagForName(UTF8StringPtr name) const = 0;
    // The control-tag name of a tag, or nullptr.
    virtual UTF8StringPtr lookupControlTagName(const int32_t tag) const = 0;
    virtual IController* getController() const = 0;
};

class UIDescription : public IUIDescription {
public:
    // Node of the parsed XML.
    struct Node {
        std::string name;
        UIAttributes attributes;
        std::vector<std::unique_ptr<Node>> children;
    };

    explicit UIDescription(const std::string& fileName = {});
    ~UIDescription() override;

    // Parses the file given to the constructor, or xmlText. False on a missing or unreadable
    // file, malformed XML, a root other than vstgui-ui-description or an unknown view
    // class; getLastError () tells which.
    bool parse();
    bool parseFile(const std::string& fileName);
    bool parseString(const std::string& xmlText);
    const std::string& getLastError() const { return lastError; }
    const std::string& getFilePath() const { return filePath; }

    bool hasTemplate(UTF8StringPtr name) const;
    // The template's "size" attribute; false when the template is missing or has none.
    bool getTemplateSize(UTF8StringPtr name, CPoint& size) const;
    std::vector<std::string> getTemplateNames() const;
    // Builds the template's view tree. The result has one reference for the caller;
    // nullptr when the template is missing or its root view is not made.
    CView* createView(UTF8StringPtr templateName, IController* controller) const;

    // Controller used when createView is not given one.
    void setController(IController* c) { controller = c; }

    // IUIDescription
    bool getColor(UTF8StringPtr name, CColor& color) const override;
    CFontRef getFont(UTF8StringPtr name) const override;
    int32_t getTagForName(UTF8StringPtr name) const override;
    UTF8StringPtr lookupControlTagName(const int32_t tag) const override;
    IController* getController() const override { return currentController; }

    // "#rrggbb" or "#rrggbbaa".
    static bool parseColor(const std::string& text, CColor& color);
    static bool isKnownViewClass(const std::string& className);

private:
    bool build(std::unique_ptr<Node> root);
    CView* createViewFromNode(const Node& node, IController* controller) const;
    void applyAttributes(CView* view, const UIAttributes& attributes, IController* controller) const;

    std::string filePath;
    std::string lastError;
    std::unique_ptr<Node> root;
    std::map<std::string, CColor> colors;
    std::map<std::string, SharedPointer<CFontDesc>> fonts;
    std::map<std::string, int32_t> controlTags;
    std::map<std::string, const Node*> templates;
    IController* controller{nullptr};
    mutable IController* currentController{nullptr};
};

} // namespace VSTGUI
