// The user button bar: its buttons, its list of bars, its clicks and its context menu.
#include "terminal/frame/bars/user_button_bar.h"

#include <algorithm>

#include "foundation/report.h"
#include "linkdesk/config/session_database.h"
#include "platform/commandbars/menus.h"
#include "platform/controls/combo_box.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/image_lists.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/app_state.h"
#include "platform/framework/device_context.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/system_metrics.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/bars/button_bar_dialog.h"
#include "terminal/frame/frame_messages.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/frame_tools_document.h"

using namespace platform;

namespace {

// Shows a row of user-defined buttons followed by a drop-down list for choosing among the named
// bars kept in the session database. Create makes the window and its image list, and LoadButtons
// then adds the buttons, the list and its font, so it must come second. Choosing, creating and
// deleting a bar lead to SwitchTo, which changes the name, the button map and the labels together
// and can record the choice in the document. Layout divides the frame's width between the buttons
// and the list. Clicks on active buttons go to the toolbar base class, while other buttons open
// the editor.
constexpr DWORD kControlStyles = 0x1008;  // buttons with their text beside the picture
// The list has no sorting style, so the code decides the order itself: the default bar first, then
// the others.
constexpr DWORD kListStyles = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr int kListFontPoints = 9;
// Serves as the separator's first width, the floor for the measured names and the least width
// Layout leaves for the list.
constexpr int kMinListWidth = 50;
// Caps what a single long name can claim, so that it does not squeeze the buttons.
constexpr int kMaxNameWidth = 300;
constexpr int kListRightMargin = 12;
constexpr int kListTextMargin = 4;
// Refused as a bar name by the New Button Bar dialog, in upper or lower case.
constexpr char16_t kNewItemName[] = u"New...";

std::vector<std::u16string> StoredBarNames() {
    SessionDatabase database;
    const YStringArray names = database.GetButtonBarNames();
    std::vector<std::u16string> listed;
    for (int i = 0; i < names.GetSize(); ++i) {
        listed.push_back(ToU16String(names[i]));
    }
    return listed;
}

void ReportNotSaved(HWND owner, const std::u16string& name) {
    YReportMessageParams report(FRM_E_BUTTON_BAR_NOT_SAVED);
    report.AddInsert(name.c_str());
    MessageBoxW(owner, report.GetText(), AfxGetAppName().c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

// Only a choice by the user arrives here: a combo box sends no CBN_SELCHANGE for CB_SETCURSEL, so
// SelectInList does not set off another switch.
const MessageMap* UserDefinedButtonBar::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&UserDefinedButtonBar::OnListChange>(CBN_SELCHANGE, IDM_FRAME_BUTTON_LIST),
    };
    static const MessageMap map = MessageMap::Of<ToolBar>(entries);
    return &map;
}

UserDefinedButtonBar::UserDefinedButtonBar(const std::u16string& name) : name_(name) {
    RegisterTerminalFrameResources();
    SessionDatabase database;
    map_.Attach(database.GetButtonMap(kDefaultName));
}

UserDefinedButtonBar::~UserDefinedButtonBar() {
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
    if (images_ != nullptr) {
        ImageList_Destroy(images_);
    }
}

// Must succeed before LoadButtons, which needs both the window and the image list.
bool UserDefinedButtonBar::Create(Wnd* frame) {
    if (!CreateEx(frame, kControlStyles, WS_CHILD | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, kBarId)) {
        return false;
    }
    images_ = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    return images_ != nullptr;
}

bool UserDefinedButtonBar::LoadButtons() {
    // Every button that shows a picture shows this one.
    const HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(kButtonIconId)));
    const int image = icon != nullptr ? ImageList_AddIcon(images_, icon) : -1;
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
    // The extra entry is a separator that reserves the place where the list is laid over the
    // toolbar.
    std::vector<TBBUTTON> buttons(kButtonCount + 1);
    for (int i = 0; i < kButtonCount; ++i) {
        buttons[i].idCommand = static_cast<int>(IDM_FRAME_BUTTON_FIRST) + i;
        buttons[i].iBitmap = image;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = BTNS_BUTTON;
    }
    buttons[kButtonCount].idCommand = static_cast<int>(IDM_FRAME_BUTTON_LIST_PLACE);
    buttons[kButtonCount].fsStyle = BTNS_SEP;
    // For a separator, iBitmap is its width in pixels rather than a picture index.
    buttons[kButtonCount].iBitmap = kMinListWidth;
    if (SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())) ==
        0) {
        return false;
    }
    // The labels and enabled states can be set only now that the toolbar holds the buttons.
    for (int i = 0; i < kButtonCount; ++i) {
        UpdateButton(i);
    }

    RECT place{};
    GetItemRect(kButtonCount, &place);
    // The list is a child of the toolbar, placed at the separator's left edge. The height of 200
    // includes the opened list, not just the closed field.
    list_ = CreateWindowExW(
        0, u"ComboBox", u"", kListStyles, place.left, 1, kMinListWidth, 200, hwnd_,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDM_FRAME_BUTTON_LIST)), nullptr, nullptr);
    if (list_ == nullptr) {
        return false;
    }
    for (const std::u16string& name : StoredBarNames()) {
        // The default name is skipped here and inserted at index 0 afterwards, so it appears
        // exactly once, stored or not.
        if (name != kDefaultName) {
            SendMessageW(list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
    }
    SendMessageW(list_, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(kDefaultName));

    LOGFONTW request{};
    // A negative height asks for the character height without the internal leading: 9 points at 96
    // dots per inch give -12.
    request.lfHeight = -MulDiv(kListFontPoints, 96, 72);
    const std::u16string face = u"Arial";
    // The structure was zeroed, so the copied name is already terminated.
    std::copy(face.begin(), face.end(), request.lfFaceName);
    font_ = CreateFontIndirectW(&request);
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    if (const HDC dc = GetDC(list_)) {
        const HGDIOBJ previous = SelectObject(dc, font_);
        SIZE zero{};
        GetTextExtentPoint32W(dc, u"0", 1, &zero);
        zeroWidth_ = zero.cx;
        SelectObject(dc, previous);
        ReleaseDC(list_, dc);
    }
    // Comes after the font and the names, since it measures the one with the other; it also runs
    // the first full Layout.
    MeasureList();
    SelectInList(name_);
    return true;
}

// --- The bars and their buttons ---------------------------------------------------------

bool UserDefinedButtonBar::IsButtonActive(int index) const {
    return !locked_ && index >= 0 && index < kButtonCount && map_.IsValid() &&
           index < map_->GetCount() && map_->GetAt(index).functionCode != 0;
}

// Sets the enabled state by command id but the text by position. A map with fewer entries than
// buttons leaves the remaining labels empty.
void UserDefinedButtonBar::UpdateButton(int index) {
    SendMessage(TB_ENABLEBUTTON, IDM_FRAME_BUTTON_FIRST + static_cast<UINT>(index),
                MAKELPARAM(IsButtonActive(index) ? 1 : 0, 0));
    const std::u16string label =
        index < map_->GetCount() ? ToU16String(map_->GetAt(index).label) : std::u16string();
    SetButtonText(index, label);
}

// The control itself is the record of the listed names; a position in the result is also the
// item's index in the list.
std::vector<std::u16string> UserDefinedButtonBar::GetListNames() const {
    std::vector<std::u16string> names;
    const auto count = static_cast<int>(SendMessageW(list_, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        names.push_back(ComboItemText(list_, i));
    }
    return names;
}

void UserDefinedButtonBar::SelectInList(const std::u16string& name) {
    const std::vector<std::u16string> names = GetListNames();
    const auto found = std::find(names.begin(), names.end(), name);
    // An index of -1 clears the selection when the name is not listed.
    SendMessageW(
        list_, CB_SETCURSEL,
        found == names.end() ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(found - names.begin()),
        0);
}

// Selects a bar by name from outside the list. A name that is no longer listed falls back to the
// default bar, and the document is not told.
void UserDefinedButtonBar::SelectButtonMap(const std::u16string& name) {
    const std::vector<std::u16string> names = GetListNames();
    const bool listed = std::find(names.begin(), names.end(), name) != names.end();
    SwitchTo(listed ? name : std::u16string(kDefaultName), false);
}

// When the name is already current, the map and labels are left alone, but the list selection is
// still restored and the choice is still recorded if asked.
void UserDefinedButtonBar::SwitchTo(const std::u16string& name, bool record) {
    if (name != name_) {
        SessionDatabase database;
        map_.Attach(database.GetButtonMap(ToYUnicodeString(name)));
        name_ = name;
        for (int i = 0; i < kButtonCount; ++i) {
            UpdateButton(i);
        }
        Layout();
    }
    SelectInList(name_);
    if (!record) {
        return;
    }
    if (document_ != nullptr) {
        document_->SetActiveButtonBarName(name_);
    }
}

void UserDefinedButtonBar::OnListChange() {
    SwitchTo(SelectedComboText(list_), true);
}

void UserDefinedButtonBar::SetLocked(bool locked) {
    if (locked == locked_) {
        return;
    }
    locked_ = locked;
    // Only the list is disabled here; clicks on the buttons are stopped by the locked_ tests in
    // WindowProc.
    EnableWindow(list_, locked ? FALSE : TRUE);
}

// --- Layout -----------------------------------------------------------------------------

void UserDefinedButtonBar::MeasureList() {
    int widest = kMinListWidth;
    if (const HDC dc = GetDC(list_)) {
        const HGDIOBJ previous = SelectObject(dc, font_);
        for (const std::u16string& name : GetListNames()) {
            SIZE size{};
            GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &size);
            widest = std::max(widest, std::min(static_cast<int>(size.cx), kMaxNameWidth));
        }
        SelectObject(dc, previous);
        ReleaseDC(list_, dc);
    }
    // The field shows the widest name beside its arrow, inside its border.
    listWidth_ = widest + GetSystemMetrics(SM_CXVSCROLL) + 2 * kListTextMargin;
    SetButtonInfo(kButtonCount, IDM_FRAME_BUTTON_LIST_PLACE, BTNS_SEP, listWidth_);
    Layout();
}

void UserDefinedButtonBar::Layout() {
    const HWND frame = ::platform::GetParent(hwnd_);
    // WM_SIZE can arrive before LoadButtons has created the list; there is nothing to divide then.
    if (frame == nullptr || list_ == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(frame, &client);
    // An eleventh of the width each, narrower where the list would not show its names whole.
    const int clientWidth = client.right - client.left;
    // With ten buttons, a 1100-pixel frame and a list of 145, the shares are 1100 / 11 = 100 and
    // (1100 - 145 - 12) / 10 = 94, so the buttons get 94.
    const int width = std::min(clientWidth / (kButtonCount + 1),
                               (clientWidth - listWidth_ - kListRightMargin) / kButtonCount);
    // In a very narrow frame the width can be negative and would turn into a huge WORD, hence the
    // floor of 1.
    SendMessage(
        TB_SETBUTTONSIZE, 0,
        MAKELPARAM(static_cast<WORD>(std::max(width, 1)), static_cast<WORD>(kButtonHeight)));
    RECT place{};
    // Read after the resize, because the separator moves with the buttons in front of it.
    GetItemRect(kButtonCount, &place);
    // The list takes the space up to the right margin but keeps its minimum width, even if it then
    // runs past the frame's edge.
    const int right = std::max(static_cast<int>(place.left) + kMinListWidth,
                               static_cast<int>(client.right) - kListRightMargin);
    MoveWindow(list_, place.left, 1, right - place.left,
               std::max(static_cast<int>(place.bottom - place.top) - 1, 1), TRUE);
}

// --- Clicks and the context menu --------------------------------------------------------

int UserDefinedButtonBar::ButtonAt(POINT point) const {
    const auto hit = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
    return hit >= 0 && hit < kButtonCount ? hit : -1;
}

LRESULT UserDefinedButtonBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const int index = ButtonAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            // Swallowed, so a locked bar or a click beside the buttons never reaches the toolbar.
            if (locked_ || index < 0) {
                return 0;
            }
            // An inactive button is disabled, and the toolbar would send no command for it; the
            // click opens the editor so that the user can fill it.
            if (!IsButtonActive(index)) {
                ConfigureButton(index);
                return 0;
            }
            break;
        }
        case WM_RBUTTONDOWN: {
            if (locked_) {
                return 0;
            }
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The hit test needs client coordinates, so it comes before the point is converted for
            // the menu. The index may be -1.
            rightClickIndex_ = ButtonAt(point);
            ClientToScreen(hwnd_, &point);
            ShowContextMenu(point);
            return 0;
        }
        case WM_RBUTTONUP:
            return 0;
        case WM_SIZE: {
            // The frame placed the bar: the buttons share its width again.
            const LRESULT result = ToolBar::WindowProc(message, wParam, lParam);
            Layout();
            return result;
        }
        default:
            break;
    }
    return ToolBar::WindowProc(message, wParam, lParam);
}

