// The terminal view: the shown session, its fonts, the window's messages for the display,
// and the display's frame and pointer roles.
#include "terminal/view/term_view.h"

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/text.h"
#include "platform/window/message_queue.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_caret.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_timers.h"
#include "terminal/frame/frame_view_hints.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/view_document.h"
#include "terminal/session/term_session.h"
#include "terminal/view/view_fonts.h"

const platform::MessageMap* TermView::ThisMessageMap() {
    static const platform::MessageMapEntry entries[] = {
        platform::MapMessage<&TermView::OnCreate>(platform::WM_CREATE),
        platform::MapMessage<&TermView::OnDestroy>(platform::WM_DESTROY),
        platform::MapMessage<&TermView::OnPaint>(platform::WM_PAINT),
        platform::MapMessage<&TermView::OnEraseBackground>(platform::WM_ERASEBKGND),
        platform::MapMessage<&TermView::OnSize>(platform::WM_SIZE),
        platform::MapMessage<&TermView::OnTimer>(platform::WM_TIMER),
        platform::MapMessage<&TermView::OnVScroll>(platform::WM_VSCROLL),
        platform::MapMessage<&TermView::OnHScroll>(platform::WM_HSCROLL),
        platform::MapCommand<&TermView::OnEditCopy>(IDM_FRAME_EDIT_COPY),
        platform::MapUpdateCommand<&TermView::OnUpdateEditCopy>(IDM_FRAME_EDIT_COPY),
        platform::MapCommand<&TermView::OnEditPaste>(IDM_FRAME_EDIT_PASTE),
        platform::MapUpdateCommand<&TermView::OnUpdateEditPaste>(IDM_FRAME_EDIT_PASTE),
        platform::MapCommand<&TermView::OnEditPasteQuotation>(IDM_FRAME_EDIT_PASTE_QUOTED),
        platform::MapUpdateCommand<&TermView::OnUpdateEditPaste>(IDM_FRAME_EDIT_PASTE_QUOTED),
        platform::MapCommand<&TermView::OnCopyAndPaste>(IDM_FRAME_EDIT_COPY_PASTE),
        platform::MapUpdateCommand<&TermView::OnUpdateCopyAndPaste>(IDM_FRAME_EDIT_COPY_PASTE),
        platform::MapCommand<&TermView::OnSelectAll>(IDM_FRAME_EDIT_SELECT_ALL),
        platform::MapUpdateCommand<&TermView::OnUpdateSelectAll>(IDM_FRAME_EDIT_SELECT_ALL),
        platform::MapCommand<&TermView::OnFind>(IDM_FRAME_EDIT_FIND),
        platform::MapUpdateCommand<&TermView::OnUpdateFind>(IDM_FRAME_EDIT_FIND),
        platform::MapCommand<&TermView::OnPrintScreen>(IDM_FRAME_FILE_PRINT_SCREEN),
        platform::MapCommand<&TermView::OnPrintSelection>(IDM_FRAME_FILE_PRINT_SELECTION),
        platform::MapUpdateCommand<&TermView::OnUpdatePrintSelection>(
            IDM_FRAME_FILE_PRINT_SELECTION),
        platform::MapCommand<&TermView::OnOpenUrl>(IDM_FRAME_OPEN_URL),
        platform::MapUpdateCommand<&TermView::OnUpdateOpenUrl>(IDM_FRAME_OPEN_URL),
        platform::MapCommand<&TermView::OnReconnect>(IDM_FRAME_FILE_RECONNECT),
        platform::MapUpdateCommand<&TermView::OnUpdateReconnect>(IDM_FRAME_FILE_RECONNECT),
        platform::MapCommand<&TermView::OnSessionOptions>(IDM_FRAME_OPTIONS_SESSION),
        platform::MapCommand<&TermView::OnCloseTab>(IDM_FRAME_TAB_CLOSE),
        platform::MapCommand<&TermView::OnResetContextMenu>(IDM_FRAME_TOOLS_DEFAULT_CONTEXT_MENU),
        platform::MapMessage<&TermView::OnKeyDown>(platform::WM_KEYDOWN),
        platform::MapMessage<&TermView::OnKeyUp>(platform::WM_KEYUP),
        platform::MapMessage<&TermView::OnChar>(platform::WM_CHAR),
        platform::MapMessage<&TermView::OnSetFocus>(platform::WM_SETFOCUS),
        platform::MapMessage<&TermView::OnKillFocus>(platform::WM_KILLFOCUS),
        platform::MapMessage<&TermView::OnMouseMessage<platform::WM_LBUTTONDOWN>>(
            platform::WM_LBUTTONDOWN),
        platform::MapMessage<&TermView::OnMouseMessage<platform::WM_LBUTTONUP>>(
            platform::WM_LBUTTONUP),
        platform::MapMessage<&TermView::OnMouseMessage<platform::WM_LBUTTONDBLCLK>>(
            platform::WM_LBUTTONDBLCLK),
        platform::MapMessage<&TermView::OnMouseMessage<platform::WM_MBUTTONDOWN>>(
            platform::WM_MBUTTONDOWN),
        platform::MapMessage<&TermView::OnMouseMessage<platform::WM_MBUTTONUP>>(
            platform::WM_MBUTTONUP),
        platform::MapMessage<&TermView::OnMouseMessage<platform::WM_MBUTTONDBLCLK>>(
            platform::WM_MBUTTONDBLCLK),
        platform::MapMessage<&TermView::OnMouseMessage<platform::WM_RBUTTONDOWN>>(
            platform::WM_RBUTTONDOWN),
        platform::MapMessage<&TermView::OnMouseMessage<platform::WM_RBUTTONUP>>(
            platform::WM_RBUTTONUP),
        platform::MapMessage<&TermView::OnMouseMessage<platform::WM_RBUTTONDBLCLK>>(
            platform::WM_RBUTTONDBLCLK),
        platform::MapMessage<&TermView::OnMouseMessage<platform::WM_MOUSEMOVE>>(
            platform::WM_MOUSEMOVE),
        platform::MapMessage<&TermView::OnMouseMessage<platform::WM_MOUSEWHEEL>>(
            platform::WM_MOUSEWHEEL),
    };
    static const platform::MessageMap map = platform::MessageMap::Of<platform::View>(entries);
    return &map;
}

