// TermEmulator: the extension points of the replies to the host, pass-through printing,
// window titles, the palette, user-defined keys and the host command channel. The
// interpreter parses and bounds these sequences itself; what each one then does is added
// here by the replies, printing, titles and keys work, and until then it does nothing.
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

// ESC ] x ; title BEL.
void TermEmulator::ApplyTitle(const std::string& /*text*/) {}

// ESC ] 4 ; index ; spec ... ESC x.
void TermEmulator::ApplyColorCommand(const std::string& /*text*/) {}

// ESC ] R.
void TermEmulator::ResetPalette() {}

// ESC P 0 ... |: the F1-F12 definitions are cleared before new ones are made.
void TermEmulator::ClearUserDefinedKeys() {}

// One key definition of a device control string: the key number (11-36), the group (the
// third parameter) and the bytes the key sends.
void TermEmulator::DefineUserKey(int /*keyNumber*/, int /*group*/, const std::string& /*value*/) {}

// ESC & &B command LF, with "Execute Escape Sequence" on.
void TermEmulator::ExecuteHostCommand(std::string_view /*command*/) {}