void UserDefinedButtonBar::ShowContextMenu(POINT screenPoint) {
    const HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(kContextMenuId)));
    if (menu == nullptr) {
        return;
    }
    const HMENU popup = GetSubMenu(menu, 0);
    // The default bar cannot be deleted; DeleteBar tests this again.
    EnableMenuItem(popup, IDM_FRAME_BUTTON_BAR_DELETE,
                   MF_BYCOMMAND | (name_ == kDefaultName ? MF_GRAYED : MF_ENABLED));
    // TPM_RETURNCMD returns the choice instead of posting it. A dismissed menu gives 0, which
    // falls to the default case, and the menu can be destroyed before a dialog opens.
    const auto command = static_cast<UINT>(TrackPopupMenu(
        popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, hwnd_, nullptr));
    DestroyMenu(menu);
    switch (command) {
        case IDM_FRAME_BUTTON_BAR_CONFIGURE:
            ConfigureButton(rightClickIndex_);
            break;
        case IDM_FRAME_BUTTON_BAR_NEW:
            NewBar();
            break;
        case IDM_FRAME_BUTTON_BAR_DELETE:
            DeleteBar();
            break;
        default:
            break;
    }
}

void UserDefinedButtonBar::ConfigureButton(int index) {
    // Covers a right click beside the buttons, where rightClickIndex_ is -1 and the menu's
    // configure command does nothing.
    if (index < 0 || index >= kButtonCount) {
        return;
    }
    ButtonBarDialog editor(map_.Get(), index, this);
    if (editor.DoModal() == IDOK) {
        UpdateButton(index);
        Layout();
    }
}

