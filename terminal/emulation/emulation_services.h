// The services that the escape-sequence interpreter (TermEmulator) calls on its
// neighbours: the session's parts (replies, the encoding transformer, printing and
// logging hooks, options, titles, key maps), the window document and the application, a
// script's observer, and two injectable hooks for the bell (a sound and a sleeper).
//
// All calls come on the user-interface thread of the window that holds the session.
// Implementations must not call back into the interpreter's runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "linkdesk/keymap/keymap.h"
#include "platform/types.h"
#include "terminal/emulation/encoding_transformer.h"

class TermScreen;
class IPrinterStream;  // printer_stream.h
class HostReceiveFile;
class YTextFile;
class Termcap;

// The session options that the interpreter reads, filled in one call at the start of each
// run and at every mode reset (options do not change while a run is in progress).
struct EmulationOptions {
    bool lineWrap = true;                          // "Line Wrap"
    bool keypadMode = false;                       // "Keypad Mode"
    bool cursorKeyMode = false;                    // "Cursor Key Mode"
    bool newlineMode = false;                      // "Newline Mode"
    bool waitForStringsIgnoresColor = false;       // "WaitForStrings Ignores Color"
    bool scoLineWrap = false;                      // "SCO Line Wrap"
    bool displayTab = false;                       // "Display Tab"
    bool translateIncomingCrToCrlf = false;        // "Translate Incoming CR To CRLF"
    bool audioBell = true;                         // "Audio Bell"
    bool visualBell = false;                       // "Visual Bell"
    bool useAnswerback = false;                    // "Use Answerback"
    bool ignoreWindowTitleChangeRequests = false;  // "Ignore Window Title Change Requests"
    bool useTitleBar = false;                      // "Use Title Bar"
    bool jumpScroll = false;                       // "Jump Scroll"
    bool enableKeypadModeSwitching = true;         // "Enable Keypad Mode Switching"
    bool enableCursorKeyModeSwitching = true;      // "Enable Cursor Key Mode Switching"
    bool enableLineWrapModeSwitching = true;       // "Enable Line Wrap Mode Switching"
    bool enable80132ColumnSwitching = true;        // "Enable 80-132 Column Switching"
    bool sgrZeroResetsAnsiColor = true;            // "SGR Zero Resets ANSI Color"
    bool strip8thBit = false;                      // "Strip 8th Bit"
    bool useGlobalAdvancedPrintSettings = true;    // "Use Global Advanced Print Settings"
    bool disablePassThroughPrinting = false;       // "Disable Pass Through Printing"
    bool bufferPassThroughPrinting = false;        // "Buffer Pass Through Printing"
    // Global options.
    bool executeEscapeSequence = false;                   // "Execute Escape Sequence"
    bool suppressExecuteEscapeSequenceExitCodes = false;  // "Suppress ... Exit Codes"
    bool useSystemCaret = false;                          // "Use System Caret"
    // Global pass-through printing, in force while "Use Global Advanced Print Settings"
    // is on.
    bool globalDisablePassThroughPrinting = false;  // "Disable Pass Through Printing"
    bool globalBufferPassThroughPrinting = false;   // "Buffer Pass Through Printing"
};

// The texts among the interpreter's options, read only where they are used.
enum class EmulationTextOption {
    Emulation,         // "Emulation"
    DefaultScs,        // "Default SCS"
    DisplayTabString,  // "Display Tab String"
    Answerback,        // "Answerback"
    TitleBar,          // "Title Bar"
};

// The session's connection to the host as the interpreter sees it: the one path every reply
// takes. The received bytes come to each run as an IReceiveSource (receive_source.h).
class IHostLink {
public:
    virtual ~IHostLink() = default;

    // Sends a reply to the host as it is.
    virtual void SendReply(const char* bytes, std::size_t length) = 0;
};

// Whether the session holds its received data back.
class IReceivePause {
public:
    virtual ~IReceivePause() = default;

    // True while taking input is paused: the interpreter stops before a line feed and
    // leaves it unread until input resumes.
    virtual bool IsInputPaused() = 0;
};

// The session's log of finished lines.
class ISessionLog {
public:
    virtual ~ISessionLog() = default;

