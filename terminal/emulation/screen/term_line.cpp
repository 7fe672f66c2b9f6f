// TermLine: construction, cell access, colour arrays, erasing and moving cells.
#include "terminal/emulation/screen/term_line.h"

#include <algorithm>
#include <cstring>

#include "terminal/emulation/screen/short_runs.h"

using platform::BYTE;

namespace {

// The bytes of a block of a line's cells (TermLine's chars_): the characters and the
// attribute bytes, then with colours the foregrounds and the backgrounds (at an even
// offset, as they need).
std::size_t CellBlockBytes(int cells, bool colors) {
    const auto count = static_cast<std::size_t>(cells);
    return 2 * count + (colors ? 2 * count * sizeof(std::int16_t) : 0);
}

// The first `keep` entries of an array in a new one of `to` entries (the rest 0); the old
// one is freed.
char32_t* MoveCodePoints(char32_t* codePoints, int to, int keep) {
    auto* moved = new char32_t[static_cast<std::size_t>(to)]();
    std::copy_n(codePoints, keep, moved);
    delete[] codePoints;
    return moved;
}

}  // namespace

TermLine::TermLine(int cellCount, bool colorArrays)
    : cellCount_(std::max(cellCount, 1)), stored_(cellCount_) {
    MoveCells(cellCount_, 0, colorArrays);
    std::memset(chars_, ' ', static_cast<std::size_t>(cellCount_));
    std::memset(attrs_, 0, static_cast<std::size_t>(cellCount_));
    if (colorArrays) {
        std::fill_n(foreground_, cellCount_, static_cast<std::int16_t>(TERM_DEFAULT_FOREGROUND));
        std::fill_n(Backgrounds(), cellCount_, static_cast<std::int16_t>(TERM_DEFAULT_BACKGROUND));
    }
}

TermLine::TermLine(const TermLine& other)
    : cellCount_(other.cellCount_),
      stored_(other.stored_),
      fillLast_(other.fillLast_),
      fillKey_(other.fillKey_),
      changes_(other.changes_),
      lastUsed_(other.lastUsed_),
      extent_(other.extent_),
      tailForeground_(other.tailForeground_),
      tailBackground_(other.tailBackground_),
      tailStale_(other.tailStale_),
      wrapped_(other.wrapped_),
      hasBlink_(other.hasBlink_),
      lineSize_(other.lineSize_) {
    MoveCells(stored_, 0, other.HasColorArrays());
    std::memcpy(chars_, other.chars_, CellBlockBytes(stored_, other.HasColorArrays()));
    if (other.codePoints_) {
        codePoints_ = new char32_t[static_cast<std::size_t>(stored_)];
        std::copy_n(other.codePoints_, stored_, codePoints_);
    }
}

void TermLine::MoveCells(int cells, int keep, bool colors) const {
    const auto count = static_cast<std::size_t>(cells);
    auto* block = new platform::BYTE[CellBlockBytes(cells, colors)];
    auto* colours = colors ? reinterpret_cast<std::int16_t*>(block + 2 * count) : nullptr;
    if (chars_ != nullptr) {
        std::copy_n(chars_, keep, block);
        std::copy_n(attrs_, keep, block + count);
        if (colours != nullptr && foreground_ != nullptr) {
            std::copy_n(foreground_, keep, colours);
            std::copy_n(Backgrounds(), keep, colours + count);
        }
        delete[] chars_;
    }
    chars_ = block;
    attrs_ = block + count;
    foreground_ = colours;
    stored_ = cells;
}

void TermLine::Compact() {
    // The one place that decides what a compacted line keeps: the cells up to the extent,
    // since every cell past it reads as the blank tail whatever the arrays hold. They stay
    // in one block.
    const int keep = extent_ + 1;
    if (keep >= stored_) {
        return;
    }
    MoveCells(keep, keep, HasColorArrays());
    if (codePoints_ &&
        std::all_of(codePoints_, codePoints_ + keep, [](char32_t ch) { return ch == 0; })) {
        delete[] codePoints_;
        codePoints_ = nullptr;
    } else if (codePoints_) {
        codePoints_ = MoveCodePoints(codePoints_, keep, keep);
    }
    // No array holds an erased cell past the extent any more, nor a fill beyond it.
    tailStale_ = false;
    staleFillLast_ = std::min(staleFillLast_, extent_);
}

void TermLine::Grow() const {
    const int kept = stored_;
    MoveCells(cellCount_, kept, HasColorArrays());
    if (codePoints_) {
        codePoints_ = MoveCodePoints(codePoints_, cellCount_, kept);
    }
    FillBlank(kept, cellCount_ - 1);
}

