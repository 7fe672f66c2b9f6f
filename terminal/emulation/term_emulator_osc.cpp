// TermEmulator: window titles and palette changes from the host's operating-system
// commands.
#include "terminal/emulation/term_emulator.h"

// ESC ] x ; title BEL.
void TermEmulator::ApplyTitle(const std::string& /*text*/) {}

// ESC ] 4 ; index ; spec ... ESC x.
void TermEmulator::ApplyColorCommand(const std::string& /*text*/) {}

// ESC ] R.
void TermEmulator::ResetPalette() {}
