// TermEmulator: runs of printable bytes of a multi-byte encoding (UTF-8, double-byte code
// pages) in the ground state, without the per-byte step: converted by the transformer a
// run at a time where they can be, each character taking the cells that its width gives
// it (character_cells.h).
#include <algorithm>

#include "terminal/emulation/term_emulator.h"

using platform::BYTE;

inline const CharacterCells& TermEmulator::CachedCellsOf(char32_t ch, const char* bytes,
                                                         int count) {
    CachedCells& cached = cellsCache_[ch % cellsCache_.size()];
    if (cached.ch != ch) {
        cached.ch = ch;
        // A character without display bytes shows as '?'.
        cached.cells =
            count < 1 ? CellsOfCharacter(ch, "?", 1) : CellsOfCharacter(ch, bytes, count);
    }
    return cached.cells;
}

// One byte of a character through the transformer: false while the character is
// incomplete, else true with its cells (from the run's cache when the character came
// before).
inline bool TermEmulator::TakeEncodedByte(IEncodingTransformer& transformer, int b,
                                          CharacterCells& cells) {
    const BYTE byte = static_cast<BYTE>(b);
    if (!transformer.PutByte(byte)) {
        transformer.Reset();
        transformer.PutByte(byte);
    }
    char32_t ch = 0;
    if (!transformer.GetChar(ch)) {
        multiByteContinuation_ = true;
        return false;
    }
    char bytes[4] = {};
    int count = 0;
    if (!transformer.GetBytes(bytes, count)) {
        count = 0;
    }
    cells = CachedCellsOf(ch, bytes, count);
    transformer.Reset();
    multiByteContinuation_ = false;
    return true;
}

// Whole characters that each take one plain cell, as many as fit before the last column of
// the line, converted by the transformer in one call and stored as one run of the screen.
// False when not one character could be stored so (a control, a partial or malformed
// character, or one of no cells, of two or of line drawing comes first): the per-byte
// step takes that one.
bool TermEmulator::PrintConvertedRun(IEncodingTransformer& transformer, int columns,
                                     int& lastByte) {
    constexpr int kRoom = 128;
    const int room = std::min(columns - screen_.GetCursorColumn() - 1, kRoom);
    if (room <= 0) {
        return false;
    }
    ConvertedChar converted[kRoom];
    const std::size_t count = transformer.ConvertRun(input_ + position_, inputSize_ - position_,
                                                     converted, static_cast<std::size_t>(room));
    // Locals, since the stores below may alias any member.
    const BYTE* const ground = parser_.GetTables().ground;
    const BYTE* const input = input_;
    const int limit = passThroughLimit_;
    BYTE stored[kRoom];
    int storedCount = 0;
    std::size_t at = position_;
    for (std::size_t i = 0; i < count; ++i) {
        const ConvertedChar& character = converted[i];
        const BYTE first = input[at];
        if (ground[first] != TERM_PRINT) {
            break;
        }
        BYTE byte = first;
        if (first > limit) {
            const CharacterCells& cells =
                CachedCellsOf(character.ch, character.bytes, character.count);
            if (cells.count != 1 || cells.lineDrawing) {
                break;
            }
            byte = static_cast<BYTE>(cells.bytes[0]);
        }
        stored[storedCount++] = byte;
        at += character.length;
    }
    if (storedCount == 0) {
        return false;
    }
    screen_.PutRun(stored, storedCount, state_.rendition);
    position_ = at;
    lastByte = stored[storedCount - 1];
    return true;
}

// Prints the bytes from the read position on as long as the ground table (or a pending
// multi-byte character) makes them print, exactly as the per-byte step would: each
// character goes through the transformer once, bytes that it passes through unchanged are
// stored as they are while no character is pending, and a character that fits before the
// last column goes straight into the screen's pending run; where nothing maps, shifts,
// strips or inserts, whole characters are converted and stored a run at a time
// (PrintConvertedRun) and only the others take the per-byte path. Only used without an
// observer (which would be offered the decoded characters) and with no string front end
// open.
void TermEmulator::PrintEncodedRun() {
    IEncodingTransformer& transformer = session_.GetEncodingTransformer();
    const BYTE* const ground = parser_.GetTables().ground;
    const int limit = passThroughLimit_;
    int columns = LineWidth();
    // Runs of whole characters go to the screen at once when nothing maps, shifts, strips
    // or inserts their bytes.
    const bool direct =
        state_.g[state_.gl] == nullptr && state_.g[state_.gr] == nullptr && !state_.insertMode &&
        !state_.singleShift2 && !state_.singleShift3 && byteMask_ == 0xFF &&
        (state_.rendition &
         (EmulatorState::kRenditionDisplayControls | EmulatorState::kRenditionGraphicsAll)) == 0;
    // The last single-cell byte stored directly, for REP; kept in hand until the run ends.
    int lastByte = -1;
    while (position_ < inputSize_) {
        if (direct && !multiByteContinuation_ &&
            PrintConvertedRun(transformer, columns, lastByte)) {
            continue;
        }
        const int b = input_[position_] & byteMask_;
        if (ground[b] != TERM_PRINT && !(multiByteContinuation_ && b >= 0x20)) {
            break;
        }
        ++position_;
        int byte = b;
        if (multiByteContinuation_ || b > limit) {
            CharacterCells cells;
            if (!TakeEncodedByte(transformer, b, cells)) {
                continue;
            }
            if (cells.count != 1 || cells.lineDrawing) {
                // No cell, two cells or a line-drawing cell.
                if (cells.count != 0) {
                    lastByte = -1;
                }
                PrintCells(cells, state_.rendition, state_.insertMode);
                columns = LineWidth();
                continue;
            }
            byte = static_cast<BYTE>(cells.bytes[0]);
        }
        if (!state_.singleShift2 && !state_.singleShift3 &&
            screen_.GetCursorColumn() + 1 < columns) {
            // Neither a wrap before it nor an eager wrap after it.
            screen_.PutChar(byte, state_.rendition, state_.insertMode, state_.g[state_.gl],
                            state_.g[state_.gr]);
            lastByte = byte;
        } else {
            lastByte = -1;
            PrintCells(CharacterCells{{static_cast<char>(byte), 0}, 1, false}, state_.rendition,
                       state_.insertMode);
            columns = LineWidth();
        }
    }
    if (lastByte >= 0) {
        lastPrinted_ = CharacterCells{{static_cast<char>(lastByte), 0}, 1, false};
    }
}
