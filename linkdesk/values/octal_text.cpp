// ValidateOctalText (see octal_text.h).
#include "linkdesk/values/octal_text.h"

#include <cstdint>

#include "foundation/interfaces.h"

namespace {

// Checks octal text in one pass and reports the first rule broken, in the order digit, 32-bit
// range, maximum. The report is left untouched on success, and an empty text passes with value 0.
constexpr platform::DWORD kInvalidOctalDigit = 0xE104006C;
constexpr platform::DWORD kInvalidOctalValue = 0xE104006D;
constexpr platform::DWORD kOctalOutOfRange = 0xE104006E;

}  // namespace

bool ValidateOctalText(const YUnicodeString& text, platform::DWORD maximum,
                       IReportMessageParams& report) {
    std::uint64_t value = 0;
    bool overflow = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.GetAt(i);
        if (c < u'0' || c > u'7') {
            report.Reset(kInvalidOctalDigit);
            return false;
        }
        // "777" builds up as 7, 63, 511.
        value = value * 8 + static_cast<std::uint64_t>(c - u'0');
        // Holding the value at the 32-bit limit keeps the next step within 64 bits. The scan goes
        // on, so a bad digit later in the text is still reported first.
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value = 0xFFFFFFFFu;
        }
    }
    if (overflow) {
        report.Reset(kOctalOutOfRange);
        return false;
    }
    if (value > maximum) {
        report.Reset(kInvalidOctalValue);
        return false;
    }
    return true;
}
