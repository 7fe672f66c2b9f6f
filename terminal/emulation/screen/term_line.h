// TermLine: one line of a terminal screen: a character byte and an attribute byte per cell,
// optional 16-bit foreground and background colour indices per cell (present while the
// session uses ANSI colour), the wrapped and has-blink flags, the last used column and the
// line size.
//
// Characters are single bytes in the session's code page; a double-byte character of a
// multi-byte page occupies two adjacent cells. A character that the code page lacks keeps
// '?' in its byte cells and its code point in an array of code points beside them, which
// only a line holding such a character has (an East Asian wide one fills two cells: its
// code point, then TERM_WIDE_TRAIL). Every column argument is checked: reads
// outside the line give a blank cell and writes outside it do nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/types.h"

// Cell attribute bits (the interpreter composes them).
constexpr platform::BYTE TERM_ATTR_BOLD = 0x01;
constexpr platform::BYTE TERM_ATTR_UNDERLINE = 0x02;
constexpr platform::BYTE TERM_ATTR_BLINK = 0x04;
constexpr platform::BYTE TERM_ATTR_REVERSE = 0x08;
constexpr platform::BYTE TERM_ATTR_INVISIBLE = 0x10;
constexpr platform::BYTE TERM_ATTR_PROTECTED = 0x20;
constexpr platform::BYTE TERM_ATTR_LINE_DRAWING = 0x40;
constexpr platform::BYTE TERM_ATTR_WYSE_GRAPHICS = 0x80;

// The code point of the second cell of a two-cell character kept as a code point.
constexpr char32_t TERM_WIDE_TRAIL = 0x110000;
// Marks a unit of a find pattern (TermLine::FindPatternOf) that is a code point, not a byte.
constexpr char32_t TERM_FIND_CODE_POINT = 0x200000;

// Find flags.
constexpr platform::DWORD TERM_FIND_FORWARD = 0x01;
constexpr platform::DWORD TERM_FIND_WHOLE_WORD = 0x02;
constexpr platform::DWORD TERM_FIND_MATCH_CASE = 0x04;

// Colours of a blank cell of a line with colour arrays.
constexpr int TERM_DEFAULT_FOREGROUND = 7;
constexpr int TERM_DEFAULT_BACKGROUND = 0;

// A character that a cell keeps beyond its code page (TermLine::SetCodePoints): the cell's
// offset from the first column of a run, and the character.
struct KeptCodePoint {
    int index;
    char32_t ch;
};

// Cells that repeat one or two bytes, all with one attribute byte and one pair of colours
// (which count only on a line with colour arrays).
struct CellPattern {
    platform::BYTE bytes[2] = {};
    int length = 1;
    platform::BYTE attributes = 0;
    int foreground = TERM_DEFAULT_FOREGROUND;
    int background = TERM_DEFAULT_BACKGROUND;

    bool operator==(const CellPattern&) const = default;

    // The pattern as one number: equal numbers mean equal cells. The colours count only
    // with colours.
    std::uint64_t Key(bool colors) const {
        std::uint64_t key = std::uint64_t{bytes[0]} | std::uint64_t{bytes[1]} << 8 |
                            static_cast<std::uint64_t>(length == 2) << 16 |
                            std::uint64_t{attributes} << 24;
        if (colors) {
            key |= std::uint64_t{static_cast<std::uint16_t>(foreground)} << 32 |
                   std::uint64_t{static_cast<std::uint16_t>(background)} << 48;
        }
        return key;
    }
};

class TermLine {
public:
    // A blank line of cellCount cells (at least 1): spaces, attributes 0, colours 7 on 0
    // when it has colour arrays, not wrapped, no blink, last used column -1, line size 0.
    TermLine(int cellCount, bool colorArrays);
    // A deep copy (colour arrays only when the source has them).
    TermLine(const TermLine& other);
    TermLine& operator=(const TermLine&) = delete;
    ~TermLine();

    int GetCellCount() const { return cellCount_; }
    // How many cells the arrays hold: the cell count, or after Compact the cells up to the
    // extent.
    int GetStoredCellCount() const { return stored_; }
    // Frees the arrays' cells past the extent (the line left the screen for the
    // scrollback): they read as the blank tail they are. A write, or a reader of the raw
    // arrays, grows the line back to its cell count first.
    void Compact();

    // Allocates (blank colours 7 on 0) or frees both colour arrays.
    void SetColorArrays(bool on);
    bool HasColorArrays() const { return foreground_ != nullptr; }

