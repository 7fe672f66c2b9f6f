// TermEventHandler: colour schemes and the session's and the program's option changes.
#include "terminal/emulation/display/term_event_handler.h"

void TermEventHandler::SetColorSchemeByName(const YUnicodeString& name) {
    // A scheme named on the command line wins over every later change.
    if (!commandLine_.GetColorSchemeName().IsEmpty()) {
        return;
    }
    colorScheme_ = options_.FindColorScheme(name);
    InvalidateAll();
}

void TermEventHandler::ApplyColorScheme(const TermColorScheme& scheme) {
    if (!commandLine_.GetColorSchemeName().IsEmpty()) {
        return;
    }
    colorScheme_ = scheme;
    InvalidateAll();
}

void TermEventHandler::ApplySessionOptions() {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    const DisplaySessionOptions options = SessionOptions();
    session_->SetCursorBlink(options.blinkingCursor);
    session_->SetCursorStyle(options.cursorStyle);
    // The caret takes the shape of the new style at its next use.
    recreateCaret_ = true;
    const YUnicodeString commandLineScheme = commandLine_.GetColorSchemeName();
    colorScheme_ = options_.FindColorScheme(
        commandLineScheme.IsEmpty() ? session_->GetColorSchemeName() : commandLineScheme);
    ReloadUserFontMap();

    RecomputeOrigins();
    const TermRect client{0, 0, PaintedWidth(),
                          std::max(clientHeight_, screen->GetRows() * cellHeight_)};
    ScopedClientDC dc(surface_);
    surface_.FillSolidRect(dc.Get(), client, MarginColor());
    InvalidateAll();
}

void TermEventHandler::OnOptionsChanged(int kind, int value, const YUnicodeString& name) {
    if (kind != TERM_OPTIONS_SHOW_FIND_RESULT && SessionOptions().scrollToBottomOnOutput) {
        ScrollTo(0);
    }
    switch (kind) {
        case TERM_OPTIONS_FONT:
            OnFontChanged(value != 0);
            break;
        case TERM_OPTIONS_COLUMNS:
            OnColumnsChanged(value);
            break;
        case TERM_OPTIONS_COLOR_SCHEME:
            SetColorSchemeByName(name);
            break;
        case TERM_OPTIONS_RESET_FONT:
            ResetFont();
            break;
        case TERM_OPTIONS_SHOW_FIND_RESULT:
            ShowFindResult();
            break;
        default:
            break;
    }
}
