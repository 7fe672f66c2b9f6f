// The tab bar: its tabs, their labels and marks, alerts, and what the strip reports.
#include "terminal/frame/tabs/tab_dialog_bar.h"

#include <array>
#include <vector>

#include "foundation_ui/window_text_measure.h"
#include "linkdesk/config/global_config.h"
#include "platform/commandbars/menus.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/tooltip.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/device_context.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/resources.h"
#include "platform/framework/shell_execute.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_timers.h"
#include "terminal/frame/dialogs/prompt_dialog.h"
#include "terminal/frame/tabs/tab_label_fit.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/tab_strip_document.h"

using namespace platform;

namespace {

// The room a tab's image takes beside its text.
constexpr int kIndicatorGap = 6;

// The "Double Click Action" values.
constexpr int kDoubleClickCloses = 1;
// A setting that is neither this value nor the closing one leaves a double click without a
// command.
constexpr int kDoubleClickClones = 2;
// The rename prompt's text and title.
constexpr UINT kRenamePromptId = 61205;
constexpr UINT kRenameTitleId = 61206;

}  // namespace

const MessageMap* TabDialogBar::ThisMessageMap() {
    // The entries and the map are static because a pointer to the map is handed out and has to
    // stay valid after the call.
    static const MessageMapEntry entries[] = {
        MapMessage<&TabDialogBar::OnTimer>(WM_TIMER),
        MapMessage<&TabDialogBar::OnTabMoved>(kTabMovedMessage),
        MapMessage<&TabDialogBar::OnTabDoubleClicked>(kTabDoubleClickedMessage),
        MapMessage<&TabDialogBar::OnSize>(WM_SIZE),
        MapMessage<&TabDialogBar::OnContextMenu>(WM_CONTEXTMENU),
    };
    static const MessageMap map = MessageMap::Of<DialogBar>(entries);
    return &map;
}

TabDialogBar::~TabDialogBar() {
    // The strip only borrows the image list, since a tab control does not destroy the list it was
    // given. The bar has to do it.
    if (imageList_ != nullptr) {
        ImageList_Destroy(imageList_);
    }
}

// The steps depend on each other: the dialog has to exist before its strip can be subclassed, and
// the options have to be read before BuildImageList uses the widths and colours. A false answer
// can come after the window was already made, so the caller must not take it to mean that no
// window exists.
bool TabDialogBar::Create(FrameWnd* frame, ITabStripDocument* document, const GlobalConfig& config,
                          DWORD style) {
    document_ = document;
    if (!DialogBar::Create(frame, kTemplateId, style, kBarId)) {
        return false;
    }
    ReadOptions(config);
    if (!strip_.SubclassDlgItem(kStripId, this)) {
        return false;
    }
    strip_.Register(&strip_);
    // With a mask of 0 the set message replaces the whole extended style, so the present bits are
    // read first and kept.
    const auto extended = static_cast<DWORD>(strip_.SendMessage(TCM_GETEXTENDEDSTYLE));
    strip_.SendMessage(TCM_SETEXTENDEDSTYLE, 0,
                       static_cast<LPARAM>(extended | TCS_EX_FLATSEPARATORS));
    return BuildImageList();
}

// Only copies the settings into fields. The strip shows nothing of them until BuildImageList and
// LayoutTabs have run, as ApplyOptions arranges.
void TabDialogBar::ReadOptions(const GlobalConfig& config) {
    minTabWidth_ = static_cast<int>(config.Get(opt::global::MinTabWidth));
    indicatorWidth_ = static_cast<int>(config.Get(opt::global::StatusIndicatorWidth));
    connectedColor_ = static_cast<COLORREF>(config.Get(opt::global::ConnectedColor));
    disconnectedColor_ = static_cast<COLORREF>(config.Get(opt::global::DisconnectedColor));
    newInputColor_ = static_cast<COLORREF>(config.Get(opt::global::NewInputColor));
    showIndicators_ = config.Get(opt::global::ShowStatusIndicators);
    doubleClickAction_ = static_cast<int>(config.Get(opt::global::DoubleClickAction));
}