TermView::TermView()
    : fonts_(std::make_unique<TermFonts>(TermFonts::kDefaultFace, kDefaultCellHeight)),
      surface_(*fonts_) {
    surface_.SetLeftMargin(GetGlobalConfig()->Get(opt::global::ViewLeftMargin));
    handler_ = std::make_unique<TermEventHandler>(TermViewRoles{*this, *this, *this},
                                                  platform::CellCodePageOf(platform::GetACP()),
                                                  options_, commandLine_);
    handler_->Mouse().SetUrlOpener(&urlOpener_);
}

TermView::~TermView() {
    handler_->SetSession(nullptr);
}

IViewDocument* TermView::GetTermDoc() const {
    return FindDocumentRole<IViewDocument>(GetDocument());
}

bool TermView::PreCreateWindow(platform::CREATESTRUCTW& create) {
    // Double clicks come as their own messages; the view paints all of its area.
    create.style |= platform::WS_CLIPCHILDREN;
    return platform::View::PreCreateWindow(create);
}

// --- The shown session ---------------------------------------------------------------------

SessionDisplay& TermView::DisplayFor(TermSession& session) {
    for (const YUnknownPointer<SessionDisplay>& display : displays_) {
        if (&display->Session() == &session) {
            return *display.Get();
        }
    }
    displays_.push_back(SessionDisplay::Create(session));
    return *displays_.back().Get();
}

void TermView::SetSession(TermSession* session) {
    SessionDisplay* next = session != nullptr ? &DisplayFor(*session) : nullptr;
    if (next == shown_) {
        return;
    }
    handler_->DetachSession();
    shown_ = next;
    shownCursorRow_ = -1;
    handler_->SetSession(next);
    if (next != nullptr) {
        surface_.SetCodePage(handler_->Viewport().GetCodePage());
        handler_->AttachSession();
    }
}

TermSession* TermView::GetSession() const {
    return shown_ != nullptr ? &shown_->Session() : nullptr;
}

