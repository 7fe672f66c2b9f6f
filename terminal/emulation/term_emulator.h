// TermEmulator: the escape-sequence interpreter of one session's connection.
//
// The session calls RunReceived from its receive pump with the received bytes (a receive
// source) and Run with texts of its own: the interpreter takes the bytes as a batch and
// offers each byte to the side channels that are open (user-defined keys,
// operating-system commands, host commands; the printer controller takes whole batches),
// then classifies it through its sequence parser (one table lookup) and hands the complete
// sequences to the dispatcher of their grammar (the VT/ANSI family, Wyse, termcap), which
// carries them out against the session's screen, the session (replies, printing, logging)
// and the window document; the interpreter is the dispatchers' core (modes and state,
// the reply path, the side channels). Runs of printable bytes bypass the per-byte loop:
// plain ones go straight into the screen, the characters of a multi-byte encoding through
// the encoding transformer into the screen's pending run; so do runs of ignored controls
// and control sequences that lie whole in the batch. The interpreter never waits: a
// sequence whose argument bytes have not all arrived is left unread and finished by a
// later run.
//
// Every number and string from the host is bounded: parameters saturate (sequence
// parser), counts are clamped to what can have an effect, colour and tab-stop indexes are
// checked, and collected strings are dropped at their channel's cap.
//
// Used only on the user-interface thread of the window that holds the session; no lock of
// its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "terminal/emulation/character_cells.h"
#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/emulation_tables.h"
#include "terminal/emulation/emulator_core.h"
#include "terminal/emulation/emulator_state.h"
#include "terminal/emulation/host_command_channel.h"
#include "terminal/emulation/operating_system_commands.h"
#include "terminal/emulation/pass_through_printer.h"
#include "terminal/emulation/printable_ascii_scan.h"
#include "terminal/emulation/receive_source.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/sequence_parser.h"
#include "terminal/emulation/sgr_colors.h"
#include "terminal/emulation/termcap_dispatcher.h"
#include "terminal/emulation/user_defined_keys.h"
#include "terminal/emulation/vt_dispatcher.h"
#include "terminal/emulation/wyse_dispatcher.h"

class TermEmulator final : private IEmulatorCore {
public:
    // Tab stops, one per column of the widest line the program allows.
    static constexpr int kTabStopCount = EmulatorState::kTabStopCount;
    // The longest operating-system command, device control string or host command.
    static constexpr int kMaxStringLength = SequenceParser::kMaxStringLength;
    // BEL actions that sound or flash in one run; a flood of BELs cannot stall the window.
    static constexpr int kBellsPerRun = 3;
    // The pause of the visual bell.
    static constexpr platform::DWORD kVisualBellMilliseconds = 150;

    // document and app may be null (local screens, tests). The session's parts are copied
    // (each is a reference to a part that outlives the interpreter).
    TermEmulator(IEmulationDocument* document, const TermSessionServices& session,
                 IEmulationApplication* app = nullptr);
    // The document and application of `host`, read at every call: its owner keeps it alive
    // as long as the interpreter and may point it elsewhere meanwhile.
    TermEmulator(const EmulationHost& host, const TermSessionServices& session);
    TermEmulator(const TermEmulator&) = delete;
    TermEmulator& operator=(const TermEmulator&) = delete;
    ~TermEmulator() override;

    // Interprets the received bytes until none are left (a sequence whose bytes have not
    // all arrived stays unread), consuming what it interpreted; while the printer
    // controller is on the printer stream reads the same source. The observer (may be
    // null) is offered every received character. The screen's display hears the batch
    // begin and end. A call from inside a run (a nested message loop) returns at once.
    void RunReceived(IReceiveSource& received, IReceiveObserver* observer = nullptr);
    // Interprets a zero-terminated narrow text of the session's own (a local message):
    // its bytes beyond ASCII always print, and a partial sequence of the host stays
    // pending. A call from inside a run returns at once.
    void Run(const char* text);

