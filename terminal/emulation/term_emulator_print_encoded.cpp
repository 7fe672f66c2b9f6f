// TermEmulator: runs of printable bytes of a multi-byte encoding (UTF-8, double-byte code
// pages) in the ground state, without the per-byte step: converted by the transformer a
// run at a time where they can be, each character taking the cells that its width gives
// it (character_cells.h).
#include <algorithm>

#include "terminal/emulation/term_emulator.h"
#include "terminal/emulation/utf8_well_formed.h"

using platform::BYTE;

inline const CharacterCells& TermEmulator::CachedCellsOf(char32_t ch, const char* bytes,
                                                         int count) {
    CachedCells& cached = CacheEntryOf(ch);
    if (cached.ch != ch) {
        if (cached.ch == kNoCharacter) {
            filledEntries_[static_cast<std::size_t>(filledCount_++)] =
                static_cast<std::uint8_t>(ch % cellsCache_.size());
        }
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
    if (!transformer.PushByte(byte)) {
        transformer.ResetInput();
        transformer.PushByte(byte);
    }
    char32_t ch = 0;
    if (!transformer.GetChar(ch)) {
        multiByteContinuation_ = true;
        return false;
    }
    char bytes[4] = {};
    int count = 0;
    if (!transformer.GetDisplayBytes(bytes, count)) {
        count = 0;
    }
    cells = CachedCellsOf(ch, bytes, count);
    transformer.ResetInput();
    multiByteContinuation_ = false;
    return true;
}

namespace {

// Appends cells to a converted run (its bytes and kept code points, from its counts on),
// with the counts, the ground table and the pass-through limit held here: the run's byte
// stores may alias any member, which would reload them for every cell. The counts go back
// to the run at the end of the appender's scope.
template <typename Run>
struct CellAppender {
    CellAppender(const BYTE* groundTable, int passThroughLimit, Run& converted)
        : ground(groundTable),
          limit(passThroughLimit),
          bytes(converted.bytes),
          kept(converted.kept),
          count(converted.count),
          keptCount(converted.keptCount),
          run(converted) {}
    CellAppender(const CellAppender&) = delete;
    CellAppender& operator=(const CellAppender&) = delete;
    ~CellAppender() {
        run.count = count;
        run.keptCount = keptCount;
    }

    const BYTE* const ground;
    const int limit;
    BYTE* const bytes;
    KeptCodePoint* const kept;
    int count;
    int keptCount;
    Run& run;

    // Appends the cell of a character whose first received byte is `first` (its cells, for
    // a byte beyond the pass-through limit), a character beyond the display code page
    // keeping its code point beside its cell; false when the character must end the run
    // (it does not print in the ground table, or takes no cells, two or a line-drawing one).
    bool Append(BYTE first, const CharacterCells* cells) {
        if (ground[first] != TERM_PRINT) {
            return false;
        }
        BYTE byte = first;
        if (first > limit) {
            if (cells->count != 1 || cells->lineDrawing) {
                return false;
            }
            if (cells->character != 0) {
                kept[keptCount++] = {count, cells->character};
            }
            byte = static_cast<BYTE>(cells->bytes[0]);
        }
        bytes[count++] = byte;
        return true;
    }
};

}  // namespace

// The converted characters of input bytes [at, end), at most room - run.count of them,
// appended to the run (CellAppender); `at` moves past those stored. False when the run
// must end before a character (CellAppender::Append). Well-formed UTF-8 is decoded here
// first where the transformer reads it so (StoreUtf8Characters).
bool TermEmulator::StoreConvertedCharacters(IEncodingTransformer& transformer, std::size_t& at,
                                            std::size_t end, int room, ConvertedCells& run) {
    if (decodesUtf8_) {
        if (!StoreUtf8Characters(transformer, at, end, room, run)) {
            return false;
        }
        if (at == end || run.count == room) {
            return true;
        }
    }
    ConvertedChar converted[kConvertedRunRoom];
    const std::size_t count = transformer.ConvertRun(input_ + at, end - at, converted,
                                                     static_cast<std::size_t>(room - run.count));
    CellAppender cells(parser_.GetTables().ground, passThroughLimit_, run);
    const BYTE* const input = input_;
    std::size_t next = at;
    bool whole = true;
    for (std::size_t i = 0; i < count && whole; ++i) {
        const ConvertedChar& character = converted[i];
        const BYTE first = input[next];
        const CharacterCells* const ofCharacter =
            first > cells.limit ? &CachedCellsOf(character.ch, character.bytes, character.count)
                                : nullptr;
        whole = cells.Append(first, ofCharacter);
        next += whole ? character.length : 0;
    }
    at = next;
    return whole;
}

// The well-formed UTF-8 characters (WellFormedUtf8At) at the front of input bytes
// [at, end), at most room - run.count of them, decoded here and appended to the run
// (CellAppender); the transformer is asked only for the display bytes of a character that
// the run's cache lacks, as ConvertRun gives them (CacheUtf8Character), between passes of
// the loop that stores cached characters without a call. Stops at a byte that starts no
// such character; false as CellAppender::Append.
bool TermEmulator::StoreUtf8Characters(IEncodingTransformer& transformer, std::size_t& at,
                                       std::size_t end, int room, ConvertedCells& run) {
    const BYTE* const input = input_;
    std::size_t next = at;
    bool whole = true;
    for (;;) {
        const BYTE* uncached = nullptr;
        int uncachedLength = 0;
        char32_t uncachedCh = 0;
        {
            CellAppender cells(parser_.GetTables().ground, passThroughLimit_, run);
            while (cells.count < room && next < end && whole) {
                const BYTE* const bytes = input + next;
                char32_t ch = 0;
                const int length = WellFormedUtf8At(bytes, end - next, ch);
                if (length == 0) {
                    break;
                }
                const CharacterCells* ofCharacter = nullptr;
                if (bytes[0] > cells.limit) {
                    const CachedCells& cached = CacheEntryOf(ch);
                    if (cached.ch != ch) {
                        uncached = bytes;
                        uncachedLength = length;
                        uncachedCh = ch;
                        break;
                    }
                    ofCharacter = &cached.cells;
                }
                whole = cells.Append(bytes[0], ofCharacter);
                next += whole ? static_cast<std::size_t>(length) : 0;
            }
        }
        if (uncached == nullptr) {
            break;
        }
        CacheUtf8Character(transformer, uncached, uncachedLength, uncachedCh);
    }
    at = next;
    return whole;
}

// Puts the cells of a well-formed UTF-8 character into the run's cache, with the display
// bytes that the transformer gives it.
void TermEmulator::CacheUtf8Character(IEncodingTransformer& transformer, const BYTE* bytes,
                                      int length, char32_t ch) {
    for (int i = 0; i < length; ++i) {
        transformer.PushByte(bytes[i]);
    }
    char display[4] = {};
    int count = 0;
    if (!transformer.GetDisplayBytes(display, count)) {
        count = 0;
    }
    transformer.ResetInput();
    CachedCellsOf(ch, display, std::min(count, 2));
}

// Whole characters that each take one cell, as many as fit before the last column of the
// line, stored as one run of the screen: the bytes that the transformer passes through
// unchanged are copied as they are, and each span of the others is converted by the
// transformer in one call. False when not one character could be stored so (a control, a
// partial or malformed character, or one of no cells, of two or of line drawing comes
// first): the per-byte step takes that one.
bool TermEmulator::PrintConvertedRun(IEncodingTransformer& transformer, int columns,
                                     CharacterCells& last) {
    const int room = std::min(columns - screen_.GetCursorColumn() - 1, kConvertedRunRoom);
    if (room <= 0) {
        return false;
    }
    EnsurePrintableBytes();
    const BYTE* const input = input_;
    const std::size_t size = inputSize_;
    const int limit = passThroughLimit_;
    ConvertedCells run;
    std::size_t at = position_;
    while (run.count < room && at < size) {
        const std::size_t stop = std::min(size, at + static_cast<std::size_t>(room - run.count));
        std::size_t end = at;
        if (printableAscii_) {
            end = CopyPrintableAscii(input, at, stop, run.bytes + run.count);
        }
        if (end < stop && printable_[input[end]]) {
            // Bytes beyond ASCII that pass through unchanged.
            const std::size_t more = EndOfPrintableRun(end, stop);
            std::copy(input + end, input + more, run.bytes + run.count + (end - at));
            end = more;
        }
        run.count += static_cast<int>(end - at);
        at = end;
        if (at == stop || input[at] <= limit) {
            // The line's room is full, the batch ends or a byte does not print.
            break;
        }
        // The bytes beyond the pass-through limit, as many as the room's characters can
        // take (a character of UTF-8 has at most four).
        const std::size_t spanLimit =
            std::min(size, at + 4 * static_cast<std::size_t>(room - run.count));
        std::size_t spanEnd = at + 1;
        while (spanEnd < spanLimit && input[spanEnd] > limit) {
            ++spanEnd;
        }
        if (!StoreConvertedCharacters(transformer, at, spanEnd, room, run)) {
            break;
        }
        if (at < spanEnd && run.count < room) {
            // The span ends inside a character (the trail bytes of a double-byte code page
            // may be ASCII), or the transformer leaves one to the per-byte calls: once more
            // over the rest of the batch.
            const std::size_t before = at;
            if (!StoreConvertedCharacters(transformer, at, size, room, run) || at == before) {
                break;
            }
        }
    }
    if (run.count == 0) {
        return false;
    }
    const int first = screen_.GetCursorColumn();
    screen_.PutRun(run.bytes, run.count, state_.rendition, sizeof run.bytes);
    screen_.KeepCodePointsAt(first, run.kept, run.keptCount);
    position_ = at;
    const BYTE lastByte = run.bytes[run.count - 1];
    last = CharacterCells{{static_cast<char>(lastByte), 0}, 1, false};
    if (run.keptCount > 0 && run.kept[run.keptCount - 1].index == run.count - 1) {
        last.character = run.kept[run.keptCount - 1].ch;
    }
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
    IEncodingTransformer& transformer = session_.settings.GetEncodingTransformer();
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
    // The last single cell stored directly, for REP; kept in hand until the run ends.
    CharacterCells last;
    while (position_ < inputSize_) {
        // A byte that does not print ends the run before any conversion is tried.
        const int b = input_[position_] & byteMask_;
        if (ground[b] != TERM_PRINT && !(multiByteContinuation_ && b >= 0x20)) {
            break;
        }
        if (direct && !multiByteContinuation_ && PrintConvertedRun(transformer, columns, last)) {
            continue;
        }
        ++position_;
        int byte = b;
        if (multiByteContinuation_ || b > limit) {
            CharacterCells cells;
            if (!TakeEncodedByte(transformer, b, cells)) {
                continue;
            }
            if (cells.count != 1 || cells.lineDrawing || cells.character != 0) {
                // No cell, two cells, a line-drawing cell or a character kept as itself.
                if (cells.count != 0) {
                    last = CharacterCells{};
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
            last = CharacterCells{{static_cast<char>(byte), 0}, 1, false};
        } else {
            last = CharacterCells{};
            PrintCells(CharacterCells{{static_cast<char>(byte), 0}, 1, false}, state_.rendition,
                       state_.insertMode);
            columns = LineWidth();
        }
    }
    if (last.count != 0) {
        lastPrinted_ = last;
    }
}
