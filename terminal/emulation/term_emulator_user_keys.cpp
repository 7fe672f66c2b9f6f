// TermEmulator: keys defined by the host through device control strings.
#include "terminal/emulation/term_emulator.h"

// ESC P 0 ... |: the F1-F12 definitions are cleared before new ones are made.
void TermEmulator::ClearUserDefinedKeys() {}

// One key definition of a device control string: the key number (11-36), the group (the
// third parameter) and the bytes the key sends.
void TermEmulator::DefineUserKey(int /*keyNumber*/, int /*group*/, const std::string& /*value*/) {}
