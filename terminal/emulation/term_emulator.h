// TermEmulator: the escape-sequence interpreter of one session's connection.
//
// The session calls Run from its receive pump: the interpreter takes the received bytes
// as a batch and offers each byte to the side channels that are open (user-defined keys,
// operating-system commands, host commands; the printer controller takes whole batches),
// then classifies it through its sequence parser (one table lookup) and executes the
// complete sequences against the session's screen, the session (replies, printing,
// logging) and the window document. Runs of printable bytes bypass the per-byte loop:
// plain ones go straight into the screen, the characters of a multi-byte encoding through
// the encoding transformer into the screen's pending run. The interpreter never waits: a
// sequence whose argument bytes have not all arrived is left unread and finished by a
// later run.
//
// Every number and string from the host is bounded: parameters saturate (sequence
// parser), counts are clamped to what can have an effect, colour and tab-stop indexes are
// checked, and collected strings are dropped at their channel's cap.
//
// Used only on the user-interface thread of the window that holds the session, while the
// session's lock is held; no lock of its own.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/emulation_tables.h"
#include "terminal/emulation/host_command_channel.h"
#include "terminal/emulation/operating_system_commands.h"
#include "terminal/emulation/pass_through_printer.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/sequence_parser.h"
#include "terminal/emulation/sgr_colors.h"
#include "terminal/emulation/user_defined_keys.h"

class TermEmulator {
public:
    // Tab stops, one per column of the widest line the program allows.
    static constexpr int kTabStopCount = 1024;
    // The longest operating-system command, device control string or host command.
    static constexpr int kMaxStringLength = SequenceParser::kMaxStringLength;
    // BEL actions that sound or flash in one run; a flood of BELs cannot stall the window.
    static constexpr int kBellsPerRun = 3;
    // The pause of the visual bell.
    static constexpr platform::DWORD kVisualBellMilliseconds = 150;

    // Rendition bits above the stored attribute byte.
    static constexpr int kRenditionDisplayControls = TERM_PUT_DISPLAY_CONTROLS;  // SGR 11
    static constexpr int kRenditionGraphicsAll = TERM_PUT_GRAPHICS_ALL;          // SCO SGR 12

    // document and app may be null (local screens, tests).
    TermEmulator(IEmulationDocument* document, ITermSessionServices& session,
                 IEmulationApplication* app = nullptr);
    TermEmulator(const TermEmulator&) = delete;
    TermEmulator& operator=(const TermEmulator&) = delete;
    ~TermEmulator();

    // Interprets the received bytes until none are left, or, with a text, that
    // zero-terminated narrow text (the receive buffer is then not touched). The observer
    // (may be null) is offered every received character. A call from inside a run (a
    // nested message loop) returns at once.
    void Run(const char* text = nullptr, IReceiveObserver* observer = nullptr);

    // Chooses the tables of an emulation ("VT220", "Linux", "Xterm", "ANSI", "SCOANSI",
    // "VT102"; every other name the VT100 tables). "SCOANSI", "WYSE50" and "WYSE60" also
    // wrap eagerly. Another name that the session accepts as a selected termcap entry
    // selects that entry in the session's termcap and the termcap mode, in which Run
    // matches the entry's sequences instead of using the tables.
    void SelectEmulation(std::string_view name);
    // Full reset: modes, state, strings, tab stops every 8 columns, 7-bit introducers,
    // default colours.
    void Reset();
    // The mode reset of RIS and DECSTR.
    void ResetModes();

    // --- Modes the document's menu commands and the session read and set ----------------

    void SetKeypadMode(int mode) { keypadApplication_ = mode; }
    int GetKeypadMode() const { return keypadApplication_; }
    void SetAutoWrap(bool on) { autoWrap_ = on; }
    bool GetAutoWrap() const { return autoWrap_; }
    void SetCursorKeyMode(bool on) { cursorKeysApplication_ = on; }
    bool GetCursorKeyMode() const { return cursorKeysApplication_; }
    void SetNewlineMode(bool on) { newlineMode_ = on; }
    bool GetNewlineMode() const { return newlineMode_; }
    bool GetInsertMode() const { return insertMode_; }
    bool GetOriginMode() const { return originMode_; }

    // Whether a script's observer skips the bytes of control sequences.
    bool GetWaitForStringsIgnoresColor() const { return observerIgnoresControls_; }
    void SetWaitForStringsIgnoresColor(bool on) { observerIgnoresControls_ = on; }

    // The mouse tracking mode the host set: 0, 9, 1000 or 1002.
    int GetMouseTrackingMode() const { return mouseTrackingMode_; }
    bool IsMotionTracking() const {
        return mouseTrackingMode_ >= 1001 && mouseTrackingMode_ <= 1003;
    }

