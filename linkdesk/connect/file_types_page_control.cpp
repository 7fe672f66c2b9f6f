// The File Types page's list, details and buttons over the file-type and icon managers.
#include "linkdesk/connect/file_types_page_control.h"

#include <array>
#include <string>

#include "linkdesk/config/helper_commands.h"
#include "linkdesk/connect/edit_file_types_dialog.h"
#include "linkdesk/connect/file_type_manager.h"
#include "linkdesk/connect/icon_manager.h"
#include "linkdesk/global_printing_transfer_pages.h"
#include "linkdesk/options/control_helpers.h"
#include "linkdesk/options/option_page.h"
#include "linkdesk/options/pages/global_file_types_page.h"
#include "platform/controls/button.h"
#include "platform/controls/list_view.h"
#include "platform/controls/static_control.h"
#include "platform/drawing/icon_handles.h"
#include "platform/framework/cursor.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"

using namespace platform;

namespace {

// Lists the file types in a list view, shows the selected one's icons, program, extensions and
// transfer type, and carries out the new, delete, edit, search and reset buttons. Each row carries
// its type's index as item data, which links a selected row back to the manager. Changes go
// straight into the shared FileTypeManager and raise the caller's changed flag.
// FinishFileTypesEdit later reads that flag: it stores the list when the result is IDOK and
// otherwise reloads the stored types. The page's first Exchange must come before the other
// operations, since it supplies the window handles they use.
constexpr UINT kWarning = MB_OK | MB_ICONEXCLAMATION;
constexpr UINT kError = MB_OK | MB_ICONHAND;

// Ignores case, the same rule by which the manager compares extensions.
bool SameExtension(const YUnicodeString& a, const YUnicodeString& b) {
    return a.CompareNoCase(b) == 0;
}

bool HasExtension(const YArray<YUnicodeString>& extensions, const YUnicodeString& extension) {
    for (int index = 0; index < extensions.GetSize(); ++index) {
        if (SameExtension(extensions[index], extension)) {
            return true;
        }
    }
    return false;
}

// The separator goes before each entry but the first: "txt" and "log" give "txt, log", and a type
// without extensions gives an empty text.
std::u16string JoinedExtensions(const FileTypeDefinition& definition) {
    std::u16string text;
    for (int index = 0; index < definition.extensions.GetSize(); ++index) {
        text += (index == 0 ? u"" : u", ") + ToU16String(definition.extensions[index]);
    }
    return text;
}

// Keeps references to both managers and a pointer to the flag without owning them, so all three
// must outlive the control. It does own the icons it shows.
class FileTypesPageControl : public PageCustomControl {
public:
    FileTypesPageControl(FileTypeManager& fileTypes, IconManager& icons, bool* changed)
        : fileTypes_(fileTypes), icons_(icons), changed_(changed) {}
    ~FileTypesPageControl() override { ClearIcons(); }

    // Take and Store have nothing to do because the buttons change the manager directly; keeping
    // or dropping the changes is left to FinishFileTypesEdit.
    void Take() override {}
    void Store() override {}

    void Exchange(DataExchange* exchange) override {
        if (!exchange->saveAndValidate) {
            // The list is set up only when its handle differs from the last one seen, so repeated
            // exchanges with the same window keep the rows, while a newly created page is filled
            // again.
            const HWND list = exchange->dialog->GetDlgItem(IDC_FILE_TYPES_LIST);
            if (list != list_) {
                list_ = list;
                // Has to be set before Initialise: selecting the first row can come back through
                // OnMessage into ShowTexts, which uses page_ without a check.
                page_ = exchange->dialog;
                Initialise();
            }
        }
        DDX_Text(exchange, IDC_FILE_TYPES_SEARCH_TEXT, search_);
        DDX_Text(exchange, IDC_FILE_TYPES_PROGRAM, program_);
        DDX_Text(exchange, IDC_FILE_TYPES_EXTENSIONS, extensions_);
        DDX_Text(exchange, IDC_FILE_TYPES_TRANSFER, transfer_);
    }

    // Answers true only for a click on one of the five buttons; other notifications and other
    // controls get false.
    bool OnCommand(YOptionPage&, WPARAM wParam, LPARAM) override {
        if (HIWORD(wParam) != BN_CLICKED) {
            return false;
        }
        switch (LOWORD(wParam)) {
            case IDC_FILE_TYPES_NEW:
                New();
                return true;
            case IDC_FILE_TYPES_DELETE:
                Delete();
                return true;
            case IDC_FILE_TYPES_EDIT:
                Edit();
                return true;
            case IDC_FILE_TYPES_SEARCH:
                Search();
                return true;
            case IDC_FILE_TYPES_RESET:
                ResetAll();
                return true;
            default:
                return false;
        }
    }

