// TermEmulator: printing characters (the fast path for plain runs and the per-character
// path through the encoding transformer), automatic wrap, line feeds (their jump scroll is
// in term_emulator_jump_scroll.cpp), the bell, tabs and the ANSI form feed.
#include <algorithm>

#include "terminal/emulation/term_emulator.h"

using platform::BYTE;

// Plain printable bytes that the transformer passes through unchanged go straight into
// the screen: the end of each run found by a vector scan (or a table lookup per byte
// where not every ASCII character prints), the cells of each line stored as one run of the
// screen, one display notification per run.
void TermEmulator::PrintFastRun() {
    if (passThroughLimit_ < 0x20) {
        return;
    }
    EnsurePrintableBytes();
    const std::array<bool, 256>& printable = printable_;
    const BYTE* const data = input_;
    const std::size_t size = inputSize_;
    const int mask = byteMask_;
    const Charset left = state_.g[state_.gl];
    const Charset right = state_.g[state_.gr];
    // The bytes are stored as one run when nothing maps, shifts, strips or inserts them;
    // otherwise each goes through the screen's PutChar.
    const bool direct = left == nullptr && right == nullptr && !state_.insertMode && mask == 0xFF &&
                        (state_.rendition & (EmulatorState::kRenditionDisplayControls |
                                             EmulatorState::kRenditionGraphicsAll)) == 0;
    const bool eager = EagerWrap(state_.insertMode);
    const std::size_t start = position_;
    // The encoded path stores plain bytes too (PrintConvertedRun): a word whose characters
    // beyond the limit follow its first plain bytes is left to it whole, one run of the
    // screen instead of two. Whether one follows is seen in the first block of a vector
    // scan, before any work on the line; where the run ends there, that end is kept for the
    // loop (0: not known).
    std::size_t firstEnd = 0;
    if (direct && !RunningText() && passThroughLimit_ < 0xFF) {
        constexpr std::size_t kProbedBytes = 16;
        const std::size_t probeStop = std::min(size, start + kProbedBytes);
        const std::size_t end = EndOfPrintableRun(start + 1, probeStop);
        if (end < size && data[end] > passThroughLimit_ &&
            parser_.GetTables().ground[data[end]] == TERM_PRINT) {
            return;
        }
        if (end < probeStop || end == size) {
            firstEnd = end;
        }
    }
    std::size_t at = position_;
    while (at < size) {
        if (!printable[data[at]]) {
            break;
        }
        int columns = LineWidth();
        int column = screen_.GetCursorColumn();
        if (column >= columns) {
            if (!state_.insertMode && state_.autoWrap) {
                WrapLine();
                // The next line may be of another size.
                columns = LineWidth();
            } else {
                screen_.FlushRun(state_.insertMode);
                screen_.SetCursorColumn(columns - 1, true);
            }
            column = screen_.GetCursorColumn();
        }
        // The bytes that fit on the line.
        const std::size_t last = at + static_cast<std::size_t>(std::max(columns - column, 1));
        const std::size_t stop = std::min(size, last);
        const std::size_t end =
            firstEnd > at ? std::min(firstEnd, stop) : EndOfPrintableRun(at + 1, stop);
        if (direct) {
            screen_.PutRun(data + at, static_cast<int>(end - at), state_.rendition, size - at);
        } else {
            for (std::size_t i = at; i < end; ++i) {
                screen_.PutChar(data[i] & mask, state_.rendition, state_.insertMode, left, right);
            }
        }
        at = end;
        if (eager && state_.autoWrap && screen_.GetCursorColumn() >= columns) {
            position_ = at;
            WrapLine();
        }
    }
    if (at != start) {
        // Every byte of the run printed: REP repeats the last one.
        lastPrinted_ = CharacterCells{{static_cast<char>(data[at - 1] & mask), 0}, 1, false};
    }
    position_ = at;
}

void TermEmulator::UpdatePrintableBytes() {
    const BYTE* const ground = parser_.GetTables().ground;
    for (int byte = 0; byte < 0x100; ++byte) {
        const int b = byte & byteMask_;
        printable_[static_cast<std::size_t>(byte)] =
            b <= passThroughLimit_ && ground[b] == TERM_PRINT;
    }
    printableAscii_ = std::all_of(printable_.begin() + 0x20, printable_.begin() + 0x7F,
                                  [](bool prints) { return prints; });
    printableGround_ = ground;
    printableLimit_ = passThroughLimit_;
    printableMask_ = byteMask_;
}

