// The connect dialog: its layout, modes, messages, context menu, buttons and the options it
// keeps (see connect_dialog.h).
#include "linkdesk/connect/connect_dialog.h"

#include <algorithm>
#include <cstring>

#include "foundation/locks.h"
#include "foundation_ui/framework_strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/session_config_interface.h"
#include "linkdesk/config/session_names.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/connect/connect_context_menu.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/connect_resources_setup.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/values/application_name.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/static_control.h"
#include "platform/controls/toolbar.h"
#include "platform/controls/tooltip.h"
#include "platform/controls/tree_view.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/framework/accelerators.h"
#include "platform/framework/cursor.h"
#include "platform/framework/dialog_units.h"
#include "platform/framework/message_map.h"
#include "platform/framework/resource_images.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_placement.h"
#include "platform/window/window_styles.h"

using namespace platform;

namespace {

// The toolbar's height, and the gap between it and the etched line under it.
constexpr int kToolbarHeight = 28;
constexpr int kEtchedLineGap = 2;
// The size of a dialog whose size was never stored, in dialog units.
constexpr int kDefaultWidthUnits = 250;
constexpr int kDefaultHeightUnits = 215;
// The room beside the row of buttons in the least width, in dialog units.
constexpr int kButtonRowMarginUnits = 16;
// The keyboard's context menu opens this far right of and below the item's text.
constexpr int kKeyboardMenuOffset = 4;
// The help callback's command for the connect dialog.
constexpr unsigned int kConnectHelpCommand = 11;

// Client coordinates start at 0, so the right edge is the width. The rectangle starts zeroed, so a
// failed call gives 0.
int ClientWidth(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client.right;
}

// TRUE asks for the rectangle of the item's text alone, in the tree's client coordinates, rather
// than that of the whole row.
RECT ItemTextRect(const YMultiSelTreeCtrl& tree, HTREEITEM item) {
    RECT rect{};
    // TVM_GETITEMRECT reads the item's handle from the start of the same RECT that it then fills,
    // so the handle is copied over its first bytes. In a 64-bit build that covers left and top.
    std::memcpy(&rect, &item, sizeof(item));
    tree.SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

}  // namespace

// Toolbar, menu and button commands with ids of their own share one handler where they mean the
// same. The tooltip entry covers a range of ids, so a new toolbar button gets its text only if its
// id lies between the two ends. Both statics are built on the first call and live as long as the
// program.
const MessageMap* ConnectDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&ConnectDialog::OnSize>(WM_SIZE),
        MapMessage<&ConnectDialog::OnGetMinMaxInfo>(WM_GETMINMAXINFO),
        MapMessage<&ConnectDialog::OnDestroy>(WM_DESTROY),
        MapMessage<&ConnectDialog::OnContextMenu>(WM_CONTEXTMENU),
        MapMessage<&ConnectDialog::OnTimer>(WM_TIMER),
        MapNotify<&ConnectDialog::OnSelectionChanged>(TVN_SELCHANGEDW, IDC_CONNECT_TREE),
        MapNotify<&ConnectDialog::OnItemExpanding>(TVN_ITEMEXPANDINGW, IDC_CONNECT_TREE),
        MapNotify<&ConnectDialog::OnDeleteItem>(TVN_DELETEITEMW, IDC_CONNECT_TREE),
        MapNotify<&ConnectDialog::OnGetInfoTip>(TVN_GETINFOTIPW, IDC_CONNECT_TREE),
        MapNotify<&ConnectDialog::OnBeginLabelEdit>(TVN_BEGINLABELEDITW, IDC_CONNECT_TREE),
        MapNotify<&ConnectDialog::OnEndLabelEdit>(TVN_ENDLABELEDITW, IDC_CONNECT_TREE),
        MapNotify<&ConnectDialog::OnTreeKeyDown>(TVN_KEYDOWN, IDC_CONNECT_TREE),
        MapNotify<&ConnectDialog::OnTreeDoubleClick>(NM_DBLCLK, IDC_CONNECT_TREE),
        MapNotify<&ConnectDialog::OnBeginDrag>(TVN_BEGINDRAGW, IDC_CONNECT_TREE),
        MapNotifyRange<&ConnectDialog::OnToolTipText>(TTN_GETDISPINFOW, ID_CONNECT_TOOLBAR_CONNECT,
                                                      ID_CONNECT_EDIT_PASTE),
        MapCommand<&ConnectDialog::OnConnect>(IDC_CONNECT_BUTTON),
        MapCommand<&ConnectDialog::OnConnect>(ID_CONNECT_TOOLBAR_CONNECT),
        MapCommand<&ConnectDialog::OnConnect>(ID_CONNECT_IN_TABS),
        MapCommand<&ConnectDialog::OnConnectTerminal>(ID_CONNECT_TERMINAL),
        MapCommand<&ConnectDialog::OnConnectFileTransfer>(ID_CONNECT_FILE_TRANSFER),
        MapCommand<&ConnectDialog::OnConnectBoth>(ID_CONNECT_BOTH),
        MapCommand<&ConnectDialog::OnQuickConnect>(ID_CONNECT_TOOLBAR_QUICK_CONNECT),
        MapCommand<&ConnectDialog::OnQuickConnect>(ID_CONNECT_QUICK_CONNECT),
        MapCommand<&ConnectDialog::OnProperties>(ID_CONNECT_PROPERTIES),
        MapCommand<&ConnectDialog::OnProperties>(ID_CONNECT_MENU_PROPERTIES),
        MapCommand<&ConnectDialog::OnNewSession>(ID_CONNECT_TOOLBAR_NEW_SESSION),
        MapCommand<&ConnectDialog::OnNewSession>(ID_CONNECT_NEW_SESSION),
        MapCommand<&ConnectDialog::OnNewFolder>(ID_CONNECT_TOOLBAR_NEW_FOLDER),
        MapCommand<&ConnectDialog::OnNewFolder>(ID_CONNECT_NEW_FOLDER),
        MapCommand<&ConnectDialog::OnDelete>(ID_CONNECT_TOOLBAR_DELETE),
        MapCommand<&ConnectDialog::OnDelete>(ID_CONNECT_DELETE),
        MapCommand<&ConnectDialog::OnRename>(ID_CONNECT_RENAME),
        MapCommand<&ConnectDialog::OnCreateShortcut>(ID_CONNECT_TOOLBAR_SHORTCUT),
        MapCommand<&ConnectDialog::OnCreateShortcut>(ID_CONNECT_SHORTCUT),
        MapCommand<&ConnectDialog::OnCut>(ID_CONNECT_CUT),
        MapCommand<&ConnectDialog::OnCut>(ID_CONNECT_EDIT_CUT),
        MapCommand<&ConnectDialog::OnCopy>(ID_CONNECT_COPY),
        MapCommand<&ConnectDialog::OnCopy>(ID_CONNECT_EDIT_COPY),
        MapCommand<&ConnectDialog::OnPaste>(ID_CONNECT_PASTE),
        MapCommand<&ConnectDialog::OnPaste>(ID_CONNECT_EDIT_PASTE),
        MapCommand<&ConnectDialog::OnFind>(ID_CONNECT_EDIT_FIND),
        MapCommand<&ConnectDialog::OnFindNext>(ID_CONNECT_FIND_NEXT),
        MapCommand<&ConnectDialog::OnUserArrangedTree>(ID_CONNECT_USER_ARRANGED),
        MapCommand<&ConnectDialog::OnShowDescriptions>(ID_CONNECT_SHOW_DESCRIPTIONS),
        MapCommand<&ConnectDialog::OnShowTerminalSessions>(ID_CONNECT_SHOW_TERMINAL_SESSIONS),
        MapCommand<&ConnectDialog::OnShowTransferSessions>(ID_CONNECT_SHOW_TRANSFER_SESSIONS),
        MapCommand<&ConnectDialog::OnHelp>(ID_CONNECT_HELP),
        MapCommand<&ConnectDialog::OnShowOnStartup>(IDC_CONNECT_SHOW_ON_STARTUP),
        MapCommand<&ConnectDialog::OnOpenInTab>(IDC_CONNECT_OPEN_IN_TAB),
        MapUpdateCommand<&ConnectDialog::OnUpdateConnectTerminal>(ID_CONNECT_TERMINAL),
        MapUpdateCommand<&ConnectDialog::OnUpdateConnectFileTransfer>(ID_CONNECT_FILE_TRANSFER),
    };
    static const MessageMap map = MessageMap::Of<YPluginDialog>(entries);
    return &map;
}