    bool OnMessage(YOptionPage&, UINT message, WPARAM, LPARAM lParam, LRESULT* result) override {
        const NMHDR* header = NotificationFrom(message, lParam, IDC_FILE_TYPES_LIST);
        if (header == nullptr) {
            return false;
        }
        *result = 0;
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // An item index of -1 stands for a change to all rows at once and names no single
            // type, so it is passed over, as are changes that do not concern the state.
            if (change->iItem >= 0 && (change->uChanged & LVIF_STATE) != 0) {
                if ((change->uNewState & LVIS_SELECTED) != 0) {
                    // A newly selected row fills the details, and a state change that leaves a row
                    // unselected clears them. Delete and Edit rely on this when they deselect or
                    // reselect a row.
                    ShowDetails(TypeOf(change->iItem));
                } else {
                    ClearDetails();
                }
            }
            return true;
        }
        if (header->code == NM_DBLCLK) {
            Edit();
            return true;
        }
        return false;
    }

    // Enter in the extension edit searches instead of pressing the dialog's OK.
    bool PreTranslateMessage(YOptionPage& page, MSG* message) override {
        if (message->message != WM_KEYDOWN || message->wParam != VK_RETURN ||
            message->hwnd != page.GetDlgItem(IDC_FILE_TYPES_SEARCH_TEXT)) {
            return false;
        }
        Search();
        return true;
    }

private:
    // The column is inserted before the rows and takes the list's whole client width. Select comes
    // last because it needs rows, and it does nothing when the list is empty.
    void Initialise() {
        SetImageLists();
        RECT client{};
        GetClientRect(list_, &client);
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
        column.fmt = LVCFMT_LEFT;
        column.cx = client.right - client.left;
        column.pszText = const_cast<char16_t*>(u"Description");
        SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        Fill();
        SetFocus(list_);
        Select(0);
    }

