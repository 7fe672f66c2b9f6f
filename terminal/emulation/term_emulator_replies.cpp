// TermEmulator: the answers to the host (device attributes, status and cursor reports,
// terminal parameters, the answerback) and pass-through printing.
#include "terminal/emulation/term_emulator.h"

// ESC Z, CSI c (VT100, VT220) and VT52 ESC Z: the device attributes.
void TermEmulator::ReplyDeviceAttributes(int /*action*/, bool /*escZ*/) {}

// CSI > digits c: the secondary device attributes.
void TermEmulator::ReplySecondaryDeviceAttributes() {}

// CSI n, CSI ? n: status and cursor reports.
void TermEmulator::ReplyStatusReport(int /*action*/) {}

// VT100 CSI x: the terminal parameters.
void TermEmulator::ReplyTerminalParameters() {}

// ENQ: the answerback.
void TermEmulator::SendAnswerback() {}

// CSI i, CSI ? i: printing the screen or the cursor line, auto print and the printer
// controller.
void TermEmulator::MediaCopy(int /*action*/) {}

// The printer controller front end; never on until MediaCopy can start it.
bool TermEmulator::FeedPrinterController() {
    printerController_ = false;
    return true;
}

void TermEmulator::ReleaseFinishedPrintJob() {}

void TermEmulator::DropPrintSink() {}