// The parts are wired to one another here: the editor, transfer, drag, finder and choice objects
// all work on the one tree_, and the editor and the finder share searchMatch_, which OnDeleteItem
// clears. The two callbacks lead back into this dialog's buttons. Members are constructed in the
// order the class declares them, whatever the order of this list, so keep that in mind when adding
// a part that uses another in its constructor.
ConnectDialog::ConnectDialog(const YUnicodeString& caption, GlobalConfig& config, bool hideFilters,
                             bool hideOpenInTab, Wnd* parent)
    : YPluginDialog(IDD_CONNECT, parent),
      config_(config),
      caption_(caption),
      hideFilters_(hideFilters),
      hideOpenInTab_(hideOpenInTab),
      treeCtrl_(this),
      tree_(treeCtrl_, config),
      editor_(tree_, placement_, config, *this, searchMatch_, [this] { UpdateButtons(); }),
      transfer_(tree_, placement_, *this,
                [this](bool ready) { toolbar_.EnableButton(ID_CONNECT_EDIT_PASTE, ready); }),
      drag_(tree_, placement_, transfer_, *this),
      dropTarget_(drag_),
      finder_(tree_, *this, searchMatch_),
      choice_(tree_, config, *this) {
    RegisterConnectResources();
    accelerators_ = FindAcceleratorTable(GetLinkdeskModule(), IDR_CONNECT_ACCELERATORS);
    anchors_.Add(toolbar_.GetControlId(), ResizeAnchors::kMoveRight | ResizeAnchors::kStretchRight);
    anchors_.Add(IDC_CONNECT_ETCHED_LINE, ResizeAnchors::kStretchRight);
    // The tree is the one control that stretches both ways, so it takes up the extra height while
    // the controls under it just move down.
    anchors_.Add(IDC_CONNECT_TREE, ResizeAnchors::kStretchRight | ResizeAnchors::kStretchDown);
    anchors_.Add(IDC_CONNECT_SHOW_ON_STARTUP, ResizeAnchors::kMoveDown);
    for (const UINT id :
         {IDC_CONNECT_OPEN_IN_TAB, IDC_CONNECT_BUTTON, static_cast<UINT>(IDCANCEL)}) {
        anchors_.Add(id, ResizeAnchors::kMoveRight | ResizeAnchors::kMoveDown);
    }
}

