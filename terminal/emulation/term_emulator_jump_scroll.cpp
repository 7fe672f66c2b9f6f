// TermEmulator: jump scroll, which turns a burst of line feeds at the bottom of a
// full-screen region into one scroll.
//
// On a line feed at the bottom row the rest of the batch is scanned for the bytes that
// feed lines (LF, VT and FF where the tables make them line feeds, CR when it is
// translated to CR LF, a termcap entry's scroll-forward) up to the first byte that could
// move the cursor to another row or change how the screen scrolls; the screen scrolls by
// their number at once and the cursor then walks down over the freed rows. So that the
// screen ends as it would have without the jump, the scan passes only over text, the
// controls that keep the row (BEL, BS, CR, HT, SO, SI, ENQ and the ignored ones) and SGR
// sequences, and it follows the colours that SGR sets: a scrolled-in line takes the
// colours of the moment it scrolls in, so a line feed, or text that may wrap, under other
// colours than the jump's ends the scan. More line feeds than the cursor row cannot
// matter, so the scan stops there.
//
// Each scan ends where the bytes that it counted end, so the next one starts after it:
// every byte of a batch is read by one scan at most, whatever the host sends (a line feed
// that comes before the end of the last scan, which the scan could not foresee, is not
// scanned from). What the scan reads it reads once for the run as well: runs of text are
// passed over by the vector scan that the printing uses, and the SGR sequences that it
// reads whole are kept, in order, for the run to carry out without reading them again.
#include <algorithm>
#include <climits>
#include <string>

#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/emulation/termcap.h"
#include "terminal/emulation/termcap_capabilities.h"

using platform::BYTE;

namespace {

// The column the cursor may have reached once the scan cannot tell (a displayed tab).
constexpr int kAnyColumn = INT_MAX / 4;

// A parameter byte of a CSI sequence (digit, ';' or ':') as the interpreter collects it.
void CollectParameter(SequenceParameters& params, int b, BYTE action) {
    if (action == TERM_PARAM) {
        params.CollectDigit(b);
    } else if (action == TERM_PARAM_SEP) {
        params.NextParameter();
    } else {
        params.NextSubParameter();
    }
}

}  // namespace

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
    jumpSequences_.clear();
    nextJumpSequence_ = 0;
    std::size_t end = position_;
    const int more = termcapDispatcher_.GetTermcap() != nullptr
                         ? CountTermcapJumpLineFeeds(end, row - 1)
                         : CountJumpLineFeeds(end, row - 1);
    jumpScanEnd_ = end;
    if (more == 0) {
        return;
    }
    const int n = more + 1;
    screen_.ScrollUp(n);
    screen_.SetCursorRow(row - n);
    jumpCount_ = n;
}

// The line feeds from `at` on, at most `limit`, before anything that ends the scan; `at`
// ends where the scan stopped reading.
int TermEmulator::CountJumpLineFeeds(std::size_t& at, int limit) {
    const BYTE* const ground = parser_.GetTables().ground;
    const int columns = screen_.GetColumns();
    // The colours that the scrolled-in lines take (as the screen keeps them), and those
    // that the SGR sequences passed over have set.
    const bool schemeOverrides = screen_.GetSchemeOverrides();
    const auto screenColor = [schemeOverrides](int index, int standard) {
        return index == -1 && !schemeOverrides ? standard : index;
    };
    const int jumpForeground = screen_.GetForegroundColor();
    const int jumpBackground = screen_.GetBackgroundColor();
    int foreground = jumpForeground;
    int background = jumpBackground;
    // The furthest column the cursor may have reached: text that may wrap scrolls a line
    // in as a line feed does.
    int column = screen_.GetCursorColumn();
    bool wide = false;
    int count = 0;
    std::size_t i = at;
    while (i < inputSize_ && count < limit) {
        const int b = input_[i] & byteMask_;
        const bool jumpColors =
            screenColor(foreground, TERM_DEFAULT_FOREGROUND) == jumpForeground &&
            screenColor(background, TERM_DEFAULT_BACKGROUND) == jumpBackground;
        bool feed = false;
        switch (ground[b]) {
            case TERM_LF:
                feed = true;
                break;
            case TERM_CR:
                column = 0;
                feed = options_.translateIncomingCrToCrlf;
                break;
            case TERM_PRINT: {
                if (!wide && printable_[input_[i]]) {
                    // A run of bytes that pass through unchanged, one cell each: under
                    // other colours the scan ends at the byte that may wrap.
                    const std::size_t end = EndOfPrintableRun(i + 1, inputSize_);
                    const std::size_t fit = static_cast<std::size_t>(
                        std::max(columns - 1 - std::min(column, columns), 0));
                    if (!jumpColors && i + fit < end) {
                        at = i + fit;
                        return count;
                    }
                    column = static_cast<int>(std::min(static_cast<std::size_t>(column) + (end - i),
                                                       static_cast<std::size_t>(kAnyColumn)));
                    i = end;
                    continue;
                }
                // One cell for a byte that passes through unchanged, else up to two (the
                // character it completes).
                wide = wide || b > passThroughLimit_;
                const int cells = wide ? 2 : 1;
                if (!jumpColors && column + cells >= columns) {
                    at = i;
                    return count;
                }
                column = std::min(column + cells, kAnyColumn);
                break;
            }
            case TERM_HT:
                if (options_.displayTab && !jumpColors) {
                    at = i;
                    return count;
                }
                column = options_.displayTab ? kAnyColumn : std::max(column, columns);
                break;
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
                if (!SkipJumpSgr(i, foreground, background)) {
                    at = i;
                    return count;
                }
                continue;
            default:
                at = i;
                return count;
        }
        if (feed) {
            if (!jumpColors) {
                at = i;
                return count;
            }
            ++count;
        }
        ++i;
    }
    at = i;
    return count;
}

