#pragma once
// Where text faces come from: fonts shipped in a folder of our own first (so that text
// looks the same on every machine), system fonts only when a family is not there.

#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace VSTGUI {

// Adds every font file of the folder to the toolkit's private font set. Returns false when
// the folder holds no usable font. Faces already handed out stay valid.
bool registerFontsFolder(const std::string& folder);

// The family actually looked up for a requested name: "Arial" -> "Liberation Sans",
// "Verdana" -> "DejaVu Sans"; other names unchanged.
std::string mapFontFamily(const std::string& requested);

// Path of the font file used for a family and style bits (kBoldFace, kItalicFace), or an
// empty string when no font at all is available.
std::string fontFileFor(const std::string& family, int32_t style);

// A cairo face for the family and style; cached, owned by the registry (do not destroy).
// nullptr only when no font is available at all.
cairo_font_face_t* fontFaceFor(const std::string& family, int32_t style);

} // namespace VSTGUI