// A tree view destroys neither the image list nor the font it is given, so both belong to the
// dialog. Each may be null: the font stays so when no font is set in the options.
ConnectDialog::~ConnectDialog() {
    if (images_ != nullptr) {
        ImageList_Destroy(images_);
    }
    if (treeFont_ != nullptr) {
        DeleteObject(treeFont_);
    }
}

// The mode has to be set before the dialog opens, because OnInitDialog reads it to choose the
// toolbar buttons, the captions and the contents of the tree.
void ConnectDialog::SetBrowseMode(const YUnicodeString& path) {
    tree_.SetMode(ConnectDialogMode::Browse, path);
}

void ConnectDialog::SetMultiSelectBrowseMode() {
    tree_.SetMode(ConnectDialogMode::MultiSelectBrowse);
}

void ConnectDialog::GetChosenSessions(YArray<ISessionConfig*>& sessions) const {
    choice_.GetChosenSessions(sessions);
}

void ConnectDialog::GetChosenPaths(YStringArray& paths) const {
    choice_.GetChosenPaths(paths);
}

// --- Opening ----------------------------------------------------------------------------------

bool ConnectDialog::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    SetWindowText(ToU16String(caption_));
    if (const HICON icon = GetConnectDialogIcon()) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    const bool browse = tree_.Mode() != ConnectDialogMode::Normal;
    {
        // The lock covers the option reads and the forced write together and ends before the
        // controls are created.
        YLock lock(&config_);
        SetItemChecked(hwnd_, IDC_CONNECT_SHOW_ON_STARTUP, config_.GetShowConnectDialog());
        // One process for all windows: sessions can only open as tabs.
        if (config_.Get(opt::global::SingleInstance) != 0 &&
            config_.Get(opt::global::LaunchNewWindowsInASeparateProcess)) {
            EnableItem(hwnd_, IDC_CONNECT_OPEN_IN_TAB, false);
            config_.Set(opt::global::OpenSessionsInTab, true);
        }
        // This is read after the forced write above, so a disabled box still shows the check mark
        // that is in effect.
        SetItemChecked(hwnd_, IDC_CONNECT_OPEN_IN_TAB, config_.Get(opt::global::OpenSessionsInTab));
    }
    // The toolbar has to exist before ApplyStoredSize, which takes the least width of the dialog
    // from it.
    CreateToolbar();

    // The control must be attached first: registering the drop target and each message sent
    // through treeCtrl_ below need its window.
    treeCtrl_.SubclassDlgItem(IDC_CONNECT_TREE, this);
    dropTarget_.Register(&treeCtrl_);
    images_ = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR32, 3, 0);
    // The order of this list fixes the image indexes: 0 for the open folder, 1 for the closed one,
    // 2 for a session. Tree items refer to images by index, so a new icon belongs at the end.
    for (const UINT icon : {IDI_FOLDER_OPEN, IDI_FOLDER_CLOSED, IDI_SESSION}) {
        ImageList_AddIcon(
            images_, LoadIconW(GetLinkdeskModule(), MAKEINTRESOURCEW(static_cast<WORD>(icon))));
    }
    treeCtrl_.SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));

    ApplyStoredSize();
    if (browse) {
        SetDialogItemText(hwnd_, IDC_CONNECT_BUTTON, u"OK");
        SetDialogItemText(hwnd_, IDCANCEL, u"Cancel");
        ShowItem(hwnd_, IDC_CONNECT_SHOW_ON_STARTUP, false);
    }
    if (hideOpenInTab_) {
        ShowItem(hwnd_, IDC_CONNECT_OPEN_IN_TAB, false);
    }
    ApplyTreeFont();
    // The fill comes after the image list and the font, and before UpdateButtons, which works from
    // the selection in the filled tree.
    tree_.FillTree();
    UpdateButtons();
    SetFocus(treeCtrl_.GetSafeHwnd());
    // False tells the dialog manager that the focus is already placed; true would let it move the
    // focus from the tree to its default control.
    return false;
}

