// TermEventHandler: sizing the terminal to the window under the session's resize mode,
// fitting the frame, font and column changes, and switching the shown session.
#include <algorithm>

#include "terminal/emulation/display/term_event_handler.h"

void TermEventHandler::ConfiguredClientSize(int& width, int& height) {
    const DisplaySessionOptions options = SessionOptions();
    width = options.columns * GetCellWidth(0) + leftMargin_;
    height = options.rows * GetCellHeight();
}

void TermEventHandler::SetClientWidth(int width) {
    if (!frame_.IsFrameZoomed()) {
        clientWidth_ = width;
    }
}

void TermEventHandler::SetClientHeight(int height) {
    if (!frame_.IsFrameZoomed()) {
        clientHeight_ = height;
    }
}

void TermEventHandler::FitWindow(int flag) {
    CancelSelection();
    frame_.ResizeFrameToTerminal(clientWidth_, clientHeight_, flag);
}

void TermEventHandler::OnSize(platform::UINT type, int width, int height) {
    if (width == 0 || height == 0) {
        return;
    }
    const bool refitting = frame_.IsFrameResizeToTerminal();
    const bool placing = frame_.IsFramePlacing();
    const bool zoomed = frame_.IsFrameZoomed();
    if (refitting && placing && !zoomed) {
        clientWidth_ = width;
        clientHeight_ = height;
        FitWindow(0);
        return;
    }
    if (clientWidth_ == 0 || clientHeight_ == 0) {
        return;
    }
    if (type != TERM_SIZE_RESTORED && type != TERM_SIZE_MAXIMIZED) {
        return;
    }
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        clientWidth_ = width;
        clientHeight_ = height;
        return;
    }
    const DisplaySessionOptions options = SessionOptions();
    ScopedClientDC dc(surface_);

    if (refitting && (frame_.WasFrameZoomedAtSysCommand() || frame_.WasFrameShownMinimized())) {
        // Back from maximised or minimised: the configured terminal again.
        clientWidth_ = width;
        clientHeight_ = height;
        if (options.resizeMode == TERM_RESIZE_SCALE_FONT) {
            frame_.FitFontToSize(width, height);
        } else if (options.resizeMode == TERM_RESIZE_SYNC_VIEW) {
            ConfiguredClientSize(clientWidth_, clientHeight_);
        }
        HideCursor(dc.Get(), false);
        frame_.ResizeTerminal(options.rows, options.columns);
        FitWindow(1);
        UpdateScrollRanges();
        if (cursorShown_) {
            ShowCursor(dc.Get());
        }
        return;
    }

    const int rowsBefore = screen->GetRows();
    switch (options.resizeMode) {
        case TERM_RESIZE_RETAIN:
            clientWidth_ = width;
            clientHeight_ = height;
            // The rows that do not fit are the top ones: a scrolled-back view returns to
            // position 0, which shows the bottom of the screen.
            if (scrollPosition_ < 0) {
                scrollPosition_ = 0;
            }
            break;
        case TERM_RESIZE_SCALE_FONT:
            clientWidth_ = width;
            clientHeight_ = height;
            frame_.FitFontToSize(width, height);
            frame_.ResizeTerminal(screen->GetRows(), screen->GetColumns());
            break;
        default: {
            const int cellWidth = GetCellWidth(0);
            const int cellHeight = GetCellHeight();
            if (cellWidth <= 0 || cellHeight <= 0) {
                // No font yet: nothing to count the cells with.
                clientWidth_ = width;
                clientHeight_ = height;
                break;
            }
            int rows = std::max(kMinimumRows, height / cellHeight);
            int columns = std::clamp((width - leftMargin_) / cellWidth, kMinimumColumns,
                                     std::max(kMinimumColumns, commandLine_.GetMaxCols()));
            // A previous client size that did not hold the current terminal keeps its size.
            if ((clientWidth_ - leftMargin_) / cellWidth < screen->GetColumns()) {
                columns = screen->GetColumns();
            }
            if (clientHeight_ / cellHeight < screen->GetRows()) {
                rows = screen->GetRows();
            }
            if (zoomed) {
                clientWidth_ = width;
                clientHeight_ = height;
            } else {
                // Exactly the cells, or the window's size when that is larger: the extra
                // width beyond the maximum columns stays as margin.
                clientWidth_ = std::max(width, columns * cellWidth + leftMargin_);
                clientHeight_ = std::max(height, rows * cellHeight);
            }
            if (frame_.ResizeTerminal(rows, columns) && zoomed) {
                session_->SaveCurrentSize(rows, columns);
            }
            break;
        }
    }

    if (frame_.IsFrameResizing()) {
        UpdateScrollRanges();
        return;
    }
    HideCursor(dc.Get(), false);
    if (refitting && !placing) {
        FitWindow(1);
    }
    UpdateScrollRanges();
    if (scrollPosition_ < 0) {
        // The same lines stay in view when rows were added or removed.
        scrollPosition_ += screen->GetRows() - rowsBefore;
        scrollPosition_ =
            std::clamp(scrollPosition_, screen->GetLowestUsedRow() - GetHiddenRows(), 0);
    }
    surface_.SetVerticalScrollPos(scrollPosition_);
    InvalidateAll();
    if (cursorShown_) {
        ShowCursor(dc.Get());
    }
}

