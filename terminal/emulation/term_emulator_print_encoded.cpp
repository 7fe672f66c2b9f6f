// TermEmulator: runs of printable bytes of a multi-byte encoding (UTF-8, double-byte code
// pages) in the ground state, without the per-byte step.
#include "terminal/emulation/term_emulator.h"

using platform::BYTE;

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
    while (position_ < inputSize_) {
        const int b = input_[position_] & byteMask_;
        if (ground[b] != TERM_PRINT && !(multiByteContinuation_ && b >= 0x20)) {
            break;
        }
        ++position_;
        char bytes[4];
        int count = 1;
        if (!multiByteContinuation_ && b <= limit) {
            bytes[0] = static_cast<char>(b);
        } else {
            const BYTE byte = static_cast<BYTE>(b);
            if (!transformer.PutByte(byte)) {
                transformer.Reset();
                transformer.PutByte(byte);
            }
            if (!transformer.GetBytes(bytes, count)) {
                multiByteContinuation_ = true;
                continue;
            }
            transformer.Reset();
            multiByteContinuation_ = false;
            if (count < 1) {
                bytes[0] = '?';
                count = 1;
            } else if (count > 2) {
                count = 2;
            }
        }
        if (count == 1 && !state_.singleShift2 && !state_.singleShift3 &&
            screen_.GetCursorColumn() + 1 < columns) {
            // Neither a wrap before it nor an eager wrap after it.
            screen_.PutChar(static_cast<BYTE>(bytes[0]), state_.rendition, state_.insertMode,
                            state_.g[state_.gl], state_.g[state_.gr]);
        } else {
            PrintBytes(bytes, count, state_.rendition, state_.insertMode);
            columns = LineWidth();
        }
    }
}