    // Chooses the tables of an emulation ("VT220", "Linux", "Xterm", "ANSI", "SCOANSI",
    // "VT102"; every other name the VT100 tables). "SCOANSI", "WYSE50" and "WYSE60" also
    // wrap eagerly. Another name that the session accepts as a selected termcap entry
    // selects that entry in the session's termcap and the termcap mode, in which Run
    // matches the entry's sequences instead of using the tables.
    void SelectEmulation(std::string_view name) override;
    // Full reset: modes, state, strings, tab stops every 8 columns, 7-bit introducers,
    // default colours.
    void Reset() override;
    // The mode reset of RIS and DECSTR.
    void ResetModes() override;

    // --- Modes the document's menu commands and the session read and set ----------------

    void SetKeypadMode(int mode) { state_.keypadApplication = mode; }
    int GetKeypadMode() const { return state_.keypadApplication; }
    void SetAutoWrap(bool on) { state_.autoWrap = on; }
    bool GetAutoWrap() const { return state_.autoWrap; }
    void SetCursorKeyMode(bool on) { state_.cursorKeysApplication = on; }
    bool GetCursorKeyMode() const { return state_.cursorKeysApplication; }
    void SetNewlineMode(bool on) { state_.newlineMode = on; }
    bool GetNewlineMode() const { return state_.newlineMode; }
    bool GetInsertMode() const { return state_.insertMode; }
    bool GetOriginMode() const { return state_.originMode; }

    // Whether a script's observer skips the bytes of control sequences.
    bool GetWaitForStringsIgnoresColor() const { return observerIgnoresControls_; }
    void SetWaitForStringsIgnoresColor(bool on) { observerIgnoresControls_ = on; }

    // The mouse tracking mode the host set: 0, 9, 1000 or 1002.
    int GetMouseTrackingMode() const { return state_.mouseTrackingMode; }
    bool IsMotionTracking() const {
        return state_.mouseTrackingMode >= 1001 && state_.mouseTrackingMode <= 1003;
    }

    int GetRendition() const { return state_.rendition; }

    // The bytes of whole control sequences read so far: jump scroll's scan ahead reads an
    // SGR only as far as its final byte, so each counts once.
    std::uint64_t GetParsedSequenceBytes() const { return parsedSequenceBytes_; }
    // The SGR sequences of the common forms whose parameters were worked out so far.
    std::uint64_t GetCommonSgrReads() const { return commonSgrReads_; }

    // --- Key sequences --------------------------------------------------------------------

    // The bytes of a VT key function (codes 119-164); empty for every other code.
    std::string GetKeySequence(int code) const;

    // --- Pass-through printing --------------------------------------------------------------

    // Whether a printer stream (a print job) is held.
    bool HasPrintSink() const { return printer_.HasPrintSink(); }
    bool IsPrinterControllerOn() const { return printer_.IsControllerOn(); }
    // "Disable Pass Through Printing" in force: the global option with "Use Global
    // Advanced Print Settings", else the session's.
    bool IsPassThroughDisabled() const { return printer_.IsDisabled(); }
    // Releases the printer stream when it finished an idle page.
    void ReleaseFinishedPrintJob() { printer_.ReleaseFinishedPrintJob(); }
    // Releases the printer stream unconditionally.
    void DropPrintSink() { printer_.DropPrintSink(); }

    // --- Hooks ----------------------------------------------------------------------------

    void SetSoundHook(ISoundHook& sound) { sound_ = &sound; }
    void SetSleeper(ISleeper& sleeper) { sleeper_ = &sleeper; }

private:
    // Reads `host`, or `own` (what the first constructor was given) when host is null; the
    // choice is made once ownHost_ exists, as no member may be named before construction.
    TermEmulator(const EmulationHost* host, const TermSessionServices& session,
                 const EmulationHost& own);

    using Charset = EmulatorState::Charset;

    // --- The core the dispatchers act on ----------------------------------------------------

    const EmulationOptions& Options() const override { return options_; }
    PassThroughPrinter& Printer() override { return printer_; }
    HostCommandChannel& HostCommands() override { return hostCommands_; }
    OperatingSystemCommands& OperatingSystemCommandChannel() override {
        return operatingSystemCommands_;
    }
    UserDefinedKeys& UserKeys() override { return userKeys_; }

    // --- Run loop and front ends (term_emulator.cpp) ----------------------------------------

