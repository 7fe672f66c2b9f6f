// TermScreen: local messages of the session (reconnect countdown, transfer progress),
// written into the screen as if they had been received.
#include "platform/format.h"
#include "platform/text.h"
#include "terminal/emulation/screen/term_screen.h"

void TermScreen::WriteText(std::u16string_view format, std::span<const platform::FormatArg> args) {
    std::u16string text;
    if (platform::FormatMessageW(platform::FORMAT_MESSAGE_FROM_STRING, format, text, args) == 0) {
        return;
    }
    const std::string bytes =
        platform::FromUtf16(text, platform::CellCodePageOf(platform::GetACP()));
    for (const char c : bytes) {
        const auto ch = static_cast<unsigned char>(c);
        if (ch == '\r') {
            FlushRun();
            SetCursorColumn(0, true);
        } else if (ch == '\n') {
            CursorDown();
        } else {
            if (GetCursorColumn() >= columns_) {
                WrapCursorLine();
                FlushRun();
                cursorColumn_ = 0;
                CursorDown();
            }
            PutChar(ch, 0, false, nullptr, nullptr);
        }
    }
    FlushRun();
}
