// VtDispatcher: the ANSI modes (SM/RM), the DEC private modes (DECSET/DECRST), their
// states as mode reports give them, and the line-size and alignment finals of ESC #.
#include "terminal/emulation/vt_dispatcher.h"

// CSI h and l: only the first parameter counts.
void VtDispatcher::SetModes(bool set) {
    if (params_.Parameter(0) == 4) {
        state_.insertMode = set;
    } else if (params_.Parameter(0) == 20) {
        state_.newlineMode = set;
    }
}

// CSI ? h and l: every parameter collected.
void VtDispatcher::SetDecModes(bool set) {
    for (int i = 0; i <= params_.LastParameter(); ++i) {
        SetDecMode(params_.Parameter(i), set);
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
            state_.alternateScreen = set;
            if (set) {
                screen_.SaveScreen();
            } else {
                screen_.RestoreScreen();
            }
            break;
        case 1047:
        case 1049:
            state_.alternateScreen = set;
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

namespace {

// DECRPM's states of a mode.
constexpr int kModeNotKnown = 0;
constexpr int kModeSet = 1;
constexpr int kModeReset = 2;

int ModeStateOf(bool set) {
    return set ? kModeSet : kModeReset;
}

}  // namespace

int VtDispatcher::AnsiModeState(int mode) const {
    switch (mode) {
        case 4:  // IRM
            return ModeStateOf(state_.insertMode);
        case 20:  // LNM
            return ModeStateOf(state_.newlineMode);
        default:
            return kModeNotKnown;
    }
}

// The modes that SetDecMode carries out, each as the state it keeps.
int VtDispatcher::DecModeState(int mode) const {
    switch (mode) {
        case 1:
            return ModeStateOf(state_.cursorKeysApplication);
        case 2:  // a sequence of the ANSI mode is being read
            return kModeSet;
        case 3:
            return ModeStateOf(screen_.GetColumnMode() == 132);
        case 5:
            return ModeStateOf(screen_.IsReverseVideo());
        case 6:
            return ModeStateOf(state_.originMode);
        case 7:
            return ModeStateOf(state_.autoWrap);
        case 9:
        case 1000:
        case 1002:
            return ModeStateOf(state_.mouseTrackingMode == mode);
        case 25:
            return ModeStateOf(screen_.IsCursorVisible());
        case 47:
        case 1047:
        case 1049:
            return ModeStateOf(state_.alternateScreen);
        case 1048:
            return ModeStateOf(state_.saved.present);
        default:
            return kModeNotKnown;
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
        case TERM_DECALN:
            // Fills the screen with 'E' for the alignment test, a row at a time.
            screen_.FillScreen('E');
            screen_.SetCursorRow(0);
            screen_.SetCursorColumn(0, true);
            break;
        default:
            break;
    }
}
