// TermEmulator: the batches of the termcap mode: each byte goes to the termcap dispatcher,
// and the bytes it does not print are offered to a script's observer.
#include <cstdio>

#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/term_emulator.h"

namespace {

using namespace control_bytes;

// How a script's observer sees a byte that is not printed.
int ObserverAction(int b) {
    switch (b) {
        case BEL:
            return TERM_BEL;
        case BS:
            return TERM_BS;
        case HT:
            return TERM_HT;
        case LF:
            return TERM_LF;
        case CR:
            return TERM_CR;
        default:
            return TERM_IGNORE;
    }
}

}  // namespace

// The batch of a run in the termcap mode: true when every byte of it was used. A local
// text is shown through the entry as well, with a pending sequence of its own, so that
// the host's partial sequence waits for the host's next bytes.
bool TermEmulator::RunTermcapBatch() {
    if (host_.document != nullptr && host_.document->IsClosing()) {
        return false;
    }
    termcapTracing_ = session_.termcap.IsTracing();
    if (RunningText()) {
        std::string hostPending;
        hostPending.swap(termcapDispatcher_.Pending());
        RunTermcapBytes();
        termcapDispatcher_.Pending().swap(hostPending);
        return !stop_;
    }
    return RunTermcapBytes();
}

bool TermEmulator::RunTermcapBytes() {
    while (position_ < inputSize_) {
        if (stop_) {
            return false;
        }
        const int b = input_[position_++] & byteMask_;
        if (termcapTracing_) {
            TraceTermcapByte(b);
        }
        if (TermcapByte(b) == Step::Incomplete) {
            --position_;
            return false;
        }
        committed_ = position_;
    }
    return !stop_;
}

void TermEmulator::TraceTermcapByte(int b) {
    char line[16];
    std::snprintf(line, sizeof line, "%c(%03d)\n", b >= 0x20 && b <= 0x7E ? b : '.', b);
    session_.termcap.Trace(line);
}

TermEmulator::Step TermEmulator::TermcapByte(int b) {
    bool printed = false;
    if (termcapDispatcher_.Dispatch(b, RunningText(), printed) == Step::Incomplete) {
        return Step::Incomplete;
    }
    if (!printed && observer_ != nullptr && !OfferToObserver(ObserverAction(b), b)) {
        stop_ = true;
    }
    return Step::Done;
}