TermLine::~TermLine() {
    delete[] chars_;
    delete[] codePoints_;
}

char32_t* TermLine::ChangeCodePoints(int last) {
    Touch();
    Reach(last);
    if (codePoints_ == nullptr) {
        codePoints_ = new char32_t[static_cast<std::size_t>(cellCount_)]();
    }
    return codePoints_;
}

void TermLine::SetCodePoint(int column, char32_t ch) {
    if (!IsCell(column)) {
        return;
    }
    if (ch == 0 && codePoints_ == nullptr) {
        // Nothing kept yet, nothing to keep: the cell changes all the same.
        Touch();
        Reach(column);
        return;
    }
    ChangeCodePoints(column)[column] = ch;
}

void TermLine::SetRepeatedCodePoint(int column, int count, int length, char32_t ch) {
    if (!IsCell(column) || count <= 0 || ch == 0) {
        return;
    }
    count = std::min(count, cellCount_ - column);
    char32_t* const codePoints = ChangeCodePoints(column + count - 1);
    for (int i = 0; i < count; ++i) {
        codePoints[column + i] = i % length == 0 ? ch : TERM_WIDE_TRAIL;
    }
}

void TermLine::SetCodePoints(int first, const KeptCodePoint* kept, int count) {
    while (count > 0 && !IsCell(first + kept[count - 1].index)) {
        --count;
    }
    if (count == 0 || !IsCell(first + kept[0].index)) {
        return;
    }
    char32_t* const codePoints = ChangeCodePoints(first + kept[count - 1].index);
    for (int i = 0; i < count; ++i) {
        codePoints[first + kept[i].index] = kept[i].ch;
    }
}

void TermLine::SetColorArrays(bool on) {
    if (on == HasColorArrays()) {
        return;
    }
    // Only the stored cells get colours: a compacted scrollback line stays compacted.
    Forget();
    MoveCells(stored_, stored_, on);
    if (!on) {
        return;
    }
    std::fill_n(foreground_, stored_, static_cast<std::int16_t>(TERM_DEFAULT_FOREGROUND));
    std::fill_n(Backgrounds(), stored_, static_cast<std::int16_t>(TERM_DEFAULT_BACKGROUND));
    tailForeground_ = TERM_DEFAULT_FOREGROUND;
    tailBackground_ = TERM_DEFAULT_BACKGROUND;
}

void TermLine::SetChar(int column, BYTE ch) {
    if (!IsCell(column)) {
        return;
    }
    Touch();
    Reach(column);
    chars_[column] = ch;
    ClearCodePoints(column, column);
}

void TermLine::SetAttributes(int column, BYTE attributes) {
    if (!IsCell(column)) {
        return;
    }
    Touch();
    Reach(column);
    attrs_[column] = attributes;
}

int TermLine::GetForeground(int column) const {
    if (!foreground_ || !IsCell(column)) {
        return 0;
    }
    return column <= extent_ ? foreground_[column] : tailForeground_;
}

int TermLine::GetBackground(int column) const {
    if (!Backgrounds() || !IsCell(column)) {
        return 0;
    }
    return column <= extent_ ? Backgrounds()[column] : tailBackground_;
}

void TermLine::SetCellColors(int column, int foreground, int background) {
    if (!foreground_ || !IsCell(column)) {
        return;
    }
    Touch();
    Reach(column);
    foreground_[column] = static_cast<std::int16_t>(foreground);
    Backgrounds()[column] = static_cast<std::int16_t>(background);
}

namespace {

// Copies of a few bytes where the short runs cannot be stored sixteen at a time (at the end
// of the line, from the end of a buffer): fixed-size moves that the compiler writes in
// place, overlapping where the count falls between two sizes, instead of a call into the C
// library for each.
inline void CopyCells(BYTE* destination, const BYTE* source, std::size_t count) {
    if (count > 32) {
        std::memcpy(destination, source, count);
    } else if (count >= 16) {
        std::memcpy(destination, source, 16);
        std::memcpy(destination + count - 16, source + count - 16, 16);
    } else if (count >= 8) {
        std::memcpy(destination, source, 8);
        std::memcpy(destination + count - 8, source + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(destination, source, 4);
        std::memcpy(destination + count - 4, source + count - 4, 4);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            destination[i] = source[i];
        }
    }
}

// Whether the run's characters are all one: its pattern, with the attribute and colours.
bool RunOfOneCharacter(const BYTE* text, int count, BYTE attributes, int foreground, int background,
                       CellPattern& pattern) {
    pattern.bytes[0] = text[0];
    pattern.attributes = attributes;
    pattern.foreground = foreground;
    pattern.background = background;
    return std::all_of(text + 1, text + count, [&](BYTE ch) { return ch == text[0]; });
}

}  // namespace