    platform::BYTE GetChar(int column) const {
        return IsStored(column) ? chars_[column] : static_cast<platform::BYTE>(' ');
    }
    platform::BYTE GetAttributes(int column) const { return IsStored(column) ? attrs_[column] : 0; }
    void SetChar(int column, platform::BYTE ch);
    void SetAttributes(int column, platform::BYTE attributes);
    // 0 when the line has no colour arrays.
    int GetForeground(int column) const;
    int GetBackground(int column) const;
    // Only when the line has colour arrays.
    void SetCellColors(int column, int foreground, int background);

    // The character that a cell holds beyond its code page (TERM_WIDE_TRAIL for the second
    // cell of a wide one); 0 when the byte cell is the character.
    char32_t GetCodePoint(int column) const {
        return codePoints_ != nullptr && IsStored(column) ? codePoints_[column] : 0;
    }
    // Keeps the character of a cell that its byte cannot hold (the byte stays as it is); the
    // array of code points is made on the first one. Any later store into the cell forgets
    // it.
    void SetCodePoint(int column, char32_t ch);
    // The `count` cells from column on hold repetitions of one character of `length` cells
    // (1 or 2) that keeps its code point: the first cell of each keeps ch, the second of two
    // TERM_WIDE_TRAIL, as SetCodePoint for each cell would.
    void SetRepeatedCodePoint(int column, int count, int length, char32_t ch);
    // The cells at first + kept[i].index (in rising order) keep kept[i].ch, as SetCodePoint
    // for each would; those past the last cell keep nothing.
    void SetCodePoints(int first, const KeptCodePoint* kept, int count);
    bool HasCodePoints() const { return codePoints_ != nullptr; }

    int GetLastUsedColumn() const { return lastUsed_; }
    void SetLastUsedColumn(int column);
    // The wrapped flag is not a cell: setting it keeps a remembered fill, but a change of it
    // is counted (CountChangesIn).
    bool IsWrapped() const { return wrapped_; }
    void SetWrapped(bool on) {
        if (on != wrapped_ && changes_ != nullptr) {
            ++*changes_;
        }
        wrapped_ = on;
    }
    bool HasBlink() const { return hasBlink_; }
    void SetHasBlink(bool on) {
        Touch();
        hasBlink_ = on;
    }
    int GetLineSize() const { return lineSize_; }
    void SetLineSize(int size) {
        // No cell changes: what the arrays hold stays.
        const int stale = staleFillLast_;
        Touch();
        staleFillLast_ = stale;
        lineSize_ = static_cast<std::int8_t>(size);
    }

    // Every change of the line's cells, colour arrays, last used column, blink flag, wrapped
    // flag or size adds one to the counter (the screen's, which compares it to know that nothing
    // changed); null counts nothing. Copies count into the same counter.
    void CountChangesIn(std::uint64_t* counter) { changes_ = counter; }

    // Read access to the cell arrays for painting (cell-count entries; the colour arrays
    // are null without colour arrays). The blank tail is written out first, so the arrays
    // hold every cell as the per-cell getters report it.
    const platform::BYTE* GetChars() const {
        MaterializeTail();
        return chars_;
    }
    const platform::BYTE* GetAttributeArray() const {
        MaterializeTail();
        return attrs_;
    }
    const std::int16_t* GetForegroundArray() const {
        MaterializeTail();
        return foreground_;
    }
    const std::int16_t* GetBackgroundArray() const {
        MaterializeTail();
        return Backgrounds();
    }

    // Cells first..last: with full the attribute becomes 0 and (with colour arrays) the
    // colours the given ones; a cell keeps its character when its attribute is protected,
    // every other cell gets a space. The wrapped flag is cleared. With full, when the last
    // used column is not beyond last it becomes first - 1 (and below 0 the blink flag is
    // cleared). Without full (selective erase) attributes, colours and the last used
    // column stay.
    void Erase(int first, int last, int foreground, int background, bool full);
    // Opens blank cells first..last (which take the attribute of the cell at first and the
    // given colours), moving the cells from first up to the last used column right; what
    // moves past lastColumn is lost.
    void InsertCells(int first, int last, int lastColumn, int foreground, int background);
    // Removes cells first..last, moving the cells after them left up to the limit (columns
    // - 1 with colour arrays, else the last used column); the freed cells at the end become
    // spaces with the attribute of the last used cell and the given colours.
    void DeleteCells(int first, int last, int columns, int foreground, int background);

