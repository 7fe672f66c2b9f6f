// The margin checker: the application's printer's page, and the margins checked against it.
#include "linkdesk/options/print_margins.h"

#include <charconv>

#include "foundation/messages.h"
#include "foundation/report.h"
#include "foundation_ui/framework_strings.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/cursor.h"
#include "platform/framework/device_context.h"
#include "platform/framework/message_box.h"
#include "platform/printing/printer_defaults.h"

using namespace platform;

namespace {

// Returns false so that Init can show the message and fail in one statement.
bool WarnPrinter(DWORD messageId) {
    AfxMessageBox(ToU16String(YReportMessageParams(messageId).GetText()),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Inches as a margin's position in device units: rounded to the nearest unit.
int Dots(int dotsPerInch, double inches) {
    return static_cast<int>(dotsPerInch * inches + 0.5);
}

}  // namespace

// Uses to_chars because it ignores the locale. It writes no terminator, so the string is built up
// to `result.ptr`.
std::u16string ThreeDecimals(double value) {
    char digits[64];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
    return std::u16string(digits, result.ptr);
}

std::u16string PrinterFontLabel(std::u16string_view face, int tenths) {
    // Adding 9 before the integer division rounds up: 100 tenths give 10, 101 give 11.
    const std::string size = std::to_string((tenths + 9) / 10);
    return std::u16string(face) + u" " + std::u16string(size.begin(), size.end()) + u"pt";
}

// The order matters: a font must not be deleted while it is selected, so the earlier font goes
// back first, then the context is deleted, then the font. After a failed Init these handles are
// still null and nothing is released.
YValidateMargins::~YValidateMargins() {
    if (printerDc_ != nullptr) {
        if (previousFont_ != nullptr) {
            SelectObject(printerDc_, previousFont_);
        }
        DeleteDC(printerDc_);
    }
    if (printerFont_ != nullptr) {
        DeleteObject(printerFont_);
    }
}

bool YValidateMargins::Init(const YMarginData& margins, const LOGFONTW* font) {
    const WaitCursor waiting;
    PrinterDefaults defaults;
    if (!GetPrinterDefaults(&defaults)) {
        return WarnPrinter(YRK_E_PRINTER_DEFAULTS_FAILED);
    }
    // The context is made with the printer's own stored mode, so the page measures below follow
    // its settings, such as paper and orientation.
    const HDC dc = CreateDCW(nullptr, defaults.printerName.c_str(), nullptr, &defaults.mode);
    if (dc == nullptr) {
        return WarnPrinter(YRK_E_PRINTER_DEVICE_CONTEXT_FAILED);
    }
    printerDc_ = dc;
    SetBkMode(printerDc_, TRANSPARENT);

    if (font != nullptr) {
        // A memory context has the screen's resolution.
        const HDC screen = CreateCompatibleDC(nullptr);
        LOGFONTW scaled = *font;
        // Multiplying before dividing keeps the precision of the integer arithmetic. With a 600
        // dpi printer and a 96 dpi screen, a height of -13 becomes -7800 / 96 = -81; the sign,
        // which selects character height over cell height, survives.
        scaled.lfHeight = scaled.lfHeight * GetDeviceCaps(printerDc_, LOGPIXELSY) /
                          GetDeviceCaps(screen, LOGPIXELSY);
        scaled.lfWidth = scaled.lfWidth * GetDeviceCaps(printerDc_, LOGPIXELSX) /
                         GetDeviceCaps(screen, LOGPIXELSX);
        DeleteDC(screen);
        printerFont_ = CreateFontIndirectW(&scaled);
        // The earlier font is kept for the destructor, which must select it back before deleting
        // this one.
        previousFont_ = SelectObject(printerDc_, printerFont_);
        TEXTMETRICW metrics{};
        GetTextMetricsW(printerDc_, &metrics);
        lineHeight_ = metrics.tmHeight + metrics.tmExternalLeading;
    }

    // The physical sizes and the printable edges are measured from the paper's edge, but the four
    // positions below from the printable area's origin. Code that compares the two must add the
    // offset back.
    physicalHeight_ = GetDeviceCaps(printerDc_, PHYSICALHEIGHT);
    physicalWidth_ = GetDeviceCaps(printerDc_, PHYSICALWIDTH);
    leftOffset_ = GetDeviceCaps(printerDc_, PHYSICALOFFSETX);
    printableRight_ = GetDeviceCaps(printerDc_, HORZRES) + leftOffset_;
    topOffset_ = GetDeviceCaps(printerDc_, PHYSICALOFFSETY);
    printableBottom_ = GetDeviceCaps(printerDc_, VERTRES) + topOffset_;
    dotsPerInchX_ = GetDeviceCaps(printerDc_, LOGPIXELSX);
    dotsPerInchY_ = GetDeviceCaps(printerDc_, LOGPIXELSY);
    // At 600 dpi with an offset of 100, a 0.25 inch margin gives 150 - 100 = 50. A 0.1 inch margin
    // gives 60 - 100 = -40, and a negative position means the line lies in the unprintable strip.
    leftPosition_ = Dots(dotsPerInchX_, margins.left) - leftOffset_;
    // The far sides are counted back from the paper's edge: 5100 wide with a 0.25 inch margin
    // gives 5100 - 150 - 100 = 4850.
    rightPosition_ = physicalWidth_ - Dots(dotsPerInchX_, margins.right) - leftOffset_;
    topPosition_ = Dots(dotsPerInchY_, margins.top) - topOffset_;
    bottomPosition_ = physicalHeight_ - Dots(dotsPerInchY_, margins.bottom) - topOffset_;
    return true;
}

int YValidateMargins::CheckOverlap() {
    // Opposite lines may coincide, so a print area of zero width or height passes. `failedSide_`
    // is left as it was, since it belongs to the minimum check.
    const bool fits = leftPosition_ < physicalWidth_ && rightPosition_ <= physicalWidth_ &&
                      topPosition_ <= physicalHeight_ && bottomPosition_ <= physicalHeight_ &&
                      leftPosition_ <= rightPosition_ && topPosition_ <= bottomPosition_;
    if (fits) {
        return 1;
    }
    message_ = YUnicodeString(u"Margins are either off the page or overlap");
    return 0;
}

// Needs a successful Init, since the resolutions it divides by are zero before that. Stops at the
// first failing side, so one call reports one side. A pass does not clear `message_`, which
// therefore means something only after a result of 0.
int YValidateMargins::CheckMinimumMargins(double* minimum) {
    failedSide_ = MarginSide::None;
    if (leftPosition_ < 0) {
        return FailMinimum(MarginSide::Left, u"The minimum left margin is ",
                           static_cast<double>(leftOffset_) / dotsPerInchX_, minimum);
    }
    // Adding the offset turns the position back into a distance from the paper's edge. With a
    // printable right edge of 5000 on a 5100 wide page at 600 dpi, a 0.1 inch margin gives 4940 +
    // 100 = 5040 and fails; the least margin is 100 / 600, shown as "0.167".
    if (printableRight_ < rightPosition_ + leftOffset_) {
        return FailMinimum(MarginSide::Right, u"The minimum right margin is ",
                           static_cast<double>(physicalWidth_ - printableRight_) / dotsPerInchX_,
                           minimum);
    }
    if (topPosition_ < 0) {
        return FailMinimum(MarginSide::Top, u"The minimum top margin is ",
                           static_cast<double>(topOffset_) / dotsPerInchY_, minimum);
    }
    if (printableBottom_ < bottomPosition_ + topOffset_) {
        return FailMinimum(MarginSide::Bottom, u"The minimum bottom margin is ",
                           static_cast<double>(physicalHeight_ - printableBottom_) / dotsPerInchY_,
                           minimum);
    }
    return 1;
}

int YValidateMargins::FailMinimum(MarginSide side, const char16_t* message, double minimum,
                                  double* minimumOut) {
    // The message holds the minimum rounded to three decimals, while `minimumOut` receives the
    // unrounded value.
    failedSide_ = side;
    message_ = YUnicodeString((message + ThreeDecimals(minimum)).c_str());
    if (minimumOut != nullptr) {
        *minimumOut = minimum;
    }
    return 0;
}