    int GetRendition() const { return rendition_; }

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
    using Charset = TermScreen::Charset;

    // How a step ended.
    enum class Step {
        Done,        // the step's bytes are consumed
        Incomplete,  // the step needs bytes that have not arrived: the run ends, nothing
                     // of the step is consumed
    };

    struct SavedCursor {
        int row = 0;
        int column = 0;
        int rendition = 0;
        bool originMode = false;
        bool autoWrap = true;
        Charset g[4] = {};
    };

    // --- Run loop and front ends (term_emulator.cpp) ----------------------------------------

    bool RunBatch();
    Step StepByte(int b);
    bool OfferToObserver(int action, int b);
    void FlushPending();
    // Executes an action: one that takes argument bytes only when they have all arrived.
    Step Dispatch(int action, int b);
    // Makes the consumed part of the batch final now (for actions that hand the receive
    // buffer to someone else).
    void CommitInput();

    // --- Printing and line feeds (term_emulator_print.cpp) --------------------------------

    void PrintFastRun();
    // Fills printable_ for the ground table, pass-through limit and byte mask in force.
    void UpdatePrintableBytes();
    // term_emulator_print_encoded.cpp
    void PrintEncodedRun();
    bool PrintChar(int b, int rendition, bool insert, bool offer);
    void PrintBytes(const char* bytes, int count, int rendition, bool insert);
    bool EagerWrap(bool insert) const;
    int LineWidth() const;
    void WrapLine();
    Step LineFeed(platform::BYTE terminator);
    // term_emulator_jump_scroll.cpp
    void JumpScroll();
    int CountJumpLineFeeds(std::size_t& at, int limit) const;
    bool SkipJumpSgr(std::size_t& i, int& foreground, int& background) const;
    int CountTermcapJumpLineFeeds(std::size_t& at, int limit) const;
    void Bell();
    void HorizontalTab();
    // The next tab stop right of the cursor, or the column count when none comes before it.
    int NextTabStop() const;
    // The last tab stop left of the cursor, or column 0 when none comes after it.
    int PreviousTabStop() const;
    void FormFeed();

    // --- Controls and escapes (term_emulator_controls.cpp) ----------------------------------

    Step Execute(int action, int b);
    Step ExecuteEscape(int action, int b);
    void EscapeSpace(std::string_view arguments);
    void Vt52Address(std::string_view arguments);
    void SaveCursor();
    void RestoreCursor();

    // --- CSI actions (term_emulator_csi.cpp) -------------------------------------------

    void ExecuteCsi(int action, int b);
    void CsiQuote(std::string_view arguments);
    void ScrollRegionSet();
    void CursorBackTab();
    void EraseInDisplay(int mode, bool full, bool homeOnFull);

    // --- SGR (term_emulator_sgr.cpp) ---------------------------------------------------

    void SelectGraphicRendition();
    // The attributes of a parameter; its colours are ApplySgrColor's (sgr_colors.h).
    void ApplyRendition(int parameter);
    void ScoSelectGraphicRendition();
    // Whether SGR 0 resets the colours too.
    bool SgrZeroResetsColors() const;
    void SetColors(const SgrColors& colors);

    // --- Modes (term_emulator_modes.cpp) -------------------------------------------------

    void SetModes(bool set);
    void SetDecModes(bool set);
    void SetDecMode(int mode, bool set);
    void SwitchColumns(int columns);
    void ExecuteHash(int action, int b);

    // --- Character sets (term_emulator_charsets.cpp) -------------------------------------

    static Charset CharsetForFinal(int final);
    static Charset DefaultCharset(std::string_view defaultScs);
    void Designate(int final);
    Charset LeftCharset();
    Charset RightCharset() const { return g_[gr_]; }

    // Closes the string channels: device control string, operating-system command, host
    // command.
    void CloseStrings();

    // --- Replies and pass-through printing (term_emulator_replies.cpp) ---------------------

    void ReplyDeviceAttributes(int action, bool escZ);
    void ReplySecondaryDeviceAttributes();
    void ReplyStatusReport(int action);
    void ReplyTerminalParameters();
    void SendAnswerback();
    void MediaCopy(int action);
    // The printer controller on, and the screen printed, after the pending run.
    void StartPrinterController();
    void PrintScreen();
    // The cursor position that reports give, 1-based (row relative to the scrolling
    // region in origin mode).
    int ReportRow() const;
    int ReportColumn() const;
    void SendReply(const std::string& reply);

    // --- Wyse 50 and 60 (term_emulator_wyse*.cpp) --------------------------------------------

    // Rows and columns of the addressing commands and the cursor read-back are biased by a
    // space.
    static constexpr int kWyseBias = 0x20;