void ConnectDialog::CreateToolbar() {
    const int width = ClientWidth(hwnd_);
    toolbar_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | CCS_TOP | TBSTYLE_TOOLTIPS,
                    RECT{0, 0, width, kToolbarHeight}, this, toolbar_.GetControlId());
    if (tree_.Mode() != ConnectDialogMode::Normal) {
        // Connect, Quick Connect and the separator after them.
        for (int i = 0; i < 3; ++i) {
            // The first button goes three times, since the others move down one index after each
            // deletion.
            toolbar_.DeleteButton(0);
        }
    }
    // Paste starts disabled. The callback given to transfer_ in the constructor switches it as
    // soon as there is something to paste, and again when there is not.
    toolbar_.EnableButton(ID_CONNECT_EDIT_PASTE, false);
    // The line sits at 28 + 2 = 30 pixels from the top. For a child window the menu argument
    // carries the control id, by which the anchors added in the constructor find the line.
    CreateWindowExW(0, WC_STATIC, u"", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 0,
                    kToolbarHeight + kEtchedLineGap, width, 2, hwnd_,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_CONNECT_ETCHED_LINE)),
                    GetLinkdeskModule(), nullptr);
}

// Only the size of the stored placement is used; SWP_NOMOVE leaves the dialog where it was opened.
// The method also works out the least width that OnGetMinMaxInfo enforces.
void ConnectDialog::ApplyStoredSize() {
    WINDOWPLACEMENT placement{};
    {
        YLock lock(&config_);
        placement = config_.GetConnectDialogSize();
    }
    int width = placement.rcNormalPosition.right - placement.rcNormalPosition.left;
    int height = placement.rcNormalPosition.bottom - placement.rcNormalPosition.top;
    // An empty or inverted rectangle means that no usable size is stored. The default is converted
    // from dialog units: with a base unit of 8 by 16 pixels, 250 by 215 units become 250 * 8 / 4 =
    // 500 by 215 * 16 / 8 = 430 pixels.
    if (width <= 0 || height <= 0) {
        RECT units{0, 0, kDefaultWidthUnits, kDefaultHeightUnits};
        MapDialogRect(hwnd_, &units);
        width = units.right;
        height = units.bottom;
    }
    SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Only the right member matters; MapDialogRect scales it to the dialog's font, so the margin
    // grows with the text.
    RECT margin{0, 0, kButtonRowMarginUnits, 0};
    MapDialogRect(hwnd_, &margin);
    const int buttonRow = margin.right + ClientWidth(GetDlgItem(IDC_CONNECT_SHOW_ON_STARTUP)) +
                          ClientWidth(GetDlgItem(IDC_CONNECT_BUTTON)) +
                          ClientWidth(GetDlgItem(IDCANCEL));
    // The dialog may not become narrower than the toolbar or the row of buttons, whichever is
    // wider. Until this is set OnGetMinMaxInfo applies no limit, so the resize above is not held
    // to it.
    minimumTrackWidth_ = std::max(toolbar_.GetWidth(), buttonRow);
}

void ConnectDialog::ApplyTreeFont() {
    YUnicodeString setting;
    {
        YLock lock(&config_);
        setting = config_.Get(opt::global::ConnectDialogFont);
    }
    // With no font set the tree keeps the dialog's font, and treeFont_ stays as it was.
    if (setting.IsEmpty()) {
        return;
    }
    // "Face,points": the face (31 characters at most) and the size, 10 points by default.
    const int comma = setting.Find(u',');
    // Without a comma the whole setting is the face, and the size falls to the default below.
    const YUnicodeString face = comma < 0 ? setting : setting.Left(comma);
    int points = 0;
    if (comma >= 0) {
        // Reading stops at the first character that is not a digit, so "12pt" gives 12 and "big"
        // gives 0, which becomes 10 below. The test against 1000 comes before the multiplication,
        // so the number cannot pass 1000 * 10 + 9 = 10009 and never overflows.
        for (const char16_t c : ToU16String(TrimName(setting.Mid(comma + 1)))) {
            if (c < u'0' || c > u'9' || points > 1000) {
                break;
            }
            points = points * 10 + (c - u'0');
        }
    }
    if (points <= 0) {
        points = 10;
    }
    LOGFONTW font{};
    const HDC screen = GetDC(nullptr);
    // A negative height asks for the height of the characters without internal leading, which is
    // what a point size means. At 96 dots per inch, 12 points give -(12 * 96 / 72) = -16.
    font.lfHeight = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH;
    // lfFaceName holds 32 characters. Copying at most 31 into the zeroed structure leaves the
    // terminator in place.
    const int faceLength = std::min(face.GetLength(), 31);
    std::copy_n(static_cast<const char16_t*>(face), faceLength, font.lfFaceName);
    treeFont_ = CreateFontIndirectW(&font);
    treeCtrl_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(treeFont_), TRUE);
}

