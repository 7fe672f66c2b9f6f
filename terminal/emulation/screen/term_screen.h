// TermScreen: the character-cell model of one session's terminal: the visible rows and the
// scrollback behind them in one ring of TermLine records, the cursor with its pending run
// of printed characters, the scrolling region, the current colours, eight screen pages and
// one saved (alternate) screen.
//
// The interpreter writes into it, the display reads it to paint, select and copy, and the
// session creates, resizes and writes local messages into it. The screen never draws:
// every visible change is reported to the attached ITermDisplay (NullDisplay when none).
// It raises and reports nothing: positions are clamped and counts are limited to what can
// have an effect, so no input can index outside a line or keep the thread busy.
//
// Rows are numbered from 0 at the top of the visible screen; scrollback rows are negative
// (-1 the newest). Scrolling moves line pointers only: scrolling into the scrollback
// advances the ring base. Visible lines are allocated at construction; a scrollback slot
// gets its line only when a line first scrolls into it.
//
// Used only on the user-interface thread of the window that holds the session.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/strings.h"
#include "platform/format.h"
#include "platform/types.h"
#include "terminal/emulation/screen/known_rows.h"
#include "terminal/emulation/screen/row_edit.h"
#include "terminal/emulation/screen/term_display.h"
#include "terminal/emulation/screen/term_line.h"

// PutChar flag bits above the stored attribute byte.
constexpr int TERM_PUT_GRAPHICS_ALL = 0x100;      // with 0x400: every character but space + 0x80
constexpr int TERM_PUT_DISPLAY_CONTROLS = 0x400;  // a character below 0x20 is stored + 0x80

// EraseInDisplay modes beyond 0, 1 and 2.
constexpr int TERM_ERASE_SCROLLBACK = 1000;   // forget the scrollback only
constexpr int TERM_ERASE_ALL_NO_SAVE = 9999;  // mode 2 without pushing into the scrollback

constexpr int TERM_PAGE_COUNT = 8;

class TermScreen {
public:
    // A G-set table: 128 bytes, the characters that 0x00-0x7F (left table) or 0x80-0xFF
    // (right table) stand for.
    using Charset = const platform::BYTE*;

    // The DEC Special Graphics set: recognised by identity, its cells are stored unmapped
    // with the line-drawing attribute.
    static Charset GetDecSpecialGraphics();

    // rows, columns and lineCapacity are brought to at least 1, columns to at most the
    // capacity; scrollbackCapacity to at least 0.
    TermScreen(int rows, int columns, int lineCapacity, int scrollbackCapacity, bool colorArrays,
               bool schemeOverrides);
    TermScreen(const TermScreen&) = delete;
    TermScreen& operator=(const TermScreen&) = delete;
    ~TermScreen();

    // Attaches a display; null attaches NullDisplay.
    void SetDisplay(ITermDisplay* display);
    // The attached display (NullDisplay when none).
    ITermDisplay& GetDisplay() const { return *display_; }

    // --- Sizes --------------------------------------------------------------------------

    int GetRows() const { return rows_; }
    int GetColumns() const { return columns_; }
    int GetLineCapacity() const { return lineCapacity_; }
    int GetScrollbackCapacity() const { return scrollbackCapacity_; }
    // 0 without scrollback lines in use, else minus their count.
    int GetLowestUsedRow() const { return lowestUsedRow_; }
    // The column-mode width that the host chose last (80 or 132).
    int GetColumnMode() const { return columnMode_; }
    void SetColumnMode(int width) { columnMode_ = width == 132 ? 132 : 80; }

    // --- Lines --------------------------------------------------------------------------

    // The line of a row (negative rows reach into the scrollback). A row outside the ring,
    // or a scrollback slot that no line has reached yet, gives a shared blank line that
    // the caller must not change.
    TermLine* GetLine(int row);
    const TermLine* GetLine(int row) const;
    // The ring entry of a visible row (clamped to 0..rows-1), so that two rows can
    // exchange their lines.
    TermLine*& GetLineSlot(int row);

    // --- Printing -----------------------------------------------------------------------

