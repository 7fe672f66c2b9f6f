// TermView: the framework view of a program window, a child of its frame, that shows the
// session the document makes active (SetSession).
//
// The view paints nothing itself: it owns the terminal display (TermEventHandler) and plays
// the display's three roles: the drawing surface (a WindowTermSurface over the view's window
// with the fonts of the session), the frame (the view's top-level frame, and for what only
// the program's main frame can do, ITermViewFrame) and the pointer (caret, capture, timers,
// clipboard). The window's paint, size, scroll, focus and timer messages go to the display.
//
// Timers of the view's window: 1 the selection's autoscroll (25 ms), 2 the cursor blink,
// 4 the one-second tick of the timed sessions (idle checks and page ejects), 5 the next frame
// of received output.
//
// Everything runs on the window's thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/counted_object.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/framework/ole_drop_target.h"
#include "platform/framework/view.h"
#include "terminal/emulation/display/term_event_handler.h"
#include "terminal/emulation/display/term_view_roles.h"
#include "terminal/emulation/display/x11/term_fonts.h"
#include "terminal/emulation/display/x11/window_term_surface.h"
#include "terminal/view/global_display_options.h"
#include "terminal/view/session_display.h"
#include "terminal/view/term_view_frame.h"

class IViewDocument;
class SessionConfig;
class TermSession;

