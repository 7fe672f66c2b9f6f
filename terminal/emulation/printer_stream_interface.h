// IPrinterStream: the printer stream of one print job, the one interface every kind of
// printing writes through: the screen or a selection printed on demand, the cursor line of
// auto print, and the data the host sends while the printer controller is on (pass-through
// printing, which the interpreter hands over instead of interpreting it).
//
// The stream recognises the end of the controlled data itself: DC4 for the Wyse
// emulations, CSI 4 i (ESC [ 4 i or the 8-bit 0x9B 4 i) for every other one. All calls
// come on the window thread of the session that holds the stream.
#pragma once

#include <string>

#include "platform/types.h"
#include "terminal/emulation/receive_source.h"

class IPrinterStream {
public:
    virtual ~IPrinterStream() = default;

    // A copy of the stream's text (the streams of this program never fill it).
    virtual void GetText(std::u16string& text) = 0;
    // Prints the controlled data at the front of the received bytes and consumes what it
    // printed (and the sequence that ends it): true while the controller goes on (all of it
    // was taken, or the rest may begin the ending sequence), false when it met the end of
    // the controlled data; the bytes after the end stay unread.
    virtual bool PrintReceived(IReceiveSource& received) = 0;
    // Prints one character with its cell attribute (0x01 bold, 0x02 underline, 0x08
    // reverse, 0x10 invisible, 0x40 line drawing, 0x80 second special set); false when the
    // end of the controlled data completed with it or the stream has failed.
    virtual bool PutChar(char16_t ch, platform::BYTE attribute) = 0;
    // Abandons the print job.
    virtual void Abort() = 0;
    // Once a second: true when the stream finished its page after the session's eject
    // interval passed without data.
    virtual bool Tick() = 0;
    // Prints the line assembled so far.
    virtual void FlushLine() = 0;
};