// Inline in its only callers (PutCells, FillCells): most runs are a few cells, whose stores cost
// no more than the call.
[[gnu::always_inline]] inline void TermLine::CloseRun(int column, int count, BYTE attributes,
                                                      int foreground, int background) {
    const auto cells = static_cast<std::size_t>(count);
    if (IsShortRun(column, count)) {
        FillShortRun(attrs_ + column, attributes, cells);
        if (foreground_) {
            FillShortColorRun(foreground_ + column, static_cast<std::int16_t>(foreground), cells);
            FillShortColorRun(Backgrounds() + column, static_cast<std::int16_t>(background), cells);
        }
    } else {
        std::memset(attrs_ + column, attributes, cells);
        if (foreground_) {
            std::fill_n(foreground_ + column, count, static_cast<std::int16_t>(foreground));
            std::fill_n(Backgrounds() + column, count, static_cast<std::int16_t>(background));
        }
    }
    MarkRun(column, column + count - 1, attributes);
}

void TermLine::PutCells(int column, const BYTE* text, int count, BYTE attributes, int foreground,
                        int background, std::size_t readable) {
    const int filled = fillLast_;
    const std::uint64_t fillKey = fillKey_;
    const int stale = staleFillLast_;
    const int extent = extent_;
    if (!OpenRun(column, count)) {
        return;
    }
    if (stale >= column) {
        KeepStaleFill(stale, extent, column, text, count, attributes, foreground, background);
    }
    if (IsShortRun(column, count) && readable >= kShortRun) {
        CopyShortRun(chars_ + column, text, static_cast<std::size_t>(count));
    } else {
        CopyCells(chars_ + column, text, static_cast<std::size_t>(count));
    }
    CloseRun(column, count, attributes, foreground, background);
    if (column == 0 || filled == column - 1) {
        KeepFill(filled, fillKey, column, text, count, attributes, foreground, background);
    }
}

int TermLine::HeldBeforeRun(int stale, int extent, int column) const {
    // A blank gap written before the run ends what the arrays hold at the old extent.
    return tailStale_ && column - 1 > extent ? std::min(stale, extent) : stale;
}

void TermLine::KeepFill(int filled, std::uint64_t fillKey, int column, const BYTE* text, int count,
                        BYTE attributes, int foreground, int background) {
    CellPattern pattern;
    if (RunOfOneCharacter(text, count, attributes, foreground, background, pattern)) {
        KeepFill(filled, fillKey, column, count, pattern);
    }
}

void TermLine::KeepStaleFill(int stale, int extent, int column, const BYTE* text, int count,
                             BYTE attributes, int foreground, int background) {
    int held = HeldBeforeRun(stale, extent, column);
    CellPattern pattern;
    const bool same = RunOfOneCharacter(text, count, attributes, foreground, background, pattern) &&
                      pattern.Key(foreground_ != nullptr) == staleFillKey_;
    if (!same) {
        held = std::min(held, column - 1);
    }
    staleFillLast_ = held;
}

void TermLine::KeepFill(int filled, std::uint64_t fillKey, int column, int count,
                        const CellPattern& pattern) {
    const int last = column + count - 1;
    const std::uint64_t key = pattern.Key(foreground_ != nullptr);
    // A two-byte pattern continues only where its first byte falls on an even column.
    const bool continues = column == 0 || (filled == column - 1 && key == fillKey &&
                                           (pattern.length == 1 || (column & 1) == 0));
    if (continues && lastUsed_ == last && lineSize_ == 0) {
        fillLast_ = last;
        fillKey_ = key;
    }
}

void TermLine::FillCells(int column, int count, const CellPattern& pattern) {
    const int filled = fillLast_;
    const std::uint64_t fillKey = fillKey_;
    const int stale = staleFillLast_;
    const std::uint64_t staleKey = staleFillKey_;
    const int extent = extent_;
    if (!OpenRun(column, count)) {
        return;
    }
    const int last = column + count - 1;
    if (stale >= column) {
        const int held = HeldBeforeRun(stale, extent, column);
        if (held >= last && staleKey == pattern.Key(foreground_ != nullptr) &&
            (pattern.length == 1 || (column & 1) == 0)) {
            // The arrays hold the run already: only the line's marks change.
            MarkRun(column, last, pattern.attributes);
            staleFillLast_ = held;
            if (column == 0 || filled == column - 1) {
                KeepFill(filled, fillKey, column, count, pattern);
            }
            return;
        }
        staleFillLast_ = std::min(held, column - 1);
    }
    if (pattern.length == 2) {
        for (int i = 0; i < count; ++i) {
            chars_[column + i] = pattern.bytes[i & 1];
        }
    } else {
        std::memset(chars_ + column, pattern.bytes[0], static_cast<std::size_t>(count));
    }
    CloseRun(column, count, pattern.attributes, pattern.foreground, pattern.background);
    if (column == 0 || filled == column - 1) {
        KeepFill(filled, fillKey, column, count, pattern);
    }
}

