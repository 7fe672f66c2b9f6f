// The terminal view's frame: the frame window's states, caption, icon, messages and
// context menu, the cursor position pane, the fonts made from the session's font, the
// largest terminal the frame can offer and the font that fits a size.
#include "terminal/view/view_frame_role.h"

#include <algorithm>
#include <cstdlib>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/values/profile_records.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/system_metrics.h"
#include "platform/window/message_queue.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "terminal/emulation/display/term_event_handler.h"
#include "terminal/emulation/display/x11/window_term_surface.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/settings_in_window.h"
#include "terminal/session/term_session.h"
#include "terminal/view/session_displays.h"
#include "terminal/view/view_fonts.h"
#include "terminal/view/view_scroll_bars.h"

namespace {

// The smallest cells a fitted font gets.
constexpr int kSmallestCellHeight = 5;
constexpr int kSmallestCellWidth = 3;

// Each call makes and frees a font and a memory device context, so a loop over it has a cost. The
// old object is selected back before the deletes, because a font must not be deleted while a
// device context still holds it.
platform::TEXTMETRICW MeasureRequest(const platform::LOGFONTW& request) {
    platform::TEXTMETRICW metrics{};
    platform::HFONT font = platform::CreateFontIndirectW(&request);
    platform::HDC dc = platform::CreateCompatibleDC(nullptr);
    platform::HGDIOBJ old = platform::SelectObject(dc, font);
    platform::GetTextMetricsW(dc, &metrics);
    platform::SelectObject(dc, old);
    platform::DeleteDC(dc);
    platform::DeleteObject(font);
    return metrics;
}

int Width(const platform::RECT& rect) {
    return rect.right - rect.left;
}

int Height(const platform::RECT& rect) {
    return rect.bottom - rect.top;
}

constexpr int kAppIcon = 128;
constexpr int kOldAppIcon = 140;
constexpr int kNotConnectedIcon = 129;

platform::HICON LoadProgramIcon(int id) {
    return platform::LoadIconW(nullptr,
                               platform::MAKEINTRESOURCEW(static_cast<platform::WORD>(id)));
}

}  // namespace

// The default fonts are made here so that Fonts() has something to return before any session is
// shown. The drawing surface, scroll bars and display stay null until Attach.
ViewFrameRole::ViewFrameRole(platform::View& view, SessionDisplays& sessions,
                             IDisplayCommandLine& commandLine)
    : view_(view),
      sessions_(sessions),
      commandLine_(commandLine),
      fonts_(std::make_unique<TermFonts>(TermFonts::kDefaultFace, kDefaultCellHeight)) {}

// Must run before anything that makes fonts or asks for the available size, since RecreateFonts,
// GetAvailableTerminalSize and FitFontToSize use these pointers without a null test.
// ReportCursorPosition alone checks the drawing surface first.
void ViewFrameRole::Attach(WindowTermSurface& drawing, ViewScrollBars& scrollBars,
                           TermEventHandler& display) {
    drawing_ = &drawing;
    scrollBars_ = &scrollBars;
    display_ = &display;
}

// The frame is looked up on each call rather than kept, so callers follow the view if it comes to
// stand in another frame, and each of them has to cope with null.
platform::HWND ViewFrameRole::FrameWindow() const {
    platform::FrameWnd* frame = view_.GetTopLevelFrame();
    return frame != nullptr ? frame->GetSafeHwnd() : nullptr;
}

ISettingsInWindow* ViewFrameRole::SettingsInWindow() const {
    return FindDocumentRole<ISettingsInWindow>(view_.GetDocument());
}

// --- Messages, icon, caption ------------------------------------------------------------------

platform::LRESULT ViewFrameRole::SendFrameMessage(platform::UINT message, platform::WPARAM wParam,
                                                  platform::LPARAM lParam) {
    const platform::HWND frame = FrameWindow();
    return frame != nullptr ? platform::SendMessageW(frame, message, wParam, lParam) : 0;
}

bool ViewFrameRole::PostFrameMessage(platform::UINT message, platform::WPARAM wParam) {
    const platform::HWND frame = FrameWindow();
    // The message's second parameter is fixed at 0, and false also covers a post that the queue
    // refused.
    return frame != nullptr && platform::PostMessageW(frame, message, wParam, 0) != 0;
}