    // Copies the characters from first up to the last used column, at most maximum;
    // returns the count copied.
    int CopyText(char* destination, int first, int maximum) const;
    // CopyText, then line-drawing glyphs become ASCII ('+', '-', '_', '|'); with
    // translateBox the box-drawing bytes 0xB3..0xDA of the OEM page too.
    int CopyPlainText(char* destination, int first, int maximum, bool translateBox) const;
    // CopyPlainText of the cells first..last as UTF-16: the bytes in the code page, and the
    // characters that the line keeps as code points as themselves.
    std::u16string GetPlainTextW(int first, int last, bool translateBox,
                                 platform::UINT codePage) const;
    // The characters of columns first..last as bytes (clamped to the line).
    std::string GetText(int first, int last) const;
    // The characters of columns first..last (clamped to the line) as UTF-16: the bytes in
    // the code page, and the characters that the line keeps as code points as themselves
    // (a wide one once, for its two cells).
    std::u16string GetTextW(int first, int last, platform::UINT codePage) const;

    // The first and last column of the character that covers the column in that code
    // page: past the last used column both are the column itself.
    void GetDbcsCell(int column, platform::UINT codePage, int& first, int& last) const;
    // The columns of the whole characters that cover the span first..last: the byte range
    // of a column span in a code page.
    void GetDbcsRange(int firstColumn, int lastColumn, platform::UINT codePage, int& first,
                      int& last) const;

    // Searches the line for the pattern, converted to narrow text in the code page. Flags:
    // TERM_FIND_WHOLE_WORD, TERM_FIND_MATCH_CASE. Step is +1 (forward) or -1 (backward,
    // with the pattern given reversed). On a match start is its first position and end its
    // last (end - start = (length - 1) * step). Letters and digits are ASCII; case is
    // folded for ASCII letters only, never by the process locale. With whole word a
    // candidate inside a longer word is passed over and the search goes on in the line, so
    // that "abc" is found in "xabc abc".
    bool Find(std::u16string_view pattern, platform::DWORD flags, int step, int& start, int& end,
              platform::UINT codePage = 0) const;
    // The same with a pattern already in narrow text.
    bool FindBytes(std::string_view pattern, platform::DWORD flags, int step, int& start,
                   int& end) const;
    // A pattern as the cells hold it: each character a byte (two for a double-byte one) of
    // the code page, or TERM_FIND_CODE_POINT | the character when the code page lacks it.
    static std::u32string FindPatternOf(std::u16string_view pattern, platform::UINT codePage);
    // Find with such a pattern: a character kept as a code point matches its own code point
    // only (never the '?' its byte cell holds), and a wide one is matched with both of its
    // cells; start and end are the first columns of the matched characters at either end,
    // except that forward, end is the last column of the last one.
    bool FindCells(std::u32string_view pattern, platform::DWORD flags, int step, int& start,
                   int& end) const;

