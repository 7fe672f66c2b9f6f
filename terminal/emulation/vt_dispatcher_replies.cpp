// VtDispatcher: the answers to the host (device attributes, status and cursor reports,
// terminal parameters, the answerback) and pass-through printing (the printer controller,
// printing the screen or the cursor line, auto print).
//
// A reply's CSI introducer follows the 7/8-bit state (ESC SP F/G, DECSCL), except for the
// VT100 answers, which are always 7-bit.
#include <algorithm>
#include <string>

#include "terminal/emulation/vt_dispatcher.h"

namespace {

// The VT100's device attributes: a VT100 with the advanced video option.
constexpr std::string_view kVt100DeviceAttributes = "\033[?1;2c";

}  // namespace

// Reports give 1-based positions. In origin mode the row counts from the top of the
// scrolling region, as DEC terminals and xterm answer. A cursor standing past the last
// column (a pending wrap) is on the last column, so the report never names a column the
// screen does not have.
int VtDispatcher::ReportRow() const {
    const int row = screen_.GetCursorRow();
    return (state_.originMode ? std::max(row - screen_.GetScrollTop(), 0) : row) + 1;
}

int VtDispatcher::ReportColumn() const {
    return std::min(screen_.GetCursorColumn(), screen_.GetColumns() - 1) + 1;
}

// ESC Z, CSI c (VT100, VT220) and VT52 ESC Z: the device attributes, for ESC Z or a first
// parameter of 0 only.
void VtDispatcher::ReplyDeviceAttributes(int action, bool escZ) {
    if (!escZ && params_.Parameter(0) != 0) {
        return;
    }
    if (action == TERM_DA) {
        core_.SendReply(state_.csiIntroducer + "?62;1;2;6;7;8;9c");
    } else {
        core_.SendReply(std::string(kVt100DeviceAttributes));
    }
}

// CSI > digits c: the secondary device attributes.
void VtDispatcher::ReplySecondaryDeviceAttributes() {
    core_.SendReply(state_.csiIntroducer + ">1;10;0c");
}

// CSI n, CSI ? n: status and cursor reports, by the first parameter.
void VtDispatcher::ReplyStatusReport(int action) {
    const std::string cursorReport = state_.csiIntroducer + std::to_string(ReportRow()) + ";" +
                                     std::to_string(ReportColumn()) + "R";
    const int report = params_.Parameter(0);
    if (action == TERM_VT100_DSR2) {
        // The VT100's printer status: ready with a default printer, else no printer.
        if (params_.LastParameter() == 0 && report == 15) {
            const bool printer = host_.app != nullptr && host_.app->HasDefaultPrinter();
            core_.SendReply(printer ? "\033[?10n" : "\033[?13n");
        }
        return;
    }
    if (action == TERM_DSR) {
        switch (report) {
            case 5:
                core_.SendReply(state_.csiIntroducer + "0n");
                break;
            case 6:
                core_.SendReply(cursorReport);
                break;
            case 26:
                core_.SendReply(state_.csiIntroducer + "0;3;0n");
                break;
            default:
                break;
        }
        return;
    }
    switch (report) {
        case 6:
            core_.SendReply(cursorReport);
            break;
        case 15:
            core_.SendReply(state_.csiIntroducer + "?10n");
            break;
        case 25:
            core_.SendReply(state_.csiIntroducer + "?21n");
            break;
        case 26:
            core_.SendReply(state_.csiIntroducer + "?27;1;0;0n");
            break;
        default:
            break;
    }
}

// CSI > digits c: parameter bytes alone before the final 'c'.
bool VtDispatcher::IsSecondaryAttributesRequest(std::string_view arguments) {
    return !arguments.empty() && arguments.back() == 'c' &&
           std::all_of(arguments.begin(), arguments.end() - 1,
                       [](char x) { return x >= 0x30 && x <= 0x3F; });
}

// CSI Ps $ p and CSI ? Ps $ p: CSI Ps ; Pm $ y and CSI ? Ps ; Pm $ y, as xterm answers.
void VtDispatcher::ReplyModeReport(bool decPrivate) {
    const int mode = params_.Parameter(0);
    const int modeState = decPrivate ? DecModeState(mode) : AnsiModeState(mode);
    core_.SendReply(state_.csiIntroducer + (decPrivate ? "?" : "") + std::to_string(mode) + ";" +
                    std::to_string(modeState) + "$y");
}

// VT100 CSI x: the terminal parameters, for the requests 0 and 1 only (the first digit
// of the reply is 2 + the request).
void VtDispatcher::ReplyTerminalParameters() {
    const int request = params_.Parameter(0);
    if (request != 0 && request != 1) {
        return;
    }
    core_.SendReply(state_.csiIntroducer + std::to_string(2 + request) + ";1;1;120;120;1;0x");
}

// --- Pass-through printing --------------------------------------------------------------

// CSI i (0 the screen, 4 controller off, 5 controller on) and CSI ? i (1 the cursor line,
// 4 auto print off, 5 auto print on); nothing while pass-through printing is disabled.
void VtDispatcher::MediaCopy(int action) {
    if (core_.Printer().IsDisabled()) {
        return;
    }
    const int request = params_.Parameter(0);
    if (action == TERM_MC) {
        if (request == 0) {
            core_.PrintScreen();
        } else if (request == 4) {
            core_.Printer().StopController();
        } else if (request == 5) {
            core_.StartPrinterController();
        }
    } else if (request == 1) {
        core_.FlushPending();
        session_.printing.PrintCursorLine('\n');
    } else if (request == 4) {
        session_.printing.StopPrinting();
    } else if (request == 5) {
        session_.printing.StartPrinting();
    }
}
