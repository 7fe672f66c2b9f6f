// TermEmulator: the host command channel (ESC & &B command LF).
#include "terminal/emulation/term_emulator.h"

// ESC & &B command LF, with "Execute Escape Sequence" on.
void TermEmulator::ExecuteHostCommand(std::string_view /*command*/) {}
