// TermEmulator: the termcap mode, in which a termcap entry describes the terminal. The
// received bytes collect in a pending sequence that is matched against the entry's
// sequences byte by byte: a complete match performs its capability on the screen, a
// partial one waits for more bytes, and a byte that starts nothing is printed (or, for
// HT, CR and LF, handled as the matching capability would be).
#include <algorithm>
#include <cstdio>

#include "terminal/emulation/term_emulator.h"
#include "terminal/emulation/termcap.h"
#include "terminal/emulation/termcap_capabilities.h"

using platform::BYTE;

namespace {

constexpr int kBel = 0x07;
constexpr int kBs = 0x08;
constexpr int kHt = 0x09;
constexpr int kLf = 0x0A;
constexpr int kCr = 0x0D;
constexpr int kEsc = 0x1B;

// The names that choose the built-in tables; every other name may be a termcap entry.
constexpr std::string_view kTableEmulations[] = {"WYSE50", "WYSE60", "ANSI",  "SCOANSI",
                                                 "Linux",  "VT220",  "Xterm", "VT102"};

// How a script's observer sees a byte that is not printed.
int ObserverAction(int b) {
    switch (b) {
        case kBel:
            return TERM_BEL;
        case kBs:
            return TERM_BS;
        case kHt:
            return TERM_HT;
        case kLf:
            return TERM_LF;
        case kCr:
            return TERM_CR;
        default:
            return TERM_IGNORE;
    }
}

}  // namespace

void TermEmulator::SelectTermcap(std::string_view name) {
    termcap_ = nullptr;
    termcapPending_.clear();
    if (std::find(std::begin(kTableEmulations), std::end(kTableEmulations), name) !=
            std::end(kTableEmulations) ||
        !session_.IsValidTermcap(name)) {
        return;
    }
    Termcap* termcap = session_.GetTermcap();
    if (termcap == nullptr) {
        return;
    }
    termcap_ = termcap;
    // An entry that is not in the file leaves no capabilities: text, HT, CR and LF work.
    termcap_->Select(name);
    if (session_.IsTracing()) {
        for (const std::string& problem : termcap_->GetProblems()) {
            session_.Trace(std::string(name) + ": " + problem + "\n");
        }
    }
    session_.SetKeymap(termcap_->GetKeymapCopy());
    session_.GetEncodingTransformer().Reset();
}

