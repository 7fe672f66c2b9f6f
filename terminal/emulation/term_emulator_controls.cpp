// TermEmulator: the action switch, the controls (BEL to SI), parameter collection and the
// finals of escape sequences (ESC x, VT52 escapes, designations).
#include <algorithm>

#include "terminal/emulation/term_emulator.h"

using platform::BYTE;

// Runs one action for byte b in three stages: end the sequence unless the action belongs inside
// it, act, then put the table back if the step could not finish. Actions the switch does not name
// fall through to ExecuteEscape, and from there to the Wyse and CSI switches.
TermEmulator::Step TermEmulator::Execute(int action, int b) {
    // Read before EndSequence or a case can change the table, so that an Incomplete step can
    // return to it.
    const BYTE* previous = parser_.GetCurrentTable();
    // Controls act inside a sequence without ending it; parameters and ignored bytes keep
    // collecting. Every other action ends the sequence (those that open one set its table).
    const bool keepsState = action == TERM_PARAM || action == TERM_PARAM_SEP ||
                            action == TERM_IGNORE || (b < 0x20 && action != TERM_INVALID);
    // This has to come before the switch: cases such as TERM_ESC and TERM_CSI choose the next
    // table themselves, and ending the sequence after them would undo that choice.
    if (!keepsState) {
        parser_.EndSequence();
    }
    Step step = Step::Done;
    switch (action) {
        case TERM_PRINT:
            // A false result from PrintChar is remembered as a multi-byte character still waiting
            // for its next byte.
            multiByteContinuation_ = !PrintChar(b, rendition_, insertMode_, true);
            break;
        case TERM_BEL:
            Bell();
            break;
        case TERM_BS: {
            // From past the last column (a pending wrap) one step back is the column
            // before the last, as for CUB.
            FlushPending();
            const int column = screen_.GetCursorColumn();
            // On 80 columns a pending wrap stands at column 80 and goes to 78; from the last
            // column, 79, the step is one and also ends at 78.
            screen_.SetCursorColumn(column - (column >= screen_.GetColumns() ? 2 : 1), true);
            break;
        }
        case TERM_CR:
            FlushPending();
            screen_.SetCursorColumn(0, true);
            if (options_.translateIncomingCrToCrlf) {
                // The byte in hand is the CR, so the line feed is passed as a literal. Its step
                // becomes the result of the whole action.
                step = LineFeed('\n');
            }
            break;
        case TERM_ENQ:
            SendAnswerback();
            break;
        case TERM_ESC:
            FlushPending();
            parser_.Enter(parser_.GetTables().escape);
            break;
        case TERM_HT:
            HorizontalTab();
            break;
        case TERM_LF:
            step = LineFeed(static_cast<BYTE>(b));
            break;
        case TERM_FF:
            FormFeed();
            break;
        case TERM_SO:
            // gl_ is an index into the four designated sets: SO and SI choose 1 and 0 here, LS2
            // and LS3 choose 2 and 3 in ExecuteEscape.
            gl_ = 1;
            break;
        case TERM_SI:
            gl_ = 0;
            break;
        case TERM_PARAM:
            parser_.CollectDigit(b);
            break;
        case TERM_PARAM_SEP:
            parser_.NextParameter();
            break;
        case TERM_IGNORE:
        case TERM_INVALID:
            break;
        default:
            step = ExecuteEscape(action, b);
            break;
    }
    if (step == Step::Incomplete) {
        parser_.SetState(previous);
    }
    return step;
}