    // Stores one character at the cursor column + pending run length and grows the run;
    // nothing is reported until FlushRun. A character at or past the column count is
    // dropped. Tables are Charsets or null.
    void PutChar(int ch, int flags, bool insert, Charset left, Charset right) {
        if ((flags & TERM_PUT_DISPLAY_CONTROLS) &&
            (ch < 0x20 || ((flags & TERM_PUT_GRAPHICS_ALL) && ch != ' '))) {
            ch += 0x80;
        }
        platform::BYTE attributes = static_cast<platform::BYTE>(flags);
        if (left || right) {
            MapCharset(ch, attributes, left, right);
        }
        const int column = cursorColumn_ + runLength_;
        if (static_cast<unsigned>(column) >= static_cast<unsigned>(columns_)) {
            return;
        }
        SettleRows();
        if (runLength_ == 0) {
            runStartChanges_ = changes_;
        }
        TermLine* line = ring_[RingIndex(cursorRow_)];
        if (insert) {
            line->InsertCells(column, column, columns_ - 1, foreground_, background_);
        }
        line->PutCell(column, static_cast<platform::BYTE>(ch), attributes, foreground_,
                      background_);
        ++runLength_;
    }
    // Stores a run of characters at the cursor column + pending run length and grows the
    // run by it: the same as PutChar for each byte without insert and without character
    // sets, but the cells of the run are stored at once. What does not fit before the
    // column count is dropped; returns the count stored. `readable` is how many bytes from
    // text on may be read (TermLine::PutCells).
    int PutRun(const platform::BYTE* text, int count, int flags, std::size_t readable = 0) {
        const int column = cursorColumn_ + runLength_;
        const int stored = std::clamp(columns_ - column, 0, std::max(count, 0));
        if (stored == 0) {
            return 0;
        }
        if (flags & TERM_PUT_DISPLAY_CONTROLS) {
            // Each character may be shifted: the per-character path decides.
            for (int i = 0; i < stored; ++i) {
                PutChar(text[i], flags, false, nullptr, nullptr);
            }
            return stored;
        }
        SettleRows();
        if (runLength_ == 0) {
            runStartChanges_ = changes_;
        }
        ring_[static_cast<std::size_t>(RingIndex(cursorRow_))]->PutCells(
            column, text, stored, static_cast<platform::BYTE>(flags), foreground_, background_,
            readable);
        runLength_ += stored;
        return stored;
    }
    // The last `cells` cells of the pending run hold a character that their bytes cannot:
    // they keep its code point (TermLine::SetCodePoint), the second of two as
    // TERM_WIDE_TRAIL. Cells that the run dropped past the column count keep nothing.
    void KeepCodePoint(char32_t ch, int cells) {
        const int column = cursorColumn_ + runLength_ - cells;
        if (column < 0 || cells < 1 || column + cells > columns_) {
            return;
        }
        TermLine* line = ring_[static_cast<std::size_t>(RingIndex(cursorRow_))];
        line->SetCodePoint(column, ch);
        for (int i = 1; i < cells; ++i) {
            line->SetCodePoint(column + i, TERM_WIDE_TRAIL);
        }
    }
    // Cells of the pending run from `column` on hold one-cell characters that their bytes
    // cannot: they keep their code points (TermLine::SetCodePoints), as KeepCodePoint does
    // for the last cells. Cells outside the pending run keep nothing.
    void KeepCodePointsAt(int column, const KeptCodePoint* kept, int count) {
        const int end = std::min(cursorColumn_ + runLength_, columns_);
        while (count > 0 && column + kept[count - 1].index >= end) {
            --count;
        }
        if (count == 0 || column + kept[0].index < cursorColumn_) {
            return;
        }
        ring_[static_cast<std::size_t>(RingIndex(cursorRow_))]->SetCodePoints(column, kept, count);
    }
    // The cells that PutChar stores for the bytes of one character (1 or 2), with the
    // current colours; false when its bytes would not share one attribute byte.
    bool MakePattern(const platform::BYTE* bytes, int length, int flags, Charset left,
                     Charset right, CellPattern& pattern) const;
    // Stores the pattern `repeats` times at the cursor column + pending run length and grows
    // the run: what PutChar does for each byte, with insert opening the cells first, and
    // with a code point `kept` (not 0) what KeepCodePoint does after each repetition. What
    // does not fit before the column count is dropped; returns the count of cells stored.
    int PutRepeated(const CellPattern& pattern, int repeats, bool insert, char32_t kept);
    // The scrolling region shows one run of the pattern: each of its rows holds the pattern
    // in its columns and nothing else (TermLine::IsFilledWith up to the last column), and
    // each but the bottom one is wrapped.
    bool IsRegionFilledWith(const CellPattern& pattern) const;
    // Every row holds the character in every column (attribute 0, the current colours), as if
    // it had been put from column 0 of each row; each row is reported. A screen that has not
    // changed since the same fill is left as it is. The cursor does not move.
    void FillScreen(platform::BYTE ch);
    // Marks the cursor row as continued on the next one (its wrapped flag).
    void WrapCursorLine();
    // Reports the pending run (RedrawCells up to its end, or with toEndOfLine up to the
    // line's last used column), moves the cursor column past it and returns its length.
    int FlushRun(bool toEndOfLine = false) { return runLength_ > 0 ? ReportRun(toEndOfLine) : 0; }
    int GetPendingRunLength() const { return runLength_; }
    // How many changes the lines have seen (TermLine::CountChangesIn): a run of cells
    // stored at once counts once.
    std::uint64_t GetChangeCount() const { return changes_; }