    // The run's set-up and end, shared by both entry points.
    void BeginRun(IReceiveObserver* observer);
    void EndRun();
    // A text run reads its given bytes; a received run its source.
    bool RunningText() const { return source_ == nullptr; }
    bool RunBatch();
    Step StepByte(int b);
    // term_emulator_whole_sequence.cpp: ESC [ parameters final whole in the batch, in
    // one step at the read position (an ESC in the ground state); NotTaken leaves it to
    // the per-byte step.
    enum class WholeSequence { NotTaken, Done, Incomplete };
    WholeSequence RunWholeSequence();
    // ESC [ parameters final found whole in the batch: where it lies, its final and action,
    // and its parameters when they are all digits and ';' (few and small: `common`).
    static constexpr int kCommonSgrParameters = 8;
    static constexpr int kCommonSgrLargestValue = 255;
    struct WholeSequenceFound {
        std::size_t start = 0;
        std::size_t finalAt = 0;
        int finalByte = 0;
        int action = 0;
        int values[kCommonSgrParameters];
        int count = 0;
        bool common = false;
    };
    // Reads the sequence whose ESC is at `start`; false (nothing read) when the bytes from
    // there are not one that RunWholeSequence takes.
    bool FindWholeSequence(std::size_t start, WholeSequenceFound& found);
    // Carries out a sequence found at the read position.
    WholeSequence ApplyWholeSequence(const WholeSequenceFound& found);
    // term_emulator_common_sgr.cpp: a cursor position or an SGR of the common forms at the read
    // position, read by the scan of sequence_parameter_scan.h and carried out at once; false
    // (nothing read) leaves it to RunWholeSequence.
    bool RunScannedSequence();
    // The tables read ESC [ digits ; digits as the scan of sequence_parameter_scan.h does;
    // the last ones found so are remembered.
    bool TablesTakeParameterScan() {
        const EmulationTables& tables = parser_.GetTables();
        return (tables.csi == parameterScanTables_[2] && tables.escape == parameterScanTables_[1] &&
                tables.ground == parameterScanTables_[0]) ||
               CheckParameterScanTables();
    }
    bool CheckParameterScanTables();
    // term_emulator_common_sgr.cpp: an SGR with the given parameters (digits and ';' only
    // in the sequence, read while its final was sought) applied when each is one of the
    // common forms; false (nothing changed) otherwise. Longer sequences and larger values
    // are none of the common forms. Counted (GetCommonSgrReads).
    bool ApplyCommonSgr(const int* values, int count);
    bool SgrZeroResetsColors() const { return options_.sgrZeroResetsAnsiColor && !state_.scoAnsi; }
    // Skips the C0 controls from the read position on that the table ignores.
    void SkipIgnoredControls(const platform::BYTE* table);
    bool OfferToObserver(int action, int b);
    void FlushPending() override;
    // Closes the string channels: device control string, operating-system command, host
    // command.
    void CloseStrings() override;
    // Executes an action: one that takes argument bytes only when they have all arrived.
    Step Dispatch(int action, int b);
    // Makes the consumed part of the batch final now (for actions that hand the receive
    // buffer to someone else).
    void CommitInput();

    // --- Printing and line feeds (term_emulator_print.cpp) --------------------------------