// The argument is ignored: only the global icon setting chooses between the two icons. A failed
// load sends nothing, so the frame keeps the icon it has.
void ViewFrameRole::SetFrameIcon(int) {
    const bool old = GetGlobalConfig()->Get(opt::global::UseOldIcons) != 0;
    if (const platform::HICON icon = LoadProgramIcon(old ? kOldAppIcon : kAppIcon)) {
        SendFrameMessage(platform::WM_SETICON, platform::ICON_BIG,
                         reinterpret_cast<platform::LPARAM>(icon));
    }
}

void ViewFrameRole::UpdateFrameIcon() {
    // With the old icons there is no variant for a lost connection, so the icon that SetFrameIcon
    // chose stays in place.
    if (GetGlobalConfig()->Get(opt::global::UseOldIcons) != 0) {
        return;
    }
    TermSession* session = sessions_.ShownSession();
    // A view without a shown session counts as not connected and gets that icon.
    const bool connected = session != nullptr && session->IsConnected();
    if (const platform::HICON icon = LoadProgramIcon(connected ? kAppIcon : kNotConnectedIcon)) {
        SendFrameMessage(platform::WM_SETICON, platform::ICON_BIG,
                         reinterpret_cast<platform::LPARAM>(icon));
    }
}

void ViewFrameRole::SetFrameTitle(const YUnicodeString& text) {
    if (const platform::HWND frame = FrameWindow()) {
        platform::SetWindowTextW(frame, text);
    }
}

bool ViewFrameRole::IsFrameZoomed() {
    const platform::HWND frame = FrameWindow();
    return frame != nullptr && platform::IsZoomed(frame) != 0;
}

void ViewFrameRole::ReportCursorPosition() {
    TermSession* session = sessions_.ShownSession();
    // While received output waits for its frame, so does the pane: the frame's paint
    // reports the cursor it shows. A stream then changes the pane once a frame rather than
    // at every receive pass, each of which repainted it.
    if (session == nullptr || (drawing_ != nullptr && drawing_->WaitsForFrame())) {
        return;
    }
    const int row = session->GetScreen().GetCursorRow();
    const int column = session->GetScreen().GetCursorColumn();
    // A repeat of the last pair is dropped: after row 4, column 10, a second report of 4, 10 does
    // nothing. ForgetReportedCursor sets only the row to -1, which is enough because either
    // difference lets the report through.
    if (row != reportedRow_ || column != reportedColumn_) {
        reportedRow_ = row;
        reportedColumn_ = column;
        services_->ShowCursorPosition(row, column);
    }
}

// --- The context menu and the right button's question ---------------------------------------

void ViewFrameRole::TrackContextMenu(int x, int y) {
    // Remembered in text-area pixels, for Open URL.
    contextMenuPoint_ = TermPoint{x, y};
    // The conversion works on a copy, so the remembered point stays relative to the view while the
    // services receive screen coordinates.
    platform::POINT point{x, y};
    platform::ClientToScreen(view_.GetSafeHwnd(), &point);
    services_->TrackContextMenu(point.x, point.y);
}

void ViewFrameRole::ShowRightClickPopupDialog() {
    // The setting is written only when the services answer true; otherwise it keeps its value.
    if (services_->ShowRightClickPopupDialog()) {
        GetGlobalConfig()->Set(opt::global::RightClickPopupShown, true);
    }
}

// --- Sizing and fonts ---------------------------------------------------------------------

void ViewFrameRole::ResizeFrameToTerminal(int width, int height, int flag) {
    // The pane is given the terminal's row and column counts here, not the cursor's place, and
    // gets them before the frame is resized. Without a session only the resize happens.
    if (TermSession* session = sessions_.ShownSession()) {
        services_->SetStatusCursorPosition(session->GetScreen().GetRows(),
                                           session->GetScreen().GetColumns());
    }
    services_->ResizeToTerminal(width, height, flag);
}

bool ViewFrameRole::ResizeTerminal(int rows, int columns) {
    TermSession* session = sessions_.ShownSession();
    if (session == nullptr) {
        return false;
    }
    // Passing the current scrollback capacity back in changes the rows and columns without
    // altering how much history the session may hold.
    session->Resize(rows, columns, session->GetScreen().GetScrollbackCapacity(), true);
    return true;
}

