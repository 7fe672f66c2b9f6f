// TermEmulator: runs of printable bytes of a multi-byte encoding (UTF-8, double-byte code
// pages) in the ground state, without the per-byte step; each character takes the cells
// that its width gives it (character_cells.h).
#include "terminal/emulation/term_emulator.h"

using platform::BYTE;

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
    CachedCells& cached = cellsCache_[ch % cellsCache_.size()];
    if (cached.ch != ch) {
        char bytes[4];
        int count = 1;
        if (!transformer.GetBytes(bytes, count) || count < 1) {
            bytes[0] = '?';
            count = 1;
        }
        cached.ch = ch;
        cached.cells = CellsOfCharacter(ch, bytes, count);
    }
    transformer.Reset();
    multiByteContinuation_ = false;
    cells = cached.cells;
    return true;
}

// Prints the bytes from the read position on as long as the ground table (or a pending
// multi-byte character) makes them print, exactly as the per-byte step would: each
// character goes through the transformer once, bytes that it passes through unchanged are
// stored as they are while no character is pending, and a character that fits before the
// last column goes straight into the screen's pending run. Only used without an observer
// (which would be offered the decoded characters) and with no string front end open.
void TermEmulator::PrintEncodedRun() {
    IEncodingTransformer& transformer = session_.GetEncodingTransformer();
    const BYTE* const ground = parser_.GetTables().ground;
    const int limit = passThroughLimit_;
    int columns = LineWidth();
    // The last single-cell byte stored directly, for REP; kept in hand until the run ends.
    int lastByte = -1;
    while (position_ < inputSize_) {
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