// Makes the coloured blocks that mark a tab's state and gives them to the strip. It can be called
// again after a change of options, as the earlier list is replaced.
bool TabDialogBar::BuildImageList() {
    strip_.SendMessage(TCM_SETMINTABWIDTH, 0, minTabWidth_);
    if (imageList_ != nullptr) {
        // The strip lets go of the old list before it is destroyed, or it could still draw from a
        // dead handle. The field is cleared so that a failure below leaves nothing for the
        // destructor to destroy twice.
        strip_.SendMessage(TCM_SETIMAGELIST, 0, 0);
        ImageList_Destroy(imageList_);
        imageList_ = nullptr;
    }
    // As high as the bar's text stands above its base line, less a little.
    HDC windowDc = GetDC(hwnd_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(windowDc, &metrics);
    ReleaseDC(hwnd_, windowDc);
    // An image list needs a positive height: an ascent of 13 gives 11, and a tiny ascent of 2
    // gives 1 instead of 0.
    const int height = std::max(1, static_cast<int>(metrics.tmAscent) - 2);
    imageList_ = ImageList_Create(indicatorWidth_, height, ILC_COLOR24, 3, 0);
    if (imageList_ == nullptr) {
        return false;
    }
    HDC memory = CreateCompatibleDC(nullptr);
    const RECT whole{0, 0, indicatorWidth_, height};
    // The order fixes the image numbers that ImageOf answers: 0 disconnected, 1 connected, 2 new
    // output. Changing it here means changing it there.
    for (const COLORREF color : {disconnectedColor_, connectedColor_, newInputColor_}) {
        HBITMAP bitmap = CreateBitmap(indicatorWidth_, height, 1, 32, nullptr);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(memory, &whole, brush);
        DeleteObject(brush);
        // A bitmap must not be selected in a device context while the image list reads it or when
        // it is deleted, so the previous one is put back first.
        SelectObject(memory, previous);
        ImageList_Add(imageList_, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    strip_.SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(imageList_));
    return true;
}

void TabDialogBar::ApplyOptions(const GlobalConfig& config) {
    ReadOptions(config);
    // Drops the cached widths and labels, so LayoutTabs below measures and fits the titles anew.
    fitted_.clear();
    BuildImageList();
    // The image number is stored in the tab itself, so tabs made before the change need a new one,
    // for example when the indicators were just turned on or off.
    for (int i = 0; i < GetTabCount(); ++i) {
        TCITEMW item{};
        item.mask = TCIF_IMAGE;
        item.iImage = ImageOf(GetTabSession(i));
        strip_.SendMessage(TCM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    LayoutTabs();
    InvalidateRect(strip_.GetSafeHwnd(), nullptr, TRUE);
}

// Chooses the block from the list of BuildImageList, or -1 for none when indicators are off. A tab
// without a session or document counts as disconnected. The active session shows as connected even
// with new output, because its output is already in view.
int TabDialogBar::ImageOf(TermSession* session) const {
    if (!showIndicators_) {
        return -1;
    }
    if (session == nullptr || document_ == nullptr || !document_->IsSessionConnected(*session)) {
        return 0;
    }
    if (document_->GetActiveSession() == session) {
        return 1;
    }
    return document_->HasNewOutput(*session) ? 2 : 1;
}

std::u16string TabDialogBar::TitleOf(TermSession* session) const {
    if (document_ != nullptr && session != nullptr) {
        // With a document its title wins, and the label kept in labels_ is not looked at. This is
        // why a changed label alone does not change what LayoutTabs shows.
        return BoundTabTitle(document_->GetSessionTitle(*session));
    }
    const auto found = labels_.find(session);
    return found != labels_.end() ? BoundTabTitle(found->second) : std::u16string();
}

// Compares addresses only and never reads the session, so it can also be asked about a session
// that may have gone. The answer is -1 when no tab holds it.
int TabDialogBar::FindTab(const TermSession* session) const {
    for (int i = 0; i < GetTabCount(); ++i) {
        if (GetTabSession(i) == session) {
            return i;
        }
    }
    return -1;
}

// The strip answers -1 when no tab is selected.
int TabDialogBar::GetCurSel() const {
    return static_cast<int>(strip_.SendMessage(TCM_GETCURSEL));
}

// Writes the text as it is, so callers double the ampersands first. The copy is there because the
// strip's structure takes a writable pointer.
void TabDialogBar::SetItemText(int index, const std::u16string& text) {
    std::u16string buffer = text;
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer.data();
    strip_.SendMessage(TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

std::u16string TabDialogBar::GetTabText(int index) const {
    // Room for the longest label: a bounded title with every character an "&" doubled.
    std::array<char16_t, 2 * kMaxTabTitleLength + 4> text{};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    if (strip_.SendMessage(TCM_GETITEMW, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&item)) == FALSE) {
        return {};
    }
    // The strip may point the structure at its own text instead of filling the buffer, so the text
    // is read through the returned pointer. It is the label as shown, shortened and with doubled
    // ampersands, not the title.
    return std::u16string(item.pszText);
}

bool TabDialogBar::TabTextIs(int index, const std::u16string& text) const {
    // One character more than the text: a longer text shows as different.
    std::u16string shown(text.size() + 2, u'\0');
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = shown.data();
    item.cchTextMax = static_cast<int>(shown.size());
    if (strip_.SendMessage(TCM_GETITEMW, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&item)) == FALSE) {
        return false;
    }
    return std::u16string_view(shown.c_str()) == text;
}

// A missing tab and a tab without an image both give -1.
int TabDialogBar::GetTabImage(int index) const {
    TCITEMW item{};
    item.mask = TCIF_IMAGE;
    if (strip_.SendMessage(TCM_GETITEMW, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&item)) == FALSE) {
        return -1;
    }
    return item.iImage;
}

void TabDialogBar::AddTab(TermSession* session, const std::u16string& label) {
    InsertTab(GetTabCount(), session, label);
}

// A session has at most one tab through this call: if it is already in the strip, its label is
// changed and `position` is ignored, so the tab does not move. In both cases the tab ends up
// selected.
void TabDialogBar::InsertTab(int position, TermSession* session, const std::u16string& label) {
    // Stored before LayoutTabs runs, because TitleOf falls back on it when there is no document.
    labels_[session] = label;
    int index = FindTab(session);
    if (index >= 0) {
        SetItemText(index, EscapeAmpersands(label));
    } else {
        std::u16string text = EscapeAmpersands(label);
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
        item.pszText = text.data();
        // A new tab starts with the disconnected mark, or none with indicators off, until
        // SetTabImage gives it another.
        item.iImage = showIndicators_ ? 0 : -1;
        item.lParam = reinterpret_cast<LPARAM>(session);
        index = static_cast<int>(strip_.SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(position),
                                                    reinterpret_cast<LPARAM>(&item)));
    }
    LayoutTabs();
    // Selecting by message sends no selection notice, so this does not come back as if the user
    // had clicked.
    strip_.SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index));
    InvalidateRect(strip_.GetSafeHwnd(), nullptr, TRUE);
}