// --- Size and end -----------------------------------------------------------------------------

LRESULT ConnectDialog::OnSize(WPARAM type, LPARAM size) {
    // A minimized window reports a client size of zero; laying the controls out for that would
    // squeeze them together.
    if (type != SIZE_MINIMIZED) {
        anchors_.OnSize(hwnd_, LOWORD(static_cast<std::uintptr_t>(size)),
                        HIWORD(static_cast<std::uintptr_t>(size)));
    }
    return Default();
}

// The default handling runs first so that its answer does not overwrite the limit. The message
// also arrives while the window is being created, before the least width is known, hence the test
// for zero.
LRESULT ConnectDialog::OnGetMinMaxInfo(WPARAM, LPARAM info) {
    const LRESULT result = Default();
    if (minimumTrackWidth_ > 0) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(info);
        limits->ptMinTrackSize = POINT{minimumTrackWidth_, kMinimumTrackHeight};
    }
    return result;
}

// The order matters: the tree's state, the launch of the other program and the window's placement
// are dealt with while the window and its items still exist. Emptying the tree comes last, because
// each removed item comes back through OnDeleteItem, which uses the tree, the transfer object and
// searchMatch_.
LRESULT ConnectDialog::OnDestroy(WPARAM, LPARAM) {
    tree_.SaveTreeState();
    choice_.RunPostCloseAction();
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement fails unless the length is filled in beforehand.
    placement.length = sizeof(placement);
    if (GetWindowPlacement(hwnd_, &placement)) {
        YLock lock(&config_);
        config_.SetConnectDialogSize(placement);
    }
    anchors_.Reset();
    dropTarget_.Revoke();
    // Every item goes now, while the dialog still hears of it: the cached sessions are let go.
    treeCtrl_.SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    return Default();
}

// --- Keys and mouse ---------------------------------------------------------------------------

bool ConnectDialog::PreTranslateMessage(MSG* message) {
    const HWND tree = treeCtrl_.GetSafeHwnd();
    if (editor_.IsEditing()) {
        // While a label is being edited, keys go straight to the edit control. Otherwise the
        // accelerators and the dialog's own handling of Enter and Escape would take them, and
        // Enter could connect instead of accepting the name.
        if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) {
            TranslateMessage(message);
            DispatchMessageW(message);
            return true;
        }
        const bool click = message->message == WM_LBUTTONDOWN ||
                           message->message == WM_RBUTTONDOWN || message->message == WM_MBUTTONDOWN;
        // A click elsewhere in the dialog ends the edit before the click is handled. The FALSE
        // below keeps the typed text, while TRUE discards it and is used when there is no edit
        // control left. A click inside the edit control changes nothing.
        if (click && IsChild(hwnd_, message->hwnd)) {
            const auto edit = reinterpret_cast<HWND>(treeCtrl_.SendMessage(TVM_GETEDITCONTROL));
            if (edit == nullptr) {
                treeCtrl_.SendMessage(TVM_ENDEDITLABELNOW, TRUE);
            } else if (message->hwnd != edit) {
                treeCtrl_.SendMessage(TVM_ENDEDITLABELNOW, FALSE);
            }
        }
    }
    if (message->message == WM_KEYDOWN && message->wParam == static_cast<WPARAM>(VK_RETURN)) {
        const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
        // This holds for a single folder only. With a session or several items selected, Enter
        // goes on to the accelerators and the base class.
        if (selected.size() == 1 && tree_.IsFolder(selected.front())) {
            // Enter opens and closes a folder.
            message->wParam = tree_.IsExpanded(selected.front()) ? VK_LEFT : VK_RIGHT;
            // The key is dispatched as an arrow key, so the tree view expands or collapses the
            // folder itself and OnItemExpanding runs as it does for the mouse.
            DispatchMessageW(message);
            return true;
        }
    }
    if (message->hwnd == tree && message->message == WM_KEYDOWN &&
        message->wParam == static_cast<WPARAM>(VK_F10) && GetKeyState(VK_SHIFT) < 0) {
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), kContextMenuFromKeyboard);
        return true;
    }
    // Accelerators go before the base class, so a key listed in the table is not used up by
    // ordinary dialog navigation. They arrive as WM_COMMAND and so reach the handlers in the
    // message map.
    if (accelerators_ != nullptr && TranslateAcceleratorW(hwnd_, accelerators_, message)) {
        return true;
    }
    return YPluginDialog::PreTranslateMessage(message);
}

// The tree view sends TVN_SELCHANGED only when its own current item changes. A click can alter the
// multiple selection without that, so the buttons are brought up to date here as well.
void ConnectDialog::OnTreeClicked() {
    UpdateButtons();
}

