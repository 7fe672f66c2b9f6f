// VtDispatcher: the action switch, the controls (BEL to SI) and the finals of escape
// sequences (ESC x, VT52 escapes, designations).
#include <algorithm>

#include "terminal/emulation/vt_dispatcher.h"

using platform::BYTE;

// Handles the controls itself and hands every other action to ExecuteEscape, which in turn passes
// what it does not know to ExecuteCsi. Of the controls handled here, only a line feed supplies its
// own Step; the others leave it at Done, so a caller must not drop the result.
VtDispatcher::Step VtDispatcher::Dispatch(int action, int b) {
    Step step = Step::Done;
    switch (action) {
        case TERM_BEL:
            core_.Bell();
            break;
        case TERM_BS: {
            // From past the last column (a pending wrap) one step back is the column
            // before the last, as for CUB.
            core_.FlushPending();
            // The column is read after the flush, so it includes whatever was still pending. With
            // 80 columns, a cursor waiting at column 80 goes to 78, the same place it reaches from
            // 79.
            const int column = screen_.GetCursorColumn();
            screen_.SetCursorColumn(column - (column >= screen_.GetColumns() ? 2 : 1), true);
            break;
        }
        case TERM_CR:
            core_.FlushPending();
            screen_.SetCursorColumn(0, true);
            // With the option on, the carriage return also runs the line feed path. It passes '\n'
            // because b is not a line feed here, and it keeps that path's Step as the result.
            if (core_.Options().translateIncomingCrToCrlf) {
                step = core_.LineFeed('\n');
            }
            break;
        case TERM_ENQ:
            core_.SendAnswerback();
            break;
        case TERM_ESC:
            core_.FlushPending();
            parser_.Enter(parser_.GetTables().escape);
            break;
        case TERM_HT:
            core_.HorizontalTab();
            break;
        case TERM_LF:
            step = core_.LineFeed(static_cast<BYTE>(b));
            break;
        case TERM_FF:
            core_.FormFeed();
            break;
        case TERM_SO:
            // The shifts change only the index of the set in use; the designations in state_.g
            // stay as they are. The index holds until another locking shift replaces it.
            state_.gl = 1;
            break;
        case TERM_SI:
            state_.gl = 0;
            break;
        default:
            step = ExecuteEscape(action, b);
            break;
    }
    return step;
}

VtDispatcher::Step VtDispatcher::ExecuteEscape(int action, int b) {
    switch (action) {
        case TERM_ANSI_MODE:
            // Returns to the emulation named in the session's settings, not to a fixed one.
            core_.SelectEmulation(
                session_.settings.GetEmulationText(EmulationTextOption::Emulation));
            break;
        case TERM_DECKPAM:
        case TERM_DECKPNM:
            // With the option off the request is dropped and the keypad keeps its current mode.
            if (core_.Options().enableKeypadModeSwitching) {
                state_.keypadApplication = action == TERM_DECKPAM ? 1 : 0;
            }
            break;
        case TERM_DECSC:
            SaveCursor();
            break;
        case TERM_DECRC:
            RestoreCursor();
            break;
        case TERM_CSI:
            core_.FlushPending();
            parser_.Enter(parser_.GetTables().csi);
            break;
        case TERM_OSC:
            core_.OperatingSystemCommandChannel().Open();
            break;
        case TERM_SCS_INTRO:
            // Tables without a designation state leave both the parser and the target alone.
            // Otherwise the target is remembered here until the final byte arrives as TERM_SCS and
            // Designate uses it. Any intermediate other than ')', '*' and '+' means G0.
            if (parser_.GetTables().designation != nullptr) {
                parser_.SetState(parser_.GetTables().designation);
                state_.designationTarget = b == ')' ? 1 : b == '*' ? 2 : b == '+' ? 3 : 0;
            }
            break;
        case TERM_SCS:
            Designate(b);
            break;
        case TERM_HASH:
            if (parser_.GetTables().hash != nullptr) {
                parser_.SetState(parser_.GetTables().hash);
            }
            break;
        case TERM_EXE:
            core_.HostCommands().Open();
            break;
        case TERM_HTS: {
            core_.FlushPending();
            const int column = screen_.GetCursorColumn();
            // A cursor in pending wrap stands at the column count, one past the last column, and
            // sets no stop. The second limit keeps the write inside tabStops on screens wider than
            // the table.
            if (column < std::min(screen_.GetColumns(), EmulatorState::kTabStopCount)) {
                state_.tabStops[column] = 1;
            }
            break;
        }
        case TERM_IND:
            core_.FlushPending();
            screen_.CursorDown();
            break;
        case TERM_NEL:
            core_.FlushPending();
            screen_.SetCursorColumn(0, true);
            screen_.CursorDown();
            break;
        case TERM_RI:
            core_.FlushPending();
            screen_.CursorUp();
            break;
        case TERM_RIS:
            core_.ResetModes();
            screen_.EraseInDisplay(2, true);
            break;
        case TERM_DCS:
            core_.UserKeys().Open();
            break;
        case TERM_ST:
            // An ST that arrives as an action only discards the string in progress. The terminator
            // of an open string is seen by TakeByte, which makes the last definition before
            // closing.
            core_.UserKeys().Close();
            break;
        case TERM_LS1R:
            state_.gr = 1;
            break;
        case TERM_LS2:
            state_.gl = 2;
            break;
        case TERM_LS2R:
            state_.gr = 2;
            break;
        case TERM_LS3:
            state_.gl = 3;
            break;
        case TERM_LS3R:
            state_.gr = 3;
            break;
        case TERM_ESC_SP:
            EscapeSpace(parser_.GetArguments());
            break;
        case TERM_SS2:
            // A flag beside gl, not a change to it, so the locking shift in force is kept.
            state_.singleShift2 = true;
            break;
        case TERM_SS3:
            state_.singleShift3 = true;
            break;
        case TERM_VT52_IDENT:
            ReplyDeviceAttributes(action, true);
            break;
        case TERM_VT52_ADDRESS:
            Vt52Address(parser_.GetArguments());
            break;
        default:
            ExecuteCsi(action, b);
            break;
    }
    return Step::Done;
}

