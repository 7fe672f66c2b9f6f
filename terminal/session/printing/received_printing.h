// Pass-through printing one character at a time: the received bytes go to the stream's
// PutChar (attribute 0) until one answers false (the end of controller mode, or a failed
// stream); the bytes up to and including that one are consumed, the rest stay for the
// screen.
#pragma once

#include "terminal/emulation/printer_stream_interface.h"

// True while the controller goes on (every byte was taken).
bool PrintReceivedByCharacters(IPrinterStream& stream, IReceiveSource& received);
