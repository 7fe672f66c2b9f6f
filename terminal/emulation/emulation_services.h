// The services that the escape-sequence interpreter (TermEmulator) calls on its
// neighbours: the session (received bytes, replies, the encoding transformer, printing and
// logging hooks, options), the window document and the application, a script's observer,
// and two injectable hooks for the bell (a sound and a sleeper).
//
// All calls come on the user-interface thread of the window that holds the session, while
// the session's lock is held by its receive pump. Implementations must not call back into
// the interpreter's Run.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"

class TermScreen;

// Conversion of the session's received bytes to characters and to the bytes that the
// screen stores (the display code page), one character at a time.
class IEncodingTransformer {
public:
    virtual ~IEncodingTransformer() = default;

    // Takes one byte; false when the transformer refuses it because its pending sequence
    // is full (the caller resets it and gives the byte again).
    virtual bool PutByte(platform::BYTE byte) = 0;
    // True when the bytes given since the last reset form a complete character, which
    // `ch` receives (a code point; U+FFFD or the byte's own reading for a malformed one).
    virtual bool GetChar(char32_t& ch) = 0;
    // True when a character is complete; `bytes` (room for 4) receives its bytes in the
    // display code page and `count` their number (1 or 2).
    virtual bool GetBytes(char* bytes, int& count) = 0;
    // Forgets any pending partial character.
    virtual void Reset() = 0;
    // The highest byte value that, with nothing pending, is a whole character stored as the
    // byte itself: 0xFF when the session's code page is the display code page, 0x7F for
    // UTF-8 and multi-byte pages, -1 when no byte passes through unchanged. The interpreter
    // copies such bytes to the screen without calling the transformer.
    virtual int GetPassThroughLimit() const = 0;
};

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
    bool disablePassThroughPrinting = false;       // "Disable Pass Through Printing" (in force)
    bool bufferPassThroughPrinting = false;        // "Buffer Pass Through Printing" (in force)
    // Global options.
    bool executeEscapeSequence = false;                   // "Execute Escape Sequence"
    bool suppressExecuteEscapeSequenceExitCodes = false;  // "Suppress ... Exit Codes"
    bool useSystemCaret = false;                          // "Use System Caret"
};

// The texts among the interpreter's options, read only where they are used.
enum class EmulationTextOption {
    Emulation,         // "Emulation"
    DefaultScs,        // "Default SCS"
    DisplayTabString,  // "Display Tab String"
    Answerback,        // "Answerback"
    TitleBar,          // "Title Bar"
};

// A key map as the interpreter changes it: key index = virtual-key code | 0x100 extended |
// 0x200 Ctrl | 0x400 Shift | 0x800 Alt (0-4095), function code 0 none, 1 send the key's
// string.
class IKeymap {
public:
    static constexpr int kKeyCount = 4096;
    static constexpr int kFunctionNone = 0;
    static constexpr int kFunctionSend = 1;

    virtual ~IKeymap() = default;
    virtual void SetKeyCode(int keyIndex, int functionCode) = 0;
    virtual void SetKeyValue(int keyIndex, std::string_view text) = 0;
};

// What the interpreter uses of its session.
class ITermSessionServices {
public:
    virtual ~ITermSessionServices() = default;

    // The session's screen buffer; it outlives the interpreter.
    virtual TermScreen& GetScreen() = 0;

    // The received bytes not yet consumed, as one span taken under the session's lock
    // (one lock per batch, never per byte). The span stays valid and unchanged until the
    // next GetReceivedBytes or ConsumeReceivedBytes; the connection may meanwhile append
    // behind it, which a later call shows. The bytes are as received: the interpreter
    // strips the 8th bit itself when "Strip 8th Bit" is on.
    virtual std::span<const platform::BYTE> GetReceivedBytes() = 0;
    // Drops count bytes (at most the span's size) from the front of the receive buffer.
    virtual void ConsumeReceivedBytes(std::size_t count) = 0;
    // True while taking input is paused: the interpreter stops before a line feed and
    // leaves it unread until input resumes.
    virtual bool IsInputPaused() = 0;

    // Sends a reply to the host as it is.
    virtual void SendBytes(const char* bytes, std::size_t length) = 0;
    // Sends a text after expanding the session's send-string escapes (the answerback).
    virtual void SendString(std::string_view text) = 0;

    // The session's run-time key map: keys the host programs (function-key programming,
    // user-defined keys) change this map only. It lays over the user's key map for the
    // life of the session and is never saved, so a host cannot change the stored map.
    virtual IKeymap& GetRuntimeKeymap() = 0;

    // The session's encoding transformer.
    virtual IEncodingTransformer& GetEncodingTransformer() = 0;

    // Fills the options (see EmulationOptions).
    virtual void GetEmulationOptions(EmulationOptions& options) = 0;
    // One of the text options.
    virtual std::string GetEmulationText(EmulationTextOption option) = 0;

    // Auto print: when it is on, prints the cursor row's text and the terminator.
    virtual void PrintCursorLine(platform::BYTE terminator) = 0;
    // True when the session log exists and is not in raw mode.
    virtual bool IsLoggingText() = 0;
    // Writes the cursor row's text to the log.
    virtual void LogScreenLine() = 0;
    // Clears the log's start-of-line state (the next line continues a wrapped one).
    virtual void ContinueLogLine() = 0;
};

// What the interpreter uses of the window document that holds the session.
class IEmulationDocument {
public:
    virtual ~IEmulationDocument() = default;

    // True while the document is closing: the run stops.
    virtual bool IsClosing() = 0;
    // Switches the window to 80 or 132 columns (the host's column mode).
    virtual void SwitchColumns(int columns) = 0;
};

// What the interpreter uses of the application.
class IEmulationApplication {
public:
    virtual ~IEmulationApplication() = default;

    // Dispatches one pending application notification, if any.
    virtual void DispatchOneNotification() = 0;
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