// --- The context menu -------------------------------------------------------------------------

POINT ConnectDialog::KeyboardMenuPoint() {
    // The menu opens by the first selected item, or by the root when nothing is selected. Text
    // with its left edge at 40 and its bottom at 66 gives the point 44, 70 in the tree, which is
    // then turned into screen coordinates.
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    const HTREEITEM item = selected.empty() ? tree_.GetRoot() : selected.front();
    const RECT text = ItemTextRect(treeCtrl_, item);
    POINT point{text.left + kKeyboardMenuOffset, text.bottom + kKeyboardMenuOffset};
    ClientToScreen(treeCtrl_.GetSafeHwnd(), &point);
    return point;
}

LRESULT ConnectDialog::OnContextMenu(WPARAM window, LPARAM point) {
    if (reinterpret_cast<HWND>(window) != treeCtrl_.GetSafeHwnd()) {
        return Default();
    }
    // The keyboard marker is tested before the value is split into coordinates, since it is not a
    // position.
    if (point == kContextMenuFromKeyboard) {
        ShowContextMenu(KeyboardMenuPoint());
        return 0;
    }
    // The tree reports its right clicks in its own client coordinates.
    POINT screen{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    ClientToScreen(treeCtrl_.GetSafeHwnd(), &screen);
    ShowContextMenu(screen);
    return 0;
}

// The facts are gathered afresh each time, so the menu follows the present selection, options and
// installed programs. With several items selected, the folder, root and can-connect facts keep
// their false defaults.
void ConnectDialog::ShowContextMenu(POINT screen) {
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    ConnectMenuFacts facts;
    facts.selectedCount = static_cast<int>(selected.size());
    if (selected.size() == 1) {
        facts.folder = tree_.IsFolder(selected.front());
        facts.root = selected.front() == tree_.GetRoot();
        if (YUnknownPointer<ISessionConfig> session{tree_.GetSessionConfig(selected.front()), true};
            session.Get() != nullptr) {
            facts.canConnectTerminal = session->CanConnectTerminalConfig();
            facts.canConnectTransfer = session->CanConnectTransferConfig();
        }
    }
    facts.browseMode = tree_.Mode() != ConnectDialogMode::Normal;
    facts.productId = GetCurrentAppProductID();
    facts.terminalProgramPresent = IsQuellternOrOndrelInstalled();
    facts.fileTransferPresent = CanLaunchFileTransferApp();
    facts.pasteReady = transfer_.IsPasteReady();
    facts.sortAlphabetical = tree_.Options().sortAlphabetical;
    facts.showDetails = tree_.Options().showDetails;
    facts.hideFilters = hideFilters_;
    facts.integrated = IsIntegrated();
    // Find returns a position, and 0 is a match at the very start, so the test is for 0 or more.
    facts.terminalApplication = GetLibraryApplicationName().Find(u"Ondrel") >= 0;
    facts.showTerminalOnlySessions = tree_.Options().showTerminalOnlySessions;
    facts.showTransferOnlySessions = tree_.Options().showTransferOnlySessions;
    const HMENU menu = BuildConnectContextMenu(facts);
    if (menu == nullptr) {
        return;
    }
    // Without TPM_RETURNCMD the chosen command is posted to the dialog as WM_COMMAND. Its handler
    // therefore runs after this method has destroyed the menu, and must not rely on it.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd_, nullptr);
    DestroyMenu(menu);
}

// --- Buttons ----------------------------------------------------------------------------------

YUnknownPointer<ISessionConfig> ConnectDialog::SingleSelectedSession() {
    // The result is empty unless exactly one item is selected and it is a session, so callers have
    // to test it before use.
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    if (selected.size() != 1 || !tree_.IsSession(selected.front())) {
        return YUnknownPointer<ISessionConfig>();
    }
    return YUnknownPointer<ISessionConfig>(tree_.GetSessionConfig(selected.front()), true);
}

// Called after whatever may change the selection: a click, a selection notice, an edit or a refill
// of the tree. The toolbar's edit buttons depend on the number and kind of items, the Connect
// buttons on whether something in the selection can be opened.
void ConnectDialog::UpdateButtons() {
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    if (selected.size() == 1) {
        const bool root = selected.front() == tree_.GetRoot();
        const bool folder = tree_.IsFolder(selected.front());
        for (const UINT command :
             {ID_CONNECT_EDIT_CUT, ID_CONNECT_EDIT_COPY, ID_CONNECT_TOOLBAR_DELETE}) {
            toolbar_.EnableButton(command, !root);
        }
        toolbar_.EnableButton(ID_CONNECT_PROPERTIES, !folder);
        toolbar_.EnableButton(ID_CONNECT_TOOLBAR_SHORTCUT, !folder);
    } else if (selected.size() > 1) {
        for (const UINT command :
             {ID_CONNECT_EDIT_CUT, ID_CONNECT_EDIT_COPY, ID_CONNECT_PROPERTIES}) {
            toolbar_.EnableButton(command, false);
        }
    }
    if (selected.empty()) {
        EnableItem(hwnd_, IDC_CONNECT_BUTTON, false);
        toolbar_.EnableButton(ID_CONNECT_TOOLBAR_CONNECT, false);
        return;
    }
    bool connectable = false;
    // A folder counts without a look at its contents. For sessions one is enough: of three
    // selected, a single one that this program can open enables Connect.
    for (const HTREEITEM item : selected) {
        if (tree_.IsFolder(item)) {
            connectable = true;
        } else if (YUnknownPointer<ISessionConfig> session{tree_.GetSessionConfig(item), true};
                   session.Get() != nullptr) {
            connectable = connectable || ConnectChoice::CanConnectHere(*session.Get());
        }
    }
    // In the browse modes this button is OK, so it follows the same rule as the other ways of
    // picking.
    const bool button =
        tree_.Mode() == ConnectDialogMode::Normal ? connectable : choice_.BrowsePickAllowed();
    EnableItem(hwnd_, IDC_CONNECT_BUTTON, button);
    toolbar_.EnableButton(ID_CONNECT_TOOLBAR_CONNECT,
                          connectable && tree_.Mode() == ConnectDialogMode::Normal);
}

void ConnectDialog::OnUpdateConnectTerminal(CmdUI* command) {
    const YUnknownPointer<ISessionConfig> session = SingleSelectedSession();
    // The null test must stay first, since the second half dereferences the session.
    command->Enable(session.Get() != nullptr && ConnectChoice::TerminalPossible(*session.Get()));
}

void ConnectDialog::OnUpdateConnectFileTransfer(CmdUI* command) {
    const YUnknownPointer<ISessionConfig> session = SingleSelectedSession();
    command->Enable(session.Get() != nullptr && ConnectChoice::TransferPossible(*session.Get()));
}

// --- Notifications ----------------------------------------------------------------------------

void ConnectDialog::OnSelectionChanged(NMHDR*, LRESULT*) {
    UpdateButtons();
}

void ConnectDialog::OnItemExpanding(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
    const HTREEITEM item = change->itemNew.hItem;
    // TVE_TOGGLE is the expand and collapse bits together, so an action counts as expanding only
    // when the collapse bit is clear.
    if ((change->action & TVE_EXPAND) != 0 && (change->action & TVE_COLLAPSE) == 0) {
        // The tree view sets TVIS_EXPANDEDONCE after an item's first expansion, so a folder's
        // sessions are loaded when it is first opened and not on later openings.
        if (treeCtrl_.GetItemState(item, TVIS_EXPANDEDONCE) == 0) {
            const WaitCursor wait;
            tree_.LoadFolderSessions(item);
        }
    } else if ((change->action & TVE_COLLAPSE) != 0) {
        // Items hidden by the collapse leave the selection; otherwise a command could act on
        // sessions the user no longer sees.
        treeCtrl_.ClearSelectionBelow(item);
    }
    *result = FALSE;
}

void ConnectDialog::OnDeleteItem(NMHDR* header, LRESULT*) {
    const auto* deleted = reinterpret_cast<NMTREEVIEWW*>(header);
    // No remembered item outlives its item.
    if (searchMatch_ == deleted->itemOld.hItem) {
        searchMatch_ = nullptr;
    }
    // The handle is dropped by its holders first; the data behind lParam goes last. A refill of
    // the tree comes through here for each old item too.
    treeCtrl_.ForgetItem(deleted->itemOld.hItem);
    transfer_.OnItemDeleted(deleted->itemOld.hItem);
    SessionTree::OnDeleteItem(deleted->itemOld.lParam);
}

void ConnectDialog::OnGetInfoTip(NMHDR* header, LRESULT*) {
    auto* request = reinterpret_cast<NMTVGETINFOTIPW*>(header);
    // Returning early leaves the request as it came, without a description. That is the case for
    // folders, and while a label is edited or a drag is under way.
    if (!tree_.Options().showDetails || editor_.IsEditing() || drag_.IsDragging() ||
        !tree_.IsSession(request->hItem)) {
        return;
    }
    CopyInfoTip(tree_.GetInfoTip(request->hItem), request->pszText, request->cchTextMax);
}

void ConnectDialog::OnBeginLabelEdit(NMHDR* header, LRESULT* result) {
    // For TVN_BEGINLABELEDIT, TRUE refuses the edit, so the editor returns true to stop it, not to
    // allow it.
    const auto* edit = reinterpret_cast<NMTVDISPINFOW*>(header);
    *result = editor_.OnBeginLabelEdit(edit->item.hItem) ? TRUE : FALSE;
}

void ConnectDialog::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    const auto* edit = reinterpret_cast<NMTVDISPINFOW*>(header);
    // The tree never takes the text: an accepted name replaces the item.
    *result = FALSE;
    // The text is null when the user cancelled the edit. It is passed on unchanged, so the editor
    // has to expect null.
    editor_.OnEndLabelEdit(edit->item.hItem, edit->item.pszText);
}

