#pragma once
// Plain text on the X11 CLIPBOARD selection.
//
// On X11 the owner of a selection serves it; text copied from a plug-in window would vanish with
// the window. A small helper (xclip, from PATH, started without a shell) takes the text through a
// pipe and serves it from its own process, so it stays pasteable after the editor has closed.
// Without an X display (or without the helper) both operations fail and change nothing.
#include <cstddef>
#include <string>

namespace VSTGUI {
namespace Clipboard {

// Replaces the clipboard's text; true once the new text can be read back from the selection.
bool setText(const std::string& text);

// The clipboard's current text, at most maxBytes of it; false when there is none to be had.
bool getText(std::string& text, std::size_t maxBytes);

} // namespace Clipboard
} // namespace VSTGUI
