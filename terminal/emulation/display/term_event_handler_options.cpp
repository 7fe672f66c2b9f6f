// TermEventHandler: colour schemes and the session's and the program's option changes.
#include <algorithm>

#include "terminal/emulation/display/term_event_handler.h"

// Looks the name up in the options and hands the scheme to the painter. The invalidation
// afterwards is what brings cells already on the screen to the new colours.
void TermEventHandler::SetColorSchemeByName(const YUnicodeString& name) {
    // A scheme named on the command line wins over every later change.
    if (!viewport_.CommandLine().GetColorSchemeName().IsEmpty()) {
        return;
    }
    painter_.SetColorScheme(viewport_.Options().FindColorScheme(name));
    viewport_.InvalidateAll();
}

// Same guard as SetColorSchemeByName, for a caller that already holds the scheme and needs no
// lookup.
void TermEventHandler::ApplyColorScheme(const TermColorScheme& scheme) {
    if (!viewport_.CommandLine().GetColorSchemeName().IsEmpty()) {
        return;
    }
    painter_.SetColorScheme(scheme);
    viewport_.InvalidateAll();
}

// Brings the cursor, colours and font map in line with the shown session's options. Without a
// screen nothing is touched.
void TermEventHandler::ApplySessionOptions() {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    IDisplaySession& session = *viewport_.Session();
    const DisplaySessionOptions options = viewport_.SessionOptions();
    session.SetCursorBlink(options.blinkingCursor);
    session.SetCursorStyle(options.cursorStyle);
    // The caret takes the shape of the new style at its next use.
    painter_.RecreateCaret();
    // Unlike the two setters above, this sets a scheme in either case; the command line only
    // decides whose name is looked up.
    const YUnicodeString commandLineScheme = viewport_.CommandLine().GetColorSchemeName();
    painter_.SetColorScheme(viewport_.Options().FindColorScheme(
        commandLineScheme.IsEmpty() ? session.GetColorSchemeName() : commandLineScheme));
    painter_.ReloadUserFontMap();

    viewport_.RecomputeOrigins();
    // The fill is at least as tall as the screen's rows: 24 rows of 16 pixels in a client 300 high
    // give max(300, 384) = 384.
    const TermRect client{
        0, 0, viewport_.PaintedWidth(),
        std::max(viewport_.GetClientHeight(), screen->GetRows() * viewport_.KeptCellHeight())};
    ScopedClientDC dc(viewport_.Surface());
    viewport_.Surface().FillSolidRect(dc.Get(), client,
                                      painter_.MarginColor(painter_.PaintStyle()));
    viewport_.InvalidateAll();
}

// The kind decides which argument counts: a font change reads value as the refit flag, a column
// change reads it as the new count, and a colour scheme reads name.
void TermEventHandler::OnOptionsChanged(int kind, int value, const YUnicodeString& name) {
    // A find result is exempt because ShowFindResult scrolls only when its row is out of view, and
    // a jump to the bottom first would spoil that test.
    if (kind != TERM_OPTIONS_SHOW_FIND_RESULT &&
        viewport_.SessionOptions().scrollToBottomOnOutput) {
        viewport_.ScrollTo(0);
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
            selection_.ShowFindResult();
            break;
        default:
            break;
    }
}