    // --- Cursor -------------------------------------------------------------------------

    int GetCursorRow() const { return cursorRow_; }
    // The size (TermLine::GetLineSize) of the cursor row's line; 0 while the row holds none.
    int GetCursorLineSize() const {
        ReadRow(cursorRow_);
        const TermLine* line = ring_[static_cast<std::size_t>(RingIndex(cursorRow_))];
        return line != nullptr ? line->GetLineSize() : 0;
    }
    // The cursor column including the pending run; columns means past the last column.
    int GetCursorColumn() const { return cursorColumn_ + runLength_; }
    // Clamped to 0..rows-1.
    void SetCursorRow(int row) {
        FlushRun();
        cursorRow_ = std::clamp(row, 0, rows_ - 1);
    }
    // With clamp limited to 0..columns-1 (0..columns/2-1 on a line whose size is not 0);
    // without clamp to 0..columns, columns being the pending-wrap position.
    void SetCursorColumn(int column, bool clamp) {
        FlushRun();
        int limit = columns_;
        if (clamp) {
            limit = GetCursorLineSize() != 0 ? std::max(columns_ / 2 - 1, 0) : columns_ - 1;
        }
        cursorColumn_ = std::clamp(column, 0, limit);
    }
    // At the scroll top the region scrolls down, else one row up if above row 0.
    void CursorUp();
    // At the scroll bottom the region scrolls up one line, else one row down if above the
    // last row.
    void CursorDown();
    // Count rows up or down without scrolling: up stops at the scrolling region's top when
    // the cursor is not above it, else at row 0; down at the region's bottom when the
    // cursor is not below it, else at the last row.
    void MoveCursorUp(int count);
    void MoveCursorDown(int count);
    // To a row and column (0-based, the column clamped to the line), or to a row with the
    // column kept; with origin the row counts from the scrolling region's top.
    void MoveCursorTo(int row, int column, bool origin) {
        MoveCursorToRow(row, origin);
        SetCursorColumn(column, true);
    }
    void MoveCursorToRow(int row, bool origin) { SetCursorRow(row + (origin ? scrollTop_ : 0)); }
    void SetCursorVisible(bool on) { cursorVisible_ = on; }
    bool IsCursorVisible() const { return cursorVisible_; }

    // --- Scrolling region and line moves ----------------------------------------------------

    // A top below 0 becomes 0, a bottom past the last row rows-1; an empty region becomes
    // the whole screen.
    void SetScrollRegion(int top, int bottom);
    int GetScrollTop() const { return scrollTop_; }
    int GetScrollBottom() const { return scrollBottom_; }

