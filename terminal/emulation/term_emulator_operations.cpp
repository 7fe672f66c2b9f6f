// TermEmulator: the operations that more than one dispatcher uses: the reply path, the
// answerback, printing the screen and the printer controller, erasing the display, the
// back tab, the column switch, and the character set that prints in GL.
#include <algorithm>
#include <string>

#include "terminal/emulation/term_emulator.h"

void TermEmulator::SendReply(const std::string& reply) {
    session_.link.SendReply(reply.data(), reply.size());
}

// ENQ (and Wyse ESC c <): the answerback, with "Use Answerback" on.
void TermEmulator::SendAnswerback() {
    if (options_.useAnswerback) {
        SendReply(session_.sendStrings.ExpandSendString(
            session_.settings.GetEmulationText(EmulationTextOption::Answerback)));
    }
}

void TermEmulator::PrintScreen() {
    FlushPending();
    printer_.PrintScreen();
}

void TermEmulator::StartPrinterController() {
    FlushPending();
    printer_.StartController();
}

// Modes 0 and 1 erase part of the screen; every other mode the whole screen. The screen's
// own modes (scrollback clearing, erasing without saving) are not the host's to choose.
void TermEmulator::EraseInDisplay(int mode, bool full, bool homeOnFull) {
    // Mode 3 erases the saved lines, the scrollback, and leaves the screen.
    const int screenMode =
        mode == 0 || mode == 1 ? mode : (mode == 3 && full ? TERM_ERASE_SCROLLBACK : 2);
    screen_.EraseInDisplay(screenMode, full);
    if (homeOnFull && screenMode == 2) {
        screen_.SetCursorRow(0);
        screen_.SetCursorColumn(0, true);
    }
}

void TermEmulator::CursorBackTab() {
    for (int i = std::min(parser_.Parameters().Count(), screen_.GetColumns()); i > 0; --i) {
        screen_.SetCursorColumn(PreviousTabStop(), true);
    }
}

// DECCOLM: the region becomes the whole screen, the cursor goes home, every row is erased
// and the document switches the window to the column count.
void TermEmulator::SwitchColumns(int columns) {
    screen_.SetScrollRegion(0, screen_.GetRows() - 1);
    screen_.SetCursorRow(0);
    screen_.SetCursorColumn(0, true);
    screen_.EraseLines(0, screen_.GetRows() - 1, true);
    screen_.SetColumnMode(columns);
    if (host_.document != nullptr) {
        host_.document->SwitchColumns(columns);
    }
}

// The set for the next printed character: G2 or G3 for one character after a single
// shift, else the set invoked into GL.
TermScreen::Charset TermEmulator::LeftCharset() {
    if (state_.singleShift2) {
        state_.singleShift2 = false;
        return state_.g[2];
    }
    if (state_.singleShift3) {
        state_.singleShift3 = false;
        return state_.g[3];
    }
    return state_.g[state_.gl];
}
