// TermEmulator: jump scroll, which turns a burst of line feeds at the bottom of a
// full-screen region into one scroll.
//
// On a line feed at the bottom row the rest of the batch is scanned for the bytes that
// feed lines (LF, VT and FF where the tables make them line feeds, CR when it is
// translated to CR LF, a termcap entry's scroll-forward) up to the first byte that could
// move the cursor to another row or change how the screen scrolls; the screen scrolls by
// their number at once and the cursor then walks down over the freed rows. So that the
// screen ends as it would have without the jump, the scan passes only over text (whole
// UTF-8 characters too, whose continuation bytes may be those of C1 controls), the
// controls that keep the row (BEL, BS, CR, HT, SO, SI, ENQ and the ignored ones) and SGR
// sequences, which change nothing but the rendition and the colours. A line that scrolls
// in takes the colours of its moment: the freed rows take the colours of the jump, and a
// freed row that the cursor enters (by a line feed or a wrap) under other colours is
// blanked again in them (MoveToNextLine), so the scan need not follow the colours at all;
// the freed rows outlive a run that stops before the line feeds it counted (ResumeJumpRows).
// More line feeds than the cursor row cannot matter, so the scan stops there.
//
// Each scan ends where the bytes that it counted end, so the next one starts after it:
// every byte of a batch is read by one scan at most, whatever the host sends (a line feed
// that comes before the end of the last scan, which the scan could not foresee, is not
// scanned from). Runs of text are passed over by the vector scan that the printing uses,
// and an SGR sequence only as far as its final byte: the run reads its parameters once.
#include <bit>
#include <string>

#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/sequence_parameter_scan.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/emulation/termcap.h"
#include "terminal/emulation/termcap_capabilities.h"
#include "terminal/emulation/utf8_well_formed.h"

using platform::BYTE;

void TermEmulator::JumpScroll() {
    if (printer_.IsControllerOn() || !options_.jumpScroll) {
        return;
    }
    const int rows = screen_.GetRows();
    const int row = screen_.GetCursorRow();
    if (screen_.GetScrollTop() != 0 || screen_.GetScrollBottom() != rows - 1 || row != rows - 1 ||
        row < 2) {
        return;
    }
    // A line feed inside a sequence or a string (ESC [ 1 LF 0 H) leaves the bytes after it
    // to that state, which the scan does not follow.
    if (termcapDispatcher_.GetTermcap() == nullptr &&
        (!parser_.IsGround() || userKeys_.IsOpen() || operatingSystemCommands_.IsOpen() ||
         hostCommands_.IsOpen())) {
        return;
    }
    if (position_ < jumpScanEnd_) {
        return;
    }
    EnsurePrintableBytes();
    std::size_t end = position_;
    const int more = termcapDispatcher_.GetTermcap() != nullptr
                         ? CountTermcapJumpLineFeeds(end, row - 1)
                         : CountJumpLineFeeds(end, row - 1);
    jumpScanEnd_ = end;
    if (more == 0) {
        return;
    }
    const int n = more + 1;
    jumpForeground_ = screen_.GetForegroundColor();
    jumpBackground_ = screen_.GetBackgroundColor();
    screen_.ScrollUp(n);
    screen_.SetCursorRow(row - n);
    jumpRows_ = n;
}

// A run may end before the line feeds that a jump counted: a script's wait matched, the
// input paused at a line feed. Those line feeds come in a later run, and the rows that they
// enter must then be blanked in their colours as before; nothing else may have touched the
// screen meanwhile (the cursor still as far above the bottom row as rows are left, no change
// of the lines or of the scrolling region).
void TermEmulator::ResumeJumpRows() {
    if (jumpRows_ == 0) {
        return;
    }
    const int bottom = screen_.GetRows() - 1;
    if (screen_.GetChangeCount() != jumpRowsChanges_ ||
        screen_.GetCursorRow() + jumpRows_ != bottom || screen_.GetScrollTop() != 0 ||
        screen_.GetScrollBottom() != bottom) {
        jumpRows_ = 0;
    }
}