    // True when the action is a Wyse action (step receives its result).
    // True when the action is a Wyse action; the arguments are the parser's.
    bool ExecuteWyse(int action, int b, std::string_view arguments);
    void WyseAddress(std::string_view arguments);
    void WyseAddressDecimal(std::string_view arguments);
    void WyseGraphic(std::string_view arguments);
    void WyseScreenFeature(int x);
    void WyseSelectAttribute(int action, int code);
    void WyseEscapeC(std::string_view arguments);
    void WyseBox(std::string_view corner);
    void WysePage(std::string_view arguments);
    void WyseFunctionKey(std::string_view arguments);
    void WyseEscapeZ(std::string_view arguments);
    void WysePrintControl(int b);
    void WyseClear(bool unprotectedOnly);
    void WyseSwitchPage(int page);
    void WyseProgramKey(std::string_view text);
    // The rendition with a Wyse attribute code applied (0x30-0x3F, 0x70-0x7E; any other
    // code leaves it as it is).
    static int WyseAttribute(int rendition, int code);

    bool wyseProtectMode_ = false;
    // The rendition kept with each page while another page is shown.
    std::array<int, TERM_PAGE_COUNT> wysePageRenditions_{};

    // --- Termcap emulations (term_emulator_termcap.cpp) --------------------------------------

    // The longest sequence the termcap mode waits for; a longer one is dropped, so that a
    // sequence that never completes cannot hold the output.
    static constexpr std::size_t kMaxTermcapSequence = 128;

    // Enters the termcap mode when the session accepts the name as a selected termcap
    // entry, else leaves it.
    void SelectTermcap(std::string_view name);
    // A batch in the termcap mode: bytes are matched against the entry's sequences instead
    // of being classified by the tables.
    bool RunTermcapBatch();
    bool RunTermcapBytes();
    Step TermcapByte(int b);
    Step ExecuteTermcapAction(std::uint32_t identifier, std::string_view sequence,
                              std::string_view capability, int b);
    void TermcapTab();
    void TraceTermcapByte(int b);

    // The session's termcap while a termcap entry is the emulation, else null.
    Termcap* termcap_ = nullptr;
    // The bytes received since the last sequence ended.
    std::string termcapPending_;
    // Attribute bits of printed cells: 0x01 bold, 0x02 underline, 0x04 blink, 0x08
    // reverse, 0x10 invisible, 0x40 line drawing.
    int termcapRendition_ = 0;
    // Tracing in this batch (asked once per batch, not per byte).
    bool termcapTracing_ = false;

    // --- Neighbours ---------------------------------------------------------------------

    IEmulationDocument* document_;
    ITermSessionServices& session_;
    IEmulationApplication* app_;
    TermScreen& screen_;
    ISoundHook* sound_;
    ISleeper* sleeper_;

    // --- Tables and state -----------------------------------------------------------------

    SequenceParser parser_;
    bool scoAnsi_ = false;
    // The Wyse emulations wrap eagerly, inserting or not.
    bool wyse_ = false;

    bool singleShift2_ = false;
    bool singleShift3_ = false;
    std::string csiIntroducer_ = "\033[";
    std::string ss3Introducer_ = "\033O";
    int rendition_ = 0;
    int keypadApplication_ = 0;
    bool autoWrap_ = true;
    bool cursorKeysApplication_ = false;
    bool newlineMode_ = false;
    bool insertMode_ = false;
    bool originMode_ = false;
    int mouseTrackingMode_ = 0;

    // Which of G0-G3 a pending designation names (-1: none).
    int designationTarget_ = -1;
    Charset g_[4] = {};
    int gl_ = 0;
    int gr_ = 0;
    std::array<platform::BYTE, kTabStopCount> tabStops_{};
    SavedCursor saved_;

    bool multiByteContinuation_ = false;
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
    IReceiveObserver* observer_ = nullptr;
    int bellBudget_ = 0;
    int jumpCount_ = 0;
    // Where the last jump-scroll scan of the batch stopped reading: no scan reads a byte
    // of the batch twice.
    std::size_t jumpScanEnd_ = 0;
    int byteMask_ = 0xFF;
    // The transformer's pass-through limit for this batch (PrintFastRun).
    int passThroughLimit_ = -1;
    // The received bytes that PrintFastRun copies to the screen (masked, within the
    // pass-through limit, printing in the ground table), and what they were made for.
    std::array<bool, 256> printable_{};
    const platform::BYTE* printableGround_ = nullptr;
    int printableLimit_ = -1;
    int printableMask_ = 0;
    bool textMode_ = false;
    // The batch: bytes, the read position and what the completed steps used.
    const platform::BYTE* input_ = nullptr;
    std::size_t inputSize_ = 0;
    std::size_t position_ = 0;
    std::size_t committed_ = 0;
};