void TermView::ForgetSession(TermSession& session) {
    if (shown_ != nullptr && &shown_->Session() == &session) {
        handler_->DetachSession();
        handler_->SetSession(nullptr);
        shown_ = nullptr;
    }
    std::erase_if(displays_, [&session](const YUnknownPointer<SessionDisplay>& display) {
        return &display->Session() == &session;
    });
}

// --- Timed sessions ---------------------------------------------------------------------------

void TermView::AddTimedSession(TermSession& session) {
    if (IsTimedSession(session)) {
        return;
    }
    if (timedSessions_.empty()) {
        platform::SetTimer(hwnd_, kTimedSessionsTimer, kTimedSessionsMilliseconds, nullptr);
    }
    timedSessions_.emplace_back(&session);
}

void TermView::RemoveTimedSession(TermSession& session) {
    const auto found = std::find_if(
        timedSessions_.begin(), timedSessions_.end(),
        [&session](const YUnknownPointer<TermSession>& timed) { return timed.Get() == &session; });
    if (found == timedSessions_.end()) {
        return;
    }
    timedSessions_.erase(found);
    if (timedSessions_.empty()) {
        platform::KillTimer(hwnd_, kTimedSessionsTimer);
    }
}

bool TermView::IsTimedSession(const TermSession& session) const {
    return std::any_of(
        timedSessions_.begin(), timedSessions_.end(),
        [&session](const YUnknownPointer<TermSession>& timed) { return timed.Get() == &session; });
}

// --- Fonts ---------------------------------------------------------------------------------

void TermView::RecreateFonts(const platform::LOGFONTW& font) {
    const SessionConfig* config =
        GetSession() != nullptr ? GetSession()->GetSessionConfigObject() : nullptr;
    const bool oem = config != nullptr && config->Get(opt::OutputTransformerName) == u"OEM";
    const bool lineDrawing = config == nullptr || config->Get(opt::UseUnicodeLineDrawing);
    const ViewFontPlan plan =
        PlanViewFonts(font, GetGlobalConfig()->Get(opt::global::EnableFontSmoothing), oem,
                      lineDrawing, platform::GetACP());
    handler_->Viewport().SetCodePage(plan.codePage);
    surface_.SetCodePage(plan.codePage);
    auto fonts = std::make_unique<TermFonts>(plan.request, plan.lineSizeFaces);
    surface_.SetFonts(*fonts);
    fonts_ = std::move(fonts);
    frame_->SetChatFont(fonts_->Font(0));
    handler_->Painter().SetUnicodeLineDrawing(plan.unicodeLineDrawing);
    handler_->Painter().RecreateCaret();
    if (IsFrameZoomed() && GetSession() != nullptr && config != nullptr) {
        // A maximised window keeps its size: the terminal follows the new cells.
        int rows = GetSession()->GetScreen().GetRows();
        int columns = GetSession()->GetScreen().GetColumns();
        if (config->Get(opt::ResizeMode) == TERM_RESIZE_SYNC_VIEW) {
            platform::RECT client{};
            platform::GetClientRect(hwnd_, &client);
            rows = client.bottom / fonts_->CellHeight();
            columns = std::min((client.right - surface_.GetFontMetric(TERM_METRIC_LEFT_MARGIN)) /
                                   fonts_->CellWidth(),
                               commandLine_.GetMaxCols());
        }
        ResizeTerminal(rows, columns);
    }
}

// --- The window's messages -----------------------------------------------------------------

platform::LRESULT TermView::OnCreate(platform::WPARAM wParam, platform::LPARAM lParam) {
    surface_.SetWindow(hwnd_);
    // Tabs dragged from the process's tab strips may be dropped on the view.
    dropTarget_.Register(this);
    return platform::View::OnCreate(wParam, lParam);
}

platform::LRESULT TermView::OnDestroy(platform::WPARAM wParam, platform::LPARAM lParam) {
    platform::KillTimer(hwnd_, kTimedSessionsTimer);
    dropTarget_.Revoke();
    timedSessions_.clear();
    handler_->DetachSession();
    handler_->SetSession(nullptr);
    shown_ = nullptr;
    displays_.clear();
    surface_.SetWindow(nullptr);
    return platform::View::OnDestroy(wParam, lParam);
}

