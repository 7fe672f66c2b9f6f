// StreamWindow: an emulation of a given size whose screen the terminal display shows in an
// X11 terminal view, fed a byte stream the way a session's receive loop feeds it (a block
// at a time, one interpreter run each, in a receive pass of the window's surface, which
// paints what changed at once or with the next frame; the window's messages dispatched once
// a frame), and read back as the X server shows
// it. The termview tool and the display's X11 tests share it.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/display/term_event_handler.h"
#include "terminal/emulation/display/testing/fake_display_services.h"
#include "terminal/emulation/display/x11/testing/x11_term_view.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/emulation/testing/fake_session.h"

struct StreamWindowSettings {
    std::string emulation;  // one of EmulationNames()
    int rows = 24;
    int columns = 80;
    TestEncoding encoding = TestEncoding::Ansi;
    // Kept lines above the screen, for scrolling back.
    int scrollback = 500;
};

class StreamWindow {
public:
    // What a session's receive loop takes in at a time.
    static constexpr std::size_t kBlockSize = 16 * 1024;
    // How often the window's messages are dispatched while blocks keep coming.
    static constexpr std::chrono::milliseconds kFrameInterval{20};

    // The window, shown; null with the reason in `error` when the emulation is unknown or
    // the window cannot be made.
    static std::unique_ptr<StreamWindow> Open(const StreamWindowSettings& settings,
                                              std::string& error);
    StreamWindow(const StreamWindow&) = delete;
    StreamWindow& operator=(const StreamWindow&) = delete;
    ~StreamWindow();

    // One received block: the interpreter takes it in and the cursor is drawn again, in one
    // receive pass of the window's surface.
    void Feed(std::string_view bytes);
    // Paints what the surface keeps for the next frame now and dispatches the messages
    // waiting.
    void ShowFed();
    // Dispatches the messages waiting; false once the window is gone.
    bool DispatchWaiting();
    // Waits about `pause` for the thread's messages, dispatching them; the thread shows its
    // windows' frames while it waits. False once the window is gone or the thread quits.
    bool WaitIdle(std::chrono::milliseconds pause);
    // The terminal's client area in pixels.
    int ClientWidth();
    int ClientHeight();
    // After ShowFed, the client area as the server shows it once it no longer changes (two reads in
    // a row agree), with messages dispatched between reads; empty when it is not shown within the
    // time limit.
    std::vector<platform::DWORD> CaptureShown(const std::string& displayName);

    X11TermView& View() { return view_; }
    TermEventHandler& Handler() { return *handler_; }
    TermScreen& Screen() { return displaySession_->GetScreen(); }

private:
    explicit StreamWindow(const StreamWindowSettings& settings);

    // The emulation's session, writing to the screen that the display shows.
    class DisplayedSession final : public FakeSession {
    public:
        DisplayedSession(const FakeSessionSettings& settings, TermScreen& screen)
            : FakeSession(settings), screen_(screen) {}
        TermScreen& GetScreen() override { return screen_; }

    private:
        TermScreen& screen_;
    };

    StreamWindowSettings settings_;
    YUnknownPointer<FakeDisplaySession> displaySession_;
    DisplayedSession session_;
    std::unique_ptr<TermEmulator> emulator_;
    FakeDisplayOptions options_;
    FakeDisplayCommandLine commandLine_;
    X11TermView view_;
    std::unique_ptr<TermEventHandler> handler_;
    std::chrono::steady_clock::time_point lastDispatched_{};
};

// The standard 256-colour palette: the 16 system colours, the 6 x 6 x 6 colour cube and
// the 24 greys.
COLORREF StandardPaletteColor(int index);
