// TermcapDispatcher: the termcap mode, in which a termcap entry describes the terminal. The
// received bytes collect in a pending sequence that is matched against the entry's
// sequences byte by byte: a complete match performs its capability on the screen, a
// partial one waits for more bytes, a control sequence with a private marker or an
// intermediate that the entry does not name is dropped whole, and a byte that starts
// nothing is printed (or, for HT, CR and LF, handled as the matching capability would be).
#include <algorithm>

#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/termcap.h"
#include "terminal/emulation/termcap_capabilities.h"
#include "terminal/emulation/termcap_dispatcher.h"

using platform::BYTE;

namespace {

using namespace control_bytes;

// The names that choose the built-in tables; every other name may be a termcap entry.
constexpr std::string_view kTableEmulations[] = {"WYSE50", "WYSE60", "ANSI",  "SCOANSI",
                                                 "Linux",  "VT220",  "Xterm", "VT102"};

// Where an unmatched control sequence stands: a CSI (ESC [) with a private marker (< = > ?)
// or an intermediate byte is read up to its final byte and dropped whole, so that none of
// it prints; any other unmatched bytes are handled one by one.
enum class UnknownSequence { None, Open, Complete };

bool IsMarkerOrIntermediate(char b) {
    return (b >= ' ' && b <= '/') || (b >= '<' && b <= '?');
}

UnknownSequence ClassifyUnknownSequence(std::string_view pending) {
    if (pending.size() < 3 || pending[0] != ESC || pending[1] != '[') {
        return UnknownSequence::None;
    }
    // Parameters, markers and intermediates, then the byte just received.
    const std::string_view body = pending.substr(2);
    const char last = body.back();
    if (!std::all_of(body.begin(), body.end() - 1, [](char b) { return b >= ' ' && b <= '?'; }) ||
        std::none_of(body.begin(), body.end(), IsMarkerOrIntermediate)) {
        return UnknownSequence::None;
    }
    if (last >= ' ' && last <= '?') {
        return UnknownSequence::Open;
    }
    return last >= '@' && last <= '~' ? UnknownSequence::Complete : UnknownSequence::None;
}

}  // namespace

void TermcapDispatcher::Select(std::string_view name) {
    termcap_ = nullptr;
    pending_.clear();
    if (std::find(std::begin(kTableEmulations), std::end(kTableEmulations), name) !=
            std::end(kTableEmulations) ||
        !session_.termcap.IsValidTermcap(name)) {
        return;
    }
    Termcap* termcap = session_.termcap.GetTermcap();
    if (termcap == nullptr) {
        return;
    }
    termcap_ = termcap;
    // An entry that is not in the file leaves no capabilities: text, HT, CR and LF work.
    termcap_->Select(name);
    if (session_.termcap.IsTracing()) {
        for (const std::string& problem : termcap_->GetProblems()) {
            session_.termcap.Trace(std::string(name) + ": " + problem + "\n");
        }
    }
    session_.keymaps.SetEmulationKeymap(termcap_->GetKeymapCopy());
    session_.settings.GetEncodingTransformer().ResetInput();
}

// Adds a byte to the pending sequence and carries out what it completes.
TermcapDispatcher::Step TermcapDispatcher::Dispatch(int b, bool textMode, bool& printed) {
    // An unfinished sequence is abandoned by the next ESC.
    if (b == ESC && !pending_.empty()) {
        pending_.clear();
    }
    const std::size_t before = pending_.size();
    pending_ += static_cast<char>(b);
    std::uint32_t identifier = 0;
    std::string capability;
    Step step = Step::Done;
    printed = false;
    bool waiting = false;
    switch (termcap_->Match(pending_, identifier, capability)) {
        case Termcap::MatchResult::Complete:
            step = Execute(identifier, pending_, capability, b);
            break;
        case Termcap::MatchResult::Partial:
            waiting = pending_.size() < kMaxSequence;
            break;
        case Termcap::MatchResult::None:
            if (const UnknownSequence unknown = ClassifyUnknownSequence(pending_);
                unknown != UnknownSequence::None) {
                // Dropped whole: waiting for its final byte (within the bound of a
                // sequence), or ended by it.
                waiting = unknown == UnknownSequence::Open && pending_.size() < kMaxSequence;
                break;
            }
            if ((b >= 0x20 && b <= 0x7E) || (textMode && b >= 0x80)) {
                core_.PrintChar(b, rendition_, false, true);
                printed = true;
            } else if (b == HT) {
                step = Execute(TermcapId("ta"), {}, {}, b);
            } else if (b == CR) {
                step = Execute(TermcapId("cr"), {}, {}, b);
            } else if (b == LF) {
                // A line feed the entry does not name still feeds a line, as sf does.
                step = Execute(TermcapId("sf"), {}, {}, b);
            }
            // Each printed character reaches the display at once.
            screen_.FlushRun(false);
            break;
    }
    if (step == Step::Incomplete) {
        // Read again when input resumes.
        pending_.resize(before);
        return step;
    }
    if (!waiting) {
        pending_.clear();
    }
    return Step::Done;
}

