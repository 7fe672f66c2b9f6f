// TermView: the framework view of a program window, a child of its frame, that shows the
// session the document makes active (SetSession).
//
// The view paints nothing itself: it owns the terminal display (TermEventHandler) and plays
// the display's four roles through parts of its own: the drawing surface (a
// WindowTermSurface over the view's window with the fonts of the session), the scroll bars
// (ViewScrollBars), the frame (ViewFrameRole: the view's top-level frame, and for what only
// the program's main frame can do, ITermViewFrame) and the pointer (ViewPointer: caret,
// capture, timers, clipboard). The window's paint, size, scroll, focus and timer messages go
// to the display; key messages go to the shown session.
//
// Timers of the view's window: 1 the selection's autoscroll and 2 the cursor blink (the
// pointer's), 4 the one-second tick of the timed sessions (idle checks and page ejects), 5
// the next frame of received output.
//
// Everything runs on the window's thread.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/counted_object.h"
#include "platform/framework/ole_drop_target.h"
#include "platform/framework/view.h"
#include "terminal/emulation/display/term_event_handler.h"
#include "terminal/emulation/display/x11/window_term_surface.h"
#include "terminal/session/send/key_input_interface.h"
#include "terminal/view/global_display_options.h"
#include "terminal/view/session_displays.h"
#include "terminal/view/term_view_frame.h"
#include "terminal/view/view_frame_role.h"
#include "terminal/view/view_pointer.h"
#include "terminal/view/view_scroll_bars.h"

class IViewDocument;
class SessionConfig;
class TermSession;

class TermView : public platform::View {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT_PTR kTimedSessionsTimer = 4;
    static constexpr platform::UINT_PTR kOutputFrameTimer = WindowTermSurface::kOutputFrameTimer;
    static constexpr platform::UINT kTimedSessionsMilliseconds = 1000;
    // Received output is shown at most once in this time while it keeps coming.
    static constexpr platform::DWORD kOutputFrameMilliseconds =
        WindowTermSurface::kOutputFrameMilliseconds;

    TermView();
    TermView(const TermView&) = delete;
    TermView& operator=(const TermView&) = delete;
    ~TermView() override;

    // --- What the program's document side gives the view ------------------------------------

    // The main frame's services (null: a plain frame's).
    void SetViewFrame(ITermViewFrame* frame) { frame_.SetServices(frame); }
    // The program's command line (null: the defaults).
    void SetCommandLine(IDisplayCommandLine* commandLine) { commandLine_.target = commandLine; }

    // --- The shown session --------------------------------------------------------------

    // Shows the session (null: none): a selection being made on the old one ends, its view
    // state is kept, and the new one is shown with its own selection, cursor and colours.
    void SetSession(TermSession* session);
    // The shown session, the active one of the document; null before the first.
    TermSession* GetSession() const { return sessions_.ShownSession(); }
    // The document no longer holds the session (its tab closed or moved away): the view lets
    // go of it and of what it kept for it.
    void ForgetSession(TermSession& session);

    // --- The parts: the display and the display's four roles ----------------------------------

    TermEventHandler& GetEventHandler() { return *handler_; }
    WindowTermSurface& Surface() { return drawing_; }
    ViewScrollBars& ScrollBars() { return scrollBars_; }
    ViewFrameRole& Frame() { return frame_; }
    ViewPointer& Pointer() { return pointer_; }

    // --- What a session asks of its window (the document's host of the session's tab
    //     forwards these; term_view_services.cpp) -------------------------------------------

    // A scrolling key function (5-16) of the session; false for other codes or when the
    // session is not the shown one.
    bool ScrollView(TermSession& session, int code);
    // Starts the command line (split into its arguments, never through a shell); false,
    // with 0xE1000044 shown, when it could not be started.
    bool LaunchCommand(TermSession& session, std::u16string_view command);
    // Posts the frame command of a menu key function; false for other codes.
    bool PostMenuFunction(int code);
    // NumLock pressed and released, as the keyboard would.
    void PressNumLock();
    // After the Session Options dialog: cursor, timed checks, bars, the document's share,
    // the colour scheme, a repaint, and a save with "Auto Save Options".
    void ApplySessionOptions(TermSession& session);
    // The session's colour scheme as the global options hold it, unless the command line
    // named one; true when the display took other colours.
    bool TakeColorScheme(const SessionConfig& config);

    // --- Timed sessions: the one-second tick of idle checks and page ejects ------------------

    // Lists the session (once); the tick runs while the list is not empty.
    void AddTimedSession(TermSession& session);
    void RemoveTimedSession(TermSession& session);
    bool IsTimedSession(const TermSession& session) const;

    // --- Received output ---------------------------------------------------------------------

    // Brackets a receive pass of the shown session: the window's surface keeps what the
    // display draws meanwhile and paints it at once or with the next frame (a lone echo at
    // once, a flood a frame at a time; window_term_surface.h). Brackets nest.
    void BeginReceivedOutput() { drawing_.BeginReceivedOutput(); }
    void EndReceivedOutput() { drawing_.EndReceivedOutput(); }
    // Paints the output that waits for its frame now (a typed key's echo).
    void ShowKeptOutput() { drawing_.ShowKeptOutput(); }