// Takes the actions Execute does not name. For those that end a sequence, EndSequence has already
// run, so the parser's arguments must outlive that call, and a case that expects more bytes must
// set the next table.
TermEmulator::Step TermEmulator::ExecuteEscape(int action, int b) {
    switch (action) {
        case TERM_ANSI_MODE:
            SelectEmulation(session_.GetEmulationText(EmulationTextOption::Emulation));
            break;
        case TERM_DECKPAM:
        case TERM_DECKPNM:
            // With the option off, both sequences are consumed and the keypad mode stays as it
            // was.
            if (options_.enableKeypadModeSwitching) {
                keypadApplication_ = action == TERM_DECKPAM ? 1 : 0;
            }
            break;
        case TERM_DECSC:
            SaveCursor();
            break;
        case TERM_DECRC:
            RestoreCursor();
            break;
        case TERM_CSI:
            FlushPending();
            parser_.Enter(parser_.GetTables().csi);
            break;
        case TERM_OSC:
            operatingSystemCommands_.Open();
            break;
        case TERM_SCS_INTRO:
            // An emulation without a designation table ignores the introducer. Otherwise the
            // target is kept until TERM_SCS brings the byte that names the set: ')' gives 1, '*'
            // 2, '+' 3, and '(' or any other byte 0.
            if (parser_.GetTables().designation != nullptr) {
                parser_.SetState(parser_.GetTables().designation);
                designationTarget_ = b == ')' ? 1 : b == '*' ? 2 : b == '+' ? 3 : 0;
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
            hostCommands_.Open();
            break;
        case TERM_HTS: {
            FlushPending();
            const int column = screen_.GetCursorColumn();
            // The limit keeps the index inside tabStops_ on wide screens and also drops a pending
            // wrap: column 80 of 80 sets no stop.
            if (column < std::min(screen_.GetColumns(), kTabStopCount)) {
                tabStops_[column] = 1;
            }
            break;
        }
        case TERM_IND:
            FlushPending();
            screen_.CursorDown();
            break;
        case TERM_NEL:
            FlushPending();
            screen_.SetCursorColumn(0, true);
            screen_.CursorDown();
            break;
        case TERM_RI:
            FlushPending();
            screen_.CursorUp();
            break;
        case TERM_RIS:
            // The same reset as the soft one in DecStr; erasing the whole screen is what RIS adds.
            ResetModes();
            screen_.EraseInDisplay(2, true);
            break;
        case TERM_DCS:
            userKeys_.Open();
            break;
        case TERM_ST:
            userKeys_.Close();
            break;
        case TERM_LS1R:
            gr_ = 1;
            break;
        case TERM_LS2:
            gl_ = 2;
            break;
        case TERM_LS2R:
            gr_ = 2;
            break;
        case TERM_LS3:
            gl_ = 3;
            break;
        case TERM_LS3R:
            gr_ = 3;
            break;
        case TERM_ESC_SP:
            EscapeSpace(parser_.GetArguments());
            break;
        case TERM_SS2:
            // Only a flag is raised, so the locking shifts in gl_ and gr_ stay as they are.
            singleShift2_ = true;
            break;
        case TERM_SS3:
            singleShift3_ = true;
            break;
        case TERM_VT52_IDENT:
            ReplyDeviceAttributes(action, true);
            break;
        case TERM_VT52_ADDRESS:
            Vt52Address(parser_.GetArguments());
            break;
        default:
            // The Wyse actions appear only in the Wyse tables.
            if (!wyse_ || !ExecuteWyse(action, b, parser_.GetArguments())) {
                // Reached when wyse_ is off, or when ExecuteWyse returns false because the action
                // is not one of its own.
                ExecuteCsi(action, b);
            }
            break;
    }
    return Step::Done;
}

// ESC SP F selects 7-bit introducers for replies and keys, ESC SP G 8-bit ones.
void TermEmulator::EscapeSpace(std::string_view arguments) {
    // The view must hold at least one byte, as indexing it checks nothing. Bytes other than F and
    // G leave both introducers unchanged.
    if (arguments[0] == 'F') {
        csiIntroducer_ = "\033[";
        ss3Introducer_ = "\033O";
    } else if (arguments[0] == 'G') {
        csiIntroducer_ = "\x9B";
        ss3Introducer_ = "\x8F";
    }
}

// VT52 ESC Y row column, each biased by 0x20; not relative to the origin.
void TermEmulator::Vt52Address(std::string_view arguments) {
    // Both bytes must be present. Going through unsigned char keeps bytes from 0x80 up from
    // turning negative; a row byte of 0x25 gives row 5, counted from 0.
    const int row = static_cast<unsigned char>(arguments[0]);
    const int column = static_cast<unsigned char>(arguments[1]);
    screen_.SetCursorRow(row - 0x20);
    screen_.SetCursorColumn(std::max(column - 0x20, 0), true);
}

// The run is flushed first so that the position read includes the text already printed. The row
// and column share saved_ with the SCO save in ExecuteCsi, so whichever save came last is the one
// restored. gl_, gr_ and insertMode_ are not saved.
void TermEmulator::SaveCursor() {
    screen_.FlushRun(insertMode_);
    saved_.row = screen_.GetCursorRow();
    saved_.column = screen_.GetCursorColumn();
    saved_.rendition = rendition_;
    saved_.originMode = originMode_;
    saved_.autoWrap = autoWrap_;
    for (int i = 0; i < 4; ++i) {
        saved_.g[i] = g_[i];
    }
}

// Pending text is flushed before anything changes, so that it lands at the old position. The row
// was saved as a screen row and goes back without adding the scroll top, whatever the origin mode.
void TermEmulator::RestoreCursor() {
    screen_.FlushRun(insertMode_);
    screen_.SetCursorRow(saved_.row);
    screen_.SetCursorColumn(saved_.column, true);
    rendition_ = saved_.rendition;
    originMode_ = saved_.originMode;
    autoWrap_ = saved_.autoWrap;
    for (int i = 0; i < 4; ++i) {
        g_[i] = saved_.g[i];
    }
}