    // Scrolls the region up count times (into the scrollback when it has a capacity) and
    // adds the count to GetLinesScrolled. A count beyond the region and the scrollback has
    // no further effect and is reported as that limit.
    void ScrollUp(int count);
    // Blanks the cursor row as ScrollUp blanks a line that scrolls in (every cell in the
    // current colours, normal size).
    void RenewCursorRow();
    // Scrolls the region down count times (at most its height); the display is told once for
    // each line.
    void ScrollDown(int count = 1);
    // Only with the cursor row inside the region. The count is limited to the rows from the
    // cursor to the region's bottom, and LinesInserted / LinesDeleted report that limited
    // count, so that the display never moves more rows than the region has.
    void InsertLines(int count);
    void DeleteLines(int count);

    // --- Cells and erases ---------------------------------------------------------------

    void InsertCells(int count);
    void DeleteCells(int count);
    // The erases take the cursor at the pending-wrap position (column count) to be on the
    // last column, where it is shown. full is false for a selective erase, which keeps
    // protected characters and every attribute.
    //
    // count cells from the cursor column, up to the last column.
    void EraseCells(int count, bool full);
    // Mode 0 from the cursor to the end, 1 from the start to the cursor, else all.
    void EraseInLine(int mode, bool full);
    // Modes 0, 1, 2, TERM_ERASE_SCROLLBACK, TERM_ERASE_ALL_NO_SAVE (any other as 2). Mode 0
    // at the home position is mode 2. A full mode 2 of a whole-screen region first pushes
    // the screen into the scrollback when that is on and there is a capacity; the push
    // counts as a scroll in GetLinesScrolled.
    void EraseInDisplay(int mode, bool full);
    void EraseLines(int firstRow, int lastRow, bool repaint);
    // Blanks every row and homes the cursor.
    void Reset();
    // The line size of the cursor row.
    void SetLineSize(int size);

    // --- Colours and modes ----------------------------------------------------------------

    // -1 stays -1 with scheme overrides, else becomes 7 (foreground) or 0 (background).
    void SetForegroundColor(int index);
    void SetBackgroundColor(int index);
    int GetForegroundColor() const { return foreground_; }
    int GetBackgroundColor() const { return background_; }
    void SetColorMode(bool colorArrays, bool schemeOverrides);
    bool HasColorArrays() const { return colorArrays_; }
    bool GetSchemeOverrides() const { return schemeOverrides_; }

    // Whether a full-screen erase first pushes the screen into the scrollback.
    void SetEraseToScrollback(bool on) { eraseToScrollback_ = on; }
    bool GetEraseToScrollback() const { return eraseToScrollback_; }
    // The session and window code's name for SetEraseToScrollback ("Scroll To Clear").
    void SetScrollToClear(bool on) { SetEraseToScrollback(on); }

    bool IsReverseVideo() const { return reverseVideo_; }
    void SetReverseVideo(bool on);

    // --- Saved screen, pages, scrollback ---------------------------------------------------

    void SaveScreen();
    void RestoreScreen();
    // Stores the visible screen and cursor in the current page and shows page index
    // (0..7; others are ignored).
    void SwitchPage(int index);
    int GetCurrentPage() const { return currentPage_; }
    // Forgets every scrollback line.
    void ClearScrollback();

    // New rows, columns (at most the line capacity) and scrollback capacity; keeps the
    // bottom lines. Nothing is reported; the caller repaints.
    void Resize(int rows, int columns, int scrollbackCapacity);

    // --- Local text -----------------------------------------------------------------------

    // Formats a message-table style format ("%1!d!") with the inserts, converts it to the
    // ANSI code page and writes it as received text: CR, LF, wrap at the last column.
    void WriteText(std::u16string_view format, std::span<const platform::FormatArg> args);
    void WriteFormatted(std::u16string_view format,
                        std::initializer_list<platform::FormatArg> args = {}) {
        WriteText(format, std::span<const platform::FormatArg>(args.begin(), args.size()));
    }