// ESC SP F selects 7-bit introducers for replies and keys, ESC SP G 8-bit ones.
void VtDispatcher::EscapeSpace(std::string_view arguments) {
    // The caller must pass at least one byte. A byte other than F or G leaves both introducers
    // unchanged.
    if (arguments[0] == 'F') {
        state_.csiIntroducer = "\033[";
        state_.ss3Introducer = "\033O";
    } else if (arguments[0] == 'G') {
        state_.csiIntroducer = "\x9B";
        state_.ss3Introducer = "\x8F";
    }
}

// VT52 ESC Y row column, each biased by 0x20; not relative to the origin.
void VtDispatcher::Vt52Address(std::string_view arguments) {
    // The cast keeps bytes from 0x80 up positive where char is signed. For ESC Y % * the bytes are
    // 0x25 and 0x2A, which give row 5 and column 10, counted from 0.
    const int row = static_cast<unsigned char>(arguments[0]);
    const int column = static_cast<unsigned char>(arguments[1]);
    screen_.SetCursorRow(row - 0x20);
    screen_.SetCursorColumn(std::max(column - 0x20, 0), true);
}

// Flushes the pending run first, so the saved position is the one after that text. A second save
// overwrites the first, as there is a single slot.
void VtDispatcher::SaveCursor() {
    screen_.FlushRun(state_.insertMode);
    state_.saved.present = true;
    state_.saved.row = screen_.GetCursorRow();
    state_.saved.column = screen_.GetCursorColumn();
    state_.saved.rendition = state_.rendition;
    state_.saved.originMode = state_.originMode;
    state_.saved.autoWrap = state_.autoWrap;
    // All four designations are saved, but not gl and gr, so a locking shift made after the save
    // survives the restore.
    for (int i = 0; i < 4; ++i) {
        state_.saved.g[i] = state_.g[i];
    }
}

// The flush must come before the rendition and modes are replaced, so that text received earlier
// is finished under the old state. The slot is not cleared, so one save can be restored
// repeatedly. The present flag is not consulted here: without a save, whatever the slot holds is
// applied.
void VtDispatcher::RestoreCursor() {
    screen_.FlushRun(state_.insertMode);
    screen_.SetCursorRow(state_.saved.row);
    screen_.SetCursorColumn(state_.saved.column, true);
    state_.rendition = state_.saved.rendition;
    state_.originMode = state_.saved.originMode;
    state_.autoWrap = state_.saved.autoWrap;
    for (int i = 0; i < 4; ++i) {
        state_.g[i] = state_.saved.g[i];
    }
}
