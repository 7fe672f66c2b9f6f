// TermScreen: construction, the ring of lines, the pending run, the cursor, colours, modes
// and the selection points.
#include <algorithm>
#include <array>

#include "terminal/emulation/screen/term_screen.h"

using platform::BYTE;

namespace {

// The DEC Special Graphics set maps nothing: its cells keep their byte and are drawn as
// line-drawing glyphs. Only the table's identity matters.
constexpr std::array<BYTE, 128> MakeIdentitySet() {
    std::array<BYTE, 128> table{};
    for (int i = 0; i < 128; ++i) {
        table[static_cast<std::size_t>(i)] = static_cast<BYTE>(i);
    }
    return table;
}
constexpr std::array<BYTE, 128> kDecSpecialGraphics = MakeIdentitySet();

}  // namespace

// MapCharset recognises this set by comparing pointers, so every call has to return the same
// address; a copy with equal contents would be taken for an ordinary table.
TermScreen::Charset TermScreen::GetDecSpecialGraphics() {
    return kDecSpecialGraphics.data();
}

// Only the screen rows get lines here; scrollback slots stay null. With 24 rows and a scrollback
// of 1000 the ring has 1024 slots, 24 of them filled. The lower bounds of 1 keep the clamp of
// columns valid and give the screen at least one cell.
TermScreen::TermScreen(int rows, int columns, int lineCapacity, int scrollbackCapacity,
                       bool colorArrays, bool schemeOverrides)
    : display_(&NullDisplay::Instance()),
      rows_(std::max(rows, 1)),
      lineCapacity_(std::max(lineCapacity, 1)),
      scrollbackCapacity_(std::max(scrollbackCapacity, 0)),
      colorArrays_(colorArrays),
      schemeOverrides_(schemeOverrides) {
    columns_ = std::clamp(columns, 1, lineCapacity_);
    ring_.assign(static_cast<std::size_t>(rows_) + static_cast<std::size_t>(scrollbackCapacity_),
                 nullptr);
    ringBase_ = 0;
    for (int row = 0; row < rows_; ++row) {
        ring_[static_cast<std::size_t>(RingIndex(row))] = NewLine();
    }
    scrollBottom_ = rows_ - 1;
    rowStamps_.assign(static_cast<std::size_t>(rows_), 0);
    SetForegroundColor(-1);
    SetBackgroundColor(-1);
}

// The ring owns its lines through raw pointers; slots never filled are null, which delete accepts.
TermScreen::~TermScreen() {
    for (TermLine* line : ring_) {
        delete line;
    }
}

// A null display is replaced by the do-nothing instance, so display_ can be called everywhere
// without a test.
void TermScreen::SetDisplay(ITermDisplay* display) {
    display_ = display ? display : &NullDisplay::Instance();
}

// Each line is given the address of changes_, the counter that the cached facts about rows and
// fills are checked against. A line made any other way could change without making those facts
// stale.
TermLine* TermScreen::NewLine() const {
    auto* line = new TermLine(lineCapacity_, colorArrays_);
    line->CountChangesIn(&changes_);
    return line;
}

TermLine* TermScreen::GetLine(int row) {
    // The caller may change the line.
    if (row >= 0) {
        SettleRows();
    }
    return LineOrBlank(row);
}

const TermLine* TermScreen::GetLine(int row) const {
    ReadRow(row);
    return const_cast<TermScreen*>(this)->LineOrBlank(row);
}

// Valid rows run from -scrollbackCapacity_ to rows_ - 1. Other rows and empty slots share one
// blank line, so the result is never null, but writing to it stores nothing lasting.
TermLine* TermScreen::LineOrBlank(int row) {
    if (row >= -scrollbackCapacity_ && row < rows_) {
        if (TermLine* line = ring_[static_cast<std::size_t>(RingIndex(row))]) {
            return line;
        }
    }
    if (!blankLine_) {
        blankLine_.reset(NewLine());
    }
    TermLine& blank = *blankLine_;
    // Someone wrote into the shared blank line after all: make it blank again.
    if (blank.GetLastUsedColumn() >= 0 || blank.IsWrapped() || blank.GetLineSize() != 0 ||
        blank.HasColorArrays() != colorArrays_) {
        // This destroys the old blank line, so a pointer to it from an earlier call must not be
        // kept. The return below asks blankLine_ again because the reference above may now dangle.
        blankLine_.reset(NewLine());
    }
    return blankLine_.get();
}

// The row is not checked here, so callers pass one inside the ring. The result refers to the slot
// itself, which lets a caller exchange the line.
TermLine*& TermScreen::EnsureSlot(int row) {
    TermLine*& slot = ring_[static_cast<std::size_t>(RingIndex(row))];
    if (!slot) {
        slot = NewLine();
    }
    return slot;
}

TermLine*& TermScreen::GetLineSlot(int row) {
    SettleRows();
    return EnsureSlot(std::clamp(row, 0, rows_ - 1));
}