void TermEventHandler::OnFontChanged(bool refit) {
    if (clientWidth_ == 0 || clientHeight_ == 0) {
        frame_.GetAvailableTerminalSize(clientWidth_, clientHeight_);
        if (clientWidth_ <= 0 || clientHeight_ <= 0) {
            ConfiguredClientSize(clientWidth_, clientHeight_);
        }
    } else if (!refit) {
        ConfiguredClientSize(clientWidth_, clientHeight_);
        FitWindow(0);
    } else {
        frame_.FitFontToSize(clientWidth_, clientHeight_);
        FitWindow(0);
    }
    surface_.UpdateHorizontalScrollBar();
}

void TermEventHandler::OnColumnsChanged(int columns) {
    frame_.RecreateFontsFromDocument();
    const int mode = SessionOptions().resizeMode;
    if (mode == TERM_RESIZE_SYNC_VIEW) {
        clientWidth_ = columns * GetCellWidth(0) + leftMargin_;
    } else if (mode == TERM_RESIZE_SCALE_FONT) {
        frame_.FitFontToSize(clientWidth_, clientHeight_);
    }
    FitWindow(0);
    if (columns == 132) {
        firstColumn_ = 0;
        surface_.SetHorizontalScrollPos(0);
        InvalidateAll();
        surface_.UpdateWindow();
    }
    surface_.UpdateHorizontalScrollBar();
}

void TermEventHandler::ResetFont() {
    frame_.RecreateFontsFromDocument();
    InvalidateAll();
}

void TermEventHandler::SetSession(IDisplaySession* session) {
    if (session == session_.Get()) {
        return;
    }
    ReleaseScreen();
    session_ = session;
    if (session_.IsValid()) {
        session_->GetScreen().SetDisplay(this);
    }
    ReloadUserFontMap();
}

void TermEventHandler::DetachSession() {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    // A selection being made ends with the tab, as on a button release: the mouse and
    // the autoscroll timer are let go and the session takes received data again.
    EndSelection();
    SessionViewState& state = session_->GetViewState();
    state.NoteScreenCounters(*screen);
    state.SetStatusText(frame_.GetStatusText());
    session_->SetTabStatusFlag(0);
}

void TermEventHandler::AttachSession() {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    RestoreSelection();
    {
        // The cursor follows the connection; the restored selection stays.
        ScopedClientDC dc(surface_);
        if (session_->HasConnection()) {
            ShowCursor(dc.Get());
        } else {
            HideCursor(dc.Get(), true);
        }
    }
    if (commandLine_.GetColorSchemeName().IsEmpty()) {
        colorScheme_ = options_.FindColorScheme(session_->GetColorSchemeName());
    }
    ScrollbackChanged();
    InvalidateAll();
    surface_.UpdateWindow();
    if (session_->GetTabStatusFlag() != 0 && SessionOptions().scrollToBottomOnOutput) {
        ScrollTo(0);
    }
    frame_.UpdateFrameIcon();
    frame_.SetFrameTitle(session_->GetWindowTitle());
    const YUnicodeString& status = session_->GetViewState().GetStatusText();
    frame_.SetStatusText(status.IsEmpty() ? nullptr : static_cast<const char16_t*>(status));
    frame_.SelectButtonMap(session_->GetButtonBarName());
}