void TermEmulator::MoveToNextLine() {
    screen_.CursorDown();
    if (jumpRows_ == 0) {
        return;
    }
    --jumpRows_;
    if (screen_.GetForegroundColor() != jumpForeground_ ||
        screen_.GetBackgroundColor() != jumpBackground_) {
        screen_.RenewCursorRow();
    }
}

// An SGR sequence (CSI, parameter bytes, the SGR final) at `i`: true with `i` past it; false
// for any other bytes, or a sequence that the batch cuts. `parameterScan`: the bytes are not
// masked and the tables read digits and ';' as the parameter scan does.
[[gnu::always_inline]] inline bool TermEmulator::SkipJumpSgr(std::size_t& i,
                                                             bool parameterScan) const {
    const EmulationTables& tables = parser_.GetTables();
    const auto isSgr = [](BYTE action) {
        return action == TERM_VT100_SGR || action == TERM_VT220_SGR || action == TERM_SCO_SGR;
    };
    const auto isParameter = [](BYTE action) {
        return action == TERM_PARAM || action == TERM_PARAM_SEP || action == TERM_PARAM_SUB;
    };
    // ESC [, then digits and ';' found 16 bytes at once where the tables read them as the
    // parameter scan does.
    constexpr std::size_t kBlock = 16;
    if (parameterScan && input_[i] == control_bytes::ESC && inputSize_ - i > 2 + kBlock &&
        input_[i + 1] == '[') {
        const sequence_parameter_scan::ByteClasses classes =
            sequence_parameter_scan::ClassifyBlock(input_ + i + 2);
        const auto length =
            static_cast<std::size_t>(std::countr_one(classes.digits | classes.separators));
        const BYTE next = input_[i + 2 + length];
        if (length < kBlock && next < 0x80 && isSgr(tables.csi[next])) {
            i += 3 + length;
            return true;
        }
        if (length < kBlock && (next >= 0x80 || !isParameter(tables.csi[next]))) {
            return false;
        }
    }
    if (tables.csi == nullptr) {
        return false;
    }
    std::size_t j = i + 1;
    if (tables.ground[input_[i] & byteMask_] == TERM_ESC) {
        if (tables.escape == nullptr || j >= inputSize_) {
            return false;
        }
        const int b = input_[j] & byteMask_;
        if (b >= 0x80 || tables.escape[b] != TERM_CSI) {
            return false;
        }
        ++j;
    }
    for (; j < inputSize_; ++j) {
        const int b = input_[j] & byteMask_;
        if (b >= 0x80) {
            return false;
        }
        const BYTE action = tables.csi[b];
        if (isParameter(action)) {
            continue;
        }
        if (!isSgr(action)) {
            return false;
        }
        i = j + 1;
        return true;
    }
    return false;
}

// The end of the text from `at` on, while no character is pending in the transformer:
// printable bytes and whole well-formed UTF-8 characters whose first byte prints, one
// byte or character at a time (the text between line feeds is mostly words, too short
// for the vector scan to pay).
std::size_t TermEmulator::EndOfJumpUtf8Text(std::size_t at, std::size_t size) const {
    const BYTE* const input = input_;
    const BYTE* const ground = parser_.GetTables().ground;
    while (at < size) {
        const BYTE b = input[at];
        if (b < 0x80) {
            if (!printable_[b]) {
                break;
            }
            ++at;
            continue;
        }
        char32_t ch = 0;
        const int length = WellFormedUtf8At(input + at, size - at, ch);
        if (length == 0 || ground[b] != TERM_PRINT) {
            break;
        }
        at += static_cast<std::size_t>(length);
    }
    return at;
}