bool TermLine::ReadFill(const CellPattern& pattern, int last) const {
    if (lineSize_ != 0 || lastUsed_ != last || last < 0 || last > extent_) {
        // A line whose used cells run into its blank tail holds blanks there.
        return false;
    }
    const auto count = static_cast<std::size_t>(last + 1);
    if (codePoints_ != nullptr &&
        std::any_of(codePoints_, codePoints_ + count, [](char32_t ch) { return ch != 0; })) {
        return false;
    }
    if (pattern.length == 2) {
        for (std::size_t column = 0; column < count; ++column) {
            if (chars_[column] != pattern.bytes[column & 1]) {
                return false;
            }
        }
    } else if (chars_[0] != pattern.bytes[0] || std::memcmp(chars_, chars_ + 1, count - 1) != 0) {
        return false;
    }
    if (attrs_[0] != pattern.attributes || std::memcmp(attrs_, attrs_ + 1, count - 1) != 0) {
        return false;
    }
    // Each array holds one value when it equals itself shifted by one cell.
    const auto uniform = [count](const std::int16_t* colors, int color) {
        return colors[0] == color &&
               std::memcmp(colors, colors + 1, (count - 1) * sizeof(std::int16_t)) == 0;
    };
    if (foreground_ && (!uniform(foreground_, pattern.foreground) ||
                        !uniform(Backgrounds(), pattern.background))) {
        return false;
    }
    fillLast_ = last;
    fillKey_ = pattern.Key(foreground_ != nullptr);
    return true;
}

void TermLine::FillBlank(int first, int last) const {
    if (first > last) {
        return;
    }
    staleFillLast_ = std::min(staleFillLast_, first - 1);
    const auto count = static_cast<std::size_t>(last - first + 1);
    std::memset(chars_ + first, ' ', count);
    std::memset(attrs_ + first, 0, count);
    ClearCodePoints(first, last);
    if (foreground_) {
        std::fill_n(foreground_ + first, count, tailForeground_);
        std::fill_n(Backgrounds() + first, count, tailBackground_);
    }
}

void TermLine::SetLastUsedColumn(int column) {
    Touch();
    lastUsed_ = std::clamp(column, -1, cellCount_ - 1);
}

void TermLine::Erase(int first, int last, int foreground, int background, bool full) {
    // What the arrays hold of a fill, for an erase that writes no cell.
    const bool filled = fillLast_ >= 0;
    const int held = filled ? fillLast_ : staleFillLast_;
    const std::uint64_t heldKey = filled ? fillKey_ : staleFillKey_;
    Touch();
    wrapped_ = false;
    first = std::max(first, 0);
    last = std::min(last, cellCount_ - 1);
    if (first > last) {
        return;
    }
    if (full && lastUsed_ <= last) {
        lastUsed_ = first - 1;
        if (lastUsed_ < 0) {
            hasBlink_ = false;
        }
    }
    const auto fg = static_cast<std::int16_t>(foreground);
    const auto bg = static_cast<std::int16_t>(background);
    const bool sameTail = !foreground_ || (fg == tailForeground_ && bg == tailBackground_);
    if (full && first == 0 && last == cellCount_ - 1) {
        // A whole blank line keeps no code points: a reused line costs no more than new.
        delete[] codePoints_;
        codePoints_ = nullptr;
    }
    if (full && last == cellCount_ - 1 && first <= extent_ + 1) {
        // Everything from first on becomes the blank tail: no cell is written.
        if (first <= extent_ || !sameTail) {
            tailStale_ = true;
        }
        extent_ = first - 1;
        if (foreground_) {
            tailForeground_ = fg;
            tailBackground_ = bg;
        }
        staleFillLast_ = held;
        staleFillKey_ = heldKey;
        return;
    }

    // Cells beyond the extent are already blank with attribute 0, so only the cells up to
    // it need work, unless their colours must change.
    const int touched = std::min(last, extent_);
    if (full && touched >= first) {
        // The attribute goes first, so protected cells lose their character too.
        std::memset(attrs_ + first, 0, static_cast<std::size_t>(touched - first + 1));
        std::memset(chars_ + first, ' ', static_cast<std::size_t>(touched - first + 1));
        ClearCodePoints(first, touched);
    } else if (!full) {
        for (int column = first; column <= touched; ++column) {
            if (!(attrs_[column] & TERM_ATTR_PROTECTED)) {
                chars_[column] = ' ';
                ClearCodePoints(column, column);
            }
        }
    }
    if (full && foreground_) {
        // Blanks of other colours than the tail's are stored cells.
        const int colourEnd = sameTail ? touched : last;
        Reach(colourEnd);
        if (colourEnd >= first) {
            std::fill(foreground_ + first, foreground_ + colourEnd + 1, fg);
            std::fill(Backgrounds() + first, Backgrounds() + colourEnd + 1, bg);
        }
    }
}