void UserDefinedButtonBar::NewBar() {
    std::vector<std::u16string> stored = StoredBarNames();
    NewButtonBarDialog dialog(stored, this);
    if (dialog.DoModal() != IDOK) {
        SelectInList(name_);
        return;
    }
    const std::u16string& name = dialog.GetName();
    SessionDatabase database;
    YUnknownPointer<ProfileUserButtonMap> bar(database.GetButtonMap(ToYUnicodeString(name)), true);
    // Saving comes before the list is touched, so a failure leaves the list and the current bar as
    // they were.
    if (!database.SaveButtonMap(bar.Get())) {
        ReportNotSaved(hwnd_, name);
        SelectInList(name_);
        return;
    }
    // After "Default", before the first name that sorts after it.
    const std::vector<std::u16string> names = GetListNames();
    std::size_t at = 1;
    // With Default, Alpha and Gamma listed, "beta" passes Alpha, stops at Gamma and goes in at
    // index 2. This relies on the names after the first being in order already.
    while (at < names.size() && CompareNoCase(names[at], name) <= 0) {
        ++at;
    }
    // Must precede SwitchTo, which can select only a name that is in the list.
    SendMessageW(list_, CB_INSERTSTRING, at, reinterpret_cast<LPARAM>(name.c_str()));
    SwitchTo(name, true);
    MeasureList();
}