// One received byte of a character: false while the character is incomplete.
bool TermEmulator::PrintChar(int b, int rendition, bool insert, bool offer) {
    IEncodingTransformer& transformer = session_.settings.GetEncodingTransformer();
    const BYTE byte = static_cast<BYTE>(b & 0xFF);
    if (!transformer.PushByte(byte)) {
        transformer.ResetInput();
        transformer.PushByte(byte);
    }
    char32_t ch = 0;
    if (!transformer.GetChar(ch)) {
        return false;
    }
    if (offer && observer_ != nullptr) {
        bool goOn;
        if (ch > 0xFFFF) {
            const char32_t v = ch - 0x10000;
            goOn = observer_->OnCharacterReceived(static_cast<char16_t>(0xD800 + (v >> 10)));
            goOn =
                observer_->OnCharacterReceived(static_cast<char16_t>(0xDC00 + (v & 0x3FF))) && goOn;
        } else {
            goOn = observer_->OnCharacterReceived(static_cast<char16_t>(ch));
        }
        if (!goOn) {
            stop_ = true;
        }
    }
    char bytes[4] = {};
    int count = 0;
    if (!transformer.GetDisplayBytes(bytes, count) || count < 1) {
        bytes[0] = '?';
        count = 1;
    }
    PrintCells(CellsOfCharacter(ch, bytes, count), rendition, insert);
    transformer.ResetInput();
    return true;
}

void TermEmulator::PrintCells(const CharacterCells& cells, int rendition, bool insert) {
    if (cells.count == 0) {
        // A zero-width character: the cursor stays.
        return;
    }
    lastPrinted_ = cells;
    const int count = cells.count;
    const int columns = LineWidth();
    if (screen_.GetCursorColumn() + count - 1 >= columns) {
        if (!insert && state_.autoWrap) {
            WrapLine();
        } else {
            // The character overwrites the end of the line; a two-cell one is pinned so
            // that both halves stay on it.
            screen_.FlushRun(insert);
            screen_.SetCursorColumn(std::max(columns - count, 0), true);
        }
    }
    // A single shift applies to one byte: the first of a two-cell character.
    Charset left = LeftCharset();
    const Charset right = RightCharset();
    if (cells.lineDrawing) {
        left = TermScreen::GetDecSpecialGraphics();
    }
    for (int i = 0; i < count; ++i) {
        screen_.PutChar(static_cast<BYTE>(cells.bytes[i]), rendition, insert, left, right);
        if (!cells.lineDrawing) {
            left = LeftCharset();
        }
    }
    if (cells.character != 0) {
        screen_.KeepCodePoint(cells.character, count);
    }
    if (EagerWrap(insert) && state_.autoWrap && screen_.GetCursorColumn() >= columns) {
        WrapLine();
    }
}

// REP: the character again, `count` times, each as if it were received (wrapping as it
// would), stored a line's worth at a time (a character kept by its code point too). Where
// the cursor stays at the end of the line (insert mode, no automatic wrap) every further
// repetition stores the same cells there, and once the repetitions can only scroll copies
// of what the scrolling region already shows (LeaveOutRepeatedLines, which compares the
// cells' bytes only, so not for a kept code point) those lines are left out: the screen
// ends as it would have.
void TermEmulator::RepeatLastCharacter(int count) {
    const CharacterCells cells = lastPrinted_;
    if (cells.count == 0) {
        return;
    }
    // A single shift applies to the first repetition only.
    if (count > 0 && (state_.singleShift2 || state_.singleShift3)) {
        PrintCells(cells, state_.rendition, state_.insertMode);
        --count;
    }
    const bool insert = state_.insertMode;
    const Charset left = cells.lineDrawing ? TermScreen::GetDecSpecialGraphics() : LeftCharset();
    CellPattern pattern;
    const bool inRuns = screen_.MakePattern(reinterpret_cast<const BYTE*>(cells.bytes), cells.count,
                                            state_.rendition, left, RightCharset(), pattern);
    // Wraps after a full line, leaving out the lines that only scroll copies.
    const auto wrap = [&] {
        if (cells.character == 0) {
            count = LeaveOutRepeatedLines(pattern, count);
        }
        WrapLine();
    };
    while (count > 0) {
        const int width = LineWidth();
        if (!inRuns || width < cells.count) {
            PrintCells(cells, state_.rendition, insert);
            --count;
            // Pinned to the end of the line, the cell is only written again.
            const bool pinned = width >= cells.count &&
                                screen_.GetCursorColumn() + cells.count - 1 >= width &&
                                (insert || !state_.autoWrap);
            if (count > 0 && pinned && (!EagerWrap(insert) || !state_.autoWrap)) {
                PrintCells(cells, state_.rendition, insert);
                return;
            }
            continue;
        }
        if (screen_.GetCursorColumn() + cells.count - 1 >= width) {
            if (insert || !state_.autoWrap) {
                // Pinned to the end of the line (unless an eager wrap moves on).
                PrintCells(cells, state_.rendition, insert);
                if (!EagerWrap(insert) || !state_.autoWrap) {
                    return;
                }
                --count;
                continue;
            }
            wrap();
            continue;
        }
        const int run = std::min((width - screen_.GetCursorColumn()) / cells.count, count);
        screen_.PutRepeated(pattern, run, insert, cells.character);
        count -= run;
        if (EagerWrap(insert) && state_.autoWrap && screen_.GetCursorColumn() >= width) {
            wrap();
        }
    }
}

