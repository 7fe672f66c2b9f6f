// The terminal view: the shown session, the timed sessions, and the window's messages for
// the display.
#include "terminal/view/term_view.h"

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/framework/document.h"
#include "platform/text.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_timers.h"
#include "terminal/frame/main/frame_view_hints.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/settings_in_window.h"
#include "terminal/session/host/view_document.h"
#include "terminal/session/term_session.h"

// Connects the window's messages to the event handler, drawing, pointer and scroll bars. The
// static map leads each message to a method, which unpacks its parameters and passes the work on.
// SetSession and ForgetSession change what the handler shows, and both detach it before its
// display is replaced or dropped. Timed sessions are a separate list, whose timer runs only while
// the list has entries. OnCreate gives the parts their window and OnDestroy takes it away, after
// the sessions have been let go.
const platform::MessageMap* TermView::ThisMessageMap() {
    // Built on the first call and shared by all views. Plain and quoted paste share one update
    // handler, and the mouse messages share a template that receives the message as its argument.
    // A command without an update entry, such as Print Screen or Close Tab, gets no enabling rule
    // from this table.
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

TermView::TermView() {
    // Read once, as the view is made; nothing here reads the margin again later.
    drawing_.SetLeftMargin(GetGlobalConfig()->Get(opt::global::ViewLeftMargin));
    // The handler and the parts need each other: it is built from them first, then handed back to
    // them below, so it must exist before any of those calls. The system's ANSI code page serves
    // until SetSession supplies the session's.
    handler_ = std::make_unique<TermEventHandler>(
        TermViewRoles{drawing_, frame_, pointer_, scrollBars_},
        platform::CellCodePageOf(platform::GetACP()), options_, commandLine_);
    frame_.Attach(drawing_, scrollBars_, *handler_);
    drawing_.SetDisplay(handler_.get());
    scrollBars_.SetViewport(handler_->Viewport());
    pointer_.Attach(*handler_);
    handler_->Mouse().SetUrlOpener(&urlOpener_);
}

TermView::~TermView() {
    // The handler lets go of its display before any member is destroyed. After OnDestroy this
    // merely sets null again.
    handler_->SetSession(nullptr);
}

IViewDocument* TermView::GetTermDoc() const {
    // May be null, so callers test the result, as OnTimer does.
    return FindDocumentRole<IViewDocument>(GetDocument());
}

bool TermView::PreCreateWindow(platform::CREATESTRUCTW& create) {
    // Double clicks come as their own messages; the view paints all of its area.
    create.style |= platform::WS_CLIPCHILDREN;
    return platform::View::PreCreateWindow(create);
}

// --- The shown session ---------------------------------------------------------------------

void TermView::SetSession(TermSession* session) {
    // A null session is allowed and means that nothing is shown. Otherwise the display is made
    // here if this is the session's first time in the view.
    SessionDisplay* next = session != nullptr ? &sessions_.DisplayFor(*session) : nullptr;
    // Displays are unique per session, so comparing pointers is enough. Choosing the shown session
    // again, or null when nothing is shown, changes nothing and skips the detach and attach.
    if (next == sessions_.Shown()) {
        return;
    }
    // Detaching must happen while the handler still has the old session. Only then do the shown
    // display and the handler's session change.
    handler_->DetachSession();
    sessions_.SetShown(next);
    frame_.ForgetReportedCursor();
    handler_->SetSession(next);
    if (next != nullptr) {
        // The viewport is asked after SetSession, so the code page is that of the new session, and
        // the drawing has it before the session is attached.
        drawing_.SetCodePage(handler_->Viewport().GetCodePage());
        handler_->AttachSession();
    }
}

void TermView::ForgetSession(TermSession& session) {
    // Only the shown session is known to the handler. It must release that display before Forget
    // below drops it, or it would be left with a pointer to a destroyed object. A hidden session
    // needs only the Forget.
    if (sessions_.ShownSession() == &session) {
        handler_->DetachSession();
        handler_->SetSession(nullptr);
    }
    sessions_.Forget(session);
}

// --- Timed sessions ---------------------------------------------------------------------------

void TermView::AddTimedSession(TermSession& session) {
    // A session is listed once at most, so a single RemoveTimedSession always takes it out.
    if (IsTimedSession(session)) {
        return;
    }
    // The first session starts the timer; later ones join the running one without resetting its
    // period. The window must already exist, since a timer set without one would not reach OnTimer
    // under this id.
    if (timedSessions_.empty()) {
        platform::SetTimer(hwnd_, kTimedSessionsTimer, kTimedSessionsMilliseconds, nullptr);
    }
    // The counted pointer keeps the session alive for as long as it is listed.
    timedSessions_.emplace_back(&session);
}

void TermView::RemoveTimedSession(TermSession& session) {
    const auto found = std::find_if(
        timedSessions_.begin(), timedSessions_.end(),
        [&session](const YUnknownPointer<TermSession>& timed) { return timed.Get() == &session; });
    // Removing a session that is not listed leaves the timer as it is.
    if (found == timedSessions_.end()) {
        return;
    }
    // This may drop the last reference to the session, so the argument is not used after it.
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

// --- The window's messages -----------------------------------------------------------------

platform::LRESULT TermView::OnCreate(platform::WPARAM wParam, platform::LPARAM lParam) {
    // The parts get their window before the base class handles the creation, so whatever that sets
    // off finds them ready.
    drawing_.SetWindow(hwnd_);
    scrollBars_.SetWindow(hwnd_);
    // Tabs dragged from the process's tab strips may be dropped on the view.
    dropTarget_.Register(this);
    return platform::View::OnCreate(wParam, lParam);
}

platform::LRESULT TermView::OnDestroy(platform::WPARAM wParam, platform::LPARAM lParam) {
    // Ticks and drops are stopped first, so neither reaches a view that is half taken down.
    // Killing a timer that is not running does no harm.
    platform::KillTimer(hwnd_, kTimedSessionsTimer);
    dropTarget_.Revoke();
    timedSessions_.clear();
    // The parts still have their window while the session is detached. The handler then gives up
    // its display before Clear destroys it.
    handler_->DetachSession();
    handler_->SetSession(nullptr);
    sessions_.Clear();
    // The window is withdrawn from the parts last, once no session can draw or scroll through
    // them.
    drawing_.SetWindow(nullptr);
    scrollBars_.SetWindow(nullptr);
    return platform::View::OnDestroy(wParam, lParam);
}

platform::LRESULT TermView::OnPaint(platform::WPARAM, platform::LPARAM) {
    // The message is not passed on, so Paint must validate the window itself; otherwise Windows
    // would keep sending WM_PAINT.
    drawing_.Paint(*handler_);
    // Reported after painting, when the screen and the cursor position agree.
    frame_.ReportCursorPosition();
    return 0;
}

platform::LRESULT TermView::OnEraseBackground(platform::WPARAM, platform::LPARAM) {
    // Claims the erasing is done, so the window is not filled with a background colour before each
    // paint, which would flicker.
    return platform::TRUE;
}

platform::LRESULT TermView::OnSize(platform::WPARAM wParam, platform::LPARAM lParam) {
    Default();
    const int width = platform::LOWORD(lParam);
    const int height = platform::HIWORD(lParam);
    // While either side is still 0 the size is stored directly. A first message of 800 by 600 sets
    // both; a later 900 by 600 goes only through OnSize below.
    if (handler_->Viewport().GetClientWidth() == 0 || handler_->Viewport().GetClientHeight() == 0) {
        // The first size of the window is the terminal's until the frame fits itself to it.
        handler_->SetClientWidth(width);
        handler_->SetClientHeight(height);
    }
    // Called for every size, the first included; wParam tells a minimised or maximised window from
    // a plain resize.
    handler_->OnSize(static_cast<platform::UINT>(wParam), width, height);
    return 0;
}

platform::LRESULT TermView::OnTimer(platform::WPARAM wParam, platform::LPARAM) {
    switch (wParam) {
        case ViewPointer::kAutoScrollTimer: {
            // Windows timers repeat, so this one is stopped to make a single step. Whatever
            // handles the move must start it again for another.
            platform::KillTimer(hwnd_, ViewPointer::kAutoScrollTimer);
            const TermPoint point = handler_->Mouse().GetLastMousePoint();
            // Imitates a move with the left button held, so a drag goes on while the mouse rests.
            // Each coordinate is cut to 16 bits: -5 travels as 0xFFFB and must be read back as
            // signed.
            platform::PostMessageW(hwnd_, platform::WM_MOUSEMOVE, platform::MK_LBUTTON,
                                   platform::MAKELPARAM(point.x, point.y));
            break;
        }
        case ViewPointer::kBlinkTimer:
            handler_->OnBlinkTimer();
            break;
        case kOutputFrameTimer:
            drawing_.ShowKeptOutput();
            break;
        case kTimedSessionsTimer:
            // The document does the ticking, not this list, which only keeps the timer running and
            // the sessions alive. Without a document the tick is skipped.
            if (IViewDocument* document = GetTermDoc()) {
                document->TickSessions();
            }
            break;
        default:
            // Timers with other ids belong to the base class.
            return Default();
    }
    return 0;
}

platform::LRESULT TermView::OnVScroll(platform::WPARAM wParam, platform::LPARAM) {
    const int code = platform::LOWORD(wParam);
    // The message carries only 16 bits, read as signed: row 40000 would arrive as -25536. Thumb
    // messages therefore ask for the full position below.
    int position = static_cast<short>(platform::HIWORD(wParam));
    if (code == platform::SB_THUMBTRACK || code == platform::SB_THUMBPOSITION) {
        // The 32-bit position of the thumb, for scrollbacks past 16 bits.
        platform::SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = platform::SIF_TRACKPOS;
        // If the query fails, the 16-bit position from the message stands.
        if (platform::GetScrollInfo(hwnd_, platform::SB_VERT, &info)) {
            position = info.nTrackPos;
        }
    }
    handler_->OnVScroll(position, code);
    return 0;
}

platform::LRESULT TermView::OnHScroll(platform::WPARAM wParam, platform::LPARAM) {
    // Horizontal positions are taken from the message alone, which is enough up to column 32767.
    handler_->OnHScroll(static_cast<short>(platform::HIWORD(wParam)), platform::LOWORD(wParam));
    return 0;
}

platform::DROPEFFECT TermView::OnDragEnter(platform::OleDataObject* data, platform::DWORD keyState,
                                           platform::POINT point) {
    // Entering is judged just like moving over the view, and nothing is remembered between the
    // two.
    return OnDragOver(data, keyState, point);
}

platform::DROPEFFECT TermView::OnDragOver(platform::OleDataObject* data, platform::DWORD,
                                          platform::POINT) {
    // Neither the held keys nor the point matters: the whole view is one target, and an accepted
    // tab is always moved, not copied.
    return frame_.Services().CanAcceptTab(data, hwnd_) ? platform::DROPEFFECT_MOVE
                                                       : platform::DROPEFFECT_NONE;
}

bool TermView::OnDrop(platform::OleDataObject* data, platform::DROPEFFECT, platform::POINT) {
    // Asked again at the drop itself, as the answer may have changed since the last move. DropTab
    // runs only if the tab is accepted, and its result becomes that of the drop.
    return frame_.Services().CanAcceptTab(data, hwnd_) && frame_.Services().DropTab(data);
}

void TermView::OnUpdate(platform::View*, platform::LPARAM hint, platform::CmdTarget*) {
    // The frame's news: the global options changed the active session's colour scheme.
    if (hint == kColorSchemeChangedHint) {
        TermSession* session = GetSession();
        const SessionConfig* config =
            session != nullptr ? session->GetSessionConfigObject() : nullptr;
        // TakeColorScheme is called only when there is a configuration, and the window is redrawn
        // only when it returns true.
        if (config != nullptr && TakeColorScheme(*config)) {
            platform::InvalidateRect(hwnd_, nullptr, platform::TRUE);
        }
        // This hint comes from the frame, so the document is not asked for a change of its own.
        return;
    }
    // The change the document announced: a resize mode, a column count, a colour scheme,
    // a font or a found text.
    auto* settings = FindDocumentRole<ISettingsInWindow>(GetDocument());
    int value = 0;
    std::u16string name;
    // GetViewUpdate fills in value and name and returns the kind. 0, also used when the document
    // has no such role, means there is no change to hand on.
    const int kind = settings != nullptr ? settings->GetViewUpdate(value, name) : 0;
    if (kind != 0) {
        handler_->OnOptionsChanged(kind, value, ToYUnicodeString(name));
    }
    // Any other update redraws the whole window, even without a change of options.
    platform::InvalidateRect(hwnd_, nullptr, platform::FALSE);
}