platform::LRESULT TermView::OnPaint(platform::WPARAM, platform::LPARAM) {
    surface_.Paint(*handler_);
    ReportCursorPosition();
    return 0;
}

void TermView::ReportCursorPosition() {
    TermSession* session = GetSession();
    if (session == nullptr) {
        return;
    }
    const int row = session->GetScreen().GetCursorRow();
    const int column = session->GetScreen().GetCursorColumn();
    if (row != shownCursorRow_ || column != shownCursorColumn_) {
        shownCursorRow_ = row;
        shownCursorColumn_ = column;
        frame_->ShowCursorPosition(row, column);
    }
}

platform::LRESULT TermView::OnEraseBackground(platform::WPARAM, platform::LPARAM) {
    return platform::TRUE;
}

platform::LRESULT TermView::OnSize(platform::WPARAM wParam, platform::LPARAM lParam) {
    Default();
    const int width = platform::LOWORD(lParam);
    const int height = platform::HIWORD(lParam);
    if (handler_->Viewport().GetClientWidth() == 0 || handler_->Viewport().GetClientHeight() == 0) {
        // The first size of the window is the terminal's until the frame fits itself to it.
        handler_->SetClientWidth(width);
        handler_->SetClientHeight(height);
    }
    handler_->OnSize(static_cast<platform::UINT>(wParam), width, height);
    return 0;
}

platform::LRESULT TermView::OnTimer(platform::WPARAM wParam, platform::LPARAM) {
    switch (wParam) {
        case kAutoScrollTimer: {
            platform::KillTimer(hwnd_, kAutoScrollTimer);
            const TermPoint point = handler_->Mouse().GetLastMousePoint();
            platform::PostMessageW(hwnd_, platform::WM_MOUSEMOVE, platform::MK_LBUTTON,
                                   platform::MAKELPARAM(point.x, point.y));
            break;
        }
        case kBlinkTimer:
            handler_->OnBlinkTimer();
            break;
        case kOutputFrameTimer:
            surface_.ShowKeptOutput();
            break;
        case kTimedSessionsTimer:
            if (IViewDocument* document = GetTermDoc()) {
                document->TickSessions();
            }
            break;
        default:
            return Default();
    }
    return 0;
}

platform::LRESULT TermView::OnVScroll(platform::WPARAM wParam, platform::LPARAM) {
    const int code = platform::LOWORD(wParam);
    int position = static_cast<short>(platform::HIWORD(wParam));
    if (code == platform::SB_THUMBTRACK || code == platform::SB_THUMBPOSITION) {
        // The 32-bit position of the thumb, for scrollbacks past 16 bits.
        platform::SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = platform::SIF_TRACKPOS;
        if (platform::GetScrollInfo(hwnd_, platform::SB_VERT, &info)) {
            position = info.nTrackPos;
        }
    }
    handler_->OnVScroll(position, code);
    return 0;
}

platform::LRESULT TermView::OnHScroll(platform::WPARAM wParam, platform::LPARAM) {
    handler_->OnHScroll(static_cast<short>(platform::HIWORD(wParam)), platform::LOWORD(wParam));
    return 0;
}

void TermView::OnInitialUpdate() {
    platform::View::OnInitialUpdate();
}

platform::DROPEFFECT TermView::OnDragEnter(platform::OleDataObject* data, platform::DWORD keyState,
                                           platform::POINT point) {
    return OnDragOver(data, keyState, point);
}

platform::DROPEFFECT TermView::OnDragOver(platform::OleDataObject* data, platform::DWORD,
                                          platform::POINT) {
    return frame_->CanAcceptTab(data, hwnd_) ? platform::DROPEFFECT_MOVE
                                             : platform::DROPEFFECT_NONE;
}

bool TermView::OnDrop(platform::OleDataObject* data, platform::DROPEFFECT, platform::POINT) {
    return frame_->CanAcceptTab(data, hwnd_) && frame_->DropTab(data);
}

