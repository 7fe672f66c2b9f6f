// PassThroughPrinter: the printer controller and the print job's life.
#include "terminal/emulation/pass_through_printer.h"

#include "terminal/emulation/printer_stream_interface.h"

// Routes received data to a print job through two pieces of state, the held stream and the
// controller flag: starting sets both, feeding runs until the stream reports its end, and a
// buffered stream outlives the flag until a tick or a drop releases it.
PassThroughPrinter::PassThroughPrinter(const EmulationOptions& options, const EmulationHost& host)
    : options_(options), host_(host) {}

bool PassThroughPrinter::IsDisabled() const {
    return options_.useGlobalAdvancedPrintSettings ? options_.globalDisablePassThroughPrinting
                                                   : options_.disablePassThroughPrinting;
}

bool PassThroughPrinter::IsBuffered() const {
    return options_.useGlobalAdvancedPrintSettings ? options_.globalBufferPassThroughPrinting
                                                   : options_.bufferPassThroughPrinting;
}

void PassThroughPrinter::StartController() {
    if (stream_ == nullptr || !IsBuffered()) {
        // Released first, so that without a document no old stream turns the controller on below.
        stream_.reset();
        if (host_.document != nullptr) {
            stream_ = host_.document->CreatePassThroughPrinter();
        }
    }
    controllerOn_ = stream_ != nullptr;
}

void PassThroughPrinter::StopController() {
    controllerOn_ = false;
    // The option is read now, so a change made during the passage decides whether the job ends.
    if (!IsBuffered()) {
        stream_.reset();
    }
}

bool PassThroughPrinter::FeedController(IReceiveSource& received) {
    if (stream_ == nullptr) {
        controllerOn_ = false;
        return true;
    }
    // The stream's true means it goes on, the opposite of this method's result.
    if (stream_->PrintReceived(received)) {
        return false;
    }
    StopController();
    return true;
}

void PassThroughPrinter::PrintScreen() {
    if (host_.document != nullptr) {
        host_.document->PrintScreen();
    }
}

void PassThroughPrinter::ReleaseFinishedPrintJob() {
    // Tick is not called while the controller is on.
    if (stream_ != nullptr && !controllerOn_ && stream_->Tick()) {
        stream_.reset();
    }
}

void PassThroughPrinter::DropPrintSink() {
    controllerOn_ = false;
    stream_.reset();
}