void ViewFrameRole::RecreateFontsFromDocument() {
    TermSession* session = sessions_.ShownSession();
    const SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    // Without a configuration there is no font to read, so the present fonts stay in use.
    if (config == nullptr) {
        return;
    }
    // In 132-column mode the narrow font, when the session has one.
    ISettingsInWindow* settings = SettingsInWindow();
    // FitFontToSize makes the same choice when it stores a fitted font. The two tests must stay
    // alike, or a fitted font would be saved in one setting and read back from the other.
    const bool narrow =
        settings != nullptr && settings->IsColumnMode132() && config->Get(opt::UseNarrowFont);
    RecreateFonts(config->Get(narrow ? opt::NarrowFont : opt::NormalFont));
}

void ViewFrameRole::RecreateFonts(const platform::LOGFONTW& font) {
    TermSession* session = sessions_.ShownSession();
    // A missing session or configuration is allowed: the font is then made without the OEM
    // character set and with Unicode line drawing permitted.
    const SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    const bool oem = config != nullptr && config->Get(opt::OutputTransformerName) == u"OEM";
    const bool lineDrawing = config == nullptr || config->Get(opt::UseUnicodeLineDrawing);
    const ViewFontPlan plan =
        PlanViewFonts(font, GetGlobalConfig()->Get(opt::global::EnableFontSmoothing), oem,
                      lineDrawing, platform::GetACP());
    // The viewport and the drawing surface get the same code page, ahead of the new fonts, so both
    // read the cells' characters alike.
    display_->Viewport().SetCodePage(plan.codePage);
    drawing_->SetCodePage(plan.codePage);
    // The new set is built and handed to the drawing surface while the old one is still alive.
    // Assigning to `fonts_` first would destroy fonts that the surface could still be using.
    auto fonts = std::make_unique<TermFonts>(plan.request, plan.lineSizeFaces);
    drawing_->SetFonts(*fonts);
    fonts_ = std::move(fonts);
    services_->SetChatFont(fonts_->Font(0));
    display_->Painter().SetUnicodeLineDrawing(plan.unicodeLineDrawing);
    // The caret comes after the fonts, when the surface already holds the new set.
    display_->Painter().RecreateCaret();
    if (IsFrameZoomed() && session != nullptr && config != nullptr) {
        // A maximised window keeps its size: the terminal follows the new cells.
        int rows = session->GetScreen().GetRows();
        int columns = session->GetScreen().GetColumns();
        // Only in this mode do the rows and columns come from the window. A client area of 1920 by
        // 1000 with cells of 8 by 16 and a left margin of 4 gives 1000 / 16 = 62 rows and 1916 / 8
        // = 239 columns, unless the command line's maximum is lower. In other modes the session is
        // resized to the counts it already has.
        if (config->Get(opt::ResizeMode) == TERM_RESIZE_SYNC_VIEW) {
            platform::RECT client{};
            platform::GetClientRect(view_.GetSafeHwnd(), &client);
            rows = client.bottom / fonts_->CellHeight();
            columns = std::min((client.right - drawing_->GetFontMetric(TERM_METRIC_LEFT_MARGIN)) /
                                   fonts_->CellWidth(),
                               commandLine_.GetMaxCols());
        }
        ResizeTerminal(rows, columns);
    }
}