    // Stores count cells from column on with the characters of text, one attribute byte and
    // one pair of colours (stored only with colour arrays): what PutCell does cell by cell.
    // Cells that fall outside the line are not stored. `readable` is how many bytes from
    // text on may be read: with sixteen or more a short run is copied sixteen at a time.
    void PutCells(int column, const platform::BYTE* text, int count, platform::BYTE attributes,
                  int foreground, int background, std::size_t readable = 0);
    // PutCells of count cells that repeat the pattern (1 or 2 bytes) from its first byte on.
    void FillCells(int column, int count, const CellPattern& pattern);
    // Cells 0..last hold the pattern repeated from column 0, the line uses no cell after
    // them and its size is 0. A fill from column 0 that leaves nothing used after it, and
    // a line found so filled, are remembered until the line changes: asking again reads no
    // cell.
    bool IsFilledWith(const CellPattern& pattern, int last) const {
        return IsKnownFill(pattern.Key(foreground_ != nullptr), last) || ReadFill(pattern, last);
    }
    // The remembered part of IsFilledWith alone, for a pattern's key (CellPattern::Key with
    // this line's colour mode): true means filled, false means not known.
    bool IsKnownFill(std::uint64_t key, int last) const {
        return fillLast_ == last && fillKey_ == key;
    }
    // Hot path of the screen's PutChar: stores one cell, column already checked.
    void PutCell(int column, platform::BYTE ch, platform::BYTE attributes, int foreground,
                 int background) {
        const int filled = fillLast_;
        const std::uint64_t fillKey = fillKey_;
        const int stale = staleFillLast_;
        const int extent = extent_;
        Touch();
        if (stale >= column) {
            KeepStaleFill(stale, extent, column, &ch, 1, attributes, foreground, background);
        }
        if (column > extent_) {
            // Every field of the cell is written below; only a gap before it needs blanks.
            Reach(column - 1);
            extent_ = column;
        }
        chars_[column] = ch;
        attrs_[column] = attributes;
        if (codePoints_ != nullptr) {
            codePoints_[column] = 0;
        }
        if (attributes & TERM_ATTR_BLINK) {
            hasBlink_ = true;
        }
        if (foreground_) {
            foreground_[column] = static_cast<std::int16_t>(foreground);
            foreground_[stored_ + column] = static_cast<std::int16_t>(background);
        }
        if (column > lastUsed_) {
            lastUsed_ = column;
        }
        if (column == 0 || filled == column - 1) {
            KeepFill(filled, fillKey, column, &ch, 1, attributes, foreground, background);
        }
    }

private:
    // Cells column..column+count-1 were just written with the characters of text, one
    // attribute byte and one pair of colours, right after a remembered fill of cells
    // 0..filled (key fillKey) or from column 0: the fill is remembered up to their end when
    // they continue it, so that a line filled by several runs need not be read again.
    void KeepFill(int filled, std::uint64_t fillKey, int column, const platform::BYTE* text,
                  int count, platform::BYTE attributes, int foreground, int background);
    // Before cells column.. are written over arrays that held the pattern of staleFillKey_
    // in cells 0..stale (extent: the extent before the write): what the arrays still hold
    // afterwards, with all of them when the cells written are the pattern too.
    void KeepStaleFill(int stale, int extent, int column, const platform::BYTE* text, int count,
                       platform::BYTE attributes, int foreground, int background);
    // What the arrays still hold of a stale fill up to `stale` once a run from column on has
    // opened (extent: the extent before it), before the run's own cells count.
    int HeldBeforeRun(int stale, int extent, int column) const;
    // The same after FillCells of the pattern from column on.
    void KeepFill(int filled, std::uint64_t fillKey, int column, int count,
                  const CellPattern& pattern);
    // A change of the cells up to `last` that writes their code points: the code points,
    // made (all 0) on first use.
    char32_t* ChangeCodePoints(int last);
    // Every change of the cells: a compacted line grows back first, since the change writes
    // the arrays.
    void Touch() {
        if (stored_ < cellCount_) [[unlikely]] {
            Grow();
        }
        Forget();
    }
    // Every change: the remembered fill no longer holds, and the counter counts it.
    void Forget() {
        fillLast_ = -1;
        staleFillLast_ = -1;
        if (changes_ != nullptr) {
            ++*changes_;
        }
    }
    bool IsCell(int column) const {
        return static_cast<unsigned>(column) < static_cast<unsigned>(cellCount_);
    }
    // A cell up to the extent: its arrays hold it. Past the extent it is a blank.
    bool IsStored(int column) const { return column >= 0 && column <= extent_; }
    // Cells up to column become stored cells: a stale tail is blanked up to there first.
    void Reach(int column) {
        if (column > extent_) {
            if (tailStale_) {
                FillBlank(extent_ + 1, column);
            }
            extent_ = column;
        }
    }
    // The characters of count cells from column first (within the line) on, as the cells
    // read: the stored ones, then blanks.
    void CopyChars(char* destination, int first, int count) const;
    // The bytes of the cells from column `first` on as UTF-16 in the code page, with the
    // characters kept as code points in place of their bytes.
    std::u16string WithCodePoints(std::string_view bytes, int first, platform::UINT codePage) const;
    // Writes blanks of the tail colours into cells first..last of the arrays.
    void FillBlank(int first, int last) const;
    // Cells first..last (within the line) keep no code point.
    void ClearCodePoints(int first, int last) const {
        if (codePoints_ != nullptr && first <= last) {
            std::fill(codePoints_ + first, codePoints_ + last + 1, char32_t{0});
        }
    }
    // The start and end of a run of cells that is written whole (PutCells, FillCells): the
    // count cut to the line, false when nothing of it is on the line; then the attribute,
    // the colours and the line's marks.
    bool OpenRun(int column, int& count) {
        if (column < 0 || column >= cellCount_) {
            return false;
        }
        count = std::min(count, cellCount_ - column);
        if (count <= 0) {
            return false;
        }
        Touch();
        // The run writes every field of its cells; only a gap before it needs blanks.
        Reach(column - 1);
        return true;
    }
    // A run of at most sixteen cells with sixteen cells of room in every array from its
    // column on: stored sixteen at a time (short_runs.h).
    bool IsShortRun(int column, int count) const {
        return count <= 16 && column + 16 <= cellCount_;
    }
    void CloseRun(int column, int count, platform::BYTE attributes, int foreground, int background);
    // The line's marks after a run of cells first..last with the attribute: the run's cells
    // hold no kept characters any more.
    void MarkRun(int first, int last, platform::BYTE attributes) {
        if (attributes & TERM_ATTR_BLINK) {
            hasBlink_ = true;
        }
        ClearCodePoints(first, last);
        lastUsed_ = std::max(lastUsed_, last);
        extent_ = std::max(extent_, last);
    }
    // IsFilledWith from the cells themselves; remembers a fill it finds.
    bool ReadFill(const CellPattern& pattern, int last) const;
    // The arrays of a compacted line back to the cell count, the cells past the kept ones
    // blanks of the tail colours.
    void Grow() const;
    // Moves the arrays into a new block of `cells` cells, with colour arrays when `colors`,
    // that holds the first `keep` cells of each array the line has (the rest unset), and
    // frees the old block.
    void MoveCells(int cells, int keep, bool colors) const;
    // The background array: the second half of the colour arrays (null without them).
    std::int16_t* Backgrounds() const { return foreground_ ? foreground_ + stored_ : nullptr; }
    // Writes the blank tail into the arrays when they still hold erased cells there (or
    // hold none there: a compacted line).
    void MaterializeTail() const {
        if (stored_ < cellCount_) {
            Grow();
        }
        if (tailStale_) {
            FillBlank(extent_ + 1, cellCount_ - 1);
            tailStale_ = false;
        }
    }

