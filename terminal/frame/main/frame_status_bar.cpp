// The status bar's panes: the prompt with its idle texts, and the session's fields.
#include "terminal/frame/main/frame_status_bar.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

#include "linkdesk/config/global_config.h"
#include "platform/commandbars/command_bars.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_map.h"
#include "platform/framework/resources.h"
#include "platform/window/window_paint.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/frame_document.h"

using namespace platform;

namespace {

// A pane's place in this array is its index in the bar. The prompt has no command id of its own,
// so it is entered as 0 and addressed as pane 0 throughout; it must stay first. The session's
// panes are found by id through CommandToIndex.
constexpr UINT kStatusPanes[]{0,
                              IDM_FRAME_PANE_CONNECTION,
                              IDM_FRAME_PANE_CURSOR,
                              IDM_FRAME_PANE_SIZE,
                              IDM_FRAME_PANE_EMULATION,
                              IDM_FRAME_PANE_ELAPSED,
                              ID_INDICATOR_CAPS,
                              ID_INDICATOR_NUM};
constexpr int kPromptPaneMinWidth = 100;
// "Ready", what the prompt pane shows while no menu item is chosen.
constexpr UINT kIdlePromptId = 57345;

// Two numbers in a pane's format (digits, blanks and plain letters only).
std::u16string PaneNumbers(const char* format, int first, int second) {
    // Room for the longer format with any two ints: 11 characters each at most, plus 7 for " Rows,
    // " and 5 for " Cols", makes 34.
    std::array<char, 48> text{};
    const int length = std::snprintf(text.data(), text.size(), format, first, second);
    // snprintf returns the length it wanted to write, or a negative number on failure. The clamp
    // turns a failure into an empty text and keeps the end inside the buffer, short of the
    // terminator.
    return std::u16string(text.data(), text.data() + std::clamp(length, 0, 47));
}

}  // namespace

// Both tables are static locals, so they are built on the first call and the returned pointer
// stays valid.
const MessageMap* FrameStatusBar::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapUpdateCommandRange<&FrameStatusBar::OnUpdatePane>(IDM_FRAME_PANE_EMULATION,
                                                             IDM_FRAME_PANE_ELAPSED),
    };
    static const MessageMap map = MessageMap::Of<CmdTarget>(entries);
    return &map;
}

// Only the address of the bars is kept, so they must outlive the calls that write to the prompt
// pane.
void FrameStatusBar::Create(HWND window, CommandBars& bars) {
    window_ = window;
    bars_ = &bars;
    StatusBarPanes& status = bars.GetStatusBar();
    status.SetIndicators(kStatusPanes, static_cast<int>(std::size(kStatusPanes)));
    status.SetPaneInfo(0, 0, SBPS_NOBORDERS | SBPS_STRETCH, 0);
    status.GetPane(0)->minWidth = kPromptPaneMinWidth;
    // Written directly because promptId_ already starts as the idle id. lastIdlePrompt_ starts at
    // 0, so the first idle update still sees a change.
    status.SetPaneText(0, LoadResourceString(kIdlePromptId));
    // The sample texts only size the panes: the session's fields show once they are known.
    for (const UINT pane : {IDM_FRAME_PANE_CONNECTION, IDM_FRAME_PANE_CURSOR, IDM_FRAME_PANE_SIZE,
                            IDM_FRAME_PANE_EMULATION, IDM_FRAME_PANE_ELAPSED}) {
        status.SetPaneText(status.CommandToIndex(pane), u"");
    }
}

// Takes positions counted from 0: row 4, column 79 gives "  5,  80".
std::u16string FrameStatusBar::FormatCursorPosition(int row, int column) {
    return PaneNumbers("%3d, %3d", row + 1, column + 1);
}

// These are counts, so nothing is added: 24 and 80 give " 24 Rows,  80 Cols".
std::u16string FrameStatusBar::FormatWindowSize(int rows, int columns) {
    return PaneNumbers("%3d Rows, %3d Cols", rows, columns);
}

void FrameStatusBar::SetStatusText(const char16_t* text) {
    if (bars_ == nullptr) {
        return;
    }
    StatusBarPanes& status = bars_->GetStatusBar();
    // A text that is empty but not null still counts as another text, so it blanks the pane and
    // keeps the idle state away until null is passed.
    promptId_ = text != nullptr ? 0 : kIdlePromptId;
    status.SetPaneText(0,
                       text != nullptr ? std::u16string(text) : LoadResourceString(kIdlePromptId));
    if (window_ != nullptr) {
        InvalidateRect(window_, &status.rect, FALSE);
    }
}

void FrameStatusBar::OnMenuSelect(WPARAM wParam, LPARAM lParam) {
    // WM_MENUSELECT reports a closed menu with all flag bits set and no menu handle; that is what
    // brings "Ready" back.
    if (HIWORD(wParam) == 0xFFFF && lParam == 0) {
        SetStatusText(nullptr);
        return;
    }
    // A definition file's item carries its own prompt; a built-in one has the string of its id.
    const auto* item = reinterpret_cast<const CommandBarControl*>(lParam);
    std::u16string prompt = item != nullptr ? item->description : std::u16string();
    // Id 0 has no string to load, so such an item without a description leaves the prompt empty.
    if (prompt.empty() && LOWORD(wParam) != 0) {
        prompt = LoadResourceString(LOWORD(wParam));
        // Only the part before the first line break is the prompt: "Open a file\nOpen" becomes
        // "Open a file". Without a break, find returns npos and the whole string stays.
        prompt = prompt.substr(0, prompt.find(u'\n'));
    }
    SetStatusText(prompt.c_str());
}