void ViewFrameRole::GetAvailableTerminalSize(int& width, int& height) {
    TermSession* session = sessions_.ShownSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // The session's resolved setting decides about the menu bar; the global one is used only when
    // there is no configuration.
    const bool menu = config != nullptr ? config->GetTerminalConfig().GetResolved(opt::ShowMenuBar)
                                        : global->Get(opt::global::ShowMenuBar);
    // The two overheads are what the window's outer size has beyond the terminal: borders on both
    // sides, caption, menu, the frame's bars, and each scroll bar only while it shows. They are
    // subtracted only from a saved window rectangle, which is an outer size.
    const int horizontalOverhead = 2 * (platform::GetSystemMetrics(platform::SM_CXFRAME) +
                                        platform::GetSystemMetrics(platform::SM_CXEDGE)) +
                                   (scrollBars_->ShowsBar(platform::SB_VERT)
                                        ? platform::GetSystemMetrics(platform::SM_CXVSCROLL)
                                        : 0);
    const int verticalOverhead = platform::GetSystemMetrics(platform::SM_CYCAPTION) +
                                 2 * platform::GetSystemMetrics(platform::SM_CYFRAME) +
                                 2 * platform::GetSystemMetrics(platform::SM_CYEDGE) +
                                 (scrollBars_->ShowsBar(platform::SB_HORZ)
                                      ? platform::GetSystemMetrics(platform::SM_CYHSCROLL)
                                      : 0) +
                                 (menu ? platform::GetSystemMetrics(platform::SM_CYMENU) : 0) +
                                 services_->GetBarsHeight();
    const bool canConnect = config != nullptr && config->CanConnectTerminalConfig();
    // Here the size follows from the configured counts and needs no overhead: 80 columns of 8
    // pixels with a margin of 4 make 644 wide, and 24 rows of 16 make 384 high.
    if (canConnect && config->Get(opt::ResizeMode) == TERM_RESIZE_SYNC_VIEW) {
        width = config->Get(opt::Cols) * fonts_->CellWidth() +
                drawing_->GetFontMetric(TERM_METRIC_LEFT_MARGIN);
        height = config->Get(opt::Rows) * fonts_->CellHeight();
        return;
    }
    // The session's own placement is used only when it can connect and window states are saved per
    // session; otherwise the global placement serves. Both give the normal rectangle, so a
    // maximised or minimised state does not affect the result.
    const platform::RECT normal =
        canConnect && global->Get(opt::global::SaveSessionWindowState) != 0
            ? config->Get(opt::WindowPlacement).rcNormalPosition
            : global->Get(opt::global::WindowPlacement).rcNormalPosition;
    width = Width(normal) - horizontalOverhead;
    height = Height(normal) - verticalOverhead;
}

void ViewFrameRole::FitFontToSize(int width, int height) {
    TermSession* session = sessions_.ShownSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    if (config == nullptr) {
        return;
    }
    // At least 1, because both counts are divisors below.
    const int rows = std::max(1, session->GetScreen().GetRows());
    const int columns = std::max(1, session->GetScreen().GetColumns());
    platform::LOGFONTW request = fonts_->Request();
    const int leading = static_cast<int>(MeasureRequest(request).tmExternalLeading);
    // Each row gives up the font's external leading before the height is shared out: 480 pixels
    // for 24 rows with a leading of 1 give (480 - 24) / 24 = 19.
    int targetHeight = (height - rows * leading) / rows;
    // Results of 5 or less, negative ones included, become 5; from 6 upward they are kept. The
    // width is treated the same way around 3.
    if (targetHeight < kSmallestCellHeight + 1) {
        targetHeight = kSmallestCellHeight;
    }
    int targetWidth = (width - drawing_->GetFontMetric(TERM_METRIC_LEFT_MARGIN)) / columns;
    if (targetWidth < kSmallestCellWidth + 1) {
        targetWidth = kSmallestCellWidth;
    }
    // The fonts are scalable: the cell height asked for, and the widest cells that fit.
    request.lfHeight = targetHeight;
    request.lfWidth = targetWidth;
    // The width asked for is only a wish, so the real average is measured after every step down.
    // The loop ends at the first width that fits, or at the smallest one even if that still
    // measures too wide.
    while (request.lfWidth > kSmallestCellWidth &&
           MeasureRequest(request).tmAveCharWidth > targetWidth) {
        --request.lfWidth;
    }
    // The multiplication comes before the integer division, which keeps precision: a height of 19
    // gives 13680 / 96 = 142.
    const YLogFont stored(request, std::abs(request.lfHeight) * 720 / 96);
    ISettingsInWindow* settings = SettingsInWindow();
    const bool narrow =
        settings != nullptr && settings->IsColumnMode132() && config->Get(opt::UseNarrowFont);
    // Stored before the fonts are made, so a later RecreateFontsFromDocument finds the fitted font
    // instead of going back to the earlier one.
    config->Set(narrow ? opt::NarrowFont : opt::NormalFont, stored);
    // On a maximised frame this also resizes the terminal, since RecreateFonts ends there with
    // ResizeTerminal.
    RecreateFonts(request);
}
