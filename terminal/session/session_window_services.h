// SessionWindowServices: the state of one session that the window, the interpreter and the
// chat window read and change: the 256-colour palette, the word classes of double-click
// selection, the title and the window title made from it, the connected-time text, the
// user's lock, the chat history, the cursor's look, script recording, the display's code
// page, and the marks the document keeps for the session's tab (the status text, new
// output in a background tab, a close the user did not see, the area it had in the window
// it left).
//
// Titles: the document sets the session's name decorated (" - " and the program's name
// unless "Use Title Bar" is on) without locking it; the user's rename and scripts lock the
// title without decorating it; the host's title sequence neither decorates nor locks, so it
// changes nothing once the title is locked.
//
// The title, the connected time, the lock and the script recording are parts it is made of:
// their own operations that callers use as they are (GetTitle, the connect time, IsLocked,
// ForceUnlock, GetRecorder) are the services' own, with no call in between.
//
// Everything runs on the session's window thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "platform/window/window_types.h"
#include "terminal/emulation/emulation_services.h"
#include "terminal/session/session_core.h"
#include "terminal/session/window/chat_history.h"
#include "terminal/session/window/connected_time.h"
#include "terminal/session/window/cursor_look.h"
#include "terminal/session/window/script_recording.h"
#include "terminal/session/window/session_lock.h"
#include "terminal/session/window/session_palette.h"
#include "terminal/session/window/session_title.h"
#include "terminal/session/window/word_classes.h"

class SessionWindowServices final : public ISessionTitles,
                                    private SessionTitle,
                                    private ConnectedTime,
                                    private SessionLock,
                                    private ScriptRecording {
public:
    // The program's name, which decorated titles end with.
    static constexpr std::u16string_view kApplicationName = u"Ondrel";
    // Shown when a session closed while its tab was not the active one.
    static constexpr platform::DWORD kSessionClosedReport = 0xE1000008;

    explicit SessionWindowServices(ISessionCore& session) : session_(session) {}
    SessionWindowServices(const SessionWindowServices&) = delete;
    SessionWindowServices& operator=(const SessionWindowServices&) = delete;

    // --- palette: entries 0-15 from the program's ANSI colour table, then the colour cube and
    //     the greys; 0 (get) or refused (set) outside 0-255
    void ResetPalette() override;
    platform::DWORD GetPaletteColor(int index) const { return palette_.GetColor(index); }
    std::span<const platform::DWORD, SessionPalette::kSize> GetPaletteColors() const {
        return palette_.GetColors();
    }
    bool SetPaletteColor(int index, platform::DWORD color) override {
        return palette_.SetColor(index, color);
    }

    // --- word classes
    // The custom delimiters (backslash escapes decoded); they apply while the session's
    // "Use Word Delimiter Chars" is on.
    void SetWordDelimiters(std::u16string_view text);
    // The first and last column of the word at (row, column) of the screen.
    int FindWordStart(int row, int column);
    int FindWordEnd(int row, int column);

    // --- titles
    // The title becomes the text unless it is locked and lock is not set (lock then locks
    // it); the window title is made from it, decorated when asked.
    void SetTitle(std::u16string_view text, bool decorate, bool lock);
    // The host's title sequence: neither decorated nor locking.
    void SetHostTitle(std::u16string_view text) override { SetTitle(text, false, false); }
    using SessionTitle::GetTitle;
    bool IsTitleLocked() const { return SessionTitle::IsLocked(); }
    // Clears the title's lock (a configuration applied with the reset of the flags).
    void UnlockTitle() { SessionTitle::Unlock(); }
    // The frame's caption: " - not connected" inserted while the session holds no
    // connection.
    std::u16string GetWindowTitle() override;

    // --- connected time
    using ConnectedTime::GetConnectTime;
    using ConnectedTime::SetConnectTime;
    // The pane's text while fully connected; the last one in every other state.
    const std::u16string& GetConnectedTimeText();

    // --- the user's lock: both empty the status text, so that the frame shows the session's
    //     own
    void Lock(std::u16string_view password);
    // True (and unlocked) when the text equals the password, letter case included.
    bool Unlock(std::u16string_view text);
    using SessionLock::ForceUnlock;
    using SessionLock::IsLocked;

    // --- the chat window's history, bounded by the global "Max Chat Window History"
    void AddChatHistory(std::u16string_view text);
    bool GetOlderChatHistory(std::u16string& text);
    bool GetNewerChatHistory(std::u16string& text);
    bool IsChatHistoryReset() const { return chat_.IsReset(); }

    // --- the cursor's look ("Blinking Cursor", "Cursor Style"; the host may change both)
    CursorLook& Cursor() { return cursor_; }

    // --- script recording (the Script menu); StopRecorderAsking also runs when the
    //     connection leaves the connected states and when the session goes
    void StartRecording();
    void StopRecording() { ScriptRecording::Stop(); }
    void CancelRecording() { ScriptRecording::Cancel(); }
    void StopRecorderAsking() { StopAsking(GetTitle()); }
    bool IsRecordingScript() const { return IsRecording(); }
    // The recorder to feed; null when not recording.
    using ScriptRecording::GetRecorder;

    // --- the document's marks for the session's tab
    void SetStatusText(const std::u16string& text) { statusText_ = text; }
    const std::u16string& GetStatusText() const { return statusText_; }
    // Output arrived: while the session is not the active tab of a window with a frame,
    // its tab is marked.
    void SetNewOutput(bool on);
    bool HasNewOutput() const { return newOutput_; }
    void MarkClosedUnseen() { closedUnseen_ = true; }
    // Once the session is the active one: 0xE1000008 with the title, then the mark is gone.
    void ReportClosedUnseen();

    // --- the layout rectangle: the area the session had in the window it left (the
    //     document records it when the session moves on), so that the window that takes it
    //     can tell whether its area changes size
    void SetLayoutRect(const platform::RECT& rect) { layoutRect_ = rect; }
    // True when `rect` has the width and height of the recorded rectangle.
    bool IsLayoutRectSize(const platform::RECT& rect) const {
        return rect.right - rect.left == layoutRect_.right - layoutRect_.left &&
               rect.bottom - rect.top == layoutRect_.bottom - layoutRect_.top;
    }

private:
    ISessionCore& session_;
    SessionPalette palette_;
    WordClasses wordClasses_;
    ChatHistory chat_;
    CursorLook cursor_{false, 0};
    std::u16string statusText_;
    bool newOutput_ = false;
    bool closedUnseen_ = false;
    platform::RECT layoutRect_{};
};