TermcapDispatcher::Step TermcapDispatcher::Execute(std::uint32_t identifier,
                                                   std::string_view sequence,
                                                   std::string_view capability, int b) {
    const int column = screen_.GetCursorColumn();
    switch (identifier) {
        case TermcapId("al"):
            core_.FlushPending();
            screen_.InsertLines(1);
            break;
        case TermcapId("bl"):
            core_.Bell();
            break;
        case TermcapId("bt"):
            core_.FlushPending();
            screen_.SetCursorColumn(core_.PreviousTabStop(), true);
            break;
        case TermcapId("cd"):
            core_.FlushPending();
            screen_.EraseInDisplay(0, true);
            break;
        case TermcapId("ce"):
            core_.FlushPending();
            screen_.EraseInLine(0, true);
            break;
        case TermcapId("ch"): {
            int target = 0;
            Termcap::DecodeOneParameter(sequence, capability, target);
            core_.FlushPending();
            screen_.SetCursorColumn(target, true);
            break;
        }
        case TermcapId("cl"):
            core_.FlushPending();
            screen_.EraseInDisplay(2, true);
            screen_.SetCursorRow(0);
            screen_.SetCursorColumn(0, true);
            break;
        case TermcapId("cm"): {
            int row = 0;
            int target = 0;
            Termcap::DecodeTwoParameters(sequence, capability, row, target);
            core_.FlushPending();
            screen_.SetCursorRow(row);
            screen_.SetCursorColumn(target, true);
            break;
        }
        case TermcapId("cr"):
            core_.FlushPending();
            screen_.SetCursorColumn(0, true);
            break;
        case TermcapId("cv"): {
            int row = 0;
            Termcap::DecodeOneParameter(sequence, capability, row);
            core_.FlushPending();
            screen_.SetCursorRow(row);
            break;
        }
        case TermcapId("dc"):
            core_.FlushPending();
            screen_.DeleteCells(1);
            break;
        case TermcapId("dl"):
            core_.FlushPending();
            screen_.DeleteLines(1);
            break;
        case TermcapId("do"):
            // Entries that move down with a line feed (do=^J, as vt100, xterm and linux
            // write it, before sf=^J) still feed the line: logged, printed, newline mode.
            if (sequence == "\n") {
                return core_.LineFeed(static_cast<BYTE>(b));
            }
            core_.FlushPending();
            screen_.CursorDown();
            break;
        case TermcapId("ho"):
            core_.FlushPending();
            screen_.SetCursorRow(0);
            screen_.SetCursorColumn(0, true);
            break;
        case TermcapId("is"):
        case TermcapId("rs"):
            core_.FlushPending();
            core_.Reset();
            break;
        case TermcapId("le"):
            core_.FlushPending();
            screen_.SetCursorColumn(column - 1, true);
            break;
        case TermcapId("mb"):
            rendition_ |= TERM_ATTR_BLINK;
            break;
        case TermcapId("md"):
        case TermcapId("so"):
            rendition_ |= TERM_ATTR_BOLD;
            break;
        case TermcapId("me"):
            rendition_ &= ~(TERM_ATTR_BOLD | TERM_ATTR_UNDERLINE | TERM_ATTR_BLINK |
                            TERM_ATTR_REVERSE | TERM_ATTR_INVISIBLE);
            break;
        case TermcapId("mk"):
            rendition_ |= TERM_ATTR_INVISIBLE;
            break;
        case TermcapId("mr"):
            rendition_ |= TERM_ATTR_REVERSE;
            break;
        case TermcapId("nd"):
            core_.FlushPending();
            screen_.SetCursorColumn(column + 1, true);
            break;
        case TermcapId("po"):
            session_.printing.StartPrinting();
            break;
        case TermcapId("pf"):
            session_.printing.StopPrinting();
            break;
        case TermcapId("s0"):
            rendition_ &= ~TERM_ATTR_LINE_DRAWING;
            break;
        case TermcapId("s1"):
            rendition_ |= TERM_ATTR_LINE_DRAWING;
            break;
        case TermcapId("se"):
            rendition_ &= ~TERM_ATTR_BOLD;
            break;
        case TermcapId("sf"):
            return core_.LineFeed(static_cast<BYTE>(b));
        case TermcapId("ta"):
            Tab();
            break;
        case TermcapId("ue"):
            rendition_ &= ~TERM_ATTR_UNDERLINE;
            break;
        case TermcapId("up"):
            core_.FlushPending();
            screen_.CursorUp();
            break;
        case TermcapId("us"):
            rendition_ |= TERM_ATTR_UNDERLINE;
            break;
        default:
            break;
    }
    return Step::Done;
}

// The tab of the termcap mode: the Display Tab String when the session shows tabs, else
// the next tab stop, or past the last column when there is none before it.
void TermcapDispatcher::Tab() {
    if (core_.Options().displayTab) {
        core_.HorizontalTab();
        return;
    }
    core_.FlushPending();
    screen_.SetCursorColumn(core_.NextTabStop(), false);
}