// Gives an existing place in the strip to a session. The image is not in the mask and stays as it
// was; SetTabImage has to be called for a new one.
void TabDialogBar::SetTabItem(int index, TermSession* session, const std::u16string& label) {
    labels_[session] = label;
    std::u16string text = EscapeAmpersands(label);
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text.data();
    item.lParam = reinterpret_cast<LPARAM>(session);
    strip_.SendMessage(TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    LayoutTabs();
}

void TabDialogBar::SetTabText(TermSession* session, const std::u16string& label) {
    const int index = FindTab(session);
    // Leaving here keeps labels_ free of entries for sessions that have no tab.
    if (index < 0) {
        return;
    }
    labels_[session] = label;
    SetItemText(index, EscapeAmpersands(label));
    LayoutTabs();
}

void TabDialogBar::SetTabImage(TermSession* session, int image) {
    const int index = FindTab(session);
    // An unchanged image is not set again, which spares the strip a repaint when the same state is
    // reported repeatedly.
    if (!showIndicators_ || index < 0 || GetTabImage(index) == image) {
        return;
    }
    TCITEMW item{};
    item.mask = TCIF_IMAGE;
    item.iImage = image;
    strip_.SendMessage(TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    InvalidateRect(strip_.GetSafeHwnd(), nullptr, TRUE);
}

bool TabDialogBar::DeleteTab(TermSession* session) {
    const int index = FindTab(session);
    if (index < 0) {
        return false;
    }
    // A removed tab blinks no more, and a later session at its address must not either.
    if (alerts_.erase(session) != 0 && alerts_.empty()) {
        KillTimer(hwnd_, kAlertTimerId);
    }
    // Both maps are keyed by the session's address, so an entry left behind would be taken for a
    // later session at the same address.
    labels_.erase(session);
    fitted_.erase(session);
    // Neither selects another tab nor fits the remaining labels to the room gained; the next
    // LayoutTabs does the latter.
    strip_.SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index));
    return true;
}

