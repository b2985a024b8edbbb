#pragma once
// Editable single-line text. A click takes the keyboard focus; typing edits the text;
// Return/Enter or a click elsewhere ends the edit (view listeners hear viewLostFocus and the
// control listener valueChanged); Escape ends it and restores the text from before.

#include "toolkit/ctextlabel.h"

namespace VSTGUI {

class CTextEdit : public CTextLabel {
public:
    CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr txt = nullptr,
              CBitmap* background = nullptr, const int32_t style = 0);
    CTextEdit(const CTextEdit& t) = default;

    CBaseObject* newCopy() const override { return new CTextEdit(*this); }

    void setText(const UTF8String& txt) override;
    // Text is kept to at most this many bytes (whole UTF-8 characters); 0: no limit.
    void setMaxLength(size_t bytes) { maxLength = bytes; }
    size_t getMaxLength() const { return maxLength; }
    void setPlaceholderString(const UTF8String& s)
    {
        placeholder = s;
        setDirty();
    }
    const UTF8String& getPlaceholderString() const { return placeholder; }
    void setImmediateTextChange(bool state) { immediateTextChange = state; }
    bool getImmediateTextChange() const { return immediateTextChange; }

    bool isEditing() const { return editingText; }
    // Byte offset of the caret in the text while editing.
    size_t getCursorPosition() const { return cursor; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;

protected:
    void insertCodePoint(int32_t codePoint);
    void eraseBefore();
    void eraseAfter();
    size_t previousCharacter(size_t pos) const;
    size_t nextCharacter(size_t pos) const;
    void endEditing(bool commit);

    UTF8String placeholder;
    UTF8String textBeforeEdit;
    size_t cursor{0};
    size_t maxLength{0};
    bool editingText{false};
    bool immediateTextChange{false};
    bool cancelled{false};
};

} // namespace VSTGUI
