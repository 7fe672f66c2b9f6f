// The Edit File Types dialog (see edit_file_types_dialog.h).
#include "linkdesk/connect/edit_file_types_dialog.h"

#include <vector>

#include "linkdesk/config/helper_commands.h"
#include "linkdesk/connect/add_extension_dialog.h"
#include "linkdesk/connect/change_icon_dialog.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/connect/existing_file_browse.h"
#include "linkdesk/connect/file_type_associations.h"
#include "linkdesk/connect/file_type_resources.h"
#include "linkdesk/connect/file_type_resources_setup.h"
#include "linkdesk/connect/icon_manager.h"
#include "platform/controls/list_box.h"
#include "platform/controls/static_control.h"
#include "platform/drawing/icon_handles.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// The drop-down entries in their order, with the values they stand for.
struct Entry {
    const char16_t* text;
    int value;
};
// A list position is an index into this table, and the last entry also serves PositionOf and
// ValueAt as their fallback. Moving "Prompt for type" from the end would change what an unknown
// value or an empty selection means.
constexpr Entry kFileTransferTypes[] = {{u"ASCII", kTransferAscii},
                                        {u"Binary", kTransferBinary},
                                        {u"Use global transfer type", kTransferUseGlobal},
                                        {u"Prompt for type", kTransferPrompt}};
// The values are not the positions: position 0 stands for kRemoteOpenOpen (2), position 1 for
// kRemoteOpenSaveToDisk (4) and position 2 for kRemoteOpenPrompt (1), so selections must go
// through PositionOf and ValueAt.
constexpr Entry kRemoteOpenActions[] = {{u"Open", kRemoteOpenOpen},
                                        {u"Save to disk", kRemoteOpenSaveToDisk},
                                        {u"Prompt for open action", kRemoteOpenPrompt}};
// Programs have no extension here, so any file may be picked too.
constexpr const char16_t* kProgramFilter = u"Exe files|*.exe|All files|*||";

// Keeps the table's order, so that row i of the filled list is entries[i].
std::vector<YUnicodeString> Texts(const Entry* entries, std::size_t count) {
    std::vector<YUnicodeString> texts;
    for (std::size_t i = 0; i < count; ++i) {
        texts.emplace_back(entries[i].text);
    }
    return texts;
}

// The position of a value; the last entry (the prompt) for any other value.
template <std::size_t N>
int PositionOf(const Entry (&entries)[N], int value) {
    // With kRemoteOpenActions, the value 4 gives position 1, and an unknown value such as 7 passes
    // every entry and gives 2, the prompt.
    for (std::size_t i = 0; i < N; ++i) {
        if (entries[i].value == value) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(N) - 1;
}

// The way back from PositionOf, used when OK is pressed. With kFileTransferTypes, position 1 gives
// kTransferBinary, while -1 (nothing selected) or a position past the end gives the last entry,
// kTransferPrompt.
template <std::size_t N>
int ValueAt(const Entry (&entries)[N], int position) {
    return position >= 0 && position < static_cast<int>(N) ? entries[position].value
                                                           : entries[N - 1].value;
}

// LB_GETCOUNT answers -1 on failure, which the test in OnInitDialog and the loop in OnOK both take
// as an empty list.
int ListCount(HWND list) {
    return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
}

// Asks for the length first and sizes the buffer by it, because LB_GETTEXT is given no buffer size
// and would write past a shorter one.
YUnicodeString ListItemText(HWND list, int index) {
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // LB_ERR is negative and comes back for an index the list does not have.
    if (length < 0) {
        return {};
    }
    // LB_GETTEXTLEN leaves out the terminator, but LB_GETTEXT writes it, hence the extra unit.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    return YUnicodeString(text.c_str());
}

// What the Add Extension dialog's text adds: the part after its last dot (nothing when the
// dot ends it), trimmed.
YUnicodeString ExtensionToAdd(YUnicodeString text) {
    // "archive.tar.gz" gives "gz" and ".txt" gives "txt"; text without a dot is taken whole.
    const int dot = text.ReverseFind(u'.');
    if (dot >= 0) {
        text = text.Mid(dot + 1);
        if (text.IsEmpty()) {
            return {};
        }
    }
    // Trimming comes after the cut, so blanks behind the dot go too: "a. log " gives "log", and
    // "a. " ends up empty, which OnAddExtension ignores.
    text.TrimLeft();
    text.TrimRight();
    return text;
}

}  // namespace

// Ties the five buttons to their handlers. Both objects are static because the caller gets a
// pointer to the map, which must stay valid after the return.
const MessageMap* EditFileTypesDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&EditFileTypesDialog::OnChangeIcon>(IDC_FILE_TYPE_CHANGE_ICON),
        MapCommand<&EditFileTypesDialog::OnBrowse>(IDC_FILE_TYPE_BROWSE),
        MapCommand<&EditFileTypesDialog::OnAddExtension>(IDC_FILE_TYPE_ADD),
        MapCommand<&EditFileTypesDialog::OnRemoveExtension>(IDC_FILE_TYPE_REMOVE),
        MapCommand<&EditFileTypesDialog::OnLoadDefaults>(IDC_FILE_TYPE_LOAD_DEFAULTS),
    };
    static const MessageMap map = MessageMap::Of<YPluginDialog>(entries);
    return &map;
}