    // The same small image list serves both views. This has to run again after RebuildImageLists,
    // as ResetAll does, so that the control uses the lists the manager holds from then on.
    void SetImageLists() {
        const HIMAGELIST small = icons_.GetSmallImageList();
        SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(small));
        SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
    }

    // Starts at GetFirstIndex, so types before that index get no row. Rebuilding drops the
    // selection; callers select a row afterwards.
    void Fill() {
        SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
        for (int type = fileTypes_.GetFirstIndex(); type < fileTypes_.GetDefinitionCount();
             ++type) {
            if (fileTypes_.Definition(type) != nullptr) {
                Append(type);
            }
        }
    }

    // The item of a type; its position in the sorted list.
    int Append(int type) {
        // The local string must live until the insert message returns, because the item only
        // points to its text. The type must be a valid index, since the definition is used without
        // a check.
        const std::u16string name = ToU16String(fileTypes_.Definition(type)->typeName);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
        // Asks for the end of the list; the control may place the row elsewhere by its sort order,
        // which is why the position it answers is returned.
        item.iItem = ItemCount();
        item.pszText = const_cast<char16_t*>(name.c_str());
        item.lParam = type;
        item.iImage = icons_.TypeImageIndex(type);
        return static_cast<int>(
            SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }

    int ItemCount() const { return static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }

    int SelectedItem() const { return ListViewSelectedItem(list_); }

    // Callers pass an existing row: a read that fails leaves the zero from the initialiser, which
    // looks like the index of a type.
    int TypeOf(int item) const {
        LVITEMW read{};
        read.mask = LVIF_PARAM;
        read.iItem = item;
        SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
        return static_cast<int>(read.lParam);
    }

    // The range check lets callers pass 0 for an empty list or the -1 of a failed insert without
    // effect.
    void Select(int item) {
        if (item >= 0 && item < ItemCount()) {
            ListViewSelectItem(list_, item);
        }
    }

    // Each handle is set to null once destroyed, so a later call, such as the one from the
    // destructor, does not destroy it twice.
    void ClearIcons() {
        for (HICON& icon : shownIcons_) {
            if (icon != nullptr) {
                DestroyIcon(icon);
                icon = nullptr;
            }
        }
    }

    // Takes ownership of both icons; null shows none. The controls receive the new handles before
    // the old ones are destroyed, so they are not left drawing an icon that no longer exists.
    void ShowIcons(HICON typeImage, HICON programIcon) {
        if (page_ != nullptr) {
            SendMessageW(page_->GetDlgItem(IDC_FILE_TYPES_IMAGE), STM_SETICON,
                         reinterpret_cast<WPARAM>(typeImage), 0);
            SendMessageW(page_->GetDlgItem(IDC_FILE_TYPES_PROGRAM_ICON), STM_SETICON,
                         reinterpret_cast<WPARAM>(programIcon), 0);
        }
        ClearIcons();
        shownIcons_ = {typeImage, programIcon};
    }

    void ClearDetails() {
        program_.clear();
        extensions_.clear();
        transfer_.clear();
        ShowIcons(nullptr, nullptr);
        ShowTexts();
    }

    // The details' texts into their edits (the search text stays as typed).
    void ShowTexts() {
        SetWindowTextW(page_->GetDlgItem(IDC_FILE_TYPES_PROGRAM), program_.c_str());
        SetWindowTextW(page_->GetDlgItem(IDC_FILE_TYPES_EXTENSIONS), extensions_.c_str());
        SetWindowTextW(page_->GetDlgItem(IDC_FILE_TYPES_TRANSFER), transfer_.c_str());
    }

    // An index without a definition leaves the details as they are. Otherwise the texts are
    // gathered first, then the icons, and both are shown together at the end.
    void ShowDetails(int type) {
        const FileTypeDefinition* definition = fileTypes_.Definition(type);
        if (definition == nullptr) {
            return;
        }
        transfer_ = TransferTypeText(definition->transferType);
        extensions_ = JoinedExtensions(*definition);
        // TrimToExecutable works on a copy, so the stored command stays whole. When it answers
        // false, the program text is empty and no program icon is looked up.
        YUnicodeString program = definition->program;
        program_ = TrimToExecutable(program) ? ToU16String(program) : std::u16string();
        HICON typeImage = nullptr;
        HICON programIcon = nullptr;
        // A type without an image index shows neither icon, not even that of its program.
        if (icons_.TypeImageIndex(type) >= 0) {
            HICON small = nullptr;
            if (icons_.GetIcons(type, &typeImage, &small, 0) && small != nullptr) {
                // Only the first icon of each pair is shown. The small one would have no owner
                // after this method, so it is destroyed here.
                DestroyIcon(small);
            }
            HICON programSmall = nullptr;
            if (!program_.empty() &&
                icons_.GetIconsFromFile(program_.c_str(), 0, &programIcon, &programSmall, 0) &&
                programSmall != nullptr) {
                DestroyIcon(programSmall);
            }
        }
        ShowIcons(typeImage, programIcon);
        ShowTexts();
    }

    // Called before the manager is changed, so that a change which succeeds only in part is still
    // stored or undone by FinishFileTypesEdit.
    void Raise() { *changed_ = true; }

    void New() {
        // The dialog fills a local definition, so cancelling leaves the manager and the flag
        // untouched.
        FileTypeDefinition definition;
        EditFileTypesDialog dialog(&definition, &fileTypes_, &icons_);
        if (dialog.DoModal() != IDOK) {
            SetFocus(list_);
            return;
        }
        Raise();
        // The count taken before AddType tells a new type from a merged one. With 12 types, an
        // index of 12 is a new type, while 0 to 11 means the definition went into an existing one,
        // which already has its place and gets no second row.
        const int count = fileTypes_.GetDefinitionCount();
        const int type = fileTypes_.AddType(&definition);
        if (type < 0) {
            AfxMessageBox(u"The new file type could not be added.", kWarning);
            return;
        }
        if (type < count) {
            AfxMessageBox(u"The new file type already exists.", kWarning);
            return;
        }
        const int item = Append(type);
        SetFocus(list_);
        Select(item);
    }

    void Delete() {
        if (AfxMessageBox(u"Are you sure you want to delete this file type definition?",
                          MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            SetFocus(list_);
            return;
        }
        Raise();
        const int item = SelectedItem();
        if (item < 0) {
            return;
        }
        SetFocus(list_);
        // Deselecting first clears the details while the row and its type still exist.
        ListViewSelectItem(list_, item, false);
        if (!fileTypes_.RemoveType(TypeOf(item))) {
            return;
        }
        // All rows are rebuilt because they hold type indices, which a removal can shift.
        Fill();
        const int count = ItemCount();
        if (count > 0) {
            // Keeps the selection at the same position, or on the new last row. Of five rows,
            // deleting row 1 selects row 1 again; deleting row 4 leaves four rows and selects row
            // 3.
            Select(item < count ? item : count - 1);
        }
    }

    void Search() {
        // Runs Exchange in the saving direction, which brings the typed text into search_; without
        // it the search would use an older text.
        page_->UpdateData(true);
        const YUnicodeString extension = ExtensionToSearch(ToYUnicodeString(search_));
        if (extension.IsEmpty()) {
            AfxMessageBox(u"Invalid extension: file extensions cannot be blank.", kWarning);
            return;
        }
        const FileTypeDefinition* definition = fileTypes_.FindExtension(extension);
        if (definition == nullptr) {
            AfxMessageBox(u"The extension '" + ToU16String(extension) + u"' could not be found.",
                          kWarning);
            return;
        }
        const int type = fileTypes_.FindIndex(definition);
        if (type < 0) {
            AfxMessageBox(u"An unknown error occurred finding the type definition index.", kError);
            return;
        }
        // A row's position is not its type's index, as the list is sorted and may start at a later
        // type, so the rows are searched by their item data. A type that has no row ends at the
        // message below.
        for (int item = 0; item < ItemCount(); ++item) {
            if (TypeOf(item) == type) {
                SetFocus(list_);
                Select(item);
                return;
            }
        }
        AfxMessageBox(u"An unknown error occurred finding the extension in the list.", kError);
    }

    void Edit() {
        const int item = SelectedItem();
        // Also reached by a double click, which can fall on an empty part of the list with nothing
        // selected.
        if (item < 0) {
            return;
        }
        const int type = TypeOf(item);
        const FileTypeDefinition* stored = fileTypes_.Definition(type);
        if (stored == nullptr) {
            return;
        }
        // The dialog works on a copy. The manager sees nothing until OK, and ApplyEdit can then
        // compare the copy with the stored type.
        FileTypeDefinition edited(*stored);
        EditFileTypesDialog dialog(&edited, &fileTypes_, &icons_);
        if (dialog.DoModal() != IDOK) {
            SetFocus(list_);
            return;
        }
        Raise();
        ApplyEdit(type, edited);
        // Follows ApplyEdit so that the image is made from the new icon settings. The definition
        // is read again as well, because a refused change leaves the stored name different from
        // the edited one.
        const int image = icons_.RefreshTypeImage(type);
        const FileTypeDefinition* now = fileTypes_.Definition(type);
        if (now == nullptr) {
            return;
        }
        const std::u16string name = ToU16String(now->typeName);
        LVITEMW change{};
        // Only text and image are set, so the row keeps its type index.
        change.mask = LVIF_TEXT | LVIF_IMAGE;
        change.iItem = item;
        change.pszText = const_cast<char16_t*>(name.c_str());
        change.iImage = image;
        SendMessageW(list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change));
        SetFocus(list_);
        // Selecting a row that is already selected changes no state and sends no notification.
        // Deselecting it first makes the list report the selection again, and the details are
        // refreshed.
        ListViewSelectItem(list_, item, false);
        ListViewSelectItem(list_, item);
    }

    // The differences between the stored type and the edited copy, in a fixed order.
    void ApplyEdit(int type, const FileTypeDefinition& edited) {
        // Each step stands alone: a refused one shows its message and the following ones still
        // run, so an edit can be applied in part.
        if (!fileTypes_.SetIcon(type, edited.iconFile, edited.iconIndex)) {
            AfxMessageBox(u"The default icon was not changed!", kWarning);
        }
        if (!fileTypes_.RenameType(type, edited.typeName)) {
            AfxMessageBox(u"The type name was not changed!", kWarning);
        }
        // Removing an extension changes the list walked: start again after each removal.
        for (bool removed = true; removed;) {
            removed = false;
            // With txt, log and md stored and txt and md edited, the first pass removes log and
            // the second finds nothing to remove, which ends the loop. A refused removal does not
            // count as one, so the walk moves on and the loop still ends.
            const YArray<YUnicodeString>& extensions = fileTypes_.Definition(type)->extensions;
            for (int index = 0; index < extensions.GetSize() && !removed; ++index) {
                if (!HasExtension(edited.extensions, extensions[index])) {
                    // Passes a copy, because the original string sits in the very array that the
                    // removal changes.
                    removed = fileTypes_.RemoveExtension(YUnicodeString(extensions[index]));
                }
            }
        }
        for (int index = 0; index < edited.extensions.GetSize(); ++index) {
            const YUnicodeString& extension = edited.extensions[index];
            // Since case is ignored, an extension edited from "txt" to "TXT" counts as present: it
            // is neither removed above nor added here, and the stored spelling stays.
            if (!HasExtension(fileTypes_.Definition(type)->extensions, extension) &&
                !fileTypes_.AddExtension(type, extension)) {
                AfxMessageBox(
                    u"The new extension " + ToU16String(extension) + u" could not be added!",
                    kWarning);
            }
        }
        if (!fileTypes_.SetTransferType(type, edited.transferType)) {
            AfxMessageBox(u"The transfer type was not changed!", kWarning);
        }
        if (!fileTypes_.SetProgram(type, edited.program)) {
            AfxMessageBox(u"The associated application was not changed!", kWarning);
        }
        if (!fileTypes_.SetRemoteFileOpenAction(type, edited.remoteFileOpenAction)) {
            AfxMessageBox(u"The remote file open action was not changed!", kWarning);
        }
    }

    void ResetAll() {
        if (AfxMessageBox(u"Are you sure you want to replace all existing file type definitions?",
                          MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            return;
        }
        Raise();
        const WaitCursor wait;
        const HWND button = page_->GetDlgItem(IDC_FILE_TYPES_RESET);
        EnableWindow(button, FALSE);
        fileTypes_.ResetToWindowsDefaults();
        // The images belong to type indices, so they are rebuilt after the types are replaced. The
        // list then gets the new image lists before Fill asks for each row's image index.
        icons_.RebuildImageLists();
        SetImageLists();
        Fill();
        EnableWindow(button, TRUE);
        SetFocus(list_);
        Select(0);
    }

    FileTypeManager& fileTypes_;
    IconManager& icons_;
    // Owned by the caller and written without a null check; the control only ever sets it to true.
    bool* changed_;
    // Null until the first Exchange that loads the page; ShowIcons checks for that, ShowTexts does
    // not.
    platform::Dialog* page_ = nullptr;
    // The list last set up; Exchange compares against it to notice a new page window.
    HWND list_ = nullptr;
    std::u16string search_;
    std::u16string program_;
    std::u16string extensions_;
    std::u16string transfer_;
    // Owned handles: the type's icon, then the program's. They must stay alive while the static
    // controls show them.
    std::array<HICON, 2> shownIcons_ = {nullptr, nullptr};
};

// The initialiser registers the maker during static initialisation, before any page asks for its
// control; the constant itself is not read.
[[maybe_unused]] const bool fileTypesPageInstalled = [] {
    SetFileTypesControlMaker(&MakeFileTypesPageControl);
    return true;
}();

}  // namespace