// The line feeds from `at` on, at most `limit`, before anything that ends the scan; `at`
// ends where the scan stopped reading.
int TermEmulator::CountJumpLineFeeds(std::size_t& at, int limit) {
    const BYTE* const ground = parser_.GetTables().ground;
    const BYTE* const input = input_;
    const std::size_t size = inputSize_;
    const int mask = byteMask_;
    const int crFeeds = options_.translateIncomingCrToCrlf ? 1 : 0;
    const bool parameterScan = mask == 0xFF && TablesTakeParameterScan();
    // Where the transformer decodes UTF-8, a well-formed character is text whatever its
    // continuation bytes (0x80-0xBF, among them those of C1 controls): the printing takes
    // every byte after the first as part of it. That holds while no character is pending,
    // as at the line feed that starts the scan; after a malformed or cut character, what
    // the next bytes continue is the transformer's to decide, so until a C0 control drops
    // the pending character the bytes beyond ASCII go by the ground table alone.
    const bool decodesUtf8 = decodesUtf8_ && mask == 0xFF;
    bool nonePending = decodesUtf8;
    int count = 0;
    std::size_t i = at;
    while (i < size && count < limit) {
        const int b = input[i] & mask;
        switch (ground[b]) {
            case TERM_LF:
                ++count;
                break;
            case TERM_CR:
                count += crFeeds;
                break;
            case TERM_PRINT:
                // A run of bytes that pass through unchanged, a whole UTF-8 character; any
                // other printing byte (of a multi-byte character) alone.
                if (printable_[input[i]]) {
                    i = EndOfPrintableRun(i + 1, size);
                    continue;
                }
                if (nonePending) {
                    const std::size_t end = EndOfJumpUtf8Text(i, size);
                    if (end != i) {
                        i = end;
                        continue;
                    }
                    nonePending = false;
                }
                break;
            case TERM_HT:
            case TERM_BEL:
            case TERM_BS:
            case TERM_SO:
            case TERM_SI:
            case TERM_ENQ:
            case TERM_IGNORE:
            case TERM_INVALID:
                break;
            case TERM_CSI:
                // An 8-bit CSI that goes through the transformer may go on a character
                // (and print) instead.
                if (b > passThroughLimit_) {
                    at = i;
                    return count;
                }
                [[fallthrough]];
            case TERM_ESC:
                if (!SkipJumpSgr(i, parameterScan)) {
                    at = i;
                    return count;
                }
                nonePending = decodesUtf8;
                continue;
            default:
                at = i;
                return count;
        }
        if (b < 0x20) {
            nonePending = decodesUtf8;
        }
        ++i;
    }
    at = i;
    return count;
}

// The termcap mode: the bytes that the entry makes line feeds (a lone LF that it does not
// name, its scroll-forward, its LF cursor-down) before the first byte that starts any other
// capability than the carriage return, the bell, the tab and the moves left and right.
// Text prints with the entry's renditions, which leave the colours alone.
int TermEmulator::CountTermcapJumpLineFeeds(std::size_t& at, int limit) const {
    std::string sequence(1, '\0');
    std::string capability;
    int count = 0;
    std::size_t i = at;
    for (; i < inputSize_ && count < limit; ++i) {
        const int b = input_[i] & byteMask_;
        sequence[0] = static_cast<char>(b);
        std::uint32_t identifier = 0;
        bool feed = false;
        switch (termcapDispatcher_.GetTermcap()->Match(sequence, identifier, capability)) {
            case Termcap::MatchResult::Complete:
                if (identifier == TermcapId("sf") ||
                    (identifier == TermcapId("do") && b == control_bytes::LF)) {
                    feed = true;
                } else if (identifier != TermcapId("cr") && identifier != TermcapId("bl") &&
                           identifier != TermcapId("ta") && identifier != TermcapId("le") &&
                           identifier != TermcapId("nd")) {
                    at = i;
                    return count;
                }
                break;
            case Termcap::MatchResult::Partial:
                at = i;
                return count;
            case Termcap::MatchResult::None:
                feed = b == control_bytes::LF;
                break;
        }
        if (feed) {
            ++count;
        }
    }
    at = i;
    return count;
}