// An SGR sequence (CSI, digits and semicolons, the SGR final) at `i`: true with `i` past
// it and the colours that it sets applied; false for any other bytes, or a sequence that
// the batch cuts. One that the run would read whole is read as the run reads it and kept
// for the run.
bool TermEmulator::SkipJumpSgr(std::size_t& i, int& foreground, int& background) {
    const BYTE* const csi = parser_.GetTables().csi;
    if (csi == nullptr) {
        return false;
    }
    WholeSequenceFound found;
    if ((input_[i] & byteMask_) == control_bytes::ESC && FindWholeSequence(i, found)) {
        const int action = found.action;
        const bool sgr =
            action == TERM_VT100_SGR || action == TERM_VT220_SGR || action == TERM_SCO_SGR;
        // A common SGR is worked out once: the scan follows its colours and the run carries
        // out the same change.
        found.sgrKnown = sgr && found.common && action != TERM_SCO_SGR &&
                         ReadCommonSgr(found.values, found.count, SgrZeroResetsColors(), found.sgr);
        // Kept whatever it is: the run reaches it next when the scan ends here.
        jumpSequences_.push_back(found);
        if (!sgr) {
            return false;
        }
        if (found.sgrKnown) {
            found.sgr.ApplyColors(foreground, background);
            i = found.finalAt + 1;
            return true;
        }
        SequenceParameters params;
        if (found.common) {
            params.Assign(found.values, found.count);
        } else {
            for (std::size_t j = i + 2; j < found.finalAt; ++j) {
                CollectParameter(params, input_[j], csi[input_[j]]);
            }
        }
        FollowJumpSgr(params, action, foreground, background);
        i = found.finalAt + 1;
        return true;
    }
    std::size_t j = i + 1;
    if (parser_.GetTables().ground[input_[i] & byteMask_] == TERM_ESC) {
        if (parser_.GetTables().escape == nullptr || j >= inputSize_) {
            return false;
        }
        const int b = input_[j] & byteMask_;
        if (b >= 0x80 || parser_.GetTables().escape[b] != TERM_CSI) {
            return false;
        }
        ++j;
    }
    // The parameters as the interpreter collects them.
    SequenceParameters params;
    for (; j < inputSize_; ++j) {
        const int b = input_[j] & byteMask_;
        if (b >= 0x80) {
            return false;
        }
        const BYTE action = csi[b];
        if (action == TERM_PARAM || action == TERM_PARAM_SEP || action == TERM_PARAM_SUB) {
            CollectParameter(params, b, action);
            continue;
        }
        if (action != TERM_VT100_SGR && action != TERM_VT220_SGR && action != TERM_SCO_SGR) {
            return false;
        }
        FollowJumpSgr(params, action, foreground, background);
        i = j + 1;
        return true;
    }
    return false;
}

void TermEmulator::FollowJumpSgr(const SequenceParameters& params, int action, int& foreground,
                                 int& background) const {
    SgrColors colors{foreground, background};
    for (int k = 0; k <= params.LastParameter(); ++k) {
        ApplySgrColor(params, k, action == TERM_SCO_SGR, SgrZeroResetsColors(), colors);
    }
    foreground = colors.foreground;
    background = colors.background;
}

void TermEmulator::ForgetJumpScan() {
    jumpScanEnd_ = 0;
    jumpSequences_.clear();
    nextJumpSequence_ = 0;
}

// The sequence that the last scan read at the read position, if it kept one.
bool TermEmulator::TakeJumpSequence(WholeSequenceFound& found) {
    while (nextJumpSequence_ < jumpSequences_.size() &&
           jumpSequences_[nextJumpSequence_].start < position_) {
        ++nextJumpSequence_;
    }
    if (nextJumpSequence_ == jumpSequences_.size() ||
        jumpSequences_[nextJumpSequence_].start != position_) {
        return false;
    }
    found = jumpSequences_[nextJumpSequence_++];
    return true;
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