    // --- Counters that a display reads to follow the text ---------------------------------

    // Lines that moved up through the scrolling region since the screen was made: every
    // ScrollUp and every full erase that pushed the screen into the scrollback adds its
    // count. A display that was away compares it with the value it noted, so that marks it
    // keeps on the text (a selection) follow the scrolls it did not see.
    std::int64_t GetLinesScrolled() const { return linesScrolled_; }
    // Line moves that such marks cannot follow: ScrollDown, InsertLines and DeleteLines
    // count one each.
    std::int64_t GetLineMoves() const { return lineMoves_; }

private:
    struct TermPage {
        std::vector<std::unique_ptr<TermLine>> lines;
        int cursorRow = 0;
        int cursorColumn = 0;
    };

    int RingSize() const { return static_cast<int>(ring_.size()); }
    // Ring index of a row in -scrollbackCapacity..rows-1.
    int RingIndex(int row) const {
        int index = ringBase_ + row;
        if (index < 0) {
            index += RingSize();
        } else if (index >= RingSize()) {
            index -= RingSize();
        }
        return index;
    }
    // The line of a ring slot, made blank when no line has reached the slot yet.
    TermLine*& EnsureSlot(int row);
    // GetLine without the pending edit.
    TermLine* LineOrBlank(int row);
    TermLine* NewLine() const;
    static void MapCharset(int& ch, platform::BYTE& attributes, Charset left, Charset right);
    void ScrollUpOne(int top);
    // The scrollback row just became the line's place: it keeps only its stored extent.
    void EnterScrollback(int row) {
        if (TermLine* line = ring_[static_cast<std::size_t>(RingIndex(row))]) {
            line->Compact();
        }
    }
    void EraseLine(TermLine& line);
    // The colours of the blank lines that a full erase makes now (KnownRows::key). Lines
    // without colour arrays keep no colours: one key serves every blank of them.
    std::uint64_t BlankKey() const {
        if (!colorArrays_) {
            return 0;
        }
        return std::uint64_t{1} << 32 |
               std::uint64_t{static_cast<std::uint16_t>(static_cast<std::int16_t>(foreground_))}
                   << 16 |
               std::uint64_t{static_cast<std::uint16_t>(static_cast<std::int16_t>(background_))};
    }
    // Whether the record of blank rows still holds for the colours of a full erase now; when
    // it does not it is forgotten and starts over with those colours.
    bool BlankRowsHold() {
        const std::uint64_t key = BlankKey();
        if (blankRows_.changes == changes_ && blankRows_.key == key) {
            return true;
        }
        blankRows_.Forget();
        blankRows_.key = key;
        return false;
    }
    // The record accounts for every change so far.
    void KeepBlankRows() { blankRows_.changes = changes_; }
    // One line of the region scrolled up: the records follow (pushed: into the scrollback).
    void FollowScrollUpOne(int top, int bottom, bool pushed, bool fillKnown);
    // Whether the record of blank rows accounts for every change so far (whatever colours).
    bool BlankRowsCurrent() const { return blankRows_.changes == changes_; }
    // After a change of the cursor row alone: the records that held before it (the flags)
    // hold again without that row.
    void ForgetCursorRow(bool blankKnown, bool fillKnown) {
        if (blankKnown) {
            blankRows_.Remove(cursorRow_);
            KeepBlankRows();
        }
        if (fillKnown) {
            filledRows_.Remove(cursorRow_);
            filledRows_.changes = changes_;
        }
    }
    // The pending run has changed the cursor row alone since it started: the records that
    // held at its start hold again without that row.
    void AccountRun() {
        ForgetCursorRow(blankRows_.changes == runStartChanges_,
                        filledRows_.changes == runStartChanges_);
        runStartChanges_ = changes_;
    }
    void EraseRowRange(int row, int first, int last, bool full);
    // EraseInDisplay of the whole screen (mode 2 and the modes that act as it).
    void EraseScreen(int mode, bool full);
    // `droppedBottom`: the blank rows at the bottom that a shrinking screen gives up.
    void RebuildRing(int rows, int scrollbackCapacity, int droppedBottom);
    // FlushRun of a pending run.
    int ReportRun(bool toEndOfLine);