    // True when the session log exists and is not in raw mode.
    virtual bool IsLoggingText() const = 0;
    // Writes the cursor row's text to the log.
    virtual void LogScreenLine() = 0;
    // Clears the log's start-of-line state (the next line continues a wrapped one).
    virtual void ContinueLogLine() = 0;
};

// The session's printing of finished lines.
class ISessionPrinting {
public:
    virtual ~ISessionPrinting() = default;

    // Auto print: when it is on, prints the cursor row's text and the terminator.
    virtual void PrintCursorLine(platform::BYTE terminator) = 0;
    // Pass-through printing: auto print on and off (each finished line goes to the
    // printer while it is on).
    virtual void StartPrinting() = 0;
    virtual void StopPrinting() = 0;
};

// The session's title and palette, as the host changes them.
class ISessionTitles {
public:
    virtual ~ISessionTitles() = default;

    // The host's title: it neither decorates the title nor locks it, so it changes nothing
    // while the title is locked (the frame's caption is GetWindowTitle, which adds the
    // connection state); one entry of the session's 256-colour palette (0x00BBGGRR), false
    // with no effect for an index outside 0-255; the configured colours back.
    virtual void SetHostTitle(std::u16string_view title) = 0;
    virtual std::u16string GetWindowTitle() = 0;
    virtual bool SetPaletteColor(int index, platform::DWORD color) = 0;
    virtual void ResetPalette() = 0;
};

// The session's cursor look as the Wyse screen features change it: blinking or steady,
// and its style (0 block, 2 underline) for the display.
class ICursorLook {
public:
    virtual ~ICursorLook() = default;

    virtual void SetBlink(bool on) = 0;
    virtual void SetStyle(int style) = 0;
};

// What the host command channel uses of the session besides the host link and the
// download folder.
class IHostCommandServices {
public:
    virtual ~IHostCommandServices() = default;

    // Hands a command the terminal does not know to the connection.
    virtual void PassHostCommand(std::string_view command) = 0;
    // The session's receive file: while it is open the session's receive pump writes the
    // received bytes into it (HostReceiveFile::TakeReceivedBytes) instead of running the
    // interpreter.
    virtual HostReceiveFile& GetHostReceiveFile() = 0;
    // The paced sender: takes the opened file and, while the session is connected, sends
    // each line in the session's output encoding and CR, pausing (line length / 2 + 1) ms
    // after each without blocking the window, then SUB; it stops when the session closes.
    virtual void StartPacedSend(std::unique_ptr<YTextFile> file) = 0;
};

// The folder of the session's file transfers.
class IDownloadFolder {
public:
    virtual ~IDownloadFolder() = default;

    // Absolute; empty when the session has none. The host's "send" and "receive" name
    // files in it and nowhere else.
    virtual std::u16string GetDownloadFolder() = 0;
};

// What the termcap emulations use of the session besides its key maps.
class ITermcapServices {
public:
    virtual ~ITermcapServices() = default;

    // The session's termcap database, loaded when the session was made (null: none); the
    // interpreter only borrows it.
    virtual Termcap* GetTermcap() = 0;
    // True when the name is exactly one of the global "Selected Termcap Entries".
    virtual bool IsValidTermcap(std::string_view name) = 0;
    // The trace: whether it is on (asked once per batch of received bytes, so that tracing
    // costs nothing while it is off) and one line of it.
    virtual bool IsTracing() = 0;
    virtual void Trace(std::string_view text) = 0;
};

// The session's key maps as the host changes them.
class IEmulationKeymaps {
public:
    virtual ~IEmulationKeymaps() = default;

    // Makes the key map (a selected termcap entry's) the session's emulation key map.
    virtual void SetEmulationKeymap(std::unique_ptr<Keymap> keymap) = 0;
    // The session's run-time key map: keys the host programs (function-key programming,
    // user-defined keys) change this map only. It lays over the user's key map for the
    // life of the session and is never saved, so a host cannot change the stored map.
    virtual IKeymap& GetRuntimeKeymap() = 0;
};

// The session's send strings.
class ISendStringExpander {
public:
    virtual ~ISendStringExpander() = default;

    // The bytes of a text with the session's send-string escapes expanded (the
    // answerback); the interpreter sends them over the host link.
    virtual std::string ExpandSendString(std::string_view text) = 0;
};

// The session's settings and encoding as the interpreter reads them.
class ISessionSettings {
public:
    virtual ~ISessionSettings() = default;

