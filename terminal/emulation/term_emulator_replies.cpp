// TermEmulator: the answers to the host (device attributes, status and cursor reports,
// terminal parameters, the answerback) and pass-through printing (the printer controller,
// printing the screen or the cursor line, auto print).
//
// A reply's CSI introducer follows the 7/8-bit state (ESC SP F/G, DECSCL), except for the
// VT100 answers, which are always 7-bit.
#include <algorithm>
#include <string>

#include "terminal/emulation/term_emulator.h"

namespace {

// The VT100's device attributes: a VT100 with the advanced video option.
constexpr std::string_view kVt100DeviceAttributes = "\033[?1;2c";

}  // namespace

void TermEmulator::SendReply(const std::string& reply) {
    session_.SendBytes(reply.data(), reply.size());
}

// Reports give 1-based positions. In origin mode the row counts from the top of the
// scrolling region, as DEC terminals and xterm answer. A cursor standing past the last
// column (a pending wrap) is on the last column, so the report never names a column the
// screen does not have.
int TermEmulator::ReportRow() const {
    const int row = screen_.GetCursorRow();
    return (originMode_ ? std::max(row - screen_.GetScrollTop(), 0) : row) + 1;
}

int TermEmulator::ReportColumn() const {
    return std::min(screen_.GetCursorColumn(), screen_.GetColumns() - 1) + 1;
}

// ESC Z, CSI c (VT100, VT220) and VT52 ESC Z: the device attributes, for ESC Z or a first
// parameter of 0 only.
void TermEmulator::ReplyDeviceAttributes(int action, bool escZ) {
    if (!escZ && parser_.Parameter(0) != 0) {
        return;
    }
    if (action == TERM_DA) {
        SendReply(csiIntroducer_ + "?62;1;2;6;7;8;9c");
    } else {
        SendReply(std::string(kVt100DeviceAttributes));
    }
}

// CSI > digits c: the secondary device attributes.
void TermEmulator::ReplySecondaryDeviceAttributes() {
    SendReply(csiIntroducer_ + ">1;10;0c");
}

// CSI n, CSI ? n: status and cursor reports, by the first parameter.
void TermEmulator::ReplyStatusReport(int action) {
    const std::string cursorReport =
        csiIntroducer_ + std::to_string(ReportRow()) + ";" + std::to_string(ReportColumn()) + "R";
    const int report = parser_.Parameter(0);
    if (action == TERM_VT100_DSR2) {
        // The VT100's printer status: ready with a default printer, else no printer.
        if (parser_.LastParameter() == 0 && report == 15) {
            const bool printer = app_ != nullptr && app_->HasDefaultPrinter();
            SendReply(printer ? "\033[?10n" : "\033[?13n");
        }
        return;
    }
    if (action == TERM_DSR) {
        switch (report) {
            case 5:
                SendReply(csiIntroducer_ + "0n");
                break;
            case 6:
                SendReply(cursorReport);
                break;
            case 26:
                SendReply(csiIntroducer_ + "0;3;0n");
                break;
            default:
                break;
        }
        return;
    }
    switch (report) {
        case 6:
            SendReply(cursorReport);
            break;
        case 15:
            SendReply(csiIntroducer_ + "?10n");
            break;
        case 25:
            SendReply(csiIntroducer_ + "?21n");
            break;
        case 26:
            SendReply(csiIntroducer_ + "?27;1;0;0n");
            break;
        default:
            break;
    }
}

// VT100 CSI x: the terminal parameters, for the requests 0 and 1 only (the first digit
// of the reply is 2 + the request).
void TermEmulator::ReplyTerminalParameters() {
    const int request = parser_.Parameter(0);
    if (request != 0 && request != 1) {
        return;
    }
    SendReply(csiIntroducer_ + std::to_string(2 + request) + ";1;1;120;120;1;0x");
}

// ENQ (and Wyse ESC c <): the answerback, with "Use Answerback" on.
void TermEmulator::SendAnswerback() {
    if (options_.useAnswerback) {
        SendReply(
            session_.ExpandSendString(session_.GetEmulationText(EmulationTextOption::Answerback)));
    }
}

// --- Pass-through printing --------------------------------------------------------------

// CSI i (0 the screen, 4 controller off, 5 controller on) and CSI ? i (1 the cursor line,
// 4 auto print off, 5 auto print on); nothing while pass-through printing is disabled.
void TermEmulator::MediaCopy(int action) {
    if (printer_.IsDisabled()) {
        return;
    }
    const int request = parser_.Parameter(0);
    if (action == TERM_MC) {
        if (request == 0) {
            PrintScreen();
        } else if (request == 4) {
            printer_.StopController();
        } else if (request == 5) {
            StartPrinterController();
        }
    } else if (request == 1) {
        FlushPending();
        session_.PrintCursorLine('\n');
    } else if (request == 4) {
        session_.StopPrinting();
    } else if (request == 5) {
        session_.StartPrinting();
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
