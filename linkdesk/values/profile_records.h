// The fixed records that options store as binary values of exactly their own bytes: the
// font (YLogFont, 96 bytes), the window placement (44), the print margins (32) and the
// custom colours (64), and the font option that also reads the older ANSI font record.
//
// A record option is YProfile2<Record, YProfileBinary> (profile2.h): no text form and no
// VARIANT form (Parse false, Get and Set refused with 0xE104006A).
#pragma once

#include <string_view>

#include "platform/window/stored_records.h"
#include "profile/profile2.h"

// A font: the platform's LOGFONTW, then the point size in tenths of a point. The face name
// holds at most 32 units, with or without a terminating zero: it is always read bounded.
struct YLogFont : platform::LOGFONTW {
    platform::LONG lfPointSize;

    YLogFont() = default;
    YLogFont(platform::LONG pointSize, platform::LONG height, platform::LONG width,
             platform::LONG escapement, platform::LONG orientation, platform::LONG weight,
             platform::BYTE italic, platform::BYTE underline, platform::BYTE strikeOut,
             platform::BYTE charSet, platform::BYTE outPrecision, platform::BYTE clipPrecision,
             platform::BYTE quality, platform::BYTE pitchAndFamily, const char16_t* faceName);
    // A character height in pixels: the point size |h| x 720 / 96, the height -h, weight
    // 400, character set 1, pitch and family 1, the rest 0.
    YLogFont(int pixelHeight, const char16_t* faceName);
    // The point size |height| x 720 / 96.
    explicit YLogFont(const platform::LOGFONTW& font);
    YLogFont(const platform::LOGFONTW& font, platform::LONG pointSize);
    // Copies keep all 32 units as they are: a plain record, stored as its bytes.
    YLogFont(const YLogFont& other) = default;
    YLogFont& operator=(const YLogFont& other) = default;

    // The face name up to its terminating zero or its 32nd unit.
    std::u16string_view GetFaceName() const;
    // Zeroes the 32 units, then copies at most 32 units of the text, up to its zero.
    void SetFaceName(const char16_t* faceName);

    // Every number and the face names (case-sensitive, within 32 units).
    friend bool operator==(const YLogFont& a, const YLogFont& b);
};
static_assert(sizeof(YLogFont) == 96);

// The older font record: the ANSI LOGFONTA, then the point size.
struct YLogFontA {
    platform::LOGFONTA font;
    platform::LONG lfPointSize;
};
static_assert(sizeof(YLogFontA) == 64);

// Print margins in inches.
struct YMarginData {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;

    YMarginData() = default;
    YMarginData(double l, double r, double t, double b) : left(l), right(r), top(t), bottom(b) {}
    // Each text read as a decimal number in the C locale, as strtod reads it (white space, a
    // sign, digits, a fraction, an exponent; no number gives 0).
    YMarginData(const char* l, const char* r, const char* t, const char* b);

    friend bool operator==(const YMarginData&, const YMarginData&) = default;
};
static_assert(sizeof(YMarginData) == 32);

// The 16 custom colours of the colour chooser.
struct CustomColors {
    platform::COLORREF colors[16] = {};
    friend bool operator==(const CustomColors&, const CustomColors&) = default;
};
static_assert(sizeof(CustomColors) == 64);

using YProfileWindowPlacement = YProfile2<platform::tagWINDOWPLACEMENT, YProfileBinary>;
using YProfileMarginData = YProfile2<YMarginData, YProfileBinary>;
using YProfileCustomColors = YProfile2<CustomColors, YProfileBinary>;

// A font option ("Normal Font v2"): the 96-byte record under its name, or, when that is
// missing, the older 64-byte record under the name without " v2", converted from the ANSI
// code page. A record of any other size counts as absent, so the default is taken. A value
// loaded from the older record is not marked modified: the new record is first written by
// a forced save or after a change; the older value is never written or deleted.
class YProfileLogFont : public YProfile2<YLogFont, YProfileBinary> {
public:
    using YProfile2::operator=;

protected:
    bool LoadBinaryData(YProfileKey* key) override;
};
