// fontconfig's families as the enumeration gives them, and the program's own font files as
// fontconfig's application fonts.
#include "platform/drawing/font_files.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/raster_text.h"
#include "platform/text.h"

namespace platform {
namespace {

// One entry of an enumeration.
struct FontEntry {
    std::u16string family;
    std::u16string style;
    bool scalable = true;
    bool fixedPitch = false;
    LONG height = 0;  // a bitmap face's pixel height
    LONG width = 0;   // and its average character width
};

std::u16string StringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
        return {};
    }
    return ToUtf16(reinterpret_cast<const char*>(value), CP_UTF8);
}

// The average character width of a bitmap face's strike of that pixel height, which only
// the font file tells (0 without FreeType).
LONG BitmapWidth(FT_Library library, FcPattern* pattern, double pixels) {
    FcChar8* file = nullptr;
    int index = 0;
    if (library == nullptr || FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) {
        return 0;
    }
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    LONG width = 0;
    FT_Face face = nullptr;
    if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) == 0) {
        for (int size = 0; size < face->num_fixed_sizes; ++size) {
            const FT_Bitmap_Size& strike = face->available_sizes[size];
            if (std::abs(strike.height - pixels) < 0.5 ||
                std::abs(strike.y_ppem / 64.0 - pixels) < 0.5) {
                width = strike.width;
                break;
            }
        }
        FT_Done_Face(face);
    }
    return width;
}

// The fonts of fontconfig with the family (all of them for an empty one), one entry per
// scalable family and per bitmap size.
std::vector<FontEntry> ListFonts(const std::u16string& family) {
    std::vector<FontEntry> entries;
    // One FreeType for the whole list, for the bitmap faces' widths.
    FT_Library freeType = nullptr;
    if (FT_Init_FreeType(&freeType) != 0) {
        freeType = nullptr;
    }
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty()) {
        const std::string name = FromUtf16(family, CP_UTF8);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_SCALABLE, FC_PIXEL_SIZE,
                                            FC_SPACING, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    for (int at = 0; fonts != nullptr && at < fonts->nfont; ++at) {
        FcPattern* font = fonts->fonts[at];
        FontEntry entry;
        entry.family = StringOf(font, FC_FAMILY);
        // A face name of a request holds at most 31 units.
        if (entry.family.empty() || entry.family.size() >= static_cast<std::size_t>(LF_FACESIZE)) {
            continue;
        }
        entry.style = StringOf(font, FC_STYLE);
        FcBool scalable = FcTrue;
        FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
        entry.scalable = scalable != FcFalse;
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
        entry.fixedPitch = spacing >= FC_MONO;
        double pixels = 0;
        if (!entry.scalable &&
            FcPatternGetDouble(font, FC_PIXEL_SIZE, 0, &pixels) == FcResultMatch) {
            entry.height = static_cast<LONG>(pixels + 0.5);
            // Listing every family keeps only a family's first face, so the font file is
            // opened only for a face that may be kept.
            if (!family.empty() ||
                std::none_of(entries.begin(), entries.end(), [&](const FontEntry& seen) {
                    return CompareNoCase(seen.family, entry.family) == 0;
                })) {
                entry.width = BitmapWidth(freeType, font, pixels);
            }
        }
        const auto known = std::find_if(entries.begin(), entries.end(), [&](const FontEntry& seen) {
            return CompareNoCase(seen.family, entry.family) == 0 &&
                   (family.empty() || (seen.scalable && entry.scalable) ||
                    (!seen.scalable && !entry.scalable && seen.height == entry.height &&
                     seen.width == entry.width));
        });
        if (known == entries.end()) {
            entries.push_back(std::move(entry));
        } else {
            // A family is fixed-pitch when each of its faces is.
            known->fixedPitch = known->fixedPitch && entry.fixedPitch;
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (freeType != nullptr) {
        FT_Done_FreeType(freeType);
    }
    std::sort(entries.begin(), entries.end(), [](const FontEntry& a, const FontEntry& b) {
        const int order = CompareNoCase(a.family, b.family);
        return order != 0 ? order < 0 : a.height < b.height;
    });
    return entries;
}

void CopyName(const std::u16string& name, char16_t* into, std::size_t room) {
    const std::size_t copied = std::min(name.size(), room - 1);
    std::copy_n(name.data(), copied, into);
    into[copied] = 0;
}

// The program's font files, each as often as it was added.
struct AddedFonts {
    std::mutex lock;
    std::vector<std::string> files;
};

AddedFonts& Added() {
    static AddedFonts* added = new AddedFonts;
    return *added;
}

// How many faces of the file fontconfig holds as application fonts.
int ApplicationFaces(const std::string& file) {
    FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
    int faces = 0;
    for (int at = 0; set != nullptr && at < set->nfont; ++at) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(set->fonts[at], FC_FILE, 0, &path) == FcResultMatch &&
            file == reinterpret_cast<const char*>(path)) {
            ++faces;
        }
    }
    return faces;
}

}  // namespace

