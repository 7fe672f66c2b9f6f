// WyseDispatcher: the Wyse 50 and Wyse 60 actions: the ground controls (home, cursor right
// and up, clear unprotected, printer controls) and the one-byte escape commands (clears,
// insert, protect and write protect, tab stops, identification, cursor read-back). The
// commands that read arguments are in wyse_dispatcher_commands.cpp, pages and function keys
// in wyse_dispatcher_pages.cpp.
#include <algorithm>
#include <string>

#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/wyse_dispatcher.h"

namespace {

using namespace control_bytes;

// The highest byte of a cursor read-back (row and column are biased by kBias).
constexpr int kMaxReadBackByte = 0xFF;

}  // namespace

bool WyseDispatcher::Dispatch(int action, int b, std::string_view arguments) {
    const int x = arguments.empty() ? 0 : static_cast<unsigned char>(arguments[0]);
    switch (action) {
        case WYSE_HOME:
            core_.FlushPending();
            screen_.SetCursorRow(0);
            screen_.SetCursorColumn(0, true);
            break;
        case WYSE_FF:
            core_.FlushPending();
            screen_.SetCursorColumn(screen_.GetCursorColumn() + 1, true);
            break;
        case WYSE_VT: {
            core_.FlushPending();
            const int row = screen_.GetCursorRow();
            screen_.SetCursorRow(row == 0 ? screen_.GetRows() - 1 : row - 1);
            break;
        }
        case WYSE_CLEAR_UNPROTECTED:
            Clear(protectMode_);
            break;
        case WYSE_CLEAR:
            Clear(false);
            break;
        case WYSE_EOS:
            core_.EraseInDisplay(0, true, false);
            break;
        case WYSE_EOL:
            screen_.EraseInLine(0, true);
            break;
        case WYSE_INSERT_CHAR:
            screen_.InsertCells(1);
            break;
        case WYSE_REPLACE_MODE:
        case WYSE_INSERT_MODE:
            core_.FlushPending();
            state_.insertMode = action == WYSE_INSERT_MODE;
            break;
        case WYSE_PMON:
        case WYSE_PMOFF:
            protectMode_ = action == WYSE_PMON;
            break;
        case WYSE_WPON:
            state_.rendition |= TERM_ATTR_PROTECTED | TERM_ATTR_BOLD;
            break;
        case WYSE_WPOFF:
            state_.rendition &= ~(TERM_ATTR_PROTECTED | TERM_ATTR_BOLD);
            break;
        case WYSE_BACKTAB:
            core_.FlushPending();
            core_.CursorBackTab();
            break;
        case WYSE_TBC_ALL:
            // Every stop, as the terminal's "clear all tabs" does.
            state_.tabStops.fill(0);
            break;
        case WYSE50_ID:
            core_.SendReply("50\r");
            break;
        case WYSE60_ID:
            core_.SendReply("60\r");
            break;
        case WYSE_READ_CURSOR: {
            core_.FlushPending();
            const int column = std::min(screen_.GetCursorColumn(), screen_.GetColumns() - 1);
            std::string reply;
            reply += static_cast<char>(std::min(screen_.GetCursorRow() + kBias, kMaxReadBackByte));
            reply += static_cast<char>(std::min(column + kBias, kMaxReadBackByte));
            reply += '\r';
            core_.SendReply(reply);
            break;
        }
        case WYSE_PRINT_PAGE:
            if (!core_.Printer().IsDisabled()) {
                core_.PrintScreen();
            }
            break;
        case WYSE_PRINT_CONTROL:
            PrintControl(b);
            break;
        case WYSE_NSM_OFF:
        case WYSE_MMOFF:
        case WYSE_MODE:
            // ESC ~ x: its argument is read and ignored.
        case WYSE_HMF:
            // ESC F text CR: a message for the status line, which has no place here: dropped.
            // The parser waits for its CR so that a message split between two runs is not
            // shown; a message too long for the status line ends early and the rest shows.
            break;
        case WYSE_ADDRESS:
            Address(arguments);
            break;
        case WYSE_ADDRESS_DECIMAL:
            AddressDecimal(arguments);
            break;
        case WYSE_GRAPHIC:
            Graphic(arguments);
            break;
        case WYSE_SCREEN_FEATURE:
            ScreenFeature(x);
            break;
        case WYSE50_SGR:
        case WYSE60_SGR:
            SelectAttribute(action, x);
            break;
        case WYSE_ESCA:
            // ESC A n a: for n '0' the rendition takes the attribute a; other n are ignored.
            if (x == '0') {
                state_.rendition =
                    Attribute(state_.rendition, static_cast<unsigned char>(arguments[1]));
            }
            break;
        case WYSE_ESCc:
            EscapeC(arguments);
            break;
        case WYSE_ESCd:
            // ESC d #: the printer controller (Wyse 60); other bytes are ignored.
            if (x == '#' && !core_.Printer().IsDisabled()) {
                core_.StartPrinterController();
            }
            break;
        case WYSE_ESCe:
            // ESC e X: host-command capture, as ESC & in the other emulations; other bytes
            // are ignored.
            if (x == 'X') {
                core_.HostCommands().Open();
            }
            break;
        case WYSE_ESCw:
        case WYSE_ESC_MINUS:
            Page(arguments);
            break;
        case WYSE_ESCz:
            FunctionKey(arguments);
            break;
        case WYSE_ESCZ:
            EscapeZ(arguments);
            break;
        default:
            return false;
    }
    return true;
}

// Clears the page and homes the cursor; with protect mode on, protected characters stay.
// Characters written from now on are unprotected.
void WyseDispatcher::Clear(bool unprotectedOnly) {
    core_.EraseInDisplay(2, !unprotectedOnly, true);
    state_.rendition &= ~TERM_ATTR_PROTECTED;
}

// DC2 auto print on; DC4 the printer controller off when it is on, else auto print off;
// CAN (Wyse 50) the printer controller on. Nothing while pass-through printing is
// disabled.
void WyseDispatcher::PrintControl(int b) {
    if (core_.Printer().IsDisabled()) {
        return;
    }
    if (b == DC2) {
        session_.printing.StartPrinting();
    } else if (b == DC4) {
        if (core_.Printer().IsControllerOn()) {
            core_.Printer().StopController();
        } else {
            session_.printing.StopPrinting();
        }
    } else if (b == CAN) {
        core_.StartPrinterController();
    }
}