class TermView : public platform::View,
                 public ITermSurface,
                 public ITermFrame,
                 public ITermPointer {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT_PTR kAutoScrollTimer = 1;
    static constexpr platform::UINT_PTR kBlinkTimer = 2;
    static constexpr platform::UINT_PTR kTimedSessionsTimer = 4;
    static constexpr platform::UINT_PTR kOutputFrameTimer = WindowTermSurface::kOutputFrameTimer;
    static constexpr platform::UINT kAutoScrollMilliseconds = 25;
    static constexpr platform::UINT kTimedSessionsMilliseconds = 1000;
    // Received output is shown at most once in this time while it keeps coming.
    static constexpr platform::DWORD kOutputFrameMilliseconds =
        WindowTermSurface::kOutputFrameMilliseconds;
    // Left and right pressed within this time act as the middle button.
    static constexpr platform::DWORD kChordMilliseconds = 150;
    // The cell height of the fonts before the first session's font is made.
    static constexpr int kDefaultCellHeight = 16;
    // The horizontal bar's range and page while every column is visible: the thumb fills it.
    static constexpr int kFullThumbMaximum = 32010;
    static constexpr int kFullThumbPage = 32000;
    // The caret blink period when the desktop gives none.
    static constexpr platform::UINT kDefaultBlinkMilliseconds = 530;

    TermView();
    TermView(const TermView&) = delete;
    TermView& operator=(const TermView&) = delete;
    ~TermView() override;

    // --- What the program's document side gives the view ------------------------------------

    // The main frame's services (null: a plain frame's).
    void SetViewFrame(ITermViewFrame* frame) { frame_ = frame != nullptr ? frame : &plainFrame_; }
    // The program's command line (null: the defaults).
    void SetCommandLine(IDisplayCommandLine* commandLine) { commandLine_.target = commandLine; }
    // The document as the view asks it (the view's framework document, when it is one).
    IViewDocument* GetTermDoc() const;

    // --- The shown session --------------------------------------------------------------

    // Shows the session (null: none): a selection being made on the old one ends, its view
    // state is kept, and the new one is shown with its own selection, cursor and colours.
    void SetSession(TermSession* session);
    // The shown session, the active one of the document; null before the first.
    TermSession* GetSession() const;
    // The document no longer holds the session (its tab closed or moved away): the view lets
    // go of it and of what it kept for it.
    void ForgetSession(TermSession& session);
    TermEventHandler& GetEventHandler() { return *handler_; }
    WindowTermSurface& Surface() { return surface_; }

    // --- What a session asks of its window (the document's host of the session's tab
    //     forwards these; term_view_services.cpp) -------------------------------------------

    // A scrolling key function (5-16) of the session; false for other codes or when the
    // session is not the shown one.
    bool ScrollView(TermSession& session, int code);
    void ShowMouseCursor(bool show) { frame_->ShowMouseCursor(show); }
    // Starts the command line (split into its arguments, never through a shell); false,
    // with 0xE1000044 shown, when it could not be started.
    bool LaunchCommand(TermSession& session, std::u16string_view command);
    // Posts the frame command of a menu key function; false for other codes.
    bool PostMenuFunction(int code);
    // Pastes the clipboard into the session, each line after the prefix.
    void Paste(TermSession& session, std::u16string_view prefix);
    // NumLock pressed and released, as the keyboard would.
    void PressNumLock();
    TermKeyState& GetKeyState() { return handler_->GetKeyState(); }
    platform::UINT GetDisplayCodePage() { return handler_->Viewport().GetCodePage(); }
    // The frame's big icon: the application's (icon 140 with "Use Old Icons", else 128).
    void SetFrameIcon(int kind);
    platform::LRESULT SendFrameMessage(platform::UINT message, platform::WPARAM wParam = 0,
                                       platform::LPARAM lParam = 0);
    bool PostFrameMessage(platform::UINT message, platform::WPARAM wParam);
    void SetStatusBarText(const std::u16string& text);
    // The focus is the frame or lies inside it.
    bool IsFocusInFrame() const;
    // After the Session Options dialog: cursor, timed checks, bars, the document's share,
    // the colour scheme, a repaint, and a save with "Auto Save Options".
    void ApplySessionOptions(TermSession& session);
    // The session's colour scheme as the global options hold it, unless the command line
    // named one; true when the display took other colours.
    bool TakeColorScheme(const SessionConfig& config);

    // --- Clipboard (term_view_commands.cpp) --------------------------------------------------

    // Puts text on the clipboard; a failure is shown to the user.
    void CopyTextW(std::u16string_view text) override;
    // The clipboard's text in the format of the name (empty: "Clipboard Data Format");
    // false with the report filled when there was none.
    bool GetClipboardText(std::u16string_view formatName, std::u16string& text,
                          IReportMessageParams& report);
    // How the clipboard's one retry waits (tests count the waits).
    std::function<void(platform::DWORD)> clipboardSleep;

    // --- Timed sessions: the one-second tick of idle checks and page ejects ------------------

    // Lists the session (once); the tick runs while the list is not empty.
    void AddTimedSession(TermSession& session);
    void RemoveTimedSession(TermSession& session);
    bool IsTimedSession(const TermSession& session) const;

    // --- Received output ---------------------------------------------------------------------

    // Brackets a receive pass of the shown session: the window's surface keeps what the
    // display draws meanwhile and paints it at once or with the next frame (a lone echo at
    // once, a flood a frame at a time; window_term_surface.h). Brackets nest.
    void BeginReceivedOutput() { surface_.BeginReceivedOutput(); }
    void EndReceivedOutput() { surface_.EndReceivedOutput(); }

    // --- Input --------------------------------------------------------------------------

    // Ctrl 0x200, Shift 0x400 and Alt 0x800 as they are held now.
    int GetModifierBits();
    bool PreTranslateMessage(platform::MSG* message) override;
    // Alt+F10 (WM_SYSKEYDOWN) goes to the terminal as a plain key down.
    platform::LRESULT DefWindowProc(platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override;

    // --- Fonts ------------------------------------------------------------------------------

    // Makes the four fonts from the session's font (see the file comment of view_fonts.h).
    void RecreateFonts(const platform::LOGFONTW& font);
    const TermFonts& Fonts() const { return *fonts_; }

    // --- ITermSurface: the window's surface draws; the view keeps the scroll bars ----------
    TermDC CreateClientDC() override { return surface_.CreateClientDC(); }
    void ReleaseClientDC(TermDC dc) override { surface_.ReleaseClientDC(dc); }
    void SelectTermFont(TermDC dc, int index) override { surface_.SelectTermFont(dc, index); }
    void RestoreFont(TermDC dc) override { surface_.RestoreFont(dc); }
    void DrawTextRunA(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                      int cellHeight, const char* text, int count) override {
        surface_.DrawTextRunA(dc, fg, bg, flags, x, y, cellWidth, cellHeight, text, count);
    }
    void DrawTextRunW(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                      int cellHeight, const char16_t* text, int count) override {
        surface_.DrawTextRunW(dc, fg, bg, flags, x, y, cellWidth, cellHeight, text, count);
    }
    void FillSolidRect(TermDC dc, const TermRect& rect, COLORREF color) override {
        surface_.FillSolidRect(dc, rect, color);
    }
    bool GetSimpleClipBox(TermDC dc, TermRect& rect) override {
        return surface_.GetSimpleClipBox(dc, rect);
    }
    int GetFontMetric(int index) override { return surface_.GetFontMetric(index); }
    void InvalidateRect(const TermRect* rect) override { surface_.InvalidateRect(rect); }
    void UpdateWindow() override { surface_.UpdateWindow(); }
    void ScrollWindow(int dx, int dy, const TermRect* rect, const TermRect* clip) override {
        surface_.ScrollWindow(dx, dy, rect, clip);
    }
    // term_view_scroll_bars.cpp
    void SetVerticalScrollPos(int position) override;
    void UpdateVerticalScrollBar() override;
    void UpdateHorizontalScrollBar() override;
    void SetHorizontalScrollPos(int position) override;

    // --- ITermFrame -----------------------------------------------------------------------
    bool IsFrameResizeToTerminal() override { return frame_->GetResizeFlag(); }
    bool IsFramePlacing() override { return frame_->IsPlacing(); }
    bool IsFrameZoomed() override;
    bool WasFrameZoomedAtSysCommand() override { return frame_->WasZoomedAtSysCommand(); }
    bool WasFrameShownMinimized() override { return frame_->WasShownMinimized(); }
    bool IsFrameResizing() override { return frame_->IsResizing(); }
    void ResizeFrameToTerminal(int width, int height, int flag) override;
    void FitFontToSize(int width, int height) override;
    void GetAvailableTerminalSize(int& width, int& height) override;
    void RecreateFontsFromDocument() override;
    bool ResizeTerminal(int rows, int columns) override;
    void UpdateFrameIcon() override;
    void SelectButtonMap(const YUnicodeString& name) override { frame_->SelectButtonMap(name); }
    void SetFrameTitle(const YUnicodeString& text) override;
    void FlashFrame() override { frame_->FlashIfEnabled(); }
    void SetStatusText(const char16_t* text) override { frame_->SetStatusText(text); }
    YUnicodeString GetStatusText() override { return frame_->GetStatusText(); }
    void TrackContextMenu(int x, int y) override;
    void ShowRightClickPopupDialog() override;

    // --- ITermPointer ---------------------------------------------------------------------
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void SetCaretPos(int x, int y) override;
    void ShowCaret() override;
    void HideCaret() override;
    bool IsFocusedAndConnected() override;
    bool CheckButtonChord(platform::UINT& flags, int x, int y, bool right) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool IsKeyDown(int virtualKey) override;
    void StartAutoScrollTimer() override;
    void StopAutoScrollTimer() override;
    void StartBlinkTimer() override;
    void StopBlinkTimer() override;
    void Paste(IDisplaySession* session, std::u16string_view prefix) override;
    void SetPrimarySelectionW(std::u16string_view text) override;
    void PastePrimarySelection(IDisplaySession* session) override;

    // --- The framework's view -------------------------------------------------------------
    void OnInitialUpdate() override;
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

    // The frame's cursor position pane follows the shown session's cursor (called after
    // the view painted or moved its caret, and after the shown session took received
    // data; only a change is passed on).
    void ReportCursorPosition();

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

    // The report shown to the user through the shown session's window.
    void ShowReport(const IReportMessageParams& report);
    // The shown session can take a paste: connected and not locked.
    bool CanPaste();
    // The session a display of this view shows, or null.
    TermSession* SessionOfDisplay(IDisplaySession* display);
    // A paste into a session: the view scrolls to the bottom first when the session asks it
    // to on a key press and the view shows that session.
    void ScrollToBottomForPaste(TermSession& session);
    // The session's "Vertical Scrollbar" / "Horizontal Scrollbar" over the global ones.
    bool ShowsScrollBar(int bar);
    // The display of a session, made on first use.
    SessionDisplay& DisplayFor(TermSession& session);
    // The frame window around the view (null while the view has none).
    platform::HWND FrameWindow() const;

    std::unique_ptr<TermFonts> fonts_;
    WindowTermSurface surface_;
    GlobalDisplayOptions options_;
    CommandLineSlot commandLine_;
    NullTermViewFrame plainFrame_;
    ITermViewFrame* frame_ = &plainFrame_;
    std::unique_ptr<TermEventHandler> handler_;
    std::vector<YUnknownPointer<SessionDisplay>> displays_;
    SessionDisplay* shown_ = nullptr;
    std::vector<YUnknownPointer<TermSession>> timedSessions_;
    UrlOpener urlOpener_{*this};
    bool hasFocus_ = false;
    bool cuaCopyPaste_ = false;
    // The last context-menu point, in text-area pixels.
    TermPoint contextMenuPoint_;
    bool trackingContextMenu_ = false;
    // The view takes tabs dragged from the process's tab strips.
    platform::OleDropTarget dropTarget_;
    // The cursor position last shown in the frame's pane (-1: none yet).
    int shownCursorRow_ = -1;
    int shownCursorColumn_ = -1;
};
