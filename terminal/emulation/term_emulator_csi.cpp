// TermEmulator: the finals of CSI sequences: cursor moves, erases, cell and line edits,
// scrolling, the scrolling region, tab stops, the SCO additions, and the sequences that
// read their last bytes ahead (CSI ! p, CSI " x, CSI ' x, CSI { x, CSI > ... c).
#include <algorithm>

#include "terminal/emulation/term_emulator.h"

using platform::BYTE;

namespace {

// CSI > is followed by parameters and a final; a longer run of parameter bytes ends the
// sequence, so that a host cannot keep the interpreter waiting on an endless number.
constexpr int kMaxLookaheadDigits = 32;

}  // namespace

TermEmulator::Step TermEmulator::ExecuteCsi(int action, int b) {
    const int rows = screen_.GetRows();
    const int columns = screen_.GetColumns();
    const int row = screen_.GetCursorRow();
    const int column = screen_.GetCursorColumn();
    const int top = screen_.GetScrollTop();
    const int bottom = screen_.GetScrollBottom();
    // Every count is limited to what can have an effect on this screen.
    const int n = Count();
    const int regionHeight = bottom - top + 1;
    switch (action) {
        case TERM_CUU:
            screen_.SetCursorRow(row >= top ? std::max(row - n, top) : std::max(row - n, 0));
            break;
        case TERM_CUD:
            screen_.SetCursorRow(row <= bottom ? std::min(row + n, bottom)
                                               : std::min(row + n, rows - 1));
            break;
        case TERM_CUF:
            screen_.SetCursorColumn(column + std::min(n, columns), true);
            break;
        case TERM_CUB:
            screen_.SetCursorColumn(column - std::min(n, columns) - (column >= columns ? 1 : 0),
                                    true);
            break;
        case TERM_CUP:
        case TERM_HVP: {
            const int newRow = (params_[0] == 0 ? 1 : params_[0]) - 1 + (originMode_ ? top : 0);
            const int newColumn = (params_[1] == 0 ? 1 : params_[1]) - 1;
            screen_.SetCursorRow(newRow);
            screen_.SetCursorColumn(newColumn, true);
            break;
        }
        case TERM_CHA:
            screen_.SetCursorColumn(n - 1, true);
            break;
        case TERM_VPA:
            screen_.SetCursorRow(n - 1 + (originMode_ ? top : 0));
            break;
        case TERM_ED:
            EraseInDisplay(params_[0], true, false);
            break;
        case TERM_SCO_ED:
            EraseInDisplay(params_[0], true, true);
            break;
        case TERM_DECSED:
            EraseInDisplay(params_[0], false, false);
            break;
        case TERM_EL:
        case TERM_DECSEL:
            screen_.EraseInLine(params_[0], action == TERM_EL);
            break;
        case TERM_ECH:
            screen_.EraseCells(std::min(n, columns), true);
            break;
        case TERM_ICH:
            screen_.InsertCells(std::min(n, columns));
            break;
        case TERM_DCH:
            screen_.DeleteCells(std::min(n, columns));
            break;
        case TERM_IL:
            screen_.InsertLines(std::min(n, rows));
            break;
        case TERM_DL:
            screen_.DeleteLines(std::min(n, rows));
            screen_.SetCursorColumn(0, true);
            break;
        case TERM_SU:
            screen_.ScrollUp(std::min(n, regionHeight));
            break;
        case TERM_SD:
            for (int i = std::min(n, regionHeight); i > 0; --i) {
                screen_.ScrollDown();
            }
            break;
        case TERM_DECSTBM:
            ScrollRegionSet();
            break;
        case TERM_CBT:
            CursorBackTab();
            break;
        case TERM_TBC:
        case TERM_TBC_HERE: {
            FlushPending();
            const int mode = action == TERM_TBC_HERE ? 0 : params_[0];
            const int limit = std::min(columns, kTabStopCount);
            if (mode == 0) {
                const int here = screen_.GetCursorColumn();
                if (here < limit) {
                    tabStops_[here] = 0;
                }
            } else if (mode == 3) {
                std::fill(tabStops_.begin(), tabStops_.begin() + limit, 0);
            }
            break;
        }
        case TERM_SM_RM:
            SetModes(b == 'h');
            break;
        case TERM_DEC_PRIVATE:
            current_ = tables_.decPrivate != nullptr ? tables_.decPrivate : tables_.ground;
            ClearParameters();
            break;
        case TERM_DECSET:
            SetDecModes(b == 'h');
            break;
        case TERM_DECSTR:
            return DecStr();
        case TERM_DECELR:
        case TERM_DECSLE:
            return SkipOneByte();
        case TERM_CSI_QUOTE:
            return CsiQuote();
        case TERM_SCOSC:
            saved_.row = row;
            saved_.column = column;
            break;
        case TERM_SCORC:
            screen_.SetCursorRow(saved_.row);
            screen_.SetCursorColumn(saved_.column, true);
            break;
        case TERM_SCO_GRAPHIC:
            if (params_[0] <= 0xFF && !PrintChar(params_[0], rendition_, insertMode_, false)) {
                session_.GetEncodingTransformer().Reset();
            }
            break;
        case TERM_SCO_CSI_EQ:
            current_ = AnsiCsiEqualsTable();
            ClearParameters();
            break;
        case TERM_SCO_FG:
        case TERM_SCO_BG: {
            // The SCO colour numbers have red and blue exchanged against the palette.
            const int v = params_[0] & 0x0F;
            const int index = ((v & 1) << 2) | (v & 2) | ((v >> 2) & 1) | (v & 8);
            if (action == TERM_SCO_FG) {
                screen_.SetForegroundColor(index);
            } else {
                screen_.SetBackgroundColor(index);
            }
            break;
        }
        case TERM_VT100_SGR:
        case TERM_VT220_SGR:
            SelectGraphicRendition();
            break;
        case TERM_SCO_SGR:
            ScoSelectGraphicRendition();
            break;
        case TERM_VT100_DA:
        case TERM_DA:
            ReplyDeviceAttributes(action, b == 'Z');
            break;
        case TERM_DA2:
            return SecondaryDeviceAttributes();
        case TERM_DSR:
        case TERM_DSR2:
        case TERM_VT100_DSR2:
            ReplyStatusReport(action);
            break;
        case TERM_DECREQTPARM:
            ReplyTerminalParameters();
            break;
        case TERM_MC:
        case TERM_DEC_MC:
            MediaCopy(action);
            break;
        case TERM_DECALN:
        case TERM_DECDHL:
        case TERM_DECDWL:
        case TERM_DECSWL:
            ExecuteHash(action, b);
            break;
        default:
            // TERM_SCO_EQ_IGNORE, and the Wyse actions, which only the Wyse tables name.
            break;
    }
    return Step::Done;
}