// The line-drawing tests come first because that set is also a non-null table and would otherwise
// be used as a plain lookup. On the right side 0xF1 becomes 0x71 with the attribute set; with an
// ordinary right table, 0xC1 reads entry 0x41.
void TermScreen::MapCharset(int& ch, BYTE& attributes, Charset left, Charset right) {
    const Charset dec = GetDecSpecialGraphics();
    if (left == dec && ch <= 0x7F) {
        attributes |= TERM_ATTR_LINE_DRAWING;
    } else if (right == dec && ch >= 0x80 && ch <= 0xFF) {
        ch -= 0x80;
        attributes |= TERM_ATTR_LINE_DRAWING;
    } else if (left && ch >= 0 && ch <= 0x7F) {
        ch = left[ch];
    } else if (right && ch >= 0x80 && ch <= 0xFF) {
        ch = right[ch - 0x80];
    }
}

// A pattern has one attribute value for both of its bytes. If the left set is line drawing and
// there is no right one, the bytes 0x71 0xE9 get different attributes and the result is false,
// with the pattern only partly filled in.
bool TermScreen::MakePattern(const BYTE* bytes, int length, int flags, Charset left, Charset right,
                             CellPattern& pattern) const {
    pattern.length = std::clamp(length, 1, 2);
    pattern.foreground = foreground_;
    pattern.background = background_;
    for (int i = 0; i < pattern.length; ++i) {
        // As PutChar stores the byte.
        int ch = bytes[i];
        // For example, 0x1B is kept as 0x9B; with TERM_PUT_GRAPHICS_ALL 'A' (0x41) also moves, to
        // 0xC1, and only the space stays.
        if ((flags & TERM_PUT_DISPLAY_CONTROLS) &&
            (ch < 0x20 || ((flags & TERM_PUT_GRAPHICS_ALL) && ch != ' '))) {
            ch += 0x80;
        }
        BYTE attributes = static_cast<BYTE>(flags);
        if (left || right) {
            MapCharset(ch, attributes, left, right);
        }
        if (i > 0 && attributes != pattern.attributes) {
            return false;
        }
        pattern.bytes[i] = static_cast<BYTE>(ch);
        pattern.attributes = attributes;
    }
    return true;
}

// Writes behind the pending run without moving the cursor, and returns cells, not repeats. With 80
// columns, the cursor at 70 and a run of 4, five repeats of a two-byte pattern want 10 cells but
// get the 6 that remain. The product is 64-bit so that a huge repeat count cannot overflow.
int TermScreen::PutRepeated(const CellPattern& pattern, int repeats, bool insert, char32_t kept) {
    const int column = cursorColumn_ + runLength_;
    const std::int64_t wanted = std::int64_t{std::max(repeats, 0)} * pattern.length;
    const int count = static_cast<int>(std::clamp<std::int64_t>(columns_ - column, 0, wanted));
    if (count == 0) {
        return 0;
    }
    SettleRows();
    // Taken before the run's first cells are written; later additions to the same run keep the
    // earlier count.
    if (runLength_ == 0) {
        runStartChanges_ = changes_;
    }
    TermLine& line = *ring_[static_cast<std::size_t>(RingIndex(cursorRow_))];
    if (insert) {
        line.InsertCells(column, column + count - 1, columns_ - 1, foreground_, background_);
    }
    line.FillCells(column, count, pattern);
    line.SetRepeatedCodePoint(column, count, pattern.length, kept);
    runLength_ += count;
    // A REP asks about the region before its run is reported.
    AccountRun();
    return count;
}

void TermScreen::WrapCursorLine() {
    SettleRows();
    // Both answers are needed before SetWrapped, since a change it counts would make the caches
    // look stale for every row rather than for this one.
    const bool blankKnown = BlankRowsCurrent();
    const bool fillKnown = filledRows_.changes == changes_;
    EnsureSlot(cursorRow_)->SetWrapped(true);
    ForgetCursorRow(blankKnown, fillKnown);
}

