// ViewClipboard: the terminal view's use of the clipboard: the format a "Clipboard Data
// Format" name stands for, opening the clipboard with one retry and naming the program
// that holds it, placing text (UTF-16, or code-page text converted to it) and reading the
// text of a format. Each failure fills the report given, with the program's message ids.
//
// On X11 the process's clipboard is the display's CLIPBOARD selection (platform/x11).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/report.h"
#include "platform/framework/clipboard_memory.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

class ViewClipboard {
public:
    static constexpr platform::DWORD kCannotOpenReport = 0xE1000012;
    static constexpr platform::DWORD kLockedByReport = 0xE1000013;
    static constexpr platform::DWORD kCannotCopyReport = 0xE1000014;
    static constexpr platform::DWORD kCannotEmptyReport = 0xE1000015;
    static constexpr platform::DWORD kNoDataReport = 0xE1000016;
    // The last-error values placed before opening and before setting, so that a failure
    // that sets none is told apart.
    static constexpr platform::DWORD kLockedFailure = 0xE1000017;
    static constexpr platform::DWORD kGenericFailure = 0xE1000018;
    static constexpr platform::DWORD kUnknownFormatReport = 0xE1000019;
    // The wait before the one retry of opening.
    static constexpr platform::DWORD kRetryMilliseconds = 100;
    // The program's own number for CF_TEXT with typographic punctuation replaced.
    static constexpr platform::UINT kYltText = 19;
    // The title of a holder without one.
    static constexpr char16_t kUnknownApplication[] = u"<Unknown Application>";

    // `window` is the opener (the view's window).
    explicit ViewClipboard(platform::HWND window) : window_(window) {}

    // The format of a "Clipboard Data Format" name: "CF_UNICODETEXT" or empty 13, "CF_TEXT" 1,
    // "YLT_TEXT" 19, "CF_OEMTEXT" 7; any other name gives 13 and false.
    static bool FormatFromName(std::u16string_view name, platform::UINT& format);

    // Opens the clipboard, trying once more after kRetryMilliseconds when it failed with no
    // error of its own (another program has it open). False with the report filled.
    bool Open(IReportMessageParams& report);
    // Places UTF-16 text as CF_UNICODETEXT.
    bool SetTextW(std::u16string_view text, IReportMessageParams& report);
    // Converts code-page text to UTF-16 and places it; text that does not convert is placed
    // as it is, as CF_TEXT.
    bool SetTextA(std::string_view text, platform::UINT codePage, IReportMessageParams& report);
    // Appends the clipboard's text of the format to `text`; false with the report filled
    // when it could not be opened or holds none.
    bool GetText(platform::UINT format, std::u16string& text, IReportMessageParams& report);

    // How the retry waits (tests count the waits instead of waiting).
    std::function<void(platform::DWORD)> sleep;

private:
    // Empties the clipboard and places the block (which it then owns); the block is freed
    // when that fails. The clipboard is closed in every case.
    bool SetData(platform::HGLOBAL memory, platform::UINT format, IReportMessageParams& report);

    platform::HWND window_;
};