    // True while the batch loop's fast paths hold (term_emulator.cpp).
    bool IsPlainGround() const;
    void PrintFastRun();
    // Fills printable_ for the ground table, pass-through limit and byte mask in force.
    void UpdatePrintableBytes();
    void EnsurePrintableBytes() {
        if (printableGround_ != parser_.GetTables().ground ||
            printableLimit_ != passThroughLimit_ || printableMask_ != byteMask_) {
            UpdatePrintableBytes();
        }
    }
    // The end of the run of printable_ bytes of the batch in [at, stop): the vector scan
    // where every ASCII byte prints, a table lookup per byte for the others.
    std::size_t EndOfPrintableRun(std::size_t at, std::size_t stop) const {
        while (at < stop) {
            if (printableAscii_) {
                at = EndOfPrintableAscii(input_, at, stop, inputSize_);
                if (at == stop) {
                    break;
                }
            }
            if (!printable_[input_[at]]) {
                break;
            }
            ++at;
        }
        return at;
    }
    // term_emulator_print_encoded.cpp
    void PrintEncodedRun();
    // The most characters that one converted run stores.
    static constexpr int kConvertedRunRoom = 128;
    // The cells of a converted run before they are stored: one byte each, and the code
    // points that the cells of characters beyond the display code page keep.
    struct ConvertedCells {
        platform::BYTE bytes[kConvertedRunRoom];
        int count = 0;
        KeptCodePoint kept[kConvertedRunRoom];
        int keptCount = 0;
    };
    bool PrintConvertedRun(IEncodingTransformer& transformer, int columns, CharacterCells& last);
    bool StoreConvertedCharacters(IEncodingTransformer& transformer, std::size_t& at,
                                  std::size_t end, int room, ConvertedCells& run);
    bool StoreUtf8Characters(IEncodingTransformer& transformer, std::size_t& at, std::size_t end,
                             int room, ConvertedCells& run);
    void CacheUtf8Character(IEncodingTransformer& transformer, const platform::BYTE* bytes,
                            int length, char32_t ch);
    bool TakeEncodedByte(IEncodingTransformer& transformer, int b, CharacterCells& cells);
    // The cells of a complete character from the run's cache, computed on a miss.
    const CharacterCells& CachedCellsOf(char32_t ch, const char* bytes, int count);
    bool PrintChar(int b, int rendition, bool insert, bool offer) override;
    // The cells of one character at the cursor, wrapping before them when they do not fit.
    void PrintCells(const CharacterCells& cells, int rendition, bool insert);
    void RepeatLastCharacter(int count) override;
    int LeaveOutRepeatedLines(const CellPattern& pattern, int count) const;
    // Eager wrap (the Wyse emulations always; SCO line wrap when not inserting): the cursor
    // moves to the next line as soon as the last column is written, instead of waiting past
    // the last column for the next character.
    bool EagerWrap(bool insert) const {
        return state_.wyse || ((options_.scoLineWrap || state_.scoAnsi) && !insert);
    }
    // The columns of the cursor row: half the screen's on a double-width or double-height
    // line, so that text wraps where the line ends on the screen.
    int LineWidth() const {
        const int columns = screen_.GetColumns();
        return screen_.GetCursorLineSize() != 0 ? std::max(columns / 2, 1) : columns;
    }
    void WrapLine();
    Step LineFeed(platform::BYTE terminator) override;
    // term_emulator_jump_scroll.cpp
    void JumpScroll();
    // At the start of a run: keeps the rows that a jump freed and the last run did not reach
    // while the screen and the cursor are as that run left them, else forgets them.
    void ResumeJumpRows();
    // The cursor down a line (a line feed or a wrap), a row that jump scroll freed blanked
    // again when the colours changed since.
    void MoveToNextLine();
    int CountJumpLineFeeds(std::size_t& at, int limit);
    std::size_t EndOfJumpUtf8Text(std::size_t at, std::size_t size) const;
    bool SkipJumpSgr(std::size_t& i, bool parameterScan) const;
    int CountTermcapJumpLineFeeds(std::size_t& at, int limit) const;
    void Bell() override;
    void HorizontalTab() override;
    // The next tab stop right of the cursor, or the column count when none comes before it.
    int NextTabStop() const override;
    // The last tab stop left of the cursor, or column 0 when none comes after it.
    int PreviousTabStop() const override;
    void FormFeed() override;

    // --- The dispatch of the tables (term_emulator.cpp) -------------------------------------

    // Ends the parser's sequence where the action ends it, prints, or hands the action to
    // the dispatcher of the grammar; a step that waits for bytes restores the parser.
    Step Execute(int action, int b);

    // --- Operations that more than one dispatcher uses (term_emulator_operations.cpp) ------

    void CursorBackTab() override;
    void EraseInDisplay(int mode, bool full, bool homeOnFull) override;
    void SwitchColumns(int columns) override;
    void SendAnswerback() override;
    // The printer controller on, and the screen printed, after the pending run.
    void StartPrinterController() override;
    void PrintScreen() override;
    void SendReply(const std::string& reply) override;
    Charset LeftCharset();
    Charset RightCharset() const { return state_.g[state_.gr]; }

    // --- The termcap mode's batches (term_emulator_termcap.cpp) -----------------------------

    // A batch in the termcap mode: bytes are matched against the entry's sequences instead
    // of being classified by the tables.
    bool RunTermcapBatch();
    bool RunTermcapBytes();
    Step TermcapByte(int b);
    void TraceTermcapByte(int b);

