// VtDispatcher: the finals of CSI sequences: cursor moves, erases, cell and line edits,
// the repeat of the last character, scrolling, the scrolling region, tab stops, the SCO
// additions, and the sequences whose last bytes the parser hands on as arguments (CSI ! p,
// CSI " x, CSI ' x, CSI { x, CSI > ... c, and the rest after an intermediate).
#include <algorithm>

#include "terminal/emulation/vt_dispatcher.h"

using platform::BYTE;

void VtDispatcher::ExecuteCsi(int action, int b) {
    const int rows = screen_.GetRows();
    const int columns = screen_.GetColumns();
    const int row = screen_.GetCursorRow();
    const int column = screen_.GetCursorColumn();
    const int top = screen_.GetScrollTop();
    const int bottom = screen_.GetScrollBottom();
    // Every count is limited to what can have an effect on this screen.
    const int n = params_.Count();
    const int regionHeight = bottom - top + 1;
    switch (action) {
        case TERM_CUU:
            screen_.MoveCursorUp(n);
            break;
        case TERM_CUD:
            screen_.MoveCursorDown(n);
            break;
        case TERM_CUF:
            screen_.SetCursorColumn(column + std::min(n, columns), true);
            break;
        case TERM_CUB:
            screen_.SetCursorColumn(column - std::min(n, columns) - (column >= columns ? 1 : 0),
                                    true);
            break;
        case TERM_CUP:
        case TERM_HVP:
            CursorPosition(params_.Parameter(0), params_.Parameter(1));
            break;
        case TERM_CHA:
            screen_.SetCursorColumn(n - 1, true);
            break;
        case TERM_VPA:
            screen_.MoveCursorToRow(n - 1, state_.originMode);
            break;
        case TERM_ED:
            core_.EraseInDisplay(params_.Parameter(0), true, false);
            break;
        case TERM_SCO_ED:
            core_.EraseInDisplay(params_.Parameter(0), true, true);
            break;
        case TERM_DECSED:
            core_.EraseInDisplay(params_.Parameter(0), false, false);
            break;
        case TERM_EL:
        case TERM_DECSEL:
            screen_.EraseInLine(params_.Parameter(0), action == TERM_EL);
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
            screen_.ScrollDown(std::min(n, regionHeight));
            break;
        case TERM_DECSTBM:
            ScrollRegionSet();
            break;
        case TERM_CBT:
            core_.CursorBackTab();
            break;
        case TERM_CHT:
            for (int i = std::min(n, columns); i > 0; --i) {
                screen_.SetCursorColumn(std::min(core_.NextTabStop(), columns - 1), true);
            }
            break;
        case TERM_REP:
            core_.RepeatLastCharacter(std::min(n, rows * columns));
            break;
        case TERM_TBC:
        case TERM_TBC_HERE: {
            core_.FlushPending();
            const int mode = action == TERM_TBC_HERE ? 0 : params_.Parameter(0);
            const int limit = std::min(columns, EmulatorState::kTabStopCount);
            if (mode == 0) {
                const int here = screen_.GetCursorColumn();
                if (here < limit) {
                    state_.tabStops[here] = 0;
                }
            } else if (mode == 3) {
                std::fill(state_.tabStops.begin(), state_.tabStops.begin() + limit, 0);
            }
            break;
        }
        case TERM_SM_RM:
            SetModes(b == 'h');
            break;
        case TERM_DEC_PRIVATE:
            parser_.Enter(parser_.GetTables().decPrivate);
            break;
        case TERM_DECSET:
            SetDecModes(b == 'h');
            break;
        case TERM_DECSTR:
            // CSI ! p: soft reset.
            if (parser_.GetArguments()[0] == 'p') {
                core_.ResetModes();
            }
            break;
        case TERM_DECELR:
        case TERM_DECSLE:
        case TERM_CSI_INTERMEDIATE:
        case TERM_DEC_PRIVATE_INTERMEDIATE:
            // CSI ' x, CSI { x and the sequences with other intermediates (the cursor style
            // CSI Ps SP q among them) or a private marker the emulation does not know: read
            // to their end and ignored.
            break;
        case TERM_DECRQM:
        case TERM_DECRQM_PRIVATE:
            if (parser_.GetArguments() == "p") {
                ReplyModeReport(action == TERM_DECRQM_PRIVATE);
            }
            break;
        case TERM_CSI_QUOTE:
            CsiQuote(parser_.GetArguments());
            break;
        case TERM_SCOSC:
            state_.saved.row = row;
            state_.saved.column = column;
            break;
        case TERM_SCORC:
            screen_.SetCursorRow(state_.saved.row);
            screen_.SetCursorColumn(state_.saved.column, true);
            break;
        case TERM_SCO_GRAPHIC:
            if (params_.Parameter(0) <= 0xFF &&
                !core_.PrintChar(params_.Parameter(0), state_.rendition, state_.insertMode,
                                 false)) {
                session_.settings.GetEncodingTransformer().ResetInput();
            }
            break;
        case TERM_SCO_CSI_EQ:
            parser_.Enter(AnsiCsiEqualsTable());
            break;
        case TERM_SCO_FG:
        case TERM_SCO_BG: {
            // The SCO colour numbers have red and blue exchanged against the palette.
            const int v = params_.Parameter(0) & 0x0F;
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
            // CSI > parameters final: a 'c' after parameters alone asks for the secondary
            // device attributes. Other finals (CSI > 4 ; m and its kin) and sequences with
            // intermediates are read to their end and ignored, so that none of their bytes
            // print.
            if (IsSecondaryAttributesRequest(parser_.GetArguments())) {
                ReplySecondaryDeviceAttributes();
            }
            break;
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
}

void VtDispatcher::ScrollRegionSet() {
    const int top = params_.Parameter(0) == 0 ? 1 : params_.Parameter(0);
    const int bottom = params_.Parameter(1) == 0 ? screen_.GetRows() : params_.Parameter(1);
    screen_.SetScrollRegion(top - 1, bottom - 1);
    screen_.MoveCursorTo(0, 0, state_.originMode);
}

// CSI " p (DECSCL: 62;0 or 62;2 selects 8-bit introducers, 62;1 7-bit) and CSI " q
// (DECSCA: 1 protects the characters written from now on).
void VtDispatcher::CsiQuote(std::string_view arguments) {
    const char x = arguments[0];
    if (x == 'p') {
        if (params_.Parameter(0) == 62) {
            const bool eightBit = params_.Parameter(1) == 0 || params_.Parameter(1) == 2;
            state_.csiIntroducer = eightBit ? "\x9B" : "\033[";
            state_.ss3Introducer = eightBit ? "\x8F" : "\033O";
        }
    } else if (x == 'q') {
        if (params_.Parameter(0) == 1) {
            state_.rendition |= TERM_ATTR_PROTECTED;
        } else {
            state_.rendition &= ~TERM_ATTR_PROTECTED;
        }
    }
}