// Showing a tab also answers its alert, so the blinking ends with the selection.
void TabDialogBar::SelectTab(TermSession* session) {
    const int index = FindTab(session);
    if (index < 0) {
        return;
    }
    strip_.SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index));
    InvalidateRect(strip_.GetSafeHwnd(), nullptr, TRUE);
    StopTabAlert(session);
}

// The same as SelectTab by place. A tab without a session is still selected, but has no alert to
// stop.
void TabDialogBar::SelectTabAt(int index) {
    TermSession* session = GetTabSession(index);
    strip_.SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index));
    InvalidateRect(strip_.GetSafeHwnd(), nullptr, TRUE);
    if (session != nullptr) {
        StopTabAlert(session);
    }
}

bool TabDialogBar::IsTabHighlighted(int index) const {
    TCITEMW item{};
    item.mask = TCIF_STATE;
    item.dwStateMask = TCIS_HIGHLIGHTED;
    if (strip_.SendMessage(TCM_GETITEMW, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&item)) == FALSE) {
        return false;
    }
    return (item.dwState & TCIS_HIGHLIGHTED) != 0;
}

void TabDialogBar::Highlight(int index, bool on) {
    strip_.SendMessage(TCM_HIGHLIGHTITEM, static_cast<WPARAM>(index), on ? TRUE : FALSE);
}

void TabDialogBar::StartTabAlert(TermSession* session) {
    if (FindTab(session) < 0) {
        return;
    }
    // One timer serves the alerts of all tabs and is started by the first. The test has to come
    // before the entry is added, or the map would never be empty here.
    if (alerts_.empty()) {
        SetTimer(hwnd_, kAlertTimerId, kAlertPeriod, nullptr);
    }
    MessageBeep(MB_ICONWARNING);
    // An alert that is already running starts over from 0 and blinks for its full length again.
    alerts_[session] = 0;
}

void TabDialogBar::StopTabAlert(TermSession* session) {
    // The timer stops only when this call removed the last alert; a call for a session without an
    // alert leaves it alone.
    if (alerts_.erase(session) != 0 && alerts_.empty()) {
        KillTimer(hwnd_, kAlertTimerId);
    }
    const int index = FindTab(session);
    if (index < 0) {
        return;
    }
    // Done whether or not an alert was running, so a tab caught in the lit half of a blink does
    // not stay lit. The report to the document below is likewise made on every call for a tab that
    // exists.
    Highlight(index, false);
    if (document_ != nullptr && session != nullptr) {
        document_->ReportClosedUnseen(*session);
    }
}

LRESULT TabDialogBar::OnTimer(WPARAM wParam, LPARAM) {
    if (wParam != kAlertTimerId) {
        return Default();
    }
    // StopTabAlert erases from alerts_, which must not happen while the loop walks over it, so the
    // finished sessions are collected first.
    std::vector<TermSession*> ended;
    for (auto& [session, ticks] : alerts_) {
        ++ticks;
        const int index = FindTab(session);
        if (index >= 0) {
            // Odd ticks light the tab and even ones darken it. The count starts at 0, so the first
            // tick lights it.
            Highlight(index, ticks % 2 == 1);
            if (ticks >= kAlertTicks) {
                ended.push_back(session);
            }
        }
    }
    for (TermSession* session : ended) {
        StopTabAlert(session);
    }
    return 0;
}

