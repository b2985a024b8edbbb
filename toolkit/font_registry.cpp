/*
 * Finds font files for a family and a bold or italic style, and turns them into cairo font faces.
 * One process-wide registry, guarded by a single mutex, first looks at faces indexed from folders
 * passed to registerFontsFolder, then asks fontconfig for a system match, and finally falls back
 * to any shipped family. Created cairo faces are cached per family and style, and the cache is
 * cleared whenever a folder adds faces. Requested family names first go through mapFontFamily,
 * which maps a few common names to substitutes.
 */
#include "toolkit/font_registry.h"

#include "toolkit/cfont.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <dirent.h>
#include <map>
#include <mutex>
#include <strings.h>
#include <utility>
#include <vector>

namespace VSTGUI {

namespace {

bool hasFontExtension(const std::string& name)
{
    for (const char* ext : {".ttf", ".otf", ".ttc", ".TTF", ".OTF", ".TTC"}) {
        const size_t n = std::strlen(ext);
        // Only the listed exact spellings count, so a mixed-case ending such as ".Ttf" is ignored.
        // A name that is only the extension, such as ".ttf", is ignored too.
        if (name.size() > n && name.compare(name.size() - n, n, ext) == 0)
            return true;
    }
    return false;
}

struct FontFile {
    std::string path;
    int index{0};
};

struct ShippedFace {
    std::string family;
    std::string styleName;
    bool bold{false};
    bool italic{false};
    FontFile file;
};

bool isPlainStyleName(const std::string& s)
{
    for (const char* plain :
         {"Regular", "Book", "Normal", "Roman", "Bold", "Italic", "Oblique", "Bold Italic", "Bold Oblique"})
        if (strcasecmp(s.c_str(), plain) == 0)
            return true;
    return false;
}

class Registry {
public:
    static Registry& instance()
    {
        static Registry registry;
        return registry;
    }

    // Cairo owns the faces it made from our files; we only drop our references, so nothing
    // of cairo calls back into this module after it is unloaded.
    ~Registry()
    {
        for (auto& entry : faces)
            cairo_font_face_destroy(entry.second);
        if (library)
            FT_Done_FreeType(library);
    }

    bool addFolder(const std::string& folder)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // FreeType is set up lazily. If setup fails, the library stays null and the next call
        // tries again.
        if (!library && FT_Init_FreeType(&library) != 0)
            return false;
        DIR* dir = opendir(folder.c_str());
        if (!dir)
            return false;
        // Our own index of the folder (family and style of every face), read with FreeType.
        int added = 0;
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (!hasFontExtension(name))
                continue;
            const std::string path = folder + "/" + name;
            FT_Long faceCount = 1;
            for (FT_Long index = 0; index < faceCount; ++index) {
                FT_Face face = nullptr;
                if (FT_New_Face(library, path.c_str(), index, &face) != 0)
                    break;
                // The face count comes from the file itself, so for a font collection the loop
                // reads every face in it. A failure to open any index stops reading that file.
                faceCount = face->num_faces;
                // Faces without a family name cannot be matched, so they are not indexed.
                if (face->family_name) {
                    ShippedFace shipped;
                    shipped.family = face->family_name;
                    shipped.styleName = face->style_name ? face->style_name : "";
                    shipped.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
                    shipped.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
                    shipped.file.path = path;
                    shipped.file.index = static_cast<int>(index);
                    shippedFaces.push_back(shipped);
                    ++added;
                }
                FT_Done_Face(face);
            }
        }
        closedir(dir);
        // A folder that adds no faces leaves the cached faces as they are.
        if (added == 0)
            return false;
        // Faces made before may come from system fonts; look them up again.
        for (auto& entry : faces)
            cairo_font_face_destroy(entry.second);
        faces.clear();
        return true;
    }