void UserDefinedButtonBar::DeleteBar() {
    if (name_ == kDefaultName) {
        return;
    }
    YReportMessageParams question(FRM_I_DELETE_BUTTON_BAR);
    question.AddInsert(name_.c_str());
    if (MessageBoxW(hwnd_, question.GetText(), AfxGetAppName().c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    // A copy is needed because SwitchTo overwrites name_ before the stored map is deleted.
    const std::u16string deleted = name_;
    const std::vector<std::u16string> names = GetListNames();
    const auto found = std::find(names.begin(), names.end(), deleted);
    if (found != names.end()) {
        SendMessageW(list_, CB_DELETESTRING, static_cast<WPARAM>(found - names.begin()), 0);
    }
    // The bar moves to the default map before the old one is removed from the database, so it does
    // not go on showing a deleted bar.
    SwitchTo(kDefaultName, true);
    SessionDatabase database;
    database.DeleteButtonMap(ToYUnicodeString(deleted));
    MeasureList();
}

// --- New Button Bar ---------------------------------------------------------------------

NewButtonBarDialog::NewButtonBarDialog(std::vector<std::u16string> storedNames, Wnd* parent)
    : Dialog(kTemplateId, parent), storedNames_(std::move(storedNames)) {
    RegisterTerminalFrameResources();
}

// Checks the name and closes the dialog only when it passes, so NewBar gets an accepted name from
// GetName after IDOK. A refusal is shown, and the focus returns to the field for another try.
void NewButtonBarDialog::OnOK() {
    name_ = WindowText(GetDlgItem(kNameId));
    const char16_t* refusal = nullptr;
    // Declared outside the tests because refusal may point into its text until the message box has
    // closed.
    YReportMessageParams report;
    if (std::find(storedNames_.begin(), storedNames_.end(), name_) != storedNames_.end()) {
        refusal = u"There is already a button bar with that name.  Please choose a new name.";
    } else if (CompareNoCase(name_, kNewItemName) == 0) {
        refusal = u"\"New...\" is an invalid name.  Please choose a new name.";
    } else if (!SessionDatabase::CheckName(ToYUnicodeString(name_), &report)) {
        // The name becomes a value name of the store, which takes no empty or broken name.
        refusal = report.GetText();
    }
    if (refusal != nullptr) {
        MessageBoxW(hwnd_, refusal, u"New Button Bar", MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(kNameId));
        return;
    }
    Dialog::OnOK();
}