// Works in two passes. The first measures each title, unless it is unchanged since the last time,
// and adds up what the tabs want. The second fits the labels to one common limit and writes those
// that changed. The fitted text goes only into the strip and the cache, so the full title stays
// available for the next width.
void TabDialogBar::LayoutTabs() {
    const int count = GetTabCount();
    if (count == 0) {
        return;
    }
    const WindowTextMeasure text(hwnd_);
    const TabTextMeasure measure = [&text](const std::u16string& label) {
        return static_cast<int>(text.Width(label));
    };
    RECT client{};
    GetClientRect(strip_.GetSafeHwnd(), &client);
    const int available = client.right - client.left;
    const int indicator = showIndicators_ ? indicatorWidth_ + kIndicatorGap : 0;

    std::vector<FittedTitle*> tabs;
    std::vector<int> widths;
    int total = 0;
    for (int i = 0; i < count; ++i) {
        TermSession* session = GetTabSession(i);
        // The address of this entry is kept in `tabs` while later turns may add entries, so
        // fitted_ has to be a kind of map whose entries do not move on insertion.
        FittedTitle& fitted = fitted_[session];
        std::u16string title = TitleOf(session);
        if (fitted.limit < 0 || fitted.title != title) {
            fitted.width = measure(title);
            fitted.title = std::move(title);
            // Marks the stored label as out of date; a real limit then differs from it and the
            // second pass fits the label again.
            fitted.limit = -1;
        }
        tabs.push_back(&fitted);
        // The minimum applies to the text part alone, and the indicator comes on top. With a
        // minimum of 60 and an indicator of 10 + 6, a title that needs 50 with its padding counts
        // as 60 + 16 = 76.
        const int width = std::max(minTabWidth_, fitted.width + kTabTextPadding) + indicator;
        widths.push_back(width);
        total += width;
    }
    int limit = available;
    // Only when the tabs do not fit together are the widest cut. Widths of 50, 100 and 300 in a
    // strip of 300, with a minimum of 40, give a cap of 300 - 150 = 150: the first two stay whole
    // and the third is shortened.
    if (available < total) {
        limit = ComputeTabWidthCap(widths, available, minTabWidth_ + indicator);
    }
    // The widths included the indicator, but FitTabLabel measures text only, so it is taken off
    // again. A cap of 150 with an indicator of 16 leaves 134.
    limit -= indicator;
    for (int i = 0; i < count; ++i) {
        FittedTitle& fitted = *tabs[static_cast<std::size_t>(i)];
        if (fitted.limit != limit) {
            fitted.label = FitTabLabel(fitted.title, limit, measure);
            fitted.limit = limit;
        }
        // The strip lays its tabs out again on every change of a text.
        if (!TabTextIs(i, fitted.label)) {
            SetItemText(i, fitted.label);
        }
    }
}

// Lets the strip fill the bar and then fits the labels, since their limit depends on the strip's
// new width.
void TabDialogBar::ResizeTabStrip() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    MoveWindow(strip_.GetSafeHwnd(), client.left, client.top, client.right - client.left,
               client.bottom - client.top, TRUE);
    LayoutTabs();
}

LRESULT TabDialogBar::OnSize(WPARAM, LPARAM) {
    Default();
    // A size message can arrive while the dialog is still being created, before the strip is
    // subclassed.
    if (strip_.GetSafeHwnd() != nullptr) {
        ResizeTabStrip();
    }
    return 0;
}

// Gives the titles in strip order as TitleOf knows them, not the shortened labels on show.
std::vector<std::u16string> TabDialogBar::GetTabTitles() const {
    std::vector<std::u16string> titles;
    for (int i = 0; i < GetTabCount(); ++i) {
        titles.push_back(TitleOf(GetTabSession(i)));
    }
    return titles;
}

void TabDialogBar::RenameTab(int index) {
    TermSession* session = GetTabSession(index);
    if (session == nullptr) {
        return;
    }
    PromptDialog prompt(LoadResourceString(kRenamePromptId), LoadResourceString(kRenameTitleId),
                        TitleOf(session), false, Wnd::FromHandle(platform::GetParent(hwnd_)));
    // The tab may have closed while the prompt was open (its session disconnected).
    if (prompt.DoModal() == IDOK && FindTab(session) >= 0) {
        // The session, not the index, is carried past the prompt, because the tab may have changed
        // its place while it was open.
        SetTabText(session, prompt.GetText());
        if (document_ != nullptr) {
            document_->SetUserTitle(*session, prompt.GetText());
        }
    }
    // Fits once more because SetTabText ran before the document knew the new name, and TitleOf
    // prefers the document's title.
    LayoutTabs();
}