// `definition` is read right here, so it must not be null, and it must outlive the dialog because
// OnOK writes to it. The icon location is copied into working fields, so that changing the icon
// and then cancelling leaves the definition as it was.
EditFileTypesDialog::EditFileTypesDialog(FileTypeDefinition* definition, FileTypeManager* fileTypes,
                                         IconManager* icons, Wnd* parent)
    : YPluginDialog(IDD_EDIT_FILE_TYPES, parent),
      definition_(definition),
      fileTypes_(fileTypes),
      icons_(icons),
      iconFile_(definition->iconFile),
      iconIndex_(definition->iconIndex) {
    // Done here so that it comes before DoModal builds the dialog.
    RegisterFileTypeResources();
}

// STM_SETICON does not hand the icon over to the control, so the last one shown is released here.
EditFileTypesDialog::~EditFileTypesDialog() {
    DestroyIcon(shownIcon_);
}

// Fills the controls from the definition. The base class runs first, and each drop-down list gets
// its entries before its selection is set, since a position can only be selected once it exists.
bool EditFileTypesDialog::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    SetDialogItemText(hwnd_, IDC_FILE_TYPE_DESCRIPTION, definition_->typeName);
    EnableItem(hwnd_, IDC_FILE_TYPE_CHANGE_ICON, !(iconFile_ == u"%1"));
    const HWND list = GetDlgItem(IDC_FILE_TYPE_EXTENSIONS);
    for (int i = 0; i < definition_->extensions.GetSize(); ++i) {
        SendMessageW(
            list, LB_ADDSTRING, 0,
            reinterpret_cast<LPARAM>(static_cast<const char16_t*>(definition_->extensions[i])));
    }
    // Counts what the list box really holds rather than what the definition has, so the buttons
    // are enabled only when there is an item to act on.
    const bool any = ListCount(list) > 0;
    // An index of -1 clears the selection of a list box.
    SendMessageW(list, LB_SETCURSEL, any ? 0 : static_cast<WPARAM>(-1), 0);
    EnableExtensionButtons(any);
    FillList(hwnd_, IDC_FILE_TYPE_TRANSFER,
             Texts(kFileTransferTypes, std::size(kFileTransferTypes)));
    SelectTransferType(definition_->transferType);
    SetDialogItemText(hwnd_, IDC_FILE_TYPE_OPEN_WITH, definition_->program);
    FillList(hwnd_, IDC_FILE_TYPE_REMOTE_OPEN,
             Texts(kRemoteOpenActions, std::size(kRemoteOpenActions)));
    SelectRemoteOpenAction(definition_->remoteFileOpenAction);
    // Uses the working icon location, which still equals the definition's at this point.
    ShowIcon();
    return true;
}

// A value missing from the table selects "Prompt for type", and OK would then store that choice.
void EditFileTypesDialog::SelectTransferType(int transferType) {
    SetListSelection(hwnd_, IDC_FILE_TYPE_TRANSFER, PositionOf(kFileTransferTypes, transferType));
}

void EditFileTypesDialog::SelectRemoteOpenAction(int action) {
    SetListSelection(hwnd_, IDC_FILE_TYPE_REMOTE_OPEN, PositionOf(kRemoteOpenActions, action));
}

void EditFileTypesDialog::EnableExtensionButtons(bool enabled) {
    EnableItem(hwnd_, IDC_FILE_TYPE_REMOVE, enabled);
    EnableItem(hwnd_, IDC_FILE_TYPE_LOAD_DEFAULTS, enabled);
}

// Loads the icon at the working location and makes it the one shown. Run it after each change to
// iconFile_ or iconIndex_, as neither updates the control by itself.
void EditFileTypesDialog::ShowIcon() {
    HICON large = nullptr;
    HICON small = nullptr;
    // Without an icon manager, or when the file yields no icon, the control is set to show none
    // instead of keeping the previous one.
    if (icons_ == nullptr || !icons_->GetIconsFromFile(iconFile_, iconIndex_, &large, &small, 0)) {
        large = nullptr;
    }
    // Only the large icon is shown, so the small one is released at once.
    DestroyIcon(small);
    SendMessageW(GetDlgItem(IDC_FILE_TYPE_ICON), STM_SETICON, reinterpret_cast<WPARAM>(large), 0);
    // The old icon goes only after the control has received the new one; otherwise the control
    // would hold a destroyed handle for a moment.
    DestroyIcon(shownIcon_);
    shownIcon_ = large;
}

// The Change Icon dialog works on the working fields through their addresses. The definition gets
// the new location only in OnOK.
void EditFileTypesDialog::OnChangeIcon() {
    ChangeIconDialog dialog(&iconFile_, &iconIndex_, this);
    if (dialog.DoModal() == IDOK) {
        ShowIcon();
    }
}