// The bottom row need only hold the pattern, while the rows above must also be wrapped. The bottom
// row is compared on each call; the answer for the others is remembered in filledRows_ until
// changes_ moves.
bool TermScreen::IsRegionFilledWith(const CellPattern& pattern) const {
    SettleRows();
    const TermLine* bottom = ring_[static_cast<std::size_t>(RingIndex(scrollBottom_))];
    if (bottom == nullptr || !bottom->IsFilledWith(pattern, columns_ - 1)) {
        return false;
    }
    const int last = columns_ - 1;
    const std::uint64_t key = pattern.Key(colorArrays_);
    if (filledRows_.changes == changes_ && filledRows_.key == key &&
        filledRows_.Covers(scrollTop_, scrollBottom_ - 1)) {
        return true;
    }
    // The rows above it: the ring's entries in order, in at most two spans; most lines of a
    // region so filled remember it.
    const auto filled = [&](const TermLine* line) {
        return line != nullptr && line->IsWrapped() &&
               (line->IsKnownFill(key, last) || line->IsFilledWith(pattern, last));
    };
    const auto start = static_cast<std::size_t>(RingIndex(scrollTop_));
    const auto count = static_cast<std::size_t>(scrollBottom_ - scrollTop_);
    // With 1024 slots, a start at 1020 and 23 rows, the first span takes 4 slots and the second
    // takes 19 from the ring's beginning.
    const std::size_t beforeWrap = std::min(count, ring_.size() - start);
    const auto first = ring_.begin() + static_cast<std::ptrdiff_t>(start);
    if (!std::all_of(first, first + static_cast<std::ptrdiff_t>(beforeWrap), filled) ||
        !std::all_of(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(count - beforeWrap),
                     filled)) {
        return false;
    }
    // Old ranges go first: they may belong to another pattern, and Covers would then vouch for
    // rows that were never compared with this one.
    filledRows_.Forget();
    filledRows_.Add(scrollTop_, scrollBottom_ - 1);
    filledRows_.key = key;
    filledRows_.changes = changes_;
    return true;
}

// The fill is queued as a pending edit, not written at once. The run is flushed first so that its
// text comes before the fill and not after it.
void TermScreen::FillScreen(BYTE ch) {
    FlushRun();
    CellPattern pattern;
    pattern.bytes[0] = ch;
    pattern.foreground = foreground_;
    pattern.background = background_;
    // Every row is reported, even when it still holds the last fill and the same fill
    // changes nothing.
    display_->RedrawRange(0, 0, rows_ - 1, columns_ - 1);
    if (screenFill_ == pattern && screenFillChanges_ == changes_) {
        return;
    }
    RowEdit fill;
    fill.fill = true;
    fill.pattern = pattern;
    AddPendingEdit(fill);
    screenFill_ = pattern;
    // Read after the edit is queued, so that a change counted while queuing does not make the next
    // identical fill look new.
    screenFillChanges_ = changes_;
}

// Ends the pending run: with the cursor at 10 and 5 cells pending, columns 10 to 14 are redrawn
// and the cursor moves to 15. A run that reaches the right edge leaves the cursor at columns_, one
// past the last cell.
int TermScreen::ReportRun(bool toEndOfLine) {
    SettleRows();
    AccountRun();
    const int count = runLength_;
    const int last =
        toEndOfLine ? ring_[static_cast<std::size_t>(RingIndex(cursorRow_))]->GetLastUsedColumn()
                    : cursorColumn_ + count - 1;
    display_->RedrawCells(cursorRow_, cursorColumn_, last);
    cursorColumn_ += count;
    runLength_ = 0;
    return count;
}

// Rows are zero-based and inclusive. A reversed region, or one wholly off the screen, selects the
// full screen: with 24 rows, a top of 30 exceeds the clamped bottom of 23.
void TermScreen::SetScrollRegion(int top, int bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, rows_ - 1);
    if (top > bottom) {
        top = 0;
        bottom = rows_ - 1;
    }
    scrollTop_ = top;
    scrollBottom_ = bottom;
}

// -1 asks for the default colour. It is kept as -1 only with schemeOverrides_, so that flag must
// be set before this is called.
void TermScreen::SetForegroundColor(int index) {
    foreground_ = index == -1 && !schemeOverrides_ ? TERM_DEFAULT_FOREGROUND : index;
}

void TermScreen::SetBackgroundColor(int index) {
    background_ = index == -1 && !schemeOverrides_ ? TERM_DEFAULT_BACKGROUND : index;
}

void TermScreen::SetColorMode(bool colorArrays, bool schemeOverrides) {
    // Pending edits are settled while the old colour mode still holds.
    SettleRows();
    uniformScrollback_.count = 0;
    // Every line changes, perhaps while a run is pending: nothing known about them holds.
    blankRows_.changes = filledRows_.changes = ~std::uint64_t{0};
    colorArrays_ = colorArrays;
    schemeOverrides_ = schemeOverrides;
    auto apply = [colorArrays](TermLine* line) {
        if (!line) {
            return;
        }
        // Switching off and on again resets every cell to 7 on 0.
        line->SetColorArrays(false);
        line->SetColorArrays(colorArrays);
    };
    for (TermLine* line : ring_) {
        apply(line);
    }
    // Lines outside the ring are switched too, so that saved screens and pages agree with
    // colorArrays_ when they are used again.
    for (auto& line : savedScreen_) {
        apply(line.get());
    }
    for (auto& page : pages_) {
        if (!page) {
            continue;
        }
        for (auto& line : page->lines) {
            apply(line.get());
        }
    }
    blankLine_.reset();
    if (colorArrays) {
        SetForegroundColor(-1);
        SetBackgroundColor(-1);
    } else {
        foreground_ = 0;
        background_ = 0;
    }
}

void TermScreen::SetReverseVideo(bool on) {
    if (on == reverseVideo_) {
        return;
    }
    reverseVideo_ = on;
    display_->RedrawAll();
}
