/*
 * CTextEdit's editing cycle: takeFocus starts an edit, saving the text and putting the caret at
 * the end; onKeyDown turns keys into caret moves, erasures and insertions; looseFocus ends it,
 * either restoring the saved text or reporting the change through beginEdit, valueChanged and
 * endEdit. The caret is a byte offset into the UTF-8 text, and moves step over whole characters by
 * skipping continuation bytes. Edits store the new text through CTextLabel::setText, bypassing
 * this class's override so the caret is not moved to the end. While editing, draw scrolls overlong
 * text to keep the caret visible and draws the caret as a vertical line.
 */
#include "toolkit/ctextedit.h"

#include "toolkit/cframe.h"

#include <algorithm>

namespace VSTGUI {

namespace {
bool isContinuationByte(char c)
{
    // Continuation bytes have the bit pattern 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// UTF-8 bytes of a code point; empty for surrogates and values outside Unicode.
std::string encodeUtf8(int32_t cp)
{
    std::string out;
    if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return out;
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800) {
        // Two-byte form; e.g. U+00E9 (233): 233 >> 6 = 3 gives 0xC3, 233 & 0x3F = 0x29 gives 0xA9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}
} // namespace

CTextEdit::CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr txt,
                     CBitmap* background, const int32_t style)
    : CTextLabel(size, txt, background, style)
{
    setListener(listener);
    this->tag = tag;
    setWantsFocus(true);
}

// Keeps the caret within the new text when it is shorter, and while editing puts it at the end.
void CTextEdit::setText(const UTF8String& txt)
{
    CTextLabel::setText(txt);
    if (cursor > text.length())
        cursor = text.length();
    if (editingText)
        cursor = text.length();
}

// Steps back one byte, then over continuation bytes to the lead byte; e.g. "aé" is 61 C3 A9, and
// pos 3 goes to 2, a continuation byte, then to 1.
size_t CTextEdit::previousCharacter(size_t pos) const
{
    const std::string& s = text.getString();
    if (pos == 0)
        return 0;
    --pos;
    while (pos > 0 && isContinuationByte(s[pos]))
        --pos;
    return pos;
}

// Same walk forwards: in "aé", pos 1 goes to 2, a continuation byte, then to 3; at or past the end
// it returns the length.
size_t CTextEdit::nextCharacter(size_t pos) const
{
    const std::string& s = text.getString();
    if (pos >= s.size())
        return s.size();
    ++pos;
    while (pos < s.size() && isContinuationByte(s[pos]))
        ++pos;
    return pos;
}

void CTextEdit::insertCodePoint(int32_t codePoint)
{
    const std::string bytes = encodeUtf8(codePoint);
    // Surrogates and out-of-range values insert nothing.
    if (bytes.empty())
        return;
    std::string s = text.getString();
    // The whole character is refused when it does not fit, so maxLength never splits a character;
    // 0 means no limit.
    if (maxLength && s.size() + bytes.size() > maxLength)
        return;
    s.insert(cursor, bytes);
    cursor += bytes.size();
    // The base setText is used so the caret just advanced is kept; the override would move it to
    // the end while editing.
    CTextLabel::setText(UTF8String(std::move(s)));
    // With immediate change the listener hears every edit, not only the end of the edit.
    if (immediateTextChange)
        valueChanged();
    invalid();
}

void CTextEdit::eraseBefore()
{
    if (cursor == 0)
        return;
    const size_t from = previousCharacter(cursor);
    std::string s = text.getString();
    s.erase(from, cursor - from);
    cursor = from;
    CTextLabel::setText(UTF8String(std::move(s)));
    if (immediateTextChange)
        valueChanged();
    invalid();
}

void CTextEdit::eraseAfter()
{
    const size_t to = nextCharacter(cursor);
    // nextCharacter returns the cursor itself at the end of the text, so there is nothing to
    // erase; the caret stays where it is.
    if (to == cursor)
        return;
    std::string s = text.getString();
    s.erase(cursor, to - cursor);
    CTextLabel::setText(UTF8String(std::move(s)));
    if (immediateTextChange)
        valueChanged();
    invalid();
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Only the left button is handled.
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (!editingText) {
        // The first click goes through the frame's focus view when there is a frame, else
        // takeFocus is called directly.
        if (auto* frame = getFrame())
            frame->setFocusView(this);
        else
            takeFocus();
    } else {
        // A click while editing puts the caret at the end; the click position is not used.
        cursor = text.length();
        invalid();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus()
{
    // The guard keeps a repeated takeFocus from overwriting textBeforeEdit mid-edit.
    if (!editingText) {
        editingText = true;
        cancelled = false;
        textBeforeEdit = text;
        cursor = text.length();
        invalid();
    }
    CTextLabel::takeFocus();
}

void CTextEdit::looseFocus()
{
    if (editingText) {
        editingText = false;
        // A cancelled edit restores the saved text and reports nothing.
        if (cancelled)
            CTextLabel::setText(textBeforeEdit);
        else if (text != textBeforeEdit || immediateTextChange) {
            beginEdit();
            valueChanged();
            endEdit();
        }
        // Reset so the next edit starts uncancelled.
        cancelled = false;
        invalid();
    }
    CTextLabel::looseFocus();
}

void CTextEdit::endEditing(bool commit)
{
    // Set before the focus goes so looseFocus sees it.
    cancelled = !commit;
    auto* frame = getFrame();
    // If this is the frame's focus view, clearing the focus view ends the edit; otherwise
    // looseFocus is called directly.
    if (frame && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
    else
        looseFocus();
}

int32_t CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    // Keys are ignored outside an edit.
    if (!editingText)
        return -1;
    switch (keyCode.virt) {
    case VKEY_RETURN:
    case VKEY_ENTER:
    // Tab ends the edit with a commit, like Return and Enter.
    case VKEY_TAB:
        endEditing(true);
        return 1;
    case VKEY_ESCAPE:
        endEditing(false);
        return 1;
    case VKEY_BACK:
        eraseBefore();
        return 1;
    case VKEY_DELETE:
        eraseAfter();
        return 1;
    case VKEY_LEFT:
        cursor = previousCharacter(cursor);
        invalid();
        return 1;
    case VKEY_RIGHT:
        cursor = nextCharacter(cursor);
        invalid();
        return 1;
    case VKEY_HOME:
        cursor = 0;
        invalid();
        return 1;
    case VKEY_END:
        cursor = text.length();
        invalid();
        return 1;
    case VKEY_SPACE:
        insertCodePoint(' ');
        return 1;
    default:
        break;
    }
    // Other named keys are not taken; only plain characters get past here.
    if (keyCode.virt != 0)
        return -1;
    // Control or Command combinations are left for shortcuts.
    if (keyCode.modifier & (MODIFIER_CONTROL | MODIFIER_COMMAND))
        return -1;
    // Rejects control characters below space and DEL.
    if (keyCode.character < 0x20 || keyCode.character == 0x7F)
        return -1;
    insertCodePoint(keyCode.character);
    return 1;
}

void CTextEdit::draw(CDrawContext* context)
{
    // Empty and not editing: the placeholder is drawn at half the font colour's alpha, which is
    // restored afterwards.
    if (!editingText && text.empty() && !placeholder.empty()) {
        drawBack(context);
        CRect textRect = size;
        textRect.inset(textInset.x, textInset.y);
        const CColor saved = fontColor;
        fontColor.alpha = static_cast<uint8_t>(fontColor.alpha / 2);
        drawPlatformText(context, placeholder, textRect);
        fontColor = saved;
        setDirty(false);
        return;
    }
    if (!editingText) {
        CTextLabel::draw(context);
        return;
    }
    CRect textRect = size;
    textRect.inset(textInset.x, textInset.y);
    context->setFont(font ? font : kNormalFont);
    // Both widths use the font just set, so the caret lines up with the drawn text.
    const CCoord fullWidth = context->getStringWidth(text);
    const CCoord prefixWidth = context->getStringWidth(UTF8String(text.getString().substr(0, cursor)));
    CCoord x = textRect.left;
    // Text wider than the inset field less 2 units scrolls; e.g. field 100 wide, caret prefix 150:
    // shift = max(0, 150 - 98) = 52, caret at left - 52 + 150 = left + 98.
    if (fullWidth > textRect.getWidth() - 2) {
        // Too long for the field: keep the caret in view, text running out to the left.
        const CCoord shift = std::max(0., prefixWidth - (textRect.getWidth() - 2));
        drawBack(context);
        CRect shifted = textRect;
        shifted.left -= shift;
        const CHoriTxtAlign saved = horiTxtAlign;
        // Left alignment is forced while scrolled, since the shift assumes the text starts at
        // shifted.left; the chosen alignment is restored after.
        horiTxtAlign = kLeftText;
        drawPlatformText(context, text, shifted);
        horiTxtAlign = saved;
        x = shifted.left;
    } else {
        CTextLabel::draw(context);
        // The caret origin follows the alignment; e.g. centred, field 100 and text 40 wide gives
        // left + 30.
        if (horiTxtAlign == kCenterText)
            x = textRect.left + (textRect.getWidth() - fullWidth) / 2.;
        else if (horiTxtAlign == kRightText)
            x = textRect.right - fullWidth;
    }
    x += prefixWidth;
    // The caret spans the font size, centred vertically in the text rectangle.
    const CCoord fontSize = (font ? font : kNormalFont)->getSize();
    const CCoord middle = textRect.top + textRect.getHeight() / 2.;
    // Aliased one-unit line in the font colour.
    context->setDrawMode(kAliasing);
    context->setFrameColor(fontColor);
    context->setLineWidth(1.);
    context->drawLine(CPoint(x, middle - fontSize / 2.), CPoint(x, middle + fontSize / 2.));
    setDirty(false);
}

} // namespace VSTGUI
