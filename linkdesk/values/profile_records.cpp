// The font, margin and colour records, and the font option's load of the older record.
#include "linkdesk/values/profile_records.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/text.h"
#include "profile/profile_store.h"

namespace {

// Heights of either sign give the same size: -12 gives 12 * 720 / 96 = 90, which is 9 points, and
// 13 gives 97 because the division truncates. The wider type keeps the negation of the lowest LONG
// and the product from overflowing.
platform::LONG PointSizeOf(platform::LONG height) {
    const long long magnitude = height < 0 ? -static_cast<long long>(height) : height;
    return static_cast<platform::LONG>(magnitude * 720 / 96);
}

// strtod in the C locale: white space, an optional '+', then what from_chars reads.
double ReadDouble(const char* text) {
    if (!text) {
        return 0;
    }
    while (platform::isspace(*text)) {
        ++text;
    }
    // from_chars accepts a '-' but no '+', so the plus is skipped here. In "+-5" it is left in
    // place, so that the text fails and gives 0 instead of -5.
    if (*text == '+' && text[1] != '-') {
        ++text;
    }
    double value = 0;
    const char* end = text + std::strlen(text);
    // Text after the number is ignored, so " +0.75 x" gives 0.75. A number outside the range of a
    // double gives 0, like a text without a number.
    if (std::from_chars(text, end, value).ec != std::errc()) {
        return 0;
    }
    return value;
}

}  // namespace

// The base is filled by position, so the arguments must stay in the field order of LOGFONTW. The
// face starts as zeros and is set in the body.
YLogFont::YLogFont(platform::LONG pointSize, platform::LONG height, platform::LONG width,
                   platform::LONG escapement, platform::LONG orientation, platform::LONG weight,
                   platform::BYTE italic, platform::BYTE underline, platform::BYTE strikeOut,
                   platform::BYTE charSet, platform::BYTE outPrecision,
                   platform::BYTE clipPrecision, platform::BYTE quality,
                   platform::BYTE pitchAndFamily, const char16_t* faceName)
    : platform::LOGFONTW{height,        width,     escapement,     orientation, weight,
                         italic,        underline, strikeOut,      charSet,     outPrecision,
                         clipPrecision, quality,   pitchAndFamily, {}},
      lfPointSize(pointSize) {
    SetFaceName(faceName);
}

// A negative lfHeight asks for a character height rather than a cell height. For 16 pixels the
// record holds height -16 and point size 120.
YLogFont::YLogFont(int pixelHeight, const char16_t* faceName)
    : YLogFont(PointSizeOf(pixelHeight), -pixelHeight, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 1,
               faceName) {}

YLogFont::YLogFont(const platform::LOGFONTW& font) : YLogFont(font, PointSizeOf(font.lfHeight)) {}

YLogFont::YLogFont(const platform::LOGFONTW& font, platform::LONG pointSize)
    : platform::LOGFONTW(font), lfPointSize(pointSize) {
    // The name is copied out first because SetFaceName zeroes the array before it reads its
    // argument. Writing it back clears whatever followed the terminating zero, which would
    // otherwise be stored with the record's bytes.
    const std::u16string face(GetFaceName());
    SetFaceName(face.c_str());
}

std::u16string_view YLogFont::GetFaceName() const {
    const std::u16string_view face(lfFaceName, platform::LF_FACESIZE);
    // Without a zero, find returns npos and substr keeps all 32 units.
    return face.substr(0, face.find(u'\0'));
}

void YLogFont::SetFaceName(const char16_t* faceName) {
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    // A null name leaves the face empty. A name of 32 or more units fills the array and leaves no
    // terminating zero, so readers go through GetFaceName.
    for (int i = 0; faceName && i < platform::LF_FACESIZE && faceName[i]; ++i) {
        lfFaceName[i] = faceName[i];
    }
}

bool operator==(const YLogFont& a, const YLogFont& b) {
    return a.lfPointSize == b.lfPointSize && a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth &&
           a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation &&
           a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           a.GetFaceName() == b.GetFaceName();
}

YMarginData::YMarginData(const char* l, const char* r, const char* t, const char* b)
    : left(ReadDouble(l)), right(ReadDouble(r)), top(ReadDouble(t)), bottom(ReadDouble(b)) {}

bool YProfileLogFont::LoadBinaryData(YProfileKey* key) {
    if (!key) {
        return false;
    }
    YLogFont font;
    platform::DWORD size = sizeof font;
    // The record is read aside and value_ is set only when the size matches exactly, so a failed
    // read does not disturb the current font.
    if (key->GetBinary(GetName(), &font, size) && size == sizeof font) {
        value_ = font;
        return true;
    }
    // For "Normal Font v2" the suffix is found at 11, and Left(11) gives the older name "Normal
    // Font". A name without the suffix has no older record to try.
    const int suffix = GetName().Find(u" v2");
    if (suffix < 0) {
        return false;
    }
    YLogFontA older{};
    // The first read may have changed size, so it is set again for the smaller record.
    size = sizeof older;
    if (!key->GetBinary(GetName().Left(suffix), &older, size) || size != sizeof older) {
        return false;
    }
    const platform::LOGFONTA& a = older.font;
    const std::string_view ansiFace(a.lfFaceName, platform::LF_FACESIZE);
    // The ANSI name may fill its array without a zero, so it is bounded before conversion, and the
    // converted text is cut to the 32 units that the new record holds.
    const std::u16string face =
        platform::ToUtf16(ansiFace.substr(0, ansiFace.find('\0')), platform::CP_ACP)
            .substr(0, platform::LF_FACESIZE);
    // The point size is taken over from the older record, not worked out again from the height.
    value_ = YLogFont(older.lfPointSize, a.lfHeight, a.lfWidth, a.lfEscapement, a.lfOrientation,
                      a.lfWeight, a.lfItalic, a.lfUnderline, a.lfStrikeOut, a.lfCharSet,
                      a.lfOutPrecision, a.lfClipPrecision, a.lfQuality, a.lfPitchAndFamily,
                      face.c_str());
    return true;
}