// Putting "Ready" back first removes a state text that may no longer hold. Clearing
// lastIdlePrompt_ then makes the next OnIdleUpdate see a change and ask the document again. A menu
// item's prompt is left alone.
void FrameStatusBar::RefreshIdlePrompt() {
    if (promptId_ == kIdlePromptId) {
        SetStatusText(nullptr);
        lastIdlePrompt_ = 0;
    }
}

// Works once per change of promptId_, not on every idle pass: after a change from 0 to 57345 the
// state is asked for once, and later passes return at the first test. A session state that changes
// meanwhile shows only after RefreshIdlePrompt.
void FrameStatusBar::OnIdleUpdate() {
    if (promptId_ == lastIdlePrompt_ || bars_ == nullptr) {
        return;
    }
    // Recorded before the checks below, so that a passing menu prompt (0) is remembered too and
    // the return to 57345 counts as a change.
    lastIdlePrompt_ = promptId_;
    if (promptId_ != kIdlePromptId || document_ == nullptr) {
        return;
    }
    const IFrameDocument::IdleState state = document_->GetActiveIdleState();
    std::u16string prompt;
    if (state.screenHeld) {
        prompt = u"Hold screen";
    } else if (state.outputSuspended) {
        prompt = u"Suspend output";
    } else if (state.locked) {
        prompt = u"Locked";
    } else {
        prompt = state.monitorStatus;
        // The monitor's text may end in line breaks, which have no place in a one-line pane. A
        // text of nothing else becomes empty, and "Ready" stays.
        while (!prompt.empty() && (prompt.back() == u'\n' || prompt.back() == u'\r')) {
            prompt.pop_back();
        }
    }
    if (!prompt.empty()) {
        // Shown in place of "Ready", which it still stands for.
        StatusBarPanes& status = bars_->GetStatusBar();
        // Does not go through SetStatusText, which would set promptId_ to 0 and make
        // RefreshIdlePrompt ignore this text from then on.
        status.SetPaneText(0, prompt);
        InvalidateRect(window_, &status.rect, FALSE);
    }
}

std::u16string FrameStatusBar::GetStatusText() const {
    return bars_ != nullptr ? bars_->GetStatusBar().GetShownText(0) : std::u16string();
}

// Only stores the numbers; the pane's text is made from them when GetStatusPaneText is called.
void FrameStatusBar::SetStatusWindowSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
}

void FrameStatusBar::SetStatusCursorPosition(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

// Ids other than these three are ignored; the cursor and size panes get their texts from stored
// numbers instead.
void FrameStatusBar::SetStatusPaneText(UINT paneId, const std::u16string& text) {
    switch (paneId) {
        case IDM_FRAME_PANE_CONNECTION:
            connectionText_ = text;
            break;
        case IDM_FRAME_PANE_EMULATION:
            emulationText_ = text;
            break;
        case IDM_FRAME_PANE_ELAPSED:
            elapsedText_ = text;
            break;
        default:
            break;
    }
}

// Reads the options on every call, so a changed indicator takes effect at the pane's next update.
// Panes without an option count as shown, and so do unknown ids, for which GetStatusPaneText then
// returns an empty text.
bool FrameStatusBar::IsPaneShown(UINT paneId) const {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    switch (paneId) {
        case IDM_FRAME_PANE_CURSOR:
            return config->Get(opt::global::ShowCursorPositionIndicator) != 0;
        case IDM_FRAME_PANE_SIZE:
            return config->Get(opt::global::ShowWindowSizeIndicator) != 0;
        case IDM_FRAME_PANE_ELAPSED:
            return config->Get(opt::global::ShowElapsedTime);
        default:
            return true;
    }
}

std::u16string FrameStatusBar::GetStatusPaneText(UINT paneId) const {
    if (!IsPaneShown(paneId)) {
        return {};
    }
    switch (paneId) {
        case IDM_FRAME_PANE_CONNECTION:
            return connectionText_;
        case IDM_FRAME_PANE_CURSOR:
            return FormatCursorPosition(cursorRow_, cursorColumn_);
        case IDM_FRAME_PANE_SIZE:
            return FormatWindowSize(rows_, columns_);
        case IDM_FRAME_PANE_EMULATION:
            return emulationText_;
        case IDM_FRAME_PANE_ELAPSED:
            return elapsedText_;
        default:
            return {};
    }
}

// Both calls rest on IsPaneShown, so a pane that is switched off is disabled and emptied together.
void FrameStatusBar::OnUpdatePane(CmdUI* ui) const {
    ui->Enable(IsPaneShown(ui->id));
    ui->SetText(GetStatusPaneText(ui->id));
}