// Modes 0 and 1 erase part of the screen; every other mode the whole screen. The screen's
// own modes (scrollback clearing, erasing without saving) are not the host's to choose.
void TermEmulator::EraseInDisplay(int mode, bool full, bool homeOnFull) {
    const int screenMode = mode == 0 || mode == 1 ? mode : 2;
    screen_.EraseInDisplay(screenMode, full);
    if (homeOnFull && screenMode == 2) {
        screen_.SetCursorRow(0);
        screen_.SetCursorColumn(0, true);
    }
}

void TermEmulator::ScrollRegionSet() {
    const int top = params_[0] == 0 ? 1 : params_[0];
    const int bottom = params_[1] == 0 ? screen_.GetRows() : params_[1];
    screen_.SetScrollRegion(top - 1, bottom - 1);
    screen_.SetCursorRow(originMode_ ? screen_.GetScrollTop() : 0);
    screen_.SetCursorColumn(0, true);
}

void TermEmulator::CursorBackTab() {
    for (int i = std::min(Count(), screen_.GetColumns()); i > 0; --i) {
        screen_.SetCursorColumn(PreviousTabStop(), true);
    }
}

// CSI ! p: soft reset.
TermEmulator::Step TermEmulator::DecStr() {
    int x = 0;
    if (!NextByte(x)) {
        FlushPending();
        return Step::Incomplete;
    }
    if (x == 'p') {
        ResetModes();
    }
    return Step::Done;
}

TermEmulator::Step TermEmulator::SkipOneByte() {
    int x = 0;
    if (!NextByte(x)) {
        FlushPending();
        return Step::Incomplete;
    }
    return Step::Done;
}

// CSI " p (DECSCL: 62;0 or 62;2 selects 8-bit introducers, 62;1 7-bit) and CSI " q
// (DECSCA: 1 protects the characters written from now on).
TermEmulator::Step TermEmulator::CsiQuote() {
    int x = 0;
    if (!NextByte(x)) {
        FlushPending();
        return Step::Incomplete;
    }
    if (x == 'p') {
        if (params_[0] == 62) {
            const bool eightBit = params_[1] == 0 || params_[1] == 2;
            csiIntroducer_ = eightBit ? "\x9B" : "\033[";
            ss3Introducer_ = eightBit ? "\x8F" : "\033O";
        }
    } else if (x == 'q') {
        if (params_[0] == 1) {
            rendition_ |= TERM_ATTR_PROTECTED;
        } else {
            rendition_ &= ~TERM_ATTR_PROTECTED;
        }
    }
    return Step::Done;
}

// CSI > parameters final: a 'c' asks for the secondary device attributes. Other finals
// (CSI > 4 ; m and its kin) are read to their end and ignored, so that none of their bytes
// print.
TermEmulator::Step TermEmulator::SecondaryDeviceAttributes() {
    int x = 0;
    for (int length = 0;; ++length) {
        if (!NextByte(x)) {
            FlushPending();
            return Step::Incomplete;
        }
        if (!((x >= '0' && x <= '9') || x == ';') || length >= kMaxLookaheadDigits) {
            break;
        }
    }
    if (x == 'c') {
        ReplySecondaryDeviceAttributes();
    }
    return Step::Done;
}