// Before a wrap with `count` repetitions to come: when the wrap scrolls the region (the
// cursor is on its bottom row) and every row of the region is a full line of the pattern,
// the rows above wrapped, each whole line still to come only scrolls another copy through
// the region. They are left out, but for the last one when nothing follows it (the cursor
// then waits at its end); the scrollback gets fewer copies.
int TermEmulator::LeaveOutRepeatedLines(const CellPattern& pattern, int count) const {
    const int columns = screen_.GetColumns();
    const int perLine = columns / pattern.length;
    if (perLine * pattern.length != columns || count < perLine ||
        screen_.GetCursorRow() != screen_.GetScrollBottom() ||
        !screen_.IsRegionFilledWith(pattern)) {
        return count;
    }
    const int rest = count % perLine;
    return rest != 0 ? rest : perLine;
}

void TermEmulator::WrapLine() {
    screen_.WrapCursorLine();
    screen_.FlushRun(state_.insertMode);
    if (!printer_.IsControllerOn()) {
        session_.printing.PrintCursorLine('\n');
    }
    if (session_.log.IsLoggingText()) {
        session_.log.LogScreenLine();
        session_.log.ContinueLogLine();
    }
    screen_.SetCursorColumn(0, true);
    MoveToNextLine();
}

TermEmulator::Step TermEmulator::LineFeed(BYTE terminator) {
    FlushPending();
    if (!RunningText() && session_.pause.IsInputPaused()) {
        // Left unread until input resumes, so that the following text is neither lost
        // nor printed over this line.
        return Step::Incomplete;
    }
    if (jumpRows_ == 0 && !RunningText()) {
        JumpScroll();
    }
    if (!printer_.IsControllerOn()) {
        session_.printing.PrintCursorLine(terminator);
    }
    if (session_.log.IsLoggingText()) {
        session_.log.LogScreenLine();
    }
    MoveToNextLine();
    if (state_.newlineMode) {
        screen_.SetCursorColumn(0, true);
    }
    return Step::Done;
}

void TermEmulator::Bell() {
    if (bellBudget_ <= 0) {
        return;
    }
    --bellBudget_;
    if (options_.audioBell) {
        sound_->Beep();
    }
    if (options_.visualBell) {
        const bool reverse = screen_.IsReverseVideo();
        screen_.SetReverseVideo(!reverse);
        sleeper_->Sleep(kVisualBellMilliseconds);
        screen_.SetReverseVideo(reverse);
    }
}

void TermEmulator::HorizontalTab() {
    if (options_.displayTab) {
        const std::string text =
            session_.settings.GetEmulationText(EmulationTextOption::DisplayTabString);
        for (char c : text) {
            PrintChar(static_cast<BYTE>(c), state_.rendition, state_.insertMode, false);
        }
        session_.settings.GetEncodingTransformer().ResetInput();
        return;
    }
    FlushPending();
    screen_.SetCursorColumn(std::min(NextTabStop(), screen_.GetColumns() - 1), true);
}

int TermEmulator::NextTabStop() const {
    const int columns = screen_.GetColumns();
    const int last = std::min(columns, kTabStopCount) - 1;
    int column = screen_.GetCursorColumn() + 1;
    while (column <= last && state_.tabStops[column] == 0) {
        ++column;
    }
    return column <= last ? column : columns;
}

int TermEmulator::PreviousTabStop() const {
    const int limit = std::min(screen_.GetColumns(), kTabStopCount);
    int column = std::min(screen_.GetCursorColumn(), limit) - 1;
    while (column > 0 && state_.tabStops[column] == 0) {
        --column;
    }
    return std::max(column, 0);
}

// ANSI FF: the cursor line becomes the top line of the region.
void TermEmulator::FormFeed() {
    FlushPending();
    if (!printer_.IsControllerOn()) {
        session_.printing.PrintCursorLine('\f');
    }
    if (session_.log.IsLoggingText()) {
        session_.log.LogScreenLine();
    }
    const int row = screen_.GetCursorRow();
    if (row > 0) {
        screen_.ScrollUp(row);
    }
    screen_.SetCursorRow(0);
}