    // The session's encoding transformer.
    virtual IEncodingTransformer& GetEncodingTransformer() = 0;
    // Fills the options (see EmulationOptions).
    virtual void GetEmulationOptions(EmulationOptions& options) = 0;
    // One of the text options.
    virtual std::string GetEmulationText(EmulationTextOption option) = 0;
};

// What the interpreter uses of its session: each of the session's parts through the
// interface of the part that owns the operation, and the session's screen. Every part
// outlives the interpreter.
struct TermSessionServices {
    TermScreen& screen;
    IHostLink& link;
    IReceivePause& pause;
    ISessionSettings& settings;
    ISessionLog& log;
    ISessionPrinting& printing;
    ISessionTitles& titles;
    ICursorLook& cursor;
    IHostCommandServices& hostCommands;
    IDownloadFolder& downloads;
    ITermcapServices& termcap;
    IEmulationKeymaps& keymaps;
    ISendStringExpander& sendStrings;
};

// What the interpreter uses of the window document that holds the session.
class IEmulationDocument {
public:
    virtual ~IEmulationDocument() = default;

    // True while the document is closing: the run stops.
    virtual bool IsClosing() = 0;
    // Switches the window to 80 or 132 columns (the host's column mode).
    virtual void SwitchColumns(int columns) = 0;

    // Pass-through printing: prints the session's screen; makes a new pass-through
    // printer stream (a new print job) for the session, null when there is no printer.
    virtual void PrintScreen() = 0;
    virtual std::shared_ptr<IPrinterStream> CreatePassThroughPrinter() = 0;

    // Titles: the "Title Bar" template expanded with a title (its "%x" and "%X"); the
    // session's title changed; true when the session is the one the frame shows; sets the
    // frame's caption.
    virtual std::u16string ExpandTitleBar(std::u16string_view title) = 0;
    virtual void OnTitleChanged() = 0;
    virtual bool IsActiveSession() = 0;
    virtual void SetFrameTitle(std::u16string_view caption) = 0;

    // Host command channel: opens a document or address with the shell's "open" verb
    // through the application's launcher (the shell's result: above 32 is success); runs
    // a script file for the session.
    virtual std::intptr_t ShellOpen(std::u16string_view target) = 0;
    virtual void RunScript(std::u16string_view path) = 0;
};

// What the interpreter uses of the application.
class IEmulationApplication {
public:
    virtual ~IEmulationApplication() = default;

    // Dispatches one pending application notification, if any.
    virtual void DispatchOneNotification() = 0;

    // Pass-through printing: true when the system has a default printer.
    virtual bool HasDefaultPrinter() = 0;

    // Host command channel: opens a web address in the browser (true when it was handed
    // over); starts a program with an argument vector, never through a shell (0 when it
    // started, else the system error code); makes the named printer the application's
    // printer with an orientation, paper size and paper source (non-zero on success); the
    // program's version text (major.minor.patch and the build number).
    virtual bool OpenUrlInBrowser(std::u16string_view url) = 0;
    virtual platform::DWORD LaunchProgram(const std::vector<std::u16string>& arguments) = 0;
    virtual int SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                              int paperSource) = 0;
    virtual std::string GetVersionText() = 0;
};

// EmulationHost: the document and the application an interpreter reaches (either may be
// null: local screens, tests). Whoever owns it may point it at another window's while the
// interpreter lives (a session that moves between windows): the interpreter and its parts
// read it at every call.
struct EmulationHost {
    IEmulationDocument* document = nullptr;
    IEmulationApplication* app = nullptr;
};

// A script's pending blocking command, offered every received character.
class IReceiveObserver {
public:
    virtual ~IReceiveObserver() = default;

    // Offers one character (a UTF-16 unit; a character beyond the BMP comes as its two
    // surrogates); false asks the run to stop after the current byte.
    virtual bool OnCharacterReceived(char16_t ch) = 0;
};

// The audible bell.
class ISoundHook {
public:
    virtual ~ISoundHook() = default;
    virtual void Beep() = 0;
};

// The pause of the visual bell.
class ISleeper {
public:
    virtual ~ISleeper() = default;
    virtual void Sleep(platform::DWORD milliseconds) = 0;
};

// The default hooks: the system's default beep and a real sleep.
ISoundHook& DefaultSoundHook();
ISleeper& DefaultSleeper();