// The batch of a run in the termcap mode: true when every byte of it was used. A local
// text is shown through the entry as well, with a pending sequence of its own, so that
// the host's partial sequence waits for the host's next bytes.
bool TermEmulator::RunTermcapBatch() {
    if (document_ != nullptr && document_->IsClosing()) {
        return false;
    }
    termcapTracing_ = session_.IsTracing();
    if (textMode_) {
        std::string hostPending;
        hostPending.swap(termcapPending_);
        RunTermcapBytes();
        termcapPending_.swap(hostPending);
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
    session_.Trace(line);
}

TermEmulator::Step TermEmulator::TermcapByte(int b) {
    // An unfinished sequence is abandoned by the next ESC.
    if (b == kEsc && !termcapPending_.empty()) {
        termcapPending_.clear();
    }
    const std::size_t before = termcapPending_.size();
    termcapPending_ += static_cast<char>(b);
    std::uint32_t identifier = 0;
    std::string capability;
    Step step = Step::Done;
    bool printed = false;
    bool waiting = false;
    switch (termcap_->Match(termcapPending_, identifier, capability)) {
        case Termcap::MatchResult::Complete:
            step = ExecuteTermcapAction(identifier, termcapPending_, capability, b);
            break;
        case Termcap::MatchResult::Partial:
            waiting = termcapPending_.size() < kMaxTermcapSequence;
            break;
        case Termcap::MatchResult::None:
            if ((b >= 0x20 && b <= 0x7E) || (textMode_ && b >= 0x80)) {
                PrintChar(b, termcapRendition_, false, true);
                printed = true;
            } else if (b == kHt) {
                step = ExecuteTermcapAction(TermcapId("ta"), {}, {}, b);
            } else if (b == kCr) {
                step = ExecuteTermcapAction(TermcapId("cr"), {}, {}, b);
            } else if (b == kLf) {
                // A line feed the entry does not name still feeds a line, as sf does.
                step = ExecuteTermcapAction(TermcapId("sf"), {}, {}, b);
            }
            // Each printed character reaches the display at once.
            screen_.FlushRun(false);
            break;
    }
    if (step == Step::Incomplete) {
        // Read again when input resumes.
        termcapPending_.resize(before);
        return step;
    }
    if (!waiting) {
        termcapPending_.clear();
    }
    if (!printed && observer_ != nullptr && !OfferToObserver(ObserverAction(b), b)) {
        stop_ = true;
    }
    return Step::Done;
}

TermEmulator::Step TermEmulator::ExecuteTermcapAction(std::uint32_t identifier,
                                                      std::string_view sequence,
                                                      std::string_view capability, int b) {
    const int column = screen_.GetCursorColumn();
    switch (identifier) {
        case TermcapId("al"):
            FlushPending();
            screen_.InsertLines(1);
            break;
        case TermcapId("bl"):
            Bell();
            break;
        case TermcapId("bt"):
            FlushPending();
            screen_.SetCursorColumn(PreviousTabStop(), true);
            break;
        case TermcapId("cd"):
            FlushPending();
            screen_.EraseInDisplay(0, true);
            break;
        case TermcapId("ce"):
            FlushPending();
            screen_.EraseInLine(0, true);
            break;
        case TermcapId("ch"): {
            int target = 0;
            Termcap::DecodeOneParameter(sequence, capability, target);
            FlushPending();
            screen_.SetCursorColumn(target, true);
            break;
        }
        case TermcapId("cl"):
            FlushPending();
            screen_.EraseInDisplay(2, true);
            screen_.SetCursorRow(0);
            screen_.SetCursorColumn(0, true);
            break;
        case TermcapId("cm"): {
            int row = 0;
            int target = 0;
            Termcap::DecodeTwoParameters(sequence, capability, row, target);
            FlushPending();
            screen_.SetCursorRow(row);
            screen_.SetCursorColumn(target, true);
            break;
        }
        case TermcapId("cr"):
            FlushPending();
            screen_.SetCursorColumn(0, true);
            break;
        case TermcapId("cv"): {
            int row = 0;
            Termcap::DecodeOneParameter(sequence, capability, row);
            FlushPending();
            screen_.SetCursorRow(row);
            break;
        }
        case TermcapId("dc"):
            FlushPending();
            screen_.DeleteCells(1);
            break;
        case TermcapId("dl"):
            FlushPending();
            screen_.DeleteLines(1);
            break;
        case TermcapId("do"):
            // Entries that move down with a line feed (do=^J, as vt100, xterm and linux
            // write it, before sf=^J) still feed the line: logged, printed, newline mode.
            if (sequence == "\n") {
                return LineFeed(static_cast<BYTE>(b));
            }
            FlushPending();
            screen_.CursorDown();
            break;
        case TermcapId("ho"):
            FlushPending();
            screen_.SetCursorRow(0);
            screen_.SetCursorColumn(0, true);
            break;
        case TermcapId("is"):
        case TermcapId("rs"):
            FlushPending();
            Reset();
            break;
        case TermcapId("le"):
            FlushPending();
            screen_.SetCursorColumn(column - 1, true);
            break;
        case TermcapId("mb"):
            termcapRendition_ |= TERM_ATTR_BLINK;
            break;
        case TermcapId("md"):
        case TermcapId("so"):
            termcapRendition_ |= TERM_ATTR_BOLD;
            break;
        case TermcapId("me"):
            termcapRendition_ &= ~(TERM_ATTR_BOLD | TERM_ATTR_UNDERLINE | TERM_ATTR_BLINK |
                                   TERM_ATTR_REVERSE | TERM_ATTR_INVISIBLE);
            break;
        case TermcapId("mk"):
            termcapRendition_ |= TERM_ATTR_INVISIBLE;
            break;
        case TermcapId("mr"):
            termcapRendition_ |= TERM_ATTR_REVERSE;
            break;
        case TermcapId("nd"):
            FlushPending();
            screen_.SetCursorColumn(column + 1, true);
            break;
        case TermcapId("po"):
            session_.StartPrinting();
            break;
        case TermcapId("pf"):
            session_.StopPrinting();
            break;
        case TermcapId("s0"):
            termcapRendition_ &= ~TERM_ATTR_LINE_DRAWING;
            break;
        case TermcapId("s1"):
            termcapRendition_ |= TERM_ATTR_LINE_DRAWING;
            break;
        case TermcapId("se"):
            termcapRendition_ &= ~TERM_ATTR_BOLD;
            break;
        case TermcapId("sf"):
            return LineFeed(static_cast<BYTE>(b));
        case TermcapId("ta"):
            TermcapTab();
            break;
        case TermcapId("ue"):
            termcapRendition_ &= ~TERM_ATTR_UNDERLINE;
            break;
        case TermcapId("up"):
            FlushPending();
            screen_.CursorUp();
            break;
        case TermcapId("us"):
            termcapRendition_ |= TERM_ATTR_UNDERLINE;
            break;
        default:
            break;
    }
    return Step::Done;
}

// The tab of the termcap mode: the Display Tab String when the session shows tabs, else
// the next tab stop, or past the last column when there is none before it.
void TermEmulator::TermcapTab() {
    if (options_.displayTab) {
        HorizontalTab();
        return;
    }
    FlushPending();
    screen_.SetCursorColumn(NextTabStop(), false);
}