void TermLine::InsertCells(int first, int last, int lastColumn, int foreground, int background) {
    lastColumn = std::min(lastColumn, cellCount_ - 1);
    if (first < 0 || first > lastColumn) {
        return;
    }
    Touch();
    MaterializeTail();
    last = std::clamp(last, first, lastColumn);
    if (lastUsed_ < first - 1) {
        lastUsed_ = first - 1;
    }
    // Cells first..lastUsed move to last+1 onwards, as many as fit up to lastColumn.
    const int width = last - first + 1;
    const int moved = std::max(0, std::min(lastUsed_, lastColumn - width) - first + 1);
    if (moved > 0) {
        std::memmove(chars_ + last + 1, chars_ + first, static_cast<std::size_t>(moved));
        std::memmove(attrs_ + last + 1, attrs_ + first, static_cast<std::size_t>(moved));
        if (foreground_) {
            std::memmove(foreground_ + last + 1, foreground_ + first,
                         static_cast<std::size_t>(moved) * sizeof(std::int16_t));
            std::memmove(Backgrounds() + last + 1, Backgrounds() + first,
                         static_cast<std::size_t>(moved) * sizeof(std::int16_t));
        }
        if (codePoints_) {
            std::memmove(codePoints_ + last + 1, codePoints_ + first,
                         static_cast<std::size_t>(moved) * sizeof(char32_t));
        }
    }
    ClearCodePoints(first, last);
    const BYTE attribute = attrs_[first];
    std::memset(chars_ + first, ' ', static_cast<std::size_t>(width));
    std::memset(attrs_ + first, attribute, static_cast<std::size_t>(width));
    if (foreground_) {
        std::fill_n(foreground_ + first, width, static_cast<std::int16_t>(foreground));
        std::fill_n(Backgrounds() + first, width, static_cast<std::int16_t>(background));
    }
    lastUsed_ = std::max(lastUsed_, last + moved);
    Reach(last + moved);
}

void TermLine::DeleteCells(int first, int last, int columns, int foreground, int background) {
    const int limit = std::min(foreground_ ? columns - 1 : lastUsed_, cellCount_ - 1);
    first = std::max(first, 0);
    last = std::min(last, limit);
    if (first > last) {
        return;
    }
    Touch();
    MaterializeTail();
    const int count = last - first + 1;
    const int moved = limit - last;
    if (moved > 0) {
        std::memmove(chars_ + first, chars_ + last + 1, static_cast<std::size_t>(moved));
        std::memmove(attrs_ + first, attrs_ + last + 1, static_cast<std::size_t>(moved));
        if (foreground_) {
            std::memmove(foreground_ + first, foreground_ + last + 1,
                         static_cast<std::size_t>(moved) * sizeof(std::int16_t));
            std::memmove(Backgrounds() + first, Backgrounds() + last + 1,
                         static_cast<std::size_t>(moved) * sizeof(std::int16_t));
        }
        if (codePoints_) {
            std::memmove(codePoints_ + first, codePoints_ + last + 1,
                         static_cast<std::size_t>(moved) * sizeof(char32_t));
        }
    }
    // The freed cells take the attribute of the last used cell after the move; an empty
    // line has none, and they get 0.
    const BYTE attribute = lastUsed_ >= 0 ? attrs_[lastUsed_] : 0;
    const int freed = limit - count + 1;
    ClearCodePoints(freed, limit);
    std::memset(chars_ + freed, ' ', static_cast<std::size_t>(count));
    std::memset(attrs_ + freed, attribute, static_cast<std::size_t>(count));
    if (foreground_) {
        std::fill_n(foreground_ + freed, count, static_cast<std::int16_t>(foreground));
        std::fill_n(Backgrounds() + freed, count, static_cast<std::int16_t>(background));
    }
    Reach(limit);
}