void TermView::OnUpdate(platform::View*, platform::LPARAM hint, platform::CmdTarget*) {
    // The frame's news: the global options changed the active session's colour scheme.
    if (hint == kColorSchemeChangedHint) {
        TermSession* session = GetSession();
        const SessionConfig* config =
            session != nullptr ? session->GetSessionConfigObject() : nullptr;
        if (config != nullptr && TakeColorScheme(*config)) {
            platform::InvalidateRect(hwnd_, nullptr, platform::TRUE);
        }
        return;
    }
    // The change the document announced: a resize mode, a column count, a colour scheme,
    // a font or a found text.
    IViewDocument* document = GetTermDoc();
    int value = 0;
    std::u16string name;
    const int kind = document != nullptr ? document->GetViewUpdate(value, name) : 0;
    if (kind != 0) {
        handler_->OnOptionsChanged(kind, value, ToYUnicodeString(name));
    }
    platform::InvalidateRect(hwnd_, nullptr, platform::FALSE);
}

// --- ITermFrame --------------------------------------------------------------------------

platform::HWND TermView::FrameWindow() const {
    platform::FrameWnd* frame = GetTopLevelFrame();
    return frame != nullptr ? frame->GetSafeHwnd() : nullptr;
}

bool TermView::IsFrameZoomed() {
    const platform::HWND frame = FrameWindow();
    return frame != nullptr && platform::IsZoomed(frame) != 0;
}

void TermView::ResizeFrameToTerminal(int width, int height, int flag) {
    if (TermSession* session = GetSession()) {
        frame_->SetStatusCursorPosition(session->GetScreen().GetRows(),
                                        session->GetScreen().GetColumns());
    }
    frame_->ResizeToTerminal(width, height, flag);
}

void TermView::RecreateFontsFromDocument() {
    TermSession* session = GetSession();
    const SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    if (config == nullptr) {
        return;
    }
    // In 132-column mode the narrow font, when the session has one.
    IViewDocument* document = GetTermDoc();
    const bool narrow =
        document != nullptr && document->IsColumnMode132() && config->Get(opt::UseNarrowFont);
    RecreateFonts(config->Get(narrow ? opt::NarrowFont : opt::NormalFont));
}

bool TermView::ResizeTerminal(int rows, int columns) {
    TermSession* session = GetSession();
    if (session == nullptr) {
        return false;
    }
    session->Resize(rows, columns, session->GetScreen().GetScrollbackCapacity(), true);
    return true;
}

void TermView::SetFrameTitle(const YUnicodeString& text) {
    if (const platform::HWND frame = FrameWindow()) {
        platform::SetWindowTextW(frame, text);
    }
}

// --- ITermPointer ------------------------------------------------------------------------

void TermView::CreateCaret(int width, int height) {
    platform::CreateCaret(hwnd_, nullptr, width, height);
}

void TermView::DestroyCaret() {
    platform::DestroyCaret();
}

void TermView::SetCaretPos(int x, int y) {
    platform::SetCaretPos(x, y);
    ReportCursorPosition();
}

void TermView::ShowCaret() {
    platform::ShowCaret(hwnd_);
}

void TermView::HideCaret() {
    platform::HideCaret(hwnd_);
}

bool TermView::IsFocusedAndConnected() {
    return hasFocus_ && GetSession() != nullptr && GetSession()->IsConnected();
}

void TermView::SetCapture() {
    platform::SetCapture(hwnd_);
}

void TermView::ReleaseCapture() {
    platform::ReleaseCapture();
}

bool TermView::IsKeyDown(int virtualKey) {
    return platform::GetKeyState(virtualKey) < 0;
}

void TermView::StartAutoScrollTimer() {
    platform::SetTimer(hwnd_, kAutoScrollTimer, kAutoScrollMilliseconds, nullptr);
}

void TermView::StopAutoScrollTimer() {
    platform::KillTimer(hwnd_, kAutoScrollTimer);
}

void TermView::StartBlinkTimer() {
    if (hwnd_ != nullptr) {
        const platform::UINT period = platform::GetCaretBlinkTime();
        platform::SetTimer(hwnd_, kBlinkTimer, period != 0 ? period : kDefaultBlinkMilliseconds,
                           nullptr);
    }
}

void TermView::StopBlinkTimer() {
    platform::KillTimer(hwnd_, kBlinkTimer);
}