void EditFileTypesDialog::OnBrowse() {
    // The field holds a command line, which may carry more than a path, so it is cut down to the
    // program before it serves as the starting file.
    YUnicodeString start = GetDialogItemText(hwnd_, IDC_FILE_TYPE_OPEN_WITH);
    if (!start.IsEmpty() && !TrimToExecutable(start)) {
        if (ShowMessage(hwnd_,
                        u"A program file could not be found in the command line.\n\n"
                        u"The default directory will be assumed for browsing.",
                        MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
            return;
        }
        // With an empty start the file dialog opens without a preset name. Cancelling the warning
        // instead ends the browse.
        start.Empty();
    }
    YUnicodeString chosen;
    // A cancelled dialog or a refused file leaves the field as it is. A chosen one replaces the
    // whole command line, arguments included.
    if (BrowseForExistingFile(this, start, kProgramFilter, chosen)) {
        SetDialogItemText(hwnd_, IDC_FILE_TYPE_OPEN_WITH, chosen);
    }
}

// Adds to the list box only; the definition takes over the list's items in OnOK.
void EditFileTypesDialog::OnAddExtension() {
    YUnicodeString text;
    AddExtensionDialog dialog(&text, this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const YUnicodeString extension = ExtensionToAdd(text);
    if (extension.IsEmpty()) {
        return;
    }
    const HWND list = GetDlgItem(IDC_FILE_TYPE_EXTENSIONS);
    // In a sorted list the new item may land anywhere, so the returned index is used for the
    // selection. A negative result means the item was not added.
    const auto index = SendMessageW(
        list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char16_t*>(extension)));
    SendMessageW(list, LB_SETCURSEL,
                 index >= 0 ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
    EnableExtensionButtons(index >= 0);
}

// Removes the selected item from the list box and keeps a selection as long as items remain, so
// that Remove can be pressed repeatedly.
void EditFileTypesDialog::OnRemoveExtension() {
    const HWND list = GetDlgItem(IDC_FILE_TYPE_EXTENSIONS);
    const auto selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    if (selected < 0) {
        return;
    }
    SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    const int count = ListCount(list);
    if (count == 0) {
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        EnableExtensionButtons(false);
        return;
    }
    // The item that moved up into the gap is selected, or the new last one. Removing item 2 of
    // three leaves two items and selects min(2, 1) = 1; removing item 0 selects 0 again.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(std::min(selected, count - 1)), 0);
}

// Overwrites description, program, transfer type and icon with what the shell records for the
// selected extension. The extension list and the remote open action stay as they are.
void EditFileTypesDialog::OnLoadDefaults() {
    const HWND list = GetDlgItem(IDC_FILE_TYPE_EXTENSIONS);
    const auto selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    if (selected < 0) {
        return;
    }
    FileTypeDefinition defaults;
    // The result is not needed: the read resets `defaults` first, so an extension without a key
    // leaves the description and program empty and selects the global transfer type.
    ReadExtensionAssociation(ListItemText(list, selected), &defaults);
    SetDialogItemText(hwnd_, IDC_FILE_TYPE_DESCRIPTION, defaults.typeName);
    SetDialogItemText(hwnd_, IDC_FILE_TYPE_OPEN_WITH, defaults.program);
    SelectTransferType(defaults.transferType);
    iconFile_ = defaults.iconFile;
    iconIndex_ = defaults.iconIndex;
    // The loaded icon may be "%1" where the old one was not, or the reverse, so the button's state
    // is worked out again.
    EnableItem(hwnd_, IDC_FILE_TYPE_CHANGE_ICON, !(iconFile_ == u"%1"));
    ShowIcon();
}

// The only place that writes to the definition. Everything is read from the controls and working
// fields before EndDialog closes the dialog.
void EditFileTypesDialog::OnOK() {
    const HWND list = GetDlgItem(IDC_FILE_TYPE_EXTENSIONS);
    definition_->extensions.RemoveAll();
    // The extensions are taken in the list box's order, which may differ from the order in which
    // the definition held them.
    for (int i = 0; i < ListCount(list); ++i) {
        definition_->extensions.Add(ListItemText(list, i));
    }
    definition_->transferType =
        ValueAt(kFileTransferTypes, GetListSelection(hwnd_, IDC_FILE_TYPE_TRANSFER));
    definition_->typeName = GetDialogItemText(hwnd_, IDC_FILE_TYPE_DESCRIPTION);
    definition_->program = GetDialogItemText(hwnd_, IDC_FILE_TYPE_OPEN_WITH);
    definition_->remoteFileOpenAction =
        ValueAt(kRemoteOpenActions, GetListSelection(hwnd_, IDC_FILE_TYPE_REMOTE_OPEN));
    definition_->iconFile = iconFile_;
    definition_->iconIndex = iconIndex_;
    EndDialog(IDOK);
}
