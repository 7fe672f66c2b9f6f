// The terminal view's share of sizing the window: the largest terminal the frame can offer,
// and the font that fits a size.
#include <algorithm>
#include <cstdlib>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/values/profile_records.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/system_metrics.h"
#include "terminal/session/host/view_document.h"
#include "terminal/session/term_session.h"
#include "terminal/view/term_view.h"

namespace {

// The smallest cells a fitted font gets.
constexpr int kSmallestCellHeight = 5;
// Also ends the narrowing loop in FitFontToSize, so a font whose average width never fits cannot
// keep it running.
constexpr int kSmallestCellWidth = 3;

// Creates the requested font just long enough to measure it, in a memory context compatible with
// the screen. The metrics are those of the font Windows picks, which may differ from the request.
platform::TEXTMETRICW MeasureRequest(const platform::LOGFONTW& request) {
    platform::TEXTMETRICW metrics{};
    platform::HFONT font = platform::CreateFontIndirectW(&request);
    platform::HDC dc = platform::CreateCompatibleDC(nullptr);
    platform::HGDIOBJ old = platform::SelectObject(dc, font);
    platform::GetTextMetricsW(dc, &metrics);
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // context.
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

}  // namespace

// The result is the room for the terminal alone, in pixels. It comes from the configured rows and
// columns when the view is resized in step with the session, and otherwise from a saved window
// rectangle less the frame, bars and menu.
void TermView::GetAvailableTerminalSize(int& width, int& height) {
    TermSession* session = GetSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const bool menu = config != nullptr ? config->GetTerminalConfig().GetResolved(opt::ShowMenuBar)
                                        : global->Get(opt::global::ShowMenuBar);
    // Frame and edge count twice, for the left and right sides. With a frame of 4, an edge of 2
    // and a scroll bar of 17 this is 2 * (4 + 2) + 17 = 29.
    const int horizontalOverhead =
        2 * (platform::GetSystemMetrics(platform::SM_CXFRAME) +
             platform::GetSystemMetrics(platform::SM_CXEDGE)) +
        (ShowsScrollBar(platform::SB_VERT) ? platform::GetSystemMetrics(platform::SM_CXVSCROLL)
                                           : 0);
    const int verticalOverhead =
        platform::GetSystemMetrics(platform::SM_CYCAPTION) +
        2 * platform::GetSystemMetrics(platform::SM_CYFRAME) +
        2 * platform::GetSystemMetrics(platform::SM_CYEDGE) +
        (ShowsScrollBar(platform::SB_HORZ) ? platform::GetSystemMetrics(platform::SM_CYHSCROLL)
                                           : 0) +
        (menu ? platform::GetSystemMetrics(platform::SM_CYMENU) : 0) + frame_->GetBarsHeight();
    const bool canConnect = config != nullptr && config->CanConnectTerminalConfig();
    if (canConnect && config->Get(opt::ResizeMode) == TERM_RESIZE_SYNC_VIEW) {
        // Cells and margin are already terminal room, so no overhead is taken off: 80 columns of 8
        // pixels and a margin of 4 give 644.
        width =
            config->Get(opt::Cols) * fonts_->CellWidth() + GetFontMetric(TERM_METRIC_LEFT_MARGIN);
        height = config->Get(opt::Rows) * fonts_->CellHeight();
        return;
    }
    // The normal position is that of the restored window, even if the window was maximized when it
    // was saved. The session's own is used only if it can connect and the global option asks for
    // it.
    const platform::RECT normal =
        canConnect && global->Get(opt::global::SaveSessionWindowState) != 0
            ? config->Get(opt::WindowPlacement).rcNormalPosition
            : global->Get(opt::global::WindowPlacement).rcNormalPosition;
    // A rectangle smaller than the overhead gives a negative size, which FitFontToSize would turn
    // into its smallest cells.
    width = Width(normal) - horizontalOverhead;
    height = Height(normal) - verticalOverhead;
}

void TermView::FitFontToSize(int width, int height) {
    TermSession* session = GetSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    if (config == nullptr) {
        return;
    }
    // At least 1, as both counts are divisors below.
    const int rows = std::max(1, session->GetScreen().GetRows());
    const int columns = std::max(1, session->GetScreen().GetColumns());
    platform::LOGFONTW request = fonts_->Request();
    const int leading = static_cast<int>(MeasureRequest(request).tmExternalLeading);
    // The leading of the current font is set aside for each row: 480 pixels, 24 rows and a leading
    // of 1 give (480 - 24) / 24 = 19.
    int targetHeight = (height - rows * leading) / rows;
    if (targetHeight < kSmallestCellHeight + 1) {
        targetHeight = kSmallestCellHeight;
    }
    int targetWidth = (width - GetFontMetric(TERM_METRIC_LEFT_MARGIN)) / columns;
    if (targetWidth < kSmallestCellWidth + 1) {
        targetWidth = kSmallestCellWidth;
    }
    // The fonts are scalable: the cell height asked for, and the widest cells that fit.
    request.lfHeight = targetHeight;
    // The width asked for is only a start. If 8 yields an average of 9, then 7 is tried, and so
    // on; each try creates and measures a font.
    request.lfWidth = targetWidth;
    while (request.lfWidth > kSmallestCellWidth &&
           MeasureRequest(request).tmAveCharWidth > targetWidth) {
        --request.lfWidth;
    }
    // The size is stored in tenths of a point at 96 pixels per inch: a height of 16 gives 120.
    const YLogFont stored(request, std::abs(request.lfHeight) * 720 / 96);
    IViewDocument* document = GetTermDoc();
    // Without a document the normal font is the one replaced.
    const bool narrow =
        document != nullptr && document->IsColumnMode132() && config->Get(opt::UseNarrowFont);
    config->Set(narrow ? opt::NarrowFont : opt::NormalFont, stored);
    // Uses the same request that was just stored, so the display and the configuration agree.
    RecreateFonts(request);
}