    FontFile findFile(const std::string& family, int32_t style)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return findFileLocked(family, style);
    }

    cairo_font_face_t* face(const std::string& family, int32_t style)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Only the bold and italic bits take part, so styles that differ in other bits share one
        // cached face.
        const int32_t faceStyle = style & (kBoldFace | kItalicFace);
        auto key = std::make_pair(family, faceStyle);
        auto it = faces.find(key);
        if (it != faces.end())
            return it->second;
        FontFile file = findFileLocked(family, faceStyle);
        // An empty path means no shipped, system or fallback font was found.
        if (file.path.empty())
            return nullptr;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern)
            return nullptr;
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.path.c_str()));
        FcPatternAddInteger(pattern, FC_INDEX, file.index);
        cairo_font_face_t* result = cairo_ft_font_face_create_for_pattern(pattern);
        FcPatternDestroy(pattern);
        if (cairo_font_face_status(result) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(result);
            return nullptr;
        }
        // The cache keeps the reference cairo created. Callers get the pointer without a reference
        // of their own, and a later successful addFolder drops the cached one.
        faces.emplace(key, result);
        return result;
    }

private:
    static FontFile match(FcConfig* config, const std::string& family, int32_t style)
    {
        FontFile result;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern)
            return result;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        // Only two weights and two slants are requested. FcFontMatch picks the closest installed
        // font, which need not be the family that was asked for.
        FcPatternAddInteger(pattern, FC_WEIGHT, (style & kBoldFace) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, (style & kItalicFace) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult res = FcResultNoMatch;
        FcPattern* found = FcFontMatch(config, pattern, &res);
        if (found) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
                // A match without an index keeps index 0.
                FcPatternGetInteger(found, FC_INDEX, 0, &index);
                result.path = reinterpret_cast<const char*>(file);
                result.index = index;
            }
            FcPatternDestroy(found);
        }
        FcPatternDestroy(pattern);
        return result;
    }

    // Best shipped face of the family: the asked style first, plain style names before
    // weights such as Light or Condensed.
    FontFile matchShipped(const std::string& family, int32_t style) const
    {
        const bool bold = (style & kBoldFace) != 0;
        const bool italic = (style & kItalicFace) != 0;
        const ShippedFace* best = nullptr;
        int bestScore = -1;
        for (const auto& f : shippedFaces) {
            if (strcasecmp(f.family.c_str(), family.c_str()) != 0)
                continue;
            int score = 0;
            if (f.bold == bold)
                score += 4;
            if (f.italic == italic)
                score += 2;
            if (isPlainStyleName(f.styleName))
                score += 1;
            // Weights are 4 for bold, 2 for italic and 1 for a plain style name. Example: for a
            // bold upright request, "Bold" scores 7 and "Regular" scores 3. The comparison is
            // strict, so on a tie the face indexed first wins.
            if (score > bestScore) {
                best = &f;
                bestScore = score;
            }
        }
        return best ? best->file : FontFile{};
    }

    FontFile findFileLocked(const std::string& requested, int32_t style)
    {
        const std::string family = mapFontFamily(requested);
        FontFile f = matchShipped(family, style);
        if (!f.path.empty())
            return f;
        // Fontconfig is initialised once it succeeds; after a failure, every lookup tries again.
        if (!systemReady)
            systemReady = FcInit() == FcTrue;
        if (systemReady) {
            f = match(FcConfigGetCurrent(), family, style);
            if (!f.path.empty())
                return f;
        }
        // No system font for it: any of ours rather than none.
        if (!shippedFaces.empty())
            return matchShipped(shippedFaces.front().family, style);
        return {};
    }

    std::mutex mutex;
    std::vector<ShippedFace> shippedFaces;
    bool systemReady{false};
    FT_Library library{nullptr};
    std::map<std::pair<std::string, int32_t>, cairo_font_face_t*> faces;
};

} // namespace

bool registerFontsFolder(const std::string& folder)
{
    return Registry::instance().addFolder(folder);
}

std::string mapFontFamily(const std::string& requested)
{
    // Names are compared without regard to case. An empty request gets the same default as Arial.
    if (strcasecmp(requested.c_str(), "Arial") == 0)
        return "Liberation Sans";
    if (strcasecmp(requested.c_str(), "Verdana") == 0)
        return "DejaVu Sans";
    if (requested.empty())
        return "Liberation Sans";
    return requested;
}

std::string fontFileFor(const std::string& family, int32_t style)
{
    return Registry::instance().findFile(family, style).path;
}

cairo_font_face_t* fontFaceFor(const std::string& family, int32_t style)
{
    return Registry::instance().face(family, style);
}

} // namespace VSTGUI