int EnumFontFamiliesExW(HDC, const LOGFONTW* request, FONTENUMPROCW callback, LPARAM data, DWORD) {
    if (request == nullptr || callback == nullptr) {
        return 0;
    }
    const std::u16string face(
        request->lfFaceName,
        std::find(request->lfFaceName, request->lfFaceName + LF_FACESIZE, u'\0'));
    int answer = 1;
    for (const FontEntry& entry : ListFonts(face)) {
        ENUMLOGFONTEXW font{};
        LOGFONTW& logical = font.elfLogFont;
        logical.lfHeight = entry.height;
        logical.lfWidth = entry.width;
        logical.lfWeight = FW_NORMAL;
        logical.lfCharSet = DEFAULT_CHARSET;
        logical.lfPitchAndFamily =
            (entry.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | (entry.fixedPitch ? FF_MODERN : 0);
        CopyName(entry.family, logical.lfFaceName, LF_FACESIZE);
        CopyName(entry.family + u" " + entry.style, font.elfFullName, 64);
        CopyName(entry.style, font.elfStyle, 32);
        NEWTEXTMETRICW metrics{};
        metrics.tm.tmHeight = entry.height;
        metrics.tm.tmAveCharWidth = entry.width;
        metrics.tm.tmWeight = FW_NORMAL;
        metrics.tm.tmCharSet = DEFAULT_CHARSET;
        // The fixed-pitch bit is set for a font that is not fixed.
        metrics.tm.tmPitchAndFamily = static_cast<BYTE>((entry.fixedPitch ? 0 : TMPF_FIXED_PITCH) |
                                                        (entry.scalable ? TMPF_VECTOR : 0));
        metrics.ntmAvgWidth = static_cast<UINT>(entry.width);
        metrics.ntmCellHeight = static_cast<UINT>(entry.height);
        answer = callback(&logical, &metrics.tm,
                          entry.scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, data);
        if (answer == 0) {
            break;
        }
    }
    return answer;
}

int AddFontResourceW(const char16_t* path) {
    if (path == nullptr || path[0] == 0) {
        return 0;
    }
    const std::string file = FromUtf16(path, CP_UTF8);
    const int before = ApplicationFaces(file);
    if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str())) ==
        FcFalse) {
        return 0;
    }
    // The faces fontconfig took (a desktop's rules may refuse some).
    const int faces = ApplicationFaces(file) - before;
    if (faces <= 0) {
        return 0;
    }
    {
        AddedFonts& added = Added();
        std::lock_guard guard(added.lock);
        added.files.push_back(file);
    }
    ReloadRasterFonts();
    return faces;
}

BOOL RemoveFontResourceW(const char16_t* path) {
    if (path == nullptr) {
        return FALSE;
    }
    const std::string file = FromUtf16(path, CP_UTF8);
    {
        AddedFonts& added = Added();
        std::lock_guard guard(added.lock);
        const auto found = std::find(added.files.begin(), added.files.end(), file);
        if (found == added.files.end()) {
            return FALSE;
        }
        added.files.erase(found);
        // fontconfig takes application fonts away only all at once: the others come back.
        FcConfigAppFontClear(nullptr);
        for (const std::string& kept : added.files) {
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(kept.c_str()));
        }
    }
    ReloadRasterFonts();
    return TRUE;
}

}  // namespace platform