    // --- Input (term_view_input.cpp) ----------------------------------------------------------

    bool PreTranslateMessage(platform::MSG* message) override;
    // Alt+F10 (WM_SYSKEYDOWN) goes to the terminal as a plain key down.
    platform::LRESULT DefWindowProc(platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override;

    // --- The framework's view -------------------------------------------------------------
    void OnUpdate(platform::View* sender, platform::LPARAM hint,
                  platform::CmdTarget* hintObject) override;
    bool PreCreateWindow(platform::CREATESTRUCTW& create) override;
    // A tab dragged from a tab strip of the process: taken (as the window's last tab) when
    // the frame's strip accepts it for this view.
    platform::DROPEFFECT OnDragEnter(platform::OleDataObject* data, platform::DWORD keyState,
                                     platform::POINT point) override;
    platform::DROPEFFECT OnDragOver(platform::OleDataObject* data, platform::DWORD keyState,
                                    platform::POINT point) override;
    bool OnDrop(platform::OleDataObject* data, platform::DROPEFFECT effect,
                platform::POINT point) override;

protected:
    platform::LRESULT OnCreate(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnDestroy(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnPaint(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnEraseBackground(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnSize(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnTimer(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnKeyDown(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnKeyUp(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnChar(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnSetFocus(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnKillFocus(platform::WPARAM wParam, platform::LPARAM lParam);
    // Commands (term_view_commands.cpp).
    void OnEditCopy();
    void OnUpdateEditCopy(platform::CmdUI* ui);
    void OnEditPaste();
    void OnEditPasteQuotation();
    void OnUpdateEditPaste(platform::CmdUI* ui);
    void OnCopyAndPaste();
    void OnUpdateCopyAndPaste(platform::CmdUI* ui);
    void OnSelectAll();
    void OnUpdateSelectAll(platform::CmdUI* ui);
    void OnFind();
    void OnUpdateFind(platform::CmdUI* ui);
    void OnPrintScreen();
    void OnPrintSelection();
    void OnUpdatePrintSelection(platform::CmdUI* ui);
    void OnOpenUrl();
    void OnUpdateOpenUrl(platform::CmdUI* ui);
    void OnReconnect();
    void OnUpdateReconnect(platform::CmdUI* ui);
    void OnSessionOptions();
    void OnCloseTab();
    void OnResetContextMenu();
    platform::LRESULT OnVScroll(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnHScroll(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnMouse(platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam);
    template <platform::UINT Message>
    platform::LRESULT OnMouseMessage(platform::WPARAM wParam, platform::LPARAM lParam) {
        return OnMouse(Message, wParam, lParam);
    }

private:
    // The command line given, else the defaults.
    struct CommandLineSlot final : IDisplayCommandLine {
        int GetMaxCols() override {
            return target != nullptr ? target->GetMaxCols() : defaults.GetMaxCols();
        }
        YUnicodeString GetColorSchemeName() override {
            return target != nullptr ? target->GetColorSchemeName() : YUnicodeString();
        }
        bool IsNoSelect() override { return target != nullptr && target->IsNoSelect(); }

        IDisplayCommandLine* target = nullptr;
        DefaultDisplayCommandLine defaults;
    };

    // Opens URLs through the shown session's application (its scheme checked there).
    struct UrlOpener final : IUrlOpener {
        explicit UrlOpener(TermView& view) : view(view) {}
        bool OpenUrlInBrowser(const YUnicodeString& url) override;
        TermView& view;
    };

    // The key-map entry that the decision on a key-down found, kept until that key-down
    // reaches the view (at once when the view delivers it, else when the framework
    // dispatches it), so that the session's key handling does not read the map again.
    struct DecidedKey {
        platform::WPARAM virtualKey = 0;
        platform::LPARAM keyData = 0;
        KeymapEntry entry;
    };

    // The document as the view asks it (the view's framework document, when it is one).
    IViewDocument* GetTermDoc() const;
    // The shown session can take a paste: connected and not locked.
    bool CanPaste();
    // Ctrl 0x200, Shift 0x400 and Alt 0x800 as they are held now.
    int GetModifierBits();

    GlobalDisplayOptions options_;
    CommandLineSlot commandLine_;
    SessionDisplays sessions_;
    ViewFrameRole frame_{*this, sessions_, commandLine_};
    WindowTermSurface drawing_{frame_.Fonts()};
    ViewScrollBars scrollBars_{drawing_, sessions_};
    ViewPointer pointer_{*this, sessions_, frame_};
    std::unique_ptr<TermEventHandler> handler_;
    std::vector<YUnknownPointer<TermSession>> timedSessions_;
    UrlOpener urlOpener_{*this};
    bool cuaCopyPaste_ = false;
    std::optional<DecidedKey> decidedKey_;
    // The view takes tabs dragged from the process's tab strips.
    platform::OleDropTarget dropTarget_;
};