void ConnectDialog::OnTreeKeyDown(NMHDR* header, LRESULT*) {
    // Delete pressed inside a label goes to the edit control, so this runs only for the tree
    // itself.
    if (reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey == VK_DELETE) {
        editor_.Delete();
    }
}

void ConnectDialog::OnTreeDoubleClick(NMHDR*, LRESULT* result) {
    // The double-click notice carries no item, so the item is found from the cursor's position.
    TVHITTESTINFO hit{};
    GetCursorPos(&hit.pt);
    ScreenToClient(treeCtrl_.GetSafeHwnd(), &hit.pt);
    treeCtrl_.SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // TVHT_ONITEM covers the icon and the text, so a double click on the empty part of a row
    // connects nothing. A folder is left to the tree view, which opens or closes it; for a session
    // the TRUE below stops that default handling.
    if ((hit.flags & TVHT_ONITEM) != 0 && tree_.IsSession(hit.hItem)) {
        *result = TRUE;
        choice_.Connect();
    }
}

void ConnectDialog::OnBeginDrag(NMHDR* header, LRESULT*) {
    drag_.BeginDrag(reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem);
}

LRESULT ConnectDialog::OnTimer(WPARAM id, LPARAM) {
    // A timer that the drag does not claim as its own goes to the default handling.
    return drag_.OnTimer(static_cast<UINT_PTR>(id)) ? 0 : Default();
}