LRESULT TabDialogBar::OnTabMoved(WPARAM, LPARAM lParam) {
    // Both places come packed in one value: a tab dragged from 2 to 0 arrives as 0x00020000, the
    // new place in the low word and the old one in the high word.
    const int to = LOWORD(lParam);
    const int from = HIWORD(lParam);
    if (document_ != nullptr) {
        document_->MoveTab(to, from, to);
    }
    return 0;
}

LRESULT TabDialogBar::OnTabDoubleClicked(WPARAM, LPARAM lParam) {
    // The place is remembered before the checks, so it is set even when no command follows.
    menuTabIndex_ = static_cast<int>(lParam);
    if (document_ == nullptr || GetTabSession(menuTabIndex_) == nullptr) {
        return 0;
    }
    if (doubleClickAction_ == kDoubleClickCloses) {
        document_->RunTabCommand(menuTabIndex_, IDM_FRAME_TAB_CLOSE);
    } else if (doubleClickAction_ == kDoubleClickClones) {
        document_->RunTabCommand(menuTabIndex_, IDM_FRAME_FILE_CLONE_SESSION);
    }
    return 0;
}

LRESULT TabDialogBar::OnContextMenu(WPARAM, LPARAM lParam) {
    // A menu key gives no point, and then no tab is meant.
    const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if ((screen.x == -1 && screen.y == -1) || document_ == nullptr) {
        return 0;
    }
    // The hit test wants the strip's own coordinates, while the menu below opens at screen
    // coordinates, so both points are kept.
    POINT point = screen;
    ScreenToClient(strip_.GetSafeHwnd(), &point);
    TCHITTESTINFO hit{point, 0};
    const int index =
        static_cast<int>(strip_.SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (index < 0) {
        return 0;
    }
    menuTabIndex_ = index;
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(kTabMenuId)));
    HMENU popup = menu != nullptr ? GetSubMenu(menu, 0) : nullptr;
    if (popup == nullptr) {
        DestroyMenu(menu);
        return 0;
    }
    for (int position = 0; position < GetMenuItemCount(popup); ++position) {
        const UINT command = GetMenuItemID(popup, position);
        // Separators have the id 0 and submenus -1; neither is a command the document could be
        // asked about.
        if (command == 0 || command == static_cast<UINT>(-1)) {
            continue;
        }
        // Asked each time the menu opens, so greyed items and changed texts match the tab under
        // the pointer at that moment.
        ITabStripDocument::TabCommandState state = document_->GetTabCommandState(index, command);
        EnableMenuItem(popup, command, MF_BYCOMMAND | (state.enabled ? MF_ENABLED : MF_GRAYED));
        if (!state.text.empty()) {
            MENUITEMINFOW item{};
            item.cbSize = sizeof item;
            item.fMask = MIIM_STRING;
            item.dwTypeData = state.text.data();
            SetMenuItemInfoW(popup, command, FALSE, &item);
        }
    }
    // The choice comes back as the result instead of a command message, so it can be tied to this
    // tab. 0 means the menu was left without a choice.
    const auto chosen = static_cast<UINT>(TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                         screen.x, screen.y, 0, hwnd_, nullptr));
    DestroyMenu(menu);
    // The command acts on the tab under the menu, which may have gone meanwhile.
    if (chosen == IDM_FRAME_TAB_RENAME) {
        // Needs no check here, since RenameTab itself returns when no session is found at the
        // index.
        RenameTab(index);
    } else if (chosen != 0 && GetTabSession(index) != nullptr &&
               document_->GetTabCommandState(index, chosen).enabled) {
        document_->RunTabCommand(index, chosen);
    }
    return 0;
}

bool TabDialogBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header != nullptr && header->code == TTN_GETDISPINFOW) {
        // The strip's tip of a tab (its id: the tab's index) is the session's full title.
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        TermSession* session = GetTabSession(static_cast<int>(header->idFrom));
        if (session == nullptr) {
            *result = FALSE;
            return true;
        }
        // Kept in a member because the tooltip reads the text after this method has returned; a
        // local string would be gone by then.
        tooltip_ = TitleOf(session);
        info->lpszText = tooltip_.data();
        *result = TRUE;
        return true;
    }
    // Notices other than the request for a tip's text are left to the base class.
    return DialogBar::OnNotify(wParam, lParam, result);
}
