// TermEmulator: the Wyse 50 and Wyse 60 actions: the ground controls (home, cursor right
// and up, clear unprotected, printer controls) and the one-byte escape commands (clears,
// insert, protect and write protect, tab stops, identification, cursor read-back). The
// commands that read arguments are in term_emulator_wyse_commands.cpp, pages and function
// keys in term_emulator_wyse_pages.cpp.
#include <algorithm>
#include <string>

#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/term_emulator.h"

namespace {

using namespace control_bytes;


// The highest byte of a cursor read-back (row and column are biased by kWyseBias).
constexpr int kMaxReadBackByte = 0xFF;

}  // namespace

bool TermEmulator::WyseNextByte(int& x) {
    if (NextByte(x)) {
        return true;
    }
    FlushPending();
    return false;
}

bool TermEmulator::ExecuteWyse(int action, int b, Step& step) {
    switch (action) {
        case WYSE_HOME:
            FlushPending();
            screen_.SetCursorRow(0);
            screen_.SetCursorColumn(0, true);
            break;
        case WYSE_FF:
            FlushPending();
            screen_.SetCursorColumn(screen_.GetCursorColumn() + 1, true);
            break;
        case WYSE_VT: {
            FlushPending();
            const int row = screen_.GetCursorRow();
            screen_.SetCursorRow(row == 0 ? screen_.GetRows() - 1 : row - 1);
            break;
        }
        case WYSE_CLEAR_UNPROTECTED:
            WyseClear(wyseProtectMode_);
            break;
        case WYSE_CLEAR:
            WyseClear(false);
            break;
        case WYSE_EOS:
            EraseInDisplay(0, true, false);
            break;
        case WYSE_EOL:
            screen_.EraseInLine(0, true);
            break;
        case WYSE_INSERT_CHAR:
            screen_.InsertCells(1);
            break;
        case WYSE_REPLACE_MODE:
        case WYSE_INSERT_MODE:
            FlushPending();
            insertMode_ = action == WYSE_INSERT_MODE;
            break;
        case WYSE_PMON:
        case WYSE_PMOFF:
            wyseProtectMode_ = action == WYSE_PMON;
            break;
        case WYSE_WPON:
            rendition_ |= TERM_ATTR_PROTECTED | TERM_ATTR_BOLD;
            break;
        case WYSE_WPOFF:
            rendition_ &= ~(TERM_ATTR_PROTECTED | TERM_ATTR_BOLD);
            break;
        case WYSE_BACKTAB:
            FlushPending();
            CursorBackTab();
            break;
        case WYSE_TBC_ALL:
            // Every stop, as the terminal's "clear all tabs" does.
            tabStops_.fill(0);
            break;
        case WYSE50_ID:
            SendReply("50\r");
            break;
        case WYSE60_ID:
            SendReply("60\r");
            break;
        case WYSE_READ_CURSOR: {
            FlushPending();
            const int column = std::min(screen_.GetCursorColumn(), screen_.GetColumns() - 1);
            std::string reply;
            reply +=
                static_cast<char>(std::min(screen_.GetCursorRow() + kWyseBias, kMaxReadBackByte));
            reply += static_cast<char>(std::min(column + kWyseBias, kMaxReadBackByte));
            reply += '\r';
            SendReply(reply);
            break;
        }
        case WYSE_PRINT_PAGE:
            if (!IsPassThroughDisabled()) {
                PrintScreen();
            }
            break;
        case WYSE_PRINT_CONTROL:
            WysePrintControl(b);
            break;
        case WYSE_NSM_OFF:
        case WYSE_MMOFF:
            break;
        case WYSE_MODE:
            step = SkipOneByte();
            break;
        case WYSE_ADDRESS:
            step = WyseAddress();
            break;
        case WYSE_ADDRESS_DECIMAL:
            step = WyseAddressDecimal();
            break;
        case WYSE_GRAPHIC:
            step = WyseGraphic();
            break;
        case WYSE_SCREEN_FEATURE:
            step = WyseScreenFeature();
            break;
        case WYSE50_SGR:
        case WYSE60_SGR:
            step = WyseSelectAttribute(action);
            break;
        case WYSE_ESCA:
            step = WyseEscapeA();
            break;
        case WYSE_ESCc:
            step = WyseEscapeC();
            break;
        case WYSE_ESCd:
            step = WyseEscapeD();
            break;
        case WYSE_ESCe:
            step = WyseEscapeE();
            break;
        case WYSE_HMF:
            step = WyseMessage();
            break;
        case WYSE_ESCw:
            step = WysePage(false);
            break;
        case WYSE_ESC_MINUS:
            step = WysePage(true);
            break;
        case WYSE_ESCz:
            step = WyseFunctionKey(true);
            break;
        case WYSE_ESCZ:
            step = WyseEscapeZ();
            break;
        default:
            return false;
    }
    return true;
}

// Clears the page and homes the cursor; with protect mode on, protected characters stay.
// Characters written from now on are unprotected.
void TermEmulator::WyseClear(bool unprotectedOnly) {
    EraseInDisplay(2, !unprotectedOnly, true);
    rendition_ &= ~TERM_ATTR_PROTECTED;
}

// DC2 auto print on; DC4 the printer controller off when it is on, else auto print off;
// CAN (Wyse 50) the printer controller on. Nothing while pass-through printing is
// disabled.
void TermEmulator::WysePrintControl(int b) {
    if (IsPassThroughDisabled()) {
        return;
    }
    if (b == DC2) {
        session_.StartPrinting();
    } else if (b == DC4) {
        if (printerController_) {
            StopPrinterController();
        } else {
            session_.StopPrinting();
        }
    } else if (b == CAN) {
        StartPrinterController();
    }
}