void ConnectDialog::OnToolTipText(NMHDR* header, LRESULT*) {
    ConnectToolbar::FillToolTip(reinterpret_cast<NMTTDISPINFOW*>(header));
}

// --- Toggles and check boxes ------------------------------------------------------------------

void ConnectDialog::OnUserArrangedTree() {
    // The state is saved while the old items still exist, before the order changes and FillTree
    // replaces them.
    tree_.SaveTreeState();
    tree_.Options().sortAlphabetical = !tree_.Options().sortAlphabetical;
    {
        // The lock is held for the write alone and released before the tree is rebuilt.
        YLock lock(&config_);
        config_.SetSortAlphabetical(tree_.Options().sortAlphabetical);
    }
    // The tree is rebuilt: what was cut or copied in the old one is no longer offered.
    transfer_.Forget();
    tree_.FillTree();
    UpdateButtons();
}

// No refill is needed: OnGetInfoTip reads the option each time a tip is requested.
void ConnectDialog::OnShowDescriptions() {
    tree_.Options().showDetails = !tree_.Options().showDetails;
    YLock lock(&config_);
    config_.SetShowDetailsOnConnectDialog(tree_.Options().showDetails);
}

// The option changes before FillTree so that the refill goes by the new value, and UpdateButtons
// follows because the items it last looked at have been replaced.
void ConnectDialog::OnShowTerminalSessions() {
    tree_.Options().showTerminalOnlySessions = !tree_.Options().showTerminalOnlySessions;
    {
        YLock lock(&config_);
        config_.SetShowTerminalOnlySessions(tree_.Options().showTerminalOnlySessions);
    }
    tree_.FillTree();
    UpdateButtons();
}

// The counterpart for transfer-only sessions; the context menu offers it in the terminal program
// and the one above in the other.
void ConnectDialog::OnShowTransferSessions() {
    tree_.Options().showTransferOnlySessions = !tree_.Options().showTransferOnlySessions;
    {
        YLock lock(&config_);
        config_.SetShowTransferOnlySessions(tree_.Options().showTransferOnlySessions);
    }
    tree_.FillTree();
    UpdateButtons();
}

void ConnectDialog::OnHelp() {
    // When no help callback is registered, the command does nothing.
    if (const HelpCallback help = GetHelpCallback()) {
        help(hwnd_, kConnectHelpCommand, 0);
    }
}

void ConnectDialog::OnShowOnStartup() {
    const bool checked = IsItemChecked(hwnd_, IDC_CONNECT_SHOW_ON_STARTUP);
    YLock lock(&config_);
    config_.SetShowConnectDialog(checked);
    // Turning this dialog on for startup turns the quick-connect dialog off, so the two are not
    // both shown. Turning it off does not bring the other back.
    if (checked) {
        config_.SetShowQuickConnectDialog(false);
    }
}

// The choice is stored at once, so closing the dialog with Cancel does not undo it.
void ConnectDialog::OnOpenInTab() {
    const bool checked = IsItemChecked(hwnd_, IDC_CONNECT_OPEN_IN_TAB);
    YLock lock(&config_);
    config_.Set(opt::global::OpenSessionsInTab, checked);
}
