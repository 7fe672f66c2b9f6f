// ISendSession: what the send path, the key handling and the paced senders need of their
// session, and SendSettings, the option values they read. What they ask of the window goes
// to the session's host (GetHost).
//
// The session implements this interface for the SessionSend object it holds
// (session_send.h). Everything here is called on the session's window thread; the session
// takes its lock only inside TakeConnection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/counted_object.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

class TermStream;
class IEncodingTransformer;
class IKeymap;
class ISessionHost;

// The option values the send path and the keys read, copied by the session from its
// configuration (and the global options) on each call of ISendSession::GetSendSettings.
struct SendSettings {
    bool emacsMode = false;                     // "Emacs Mode"
    bool emacsMode8Bit = false;                 // "Emacs Mode 8 Bit"
    bool preserveAltGr = false;                 // "Preserve Alt-Gr"
    bool mapBackspace = false;                  // "Map Backspace"
    bool mapDelete = false;                     // "Map Delete"
    bool scrollToBottomOnKeypress = true;       // "Scroll To Bottom On Keypress"
    bool localEcho = false;                     // "Local Echo"
    bool hideMousePointerOnKeypress = true;     // global "Hide Mouse Pointer On Keypress"
    bool enableTabSwitchingHistory = false;     // global "Enable Tab Switching History"
    platform::DWORD keyboardCharSendDelay = 0;  // "Keyboard Char Send Delay", milliseconds
    platform::DWORD characterSendDelay = 0;     // "Character Send Delay", milliseconds
    platform::DWORD lineSendDelay = 0;          // "Line Send Delay", milliseconds
    bool rloginProtocol = false;    // the terminal protocol is "RLogin" (any letter case)
    bool sftpTab = false;           // the tab was opened as an SFTP tab
    bool localFlowControl = false;  // Ctrl+S and Ctrl+Q hold and release output locally
};

// The session timer that ends the pause of a send string (\p): the session starts it
// through SetSendPauseTimer on its own notification window and, when it ticks, calls
// SessionSend::OnSendPauseTimer.
constexpr platform::UINT_PTR kSendPauseTimerId = 5;

// The warning shown once when the send queue is full and a send is refused:
// "The connection is not taking data: %1!d! bytes could not be sent.\r\n".
constexpr platform::DWORD kSendQueueFullReport = 0xA1000060;

// The session's busy count (typed keys are held back while it is raised: a paste, a paced
// send, a transfer's progress, a reconnect countdown) and the pause of its thread between
// the chunks of a paced send.
class ISendPacing {
public:
    virtual ~ISendPacing() = default;

    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    virtual void Sleep(platform::DWORD milliseconds) = 0;
};

// The session's reconnect countdown as the keys see it: while it runs, Enter reconnects at
// once and Ctrl+C cancels it. The session's ReconnectCountdown plays it.
class IReconnectPrompt {
public:
    virtual ~IReconnectPrompt() = default;

    virtual bool IsPending() const = 0;
    virtual void ReconnectNow() = 0;
    // Unless quiet, with "Close On Disconnect" the tab is closed.
    virtual void Cancel(bool quiet) = 0;
};

// The session's auto print, which a key function toggles; SessionPrinting plays it.
class IAutoPrintToggle {
public:
    virtual ~IAutoPrintToggle() = default;

    virtual void ToggleAutoPrint() = 0;
};

// The session's parts the keys reach besides the session itself.
struct SendRoles {
    IReconnectPrompt& reconnect;
    IAutoPrintToggle& autoPrint;
};

class ISendSession : public ISendPacing {
public:
    // --- connection, transformer, settings, window
    // The connection with a reference for the caller, taken under the session's lock (which
    // is dropped before the caller uses it); null when not connected.
    virtual YUnknownPointer<TermStream> TakeConnection() = 0;
    // The session's encoding transformer (the session always has one).
    virtual IEncodingTransformer& GetTransformer() = 0;
    virtual SendSettings GetSendSettings() = 0;
    // The key map the keys are looked up in: the session's own map first, then the
    // emulation's.
    virtual IKeymap& GetKeymap() = 0;
    // The window that shows the session: the view's scrolling, menus, pointer, tabs,
    // pastes and reports, and the window's key state.
    virtual ISessionHost& GetHost() = 0;
    // The user locked the session: typed sends and key functions do nothing.
    virtual bool IsLocked() = 0;
    // Every send clears the idle-string and the protocol no-op counters.
    virtual void ClearIdleCounters() = 0;
    // A running script recorder records sent text (nothing when none runs).
    virtual void RecordSentText(std::u16string_view text) = 0;
    // The user name of the session's terminal connect configuration (empty when none).
    virtual std::u16string GetSessionUserName() = 0;

    // --- busy state, reconnect, connection commands of the session
    // The busy count that ISendPacing raises and lowers.
    virtual int GetBusyCount() = 0;
    virtual bool Reconnect() = 0;
    // A saved session (not the default one) or one that was connected before: Enter on it
    // while disconnected reconnects.
    virtual bool CanReconnectOnEnter() = 0;
    virtual void Disconnect() = 0;
    virtual void ToggleMonitorServer() = 0;
    virtual void FlushOutput() = 0;
    virtual bool IsHoldScreen() = 0;
    virtual void SetHoldScreen(bool hold) = 0;
    virtual void SetFlowHold(bool hold) = 0;
    // A running file transfer that has not finished is told to cancel; false when none.
    virtual bool CancelTransfer() = 0;
    // A pending script command hears that a key was typed.
    virtual void NotifyScriptKeyPressed() = 0;
    // Typed bytes go to the host now: their echo is awaited (see TermSession::EchoWaitLeft).
    virtual void NoteTypedSend() = 0;

    // --- the emulator
    // The emulator's bytes for a VT key function under its current modes (empty: none).
    virtual std::string GetKeySequence(int code) = 0;
    virtual bool IsNewlineMode() = 0;

    // --- the session's thread (and its Sleep, ISendPacing)
    // Waits, pumping the window's messages, until the connection can take more: false
    // then; true when the wait ended instead, with its value in outcome (0 disconnected, -1
    // quitting or the waiting script gone).
    virtual bool WaitForSession(int& outcome) = 0;
    // Starts (or restarts) the one-shot pause timer kSendPauseTimerId of the session's own
    // notification window; false when it cannot run.
    virtual bool SetSendPauseTimer(platform::UINT milliseconds) = 0;
    virtual void KillSendPauseTimer() = 0;
};
