// PassThroughPrinter: pass-through printing of one session: the printer controller, which
// sends the received data to a printer stream (a print job) instead of the screen, and the
// print job's life: a buffered job goes on over several passages, an unbuffered one ends
// with each; a finished job is released when its stream ejected its idle page.
//
// "Disable Pass Through Printing" and "Buffer Pass Through Printing" are the global options
// while "Use Global Advanced Print Settings" is on, else the session's.
#pragma once

#include <memory>

#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/receive_source.h"

class PassThroughPrinter {
public:
    // The options are the interpreter's; document may be null (no printer).
    PassThroughPrinter(const EmulationOptions& options, const EmulationHost& host);

    bool IsDisabled() const;
    bool IsBuffered() const;
    // Whether a printer stream (a print job) is held.
    bool HasPrintSink() const { return stream_ != nullptr; }
    bool IsControllerOn() const { return controllerOn_; }

    // From the next byte on, the received data goes to the printer stream. A buffered job
    // goes on in the stream already held; otherwise each passage is a job of its own.
    // Without a printer the controller stays off and the data is shown.
    void StartController();
    // The controller goes off; the job ends here unless pass-through printing is buffered.
    void StopController();
    // Hands the stream the received bytes: true when it met the end of the controlled data
    // (the controller is then off), false while it keeps the controller.
    bool FeedController(IReceiveSource& received);
    // Prints the session's screen.
    void PrintScreen();

    // Releases the printer stream when it finished an idle page; a stream that still
    // receives controlled data is kept, so that the rest of the passage is printed.
    void ReleaseFinishedPrintJob();
    // Releases the printer stream unconditionally.
    void DropPrintSink();

private:
    const EmulationOptions& options_;
    const EmulationHost& host_;
    std::shared_ptr<IPrinterStream> stream_;
    bool controllerOn_ = false;
};