    // Tracing in this batch (asked once per batch, not per byte).
    bool termcapTracing_ = false;

    // --- Neighbours ---------------------------------------------------------------------

    // The host given at construction (the first constructor's own), then the one read.
    const EmulationHost ownHost_;
    const EmulationHost& host_;
    const TermSessionServices session_;
    TermScreen& screen_;
    ISoundHook* sound_;
    ISleeper* sleeper_;

    // --- Tables and state -----------------------------------------------------------------

    SequenceParser parser_;
    EmulatorState state_;

    bool multiByteContinuation_ = false;
    // The cells of the last character printed, which REP repeats.
    CharacterCells lastPrinted_;
    // The cells of the encoded characters met in this run, by code point (direct-mapped),
    // so that a repeated character costs one transformer call; emptied at the start of
    // each run, since the display code page may change between runs. 256 entries keep the
    // lowercase letters of Latin-1, Greek and Cyrillic apart.
    struct CachedCells {
        char32_t ch = kNoCharacter;
        CharacterCells cells;
    };
    static constexpr char32_t kNoCharacter = 0xFFFFFFFF;
    std::array<CachedCells, 256> cellsCache_{};
    // The entries filled since the cache was last emptied, each once: emptying it marks
    // only those, so that a run of plain bytes (a typed key's echo) touches none.
    std::array<std::uint8_t, 256> filledEntries_{};
    int filledCount_ = 0;
    // The cache entry that holds a character's cells when it holds them.
    CachedCells& CacheEntryOf(char32_t ch) { return cellsCache_[ch % cellsCache_.size()]; }
    bool stop_ = false;
    bool observerIgnoresControls_ = false;

    // --- The current run ------------------------------------------------------------------

    bool running_ = false;
    EmulationOptions options_;

    // --- The side channels ----------------------------------------------------------------

    HostCommandChannel hostCommands_;
    OperatingSystemCommands operatingSystemCommands_;
    UserDefinedKeys userKeys_;
    PassThroughPrinter printer_;

    // --- The dispatchers -------------------------------------------------------------------

    VtDispatcher vtDispatcher_;
    WyseDispatcher wyseDispatcher_;
    TermcapDispatcher termcapDispatcher_;
    IReceiveObserver* observer_ = nullptr;
    int bellBudget_ = 0;
    // The rows that the last jump freed below the cursor and the cursor has not entered yet,
    // and the colours in which they were freed. A run that ends before the line feeds that
    // the jump counted leaves them to the next run (ResumeJumpRows); jumpRowsChanges_ is the
    // screen's change count when the run ended.
    int jumpRows_ = 0;
    int jumpForeground_ = -1;
    int jumpBackground_ = -1;
    std::uint64_t jumpRowsChanges_ = 0;
    // Where the last jump-scroll scan of the batch stopped reading: no scan reads a byte
    // of the batch twice.
    std::size_t jumpScanEnd_ = 0;
    // Bytes of whole control sequences read so far (GetParsedSequenceBytes).
    std::uint64_t parsedSequenceBytes_ = 0;
    std::uint64_t commonSgrReads_ = 0;
    int byteMask_ = 0xFF;
    // The transformer's pass-through limit for this batch (PrintFastRun).
    int passThroughLimit_ = -1;
    // The transformer reads well-formed UTF-8 as its code points (DecodesUtf8).
    bool decodesUtf8_ = false;
    // The received bytes that PrintFastRun copies to the screen (masked, within the
    // pass-through limit, printing in the ground table), and what they were made for.
    std::array<bool, 256> printable_{};
    // Every byte 0x20-0x7E is among them: the vector scan finds the end of a run.
    bool printableAscii_ = false;
    const platform::BYTE* printableGround_ = nullptr;
    int printableLimit_ = -1;
    int printableMask_ = 0;
    // The ground, escape and CSI tables that CheckParameterScanTables last accepted.
    std::array<const platform::BYTE*, 3> parameterScanTables_{};
    // The received bytes of the current run; null while a text runs.
    IReceiveSource* source_ = nullptr;
    // The batch: bytes, the read position and what the completed steps used.
    const platform::BYTE* input_ = nullptr;
    std::size_t inputSize_ = 0;
    std::size_t position_ = 0;
    std::size_t committed_ = 0;
};
