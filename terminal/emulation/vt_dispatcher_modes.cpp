// VtDispatcher: the ANSI modes (SM/RM), the DEC private modes (DECSET/DECRST) and the
// line-size and alignment finals of ESC #.
#include "terminal/emulation/vt_dispatcher.h"

// CSI h and l: only the first parameter counts.
void VtDispatcher::SetModes(bool set) {
    if (parser_.Parameter(0) == 4) {
        state_.insertMode = set;
    } else if (parser_.Parameter(0) == 20) {
        state_.newlineMode = set;
    }
}

// CSI ? h and l: every parameter collected.
void VtDispatcher::SetDecModes(bool set) {
    for (int i = 0; i <= parser_.LastParameter(); ++i) {
        SetDecMode(parser_.Parameter(i), set);
    }
}

void VtDispatcher::SetDecMode(int mode, bool set) {
    switch (mode) {
        case 1:  // DECCKM
            if (core_.Options().enableCursorKeyModeSwitching) {
                state_.cursorKeysApplication = set;
            }
            break;
        case 2:  // DECANM: reset enters the VT52 mode
            if (!set) {
                parser_.SelectTables(Vt52Tables());
            }
            break;
        case 3:  // DECCOLM
            if (core_.Options().enable80132ColumnSwitching) {
                core_.SwitchColumns(set ? 132 : 80);
            }
            break;
        case 5:  // DECSCNM
            screen_.SetReverseVideo(set);
            break;
        case 6:  // DECOM
            state_.originMode = set;
            screen_.SetCursorRow(set ? screen_.GetScrollTop() : 0);
            screen_.SetCursorColumn(0, true);
            break;
        case 7:  // DECAWM
            if (core_.Options().enableLineWrapModeSwitching) {
                state_.autoWrap = set;
            }
            break;
        case 9:
        case 1000:
        case 1002:
            state_.mouseTrackingMode = set ? mode : 0;
            break;
        case 25:  // DECTCEM
            screen_.SetCursorVisible(set);
            break;
        case 47:
            if (set) {
                screen_.SaveScreen();
            } else {
                screen_.RestoreScreen();
            }
            break;
        case 1047:
        case 1049:
            if (set) {
                if (mode == 1049) {
                    SaveCursor();
                }
                screen_.SaveScreen();
            } else {
                // The full-screen program's screen is not pushed into the scrollback.
                screen_.EraseInDisplay(TERM_ERASE_ALL_NO_SAVE, true);
                screen_.RestoreScreen();
                if (mode == 1049) {
                    RestoreCursor();
                }
            }
            break;
        case 1048:
            if (set) {
                SaveCursor();
            } else {
                RestoreCursor();
            }
            break;
        default:  // 4 (DECSCLM), 8 (DECARM) and the rest
            break;
    }
}

void VtDispatcher::ExecuteHash(int action, int b) {
    switch (action) {
        case TERM_DECDHL:
            screen_.SetLineSize(b == '3' ? 2 : 3);
            break;
        case TERM_DECDWL:
            screen_.SetLineSize(1);
            break;
        case TERM_DECSWL:
            screen_.SetLineSize(0);
            break;
        case TERM_DECALN: {
            // Fills the screen with 'E' for the alignment test.
            const int columns = screen_.GetColumns();
            for (int row = 0; row < screen_.GetRows(); ++row) {
                screen_.SetCursorRow(row);
                screen_.SetCursorColumn(0, true);
                for (int column = 0; column < columns; ++column) {
                    screen_.PutChar('E', 0, false, nullptr, nullptr);
                }
                screen_.FlushRun(false);
            }
            screen_.SetCursorRow(0);
            screen_.SetCursorColumn(0, true);
            break;
        }
        default:
            break;
    }
}