// Keeps what follows the last dot: "archive.tar.gz" gives "gz" and "*.txt " gives "txt". Without a
// dot the whole text is trimmed, so " txt" gives "txt". "name." gives an empty string, which
// Search reports as blank.
YUnicodeString ExtensionToSearch(const YUnicodeString& typed) {
    YUnicodeString extension = typed;
    const int dot = extension.ReverseFind(u'.');
    if (dot >= 0) {
        extension = extension.Mid(dot + 1);
    } else {
        extension.TrimLeft();
    }
    extension.TrimRight();
    return extension;
}

// Every value other than the three named ones, including unknown numbers, reads as asking the
// user.
std::u16string TransferTypeText(int transferType) {
    switch (transferType) {
        case kTransferAscii:
            return u"ASCII";
        case kTransferBinary:
            return u"Binary";
        case kTransferUseGlobal:
            return u"Unknown: use global transfer type";
        default:
            return u"Unknown: ask user";
    }
}

// Both manager pointers are dereferenced here, so the records must already hold them, and what
// they point to must outlive the control.
std::unique_ptr<PageCustomControl> MakeFileTypesPageControl(const PageRecords& records) {
    return std::make_unique<FileTypesPageControl>(*records.fileTypes, *records.icons,
                                                  records.fileTypesChanged);
}

bool FinishFileTypesEdit(LONG_PTR result, bool* changed, FileTypeManager& fileTypes,
                         IconManager& icons) {
    // Without a flag or a change nothing is written or reloaded, and that counts as success. The
    // flag is lowered before the work, so a second call for the same edit does nothing.
    if (changed == nullptr || !*changed) {
        return true;
    }
    *changed = false;
    if (result == IDOK) {
        // The only path that can answer false: the manager could not store the whole list.
        return fileTypes.StoreDefinitions();
    }
    // Any other result drops the changes by loading the stored types again. The images follow,
    // because they must match the reloaded list.
    fileTypes.ReloadDefinitions();
    icons.RebuildImageLists();
    return true;
}
