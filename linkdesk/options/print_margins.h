// YValidateMargins: four page margins in inches checked against the default printer's page,
// as the printing pages of the options dialogs check what a user typed.
//
// Init takes the application's printer (the default printer unless one was chosen) without
// asking anyone, makes its device context and works out where the margin lines fall on
// the page, in device units from the printable area's origin: the margin times the
// resolution, rounded, less the unprintable strip. It tells the user when there is no
// printer (0xE1040044) or no device context (0xE1040043) and returns false; the checks
// then have nothing to check against. With a font, the font is scaled from the screen's
// resolution to the printer's and selected, and the line height taken from it.
//
// CheckOverlap passes (1) when every line is on the page and left is left of right and top
// above bottom. CheckMinimumMargins passes when no margin reaches into the unprintable strip
// of its side, checked left, right, top, bottom; the first that does gives its message and
// the least margin that side takes. A failed check keeps its message (GetMessage).
// Numbers in messages have three decimals and '.' as the point whatever the locale.
#pragma once

#include <string>
#include <string_view>

#include "foundation/strings.h"
#include "linkdesk/values/profile_records.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/types.h"
#include "platform/window/stored_records.h"
#include "platform/window/window_types.h"

// A margin as the printing pages show it: "0.250", three decimals, '.' as the point.
std::u16string ThreeDecimals(double value);
// The printer font's label: "FACE SIZEpt", the size in tenths of a point rounded up.
std::u16string PrinterFontLabel(std::u16string_view face, int tenths);

// The side of a margin, in the order the minimum check goes through them.
enum class MarginSide { None, Left, Right, Top, Bottom };

class YValidateMargins {
public:
    YValidateMargins() = default;
    virtual ~YValidateMargins();
    YValidateMargins(const YValidateMargins&) = delete;
    YValidateMargins& operator=(const YValidateMargins&) = delete;

    bool Init(const YMarginData& margins, const platform::LOGFONTW* font = nullptr);

    // 1 when the margins pass; else 0 with the message and, for the minimum check, the
    // least margin of the failing side in inches.
    virtual int CheckMinimumMargins(double* minimum);
    virtual int CheckOverlap();

    const YUnicodeString& GetMessage() const { return message_; }
    // The side whose minimum the last minimum check found broken (None when it passed).
    MarginSide GetFailedSide() const { return failedSide_; }
    // The printer font's line height in device units (0 without a font).
    int GetLineHeight() const { return lineHeight_; }

private:
    int FailMinimum(MarginSide side, const char16_t* message, double minimum, double* minimumOut);

    platform::HDC printerDc_ = nullptr;
    platform::HFONT printerFont_ = nullptr;
    platform::HGDIOBJ previousFont_ = nullptr;
    int physicalHeight_ = 0;
    int physicalWidth_ = 0;
    int lineHeight_ = 0;
    int leftOffset_ = 0;
    int printableRight_ = 0;
    int topOffset_ = 0;
    int printableBottom_ = 0;
    int leftPosition_ = 0;
    int rightPosition_ = 0;
    int topPosition_ = 0;
    int bottomPosition_ = 0;
    int dotsPerInchX_ = 0;
    int dotsPerInchY_ = 0;
    YUnicodeString message_;
    MarginSide failedSide_ = MarginSide::None;
};