    // The members are ordered so that no padding lies between them: a scrollback of many
    // short lines holds one of these records per line.
    int cellCount_;
    // The cells the arrays hold: cellCount_, or fewer while the line is compacted (never
    // fewer than extent_ + 1).
    mutable int stored_;
    // While fillLast_ >= 0, cells 0..fillLast_ are the pattern of fillKey_ repeated and
    // nothing is used after them (FillCells from column 0, or ReadFill); any other change
    // forgets it. Beside the fields IsFilledWith reads with it, so that one cache line
    // answers.
    mutable int fillLast_ = -1;
    // While staleFillLast_ >= 0, the arrays hold the pattern of staleFillKey_ repeated from
    // column 0 in cells 0..staleFillLast_, whatever the line shows there: a filled line
    // erased whole writes no cell and keeps them, and a fill of the same pattern over them
    // (a REP over lines that scroll in from a scrollback full of its copies) need write
    // none. Every change forgets it but for those that keep it on purpose.
    mutable int staleFillLast_ = -1;
    mutable std::uint64_t fillKey_ = 0;
    mutable std::uint64_t staleFillKey_ = 0;
    // One block (CellBlockBytes): stored_ characters, stored_ attribute bytes, then with
    // colour arrays stored_ foregrounds and stored_ backgrounds (Backgrounds()).
    mutable platform::BYTE* chars_ = nullptr;
    mutable platform::BYTE* attrs_ = nullptr;
    mutable std::int16_t* foreground_ = nullptr;
    // Present once a cell holds a character beyond the code page: stored_ code points.
    mutable char32_t* codePoints_ = nullptr;
    std::uint64_t* changes_ = nullptr;
    int lastUsed_ = -1;
    // Every cell beyond extent_ is a space with attribute 0 and the colours tailForeground_
    // on tailBackground_, whatever the arrays hold there: an erase to the end of the line
    // (and so the reuse of a scrolled-off line) only moves the extent and records the
    // colours. While tailStale_ the arrays past the extent may still hold erased cells;
    // they are blanked when a write reaches them or a reader asks for the raw arrays.
    int extent_ = -1;
    std::int16_t tailForeground_ = TERM_DEFAULT_FOREGROUND;
    std::int16_t tailBackground_ = TERM_DEFAULT_BACKGROUND;
    mutable bool tailStale_ = false;
    bool wrapped_ = false;
    bool hasBlink_ = false;
    // 0 (single width), 1 (double width), 2 and 3 (the top and bottom halves of double
    // height).
    std::int8_t lineSize_ = 0;
};