    // --- The edit pending on every visible row (RowEdit) ---------------------------------

    // Every visible row receives the pending edit: before anything but a read of a row
    // changes or reads lines.
    void SettleRows() const {
        if (pendingStamp_ != 0) {
            SettleAllRows();
        }
    }
    void SettleAllRows() const;
    // A visible row that is about to be read receives the pending edit.
    void ReadRow(int row) const {
        if (pendingStamp_ != 0 && row >= 0 && row < rows_ &&
            rowStamps_[static_cast<std::size_t>(row)] != pendingStamp_) {
            ApplyPendingEdit(row);
        }
    }
    void ApplyPendingEdit(int row) const;
    // Every visible row is to receive the edit (after the one pending, if any): a change of
    // the screen that no line shows yet.
    void AddPendingEdit(const RowEdit& edit);
    // The scrollback holds in every slot the lines that the pending edit leaves: pushing the
    // screen into it changes none of its lines.
    bool ScrollbackHoldsPendingRows() const;
    // The whole screen moves into the scrollback (a full erase with the push): the ring's
    // base moves by the rows, whose lines keep what they hold.
    void PushScreen();

    ITermDisplay* display_;
    std::vector<TermLine*> ring_;
    int rows_;
    int columns_;
    int lineCapacity_;
    int scrollbackCapacity_;
    int lowestUsedRow_ = 0;
    // Ring index of row 0.
    int ringBase_ = 0;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    int runLength_ = 0;
    std::int64_t linesScrolled_ = 0;
    std::int64_t lineMoves_ = 0;
    bool cursorVisible_ = true;
    int scrollTop_ = 0;
    int scrollBottom_ = 0;
    bool reverseVideo_ = false;
    bool colorArrays_;
    bool schemeOverrides_;
    int foreground_ = TERM_DEFAULT_FOREGROUND;
    int background_ = TERM_DEFAULT_BACKGROUND;
    std::vector<std::unique_ptr<TermLine>> savedScreen_;
    int currentPage_ = 0;
    std::unique_ptr<TermPage> pages_[TERM_PAGE_COUNT];
    bool eraseToScrollback_ = true;
    int columnMode_ = 80;
    // What GetLine gives for rows that hold no line.
    mutable std::unique_ptr<TermLine> blankLine_;
    // Changes of the cells of every line (TermLine::CountChangesIn), and of which lines are
    // the visible rows (resize, pages, the saved screen).
    mutable std::uint64_t changes_ = 0;
    // The last FillScreen and the change count after it.
    std::optional<CellPattern> screenFill_;
    std::uint64_t screenFillChanges_ = 0;
    // The rows known to be blank, so that erases, scrolls and line moves over them do no
    // work per row.
    KnownRows blankRows_;
    // The rows above the region's bottom that a check found filled with a pattern, kept
    // through the scrolls and writes of a REP so that the next one need not read them.
    mutable KnownRows filledRows_;
    // The change count when the pending run stored its first cell.
    std::uint64_t runStartChanges_ = 0;
    // The edit that every visible row is still to receive, and its stamp (0: none); each
    // visible row's stamp of the edit it has received. The rows do not move while an edit
    // is pending: everything that moves them settles the rows first.
    mutable RowEdit pendingEdit_;
    mutable std::uint64_t pendingStamp_ = 0;
    std::uint64_t lastStamp_ = 0;
    mutable std::vector<std::uint64_t> rowStamps_;
    // The newest `count` scrollback lines are lines as `edit` leaves them, as long as the
    // change count and the scrolled lines are those noted.
    struct UniformScrollback {
        RowEdit edit;
        int count = 0;
        std::uint64_t changes = ~std::uint64_t{0};
        std::int64_t scrolled = -1;
        bool Holds(std::uint64_t changesNow, std::int64_t scrolledNow) const {
            return changes == changesNow && scrolled == scrolledNow;
        }
    };
    UniformScrollback uniformScrollback_;
};
