// The file dialog.
#include "platform/dialogs/file_chooser.h"

#include <algorithm>

#include "platform/controls/combo_box.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/dialogs/dialog_placement.h"
#include "platform/framework/message_box.h"
#include "platform/framework/window_centring.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"

namespace platform::dialogs {
namespace {

// Runs the open and save dialogs for a FileDialog request. The constructor lays out the controls
// by the request's flags, and OnInitDialog works out the first folder, name and patterns. From
// then on Navigate and FillList keep the folder box and the list in step with folder_ and
// patterns_, while entries_ mirrors the list row by row. OnOK decides whether the name box holds a
// folder to open, a pattern to filter by or files to return. Files pass through Accept, which
// checks them and writes the result into the request; the dialog ends with IDOK only when it
// agrees.
constexpr short kWidth = 280;
constexpr short kHeight = 192;

// A path without a slash is returned whole; one that ends in a slash gives an empty name.
std::u16string NamePart(const std::u16string& path) {
    const std::size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// The names a name box holds: quoted names ("a" "b"), or its whole trimmed text.
std::vector<std::u16string> NamesOf(const std::u16string& text) {
    std::vector<std::u16string> names;
    // A single quote mark anywhere switches to quoted names, and text outside the quotes is then
    // ignored. An empty pair is skipped, and a quote without its partner ends the scan: "a" "b
    // gives only a.
    if (text.find(u'"') != std::u16string::npos) {
        std::size_t at = 0;
        while ((at = text.find(u'"', at)) != std::u16string::npos) {
            const std::size_t end = text.find(u'"', at + 1);
            if (end == std::u16string::npos) {
                break;
            }
            if (end > at + 1) {
                names.push_back(text.substr(at + 1, end - at - 1));
            }
            at = end + 1;
        }
        return names;
    }
    const std::size_t first = text.find_first_not_of(u' ');
    // A text of blanks alone gives no names, which OnOK treats like an empty box.
    if (first != std::u16string::npos) {
        names.push_back(text.substr(first, text.find_last_not_of(u' ') - first + 1));
    }
    return names;
}

// Only the first %1 is replaced, and the inserted path is not scanned again, so a path that itself
// contains %1 is shown as it is.
std::u16string Formatted(const char16_t* format, const std::u16string& path) {
    std::u16string text = format;
    const std::size_t at = text.find(u"%1");
    return at == std::u16string::npos ? text : text.replace(at, 2, path);
}

}  // namespace

const MessageMap* FileChooser::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&FileChooser::OnListChange>(LBN_SELCHANGE, kFileListId),
        MapControl<&FileChooser::OnListDoubleClick>(LBN_DBLCLK, kFileListId),
        MapControl<&FileChooser::OnFilterChange>(CBN_SELCHANGE, kFileTypeBoxId),
        MapControl<&FileChooser::OnLookInChange>(CBN_SELCHANGE, kLookInBoxId),
        MapCommand<&FileChooser::OnUp>(kUpId),
        MapMessage<&FileChooser::OnActivate>(WM_ACTIVATE),
    };
    static const MessageMap map = MessageMap::Of<StandardDialog>(entries);
    return &map;
}

FileChooser::FileChooser(FileDialog& request)
    : StandardDialog(
          !request.title.empty() ? request.title : (request.IsOpenDialog() ? u"Open" : u"Save As"),
          kWidth, kHeight),
      request_(request),
      filters_(ParseFilter(request.filter)) {
    // At least one filter must exist: OnInitDialog takes the front one without a test.
    if (filters_.empty()) {
        filters_.push_back(FileFilter{u"All Files (*.*)", {u"*.*"}});
    }
    // This choice lives on in the list's style, from which SelectedNames reads it back.
    const bool multiple = (request.flags & OFN_ALLOWMULTISELECT) != 0;
    layout_.Label(u"Look &in:", Place{7, 9, 40, 8}, kLookInLabelId);
    layout_.Add(WC_COMBOBOX, u"", kLookInBoxId, CBS_DROPDOWNLIST | WS_TABSTOP,
                Place{50, 7, 190, 120});
    layout_.Button(u"&Up", kUpId, Place{244, 6, 29, 14});
    layout_.Add(WC_LISTBOX, u"", kFileListId,
                LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_TABSTOP | WS_VSCROLL |
                    (multiple ? LBS_EXTENDEDSEL : 0),
                Place{7, 25, 266, 108}, WS_EX_CLIENTEDGE);
    layout_.Label(u"File &name:", Place{7, 142, 50, 8}, kFileNameLabelId);
    layout_.Add(WC_EDIT, u"", kFileNameBoxId, ES_AUTOHSCROLL | WS_TABSTOP, Place{60, 140, 150, 12},
                WS_EX_CLIENTEDGE);
    layout_.Label(u"Files of &type:", Place{7, 159, 50, 8}, kFileTypeLabelId);
    layout_.Add(WC_COMBOBOX, u"", kFileTypeBoxId, CBS_DROPDOWNLIST | WS_TABSTOP,
                Place{60, 157, 150, 80});
    layout_.Button(request.IsOpenDialog() ? u"&Open" : u"&Save", IDOK, Place{218, 139, 55, 14},
                   true);
    layout_.Button(u"Cancel", IDCANCEL, Place{218, 156, 55, 14});
    // When the flag hides this box, Accept finds no such control and leaves OFN_READONLY as the
    // request had it.
    if ((request.flags & OFN_HIDEREADONLY) == 0) {
        layout_.Add(WC_BUTTON, u"Open as &read-only", kReadOnlyBoxId, BS_AUTOCHECKBOX | WS_TABSTOP,
                    Place{60, 174, 120, 10});
    }
}

LONG_PTR FileChooser::DoModal() {
    if (Wnd* parent = request_.GetParentWnd()) {
        SetOwnerWindow(parent->GetSafeHwnd());
    }
    const LONG_PTR result = Dialog::DoModal();
    // The window is gone once the modal loop returns, so the request must not keep its handle.
    request_.SetFileDialogWindow(nullptr);
    return result;
}

bool FileChooser::OnInitDialog() {
    StandardDialog::OnInitDialog();
    const HWND types = GetDlgItem(kFileTypeBoxId);
    // Added in the order of filters_, in a box that does not sort, so OnFilterChange can use the
    // selected index directly.
    for (const FileFilter& filter : filters_) {
        SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.description.c_str()));
    }
    SendMessageW(types, CB_SETCURSEL, 0, 0);
    patterns_ = filters_.front().patterns;

    // The start: the folder of the initial name (or the name itself when it is a folder),
    // else the home folder; the name part goes into the name box.
    std::u16string initial = request_.fileName;
    std::u16string folder = HomeFolder();
    std::u16string name;
    if (!initial.empty()) {
        const std::u16string full = ResolvePath(folder, initial);
        if (IsFolder(full)) {
            folder = full;
        } else {
            // When the name's folder does not exist, the dialog stays in the home folder but still
            // offers the name part.
            folder = IsFolder(ParentFolder(full)) ? ParentFolder(full) : folder;
            name = NamePart(initial);
        }
    }
    // An initial name such as *.txt takes the place of the first filter's patterns. This has to
    // happen before Navigate, which fills the list by patterns_.
    if (HasWildcard(name)) {
        patterns_ = {name};
    }
    SetWindowTextW(GetDlgItem(kFileNameBoxId), name.c_str());
    Navigate(folder);

    // The request learns the window first, so that the child template and OnInitDone can work with
    // it. Both loops below run after OnInitDone and therefore pick up texts and hidden controls
    // that it sets.
    request_.SetFileDialogWindow(hwnd_);
    PlaceChildTemplate();
    request_.OnInitDone();
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), kFileNameLabelId,
                    kFileTypeLabelId, kLookInLabelId}) {
        if (const std::optional<std::u16string> text = request_.GetControlText(id)) {
            SetWindowTextW(GetDlgItem(id), text->c_str());
        }
    }
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), kFileNameLabelId,
                    kFileNameBoxId, kFileTypeLabelId, kFileTypeBoxId, kReadOnlyBoxId}) {
        if (request_.IsControlHidden(id)) {
            ShowWindow(GetDlgItem(id), SW_HIDE);
        }
    }
    // Centred only now, because PlaceChildTemplate may have enlarged the window.
    CenterWindow(hwnd_);
    GotoDlgCtrl(GetDlgItem(kFileNameBoxId));
    // False says that the focus has already been set, so the dialog's default choice does not
    // replace it.
    return false;
}

void FileChooser::PlaceChildTemplate() {
    if ((request_.flags & OFN_ENABLETEMPLATE) == 0 || request_.childTemplateId == 0) {
        return;
    }
    const DialogTemplate* child = FindDialogTemplate(nullptr, request_.childTemplateId);
    // Without a template, or when its window cannot be created, the dialog simply goes on without
    // the extra part.
    if (child == nullptr || !request_.CreateIndirect(*child, this)) {
        return;
    }
    // Below the dialog's own controls, the dialog grown by its height.
    RECT client{};
    GetClientRect(hwnd_, &client);
    RECT childRect{};
    GetWindowRect(request_.GetSafeHwnd(), &childRect);
    const int childWidth = childRect.right - childRect.left;
    const int childHeight = childRect.bottom - childRect.top;
    SetWindowPos(request_.GetSafeHwnd(), nullptr, 0, client.bottom, childWidth, childHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Shown without activation, so the keyboard is not taken from the dialog.
    ShowWindow(request_.GetSafeHwnd(), SW_SHOWNA);
    RECT window{};
    GetWindowRect(hwnd_, &window);
    // The dialog widens only when the child is wider than the client area: a 400-pixel child in
    // 380 pixels adds 20, a 300-pixel child adds nothing. The height always grows by the full
    // child height.
    const int grow = std::max(0, childWidth - static_cast<int>(client.right));
    SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left + grow,
                 window.bottom - window.top + childHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sets folder_ first, because the folder chain and FillList both start from it. The box lists the
// chain's steps and selects the last one; OnLookInChange builds the same chain again to turn an
// index back into a folder.
void FileChooser::Navigate(const std::u16string& folder) {
    folder_ = folder;
    const HWND lookIn = GetDlgItem(kLookInBoxId);
    SendMessageW(lookIn, CB_RESETCONTENT, 0, 0);
    const std::vector<std::u16string> chain = FolderChain(folder_);
    for (const std::u16string& step : chain) {
        SendMessageW(lookIn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(step.c_str()));
    }
    SendMessageW(lookIn, CB_SETCURSEL, chain.size() - 1, 0);
    FillList();
}

void FileChooser::FillList() {
    // Read again on each call, so a refill also shows changes made on disk. The list box has no
    // sorting style, so row i stays entries_[i].
    entries_ = ListFolder(folder_, patterns_);
    const HWND list = GetDlgItem(kFileListId);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const FolderEntry& entry : entries_) {
        // The slash only marks folders on the screen; SelectedNames returns the bare name from
        // entries_.
        const std::u16string shown = entry.folder ? entry.name + u"/" : entry.name;
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
}

std::vector<std::u16string> FileChooser::SelectedNames(bool folders) const {
    const HWND list = GetDlgItem(kFileListId);
    const bool multiple = (GetWindowLongPtrW(list, GWL_STYLE) & LBS_EXTENDEDSEL) != 0;
    // A list with multiple selection is asked row by row instead. LB_ERR is negative and so
    // matches no row when nothing is selected.
    const LRESULT current = multiple ? LB_ERR : SendMessageW(list, LB_GETCURSEL, 0, 0);
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const bool selected =
            multiple ? SendMessageW(list, LB_GETSEL, i, 0) > 0 : current == static_cast<LRESULT>(i);
        if (selected && entries_[i].folder == folders) {
            names.push_back(entries_[i].name);
        }
    }
    return names;
}

void FileChooser::OnListChange() {
    const std::vector<std::u16string> files = SelectedNames(false);
    // Selecting only folders leaves the name box alone, so a typed name survives browsing through
    // the list.
    if (files.empty()) {
        return;
    }
    std::u16string text = files.front();
    // Several names are written as "a" "b", the form that NamesOf takes apart again in OnOK.
    if (files.size() > 1) {
        text.clear();
        for (const std::u16string& name : files) {
            text += (text.empty() ? u"\"" : u" \"") + name + u"\"";
        }
    }
    SetWindowTextW(GetDlgItem(kFileNameBoxId), text.c_str());
}

void FileChooser::OnListDoubleClick() {
    const std::vector<std::u16string> folders = SelectedNames(true);
    if (!folders.empty()) {
        // Clears the old name, which OnOK would otherwise look up in the new folder.
        SetWindowTextW(GetDlgItem(kFileNameBoxId), u"");
        Navigate(JoinPath(folder_, folders.front()));
        return;
    }
    // A file takes the same path as the button: OnOK reads the name box, which OnListChange filled
    // when the row was selected.
    OnOK();
}

void FileChooser::OnFilterChange() {
    const LRESULT index = SendMessageW(GetDlgItem(kFileTypeBoxId), CB_GETCURSEL, 0, 0);
    // A negative index means that no row is selected. Choosing a filter also replaces a pattern
    // typed into the name box earlier.
    if (index >= 0 && static_cast<std::size_t>(index) < filters_.size()) {
        patterns_ = filters_[static_cast<std::size_t>(index)].patterns;
        FillList();
    }
}

void FileChooser::OnLookInChange() {
    const std::vector<std::u16string> chain = FolderChain(folder_);
    const LRESULT index = SendMessageW(GetDlgItem(kLookInBoxId), CB_GETCURSEL, 0, 0);
    if (index >= 0 && static_cast<std::size_t>(index) < chain.size()) {
        Navigate(chain[static_cast<std::size_t>(index)]);
    }
}

void FileChooser::OnUp() {
    Navigate(ParentFolder(folder_));
}

LRESULT FileChooser::OnActivate(WPARAM state, LPARAM lParam) {
    const bool inside = IsChild(hwnd_, GetFocus()) != FALSE;
    if (LOWORD(state) == WA_INACTIVE) {
        // Once set, this stays set: after the dialog has lost activation while holding the
        // keyboard, later activations are left to Dialog::OnActivate alone.
        hadKeyboard_ = hadKeyboard_ || inside;
    } else if (!hadKeyboard_ && !inside) {
        // The owner may have taken the keyboard between the dialog's start and its first
        // activation (a window manager gives it back to the owner of a question that just
        // closed): it goes to the name box, where a typed name belongs, not to the first
        // item ("Look in"), where it would be lost.
        GotoDlgCtrl(GetDlgItem(kFileNameBoxId));
    }
    return Dialog::OnActivate(state, lParam);
}

void FileChooser::OnOK() {
    const std::vector<std::u16string> names = NamesOf(WindowText(GetDlgItem(kFileNameBoxId)));
    // With no name typed, OK opens the selected folder and otherwise does nothing; the dialog
    // stays open either way.
    if (names.empty()) {
        const std::vector<std::u16string> folders = SelectedNames(true);
        if (!folders.empty()) {
            Navigate(JoinPath(folder_, folders.front()));
        }
        return;
    }
    // Only a lone name works as a pattern. It changes the list and keeps the dialog open, and no
    // path is built from it.
    if (names.size() == 1 && HasWildcard(names.front())) {
        patterns_ = {names.front()};
        FillList();
        return;
    }
    std::vector<std::u16string> paths;
    for (const std::u16string& name : names) {
        paths.push_back(ResolvePath(folder_, name));
    }
    // Tested before Accept, so that a typed folder is entered and not returned as the chosen file.
    if (paths.size() == 1 && IsFolder(paths.front())) {
        SetWindowTextW(GetDlgItem(kFileNameBoxId), u"");
        Navigate(paths.front());
        return;
    }
    // Quoted names can be typed even when one file is wanted; the first is kept and the others are
    // dropped.
    if (paths.size() > 1 && (request_.flags & OFN_ALLOWMULTISELECT) == 0) {
        paths.resize(1);
    }
    // When Accept refuses, the dialog stays open with the name box unchanged, ready for a
    // correction.
    if (Accept(std::move(paths))) {
        EndDialog(IDOK);
    }
}

std::u16string FileChooser::WithDefaultExtension(const std::u16string& path) const {
    std::u16string extension = request_.defaultExtension;
    // Reduces a pattern-like extension to its last part: "*.txt" becomes "txt", and "*.*" becomes
    // "*", which the wildcard test below then rejects.
    const std::size_t dot = extension.rfind(u'.');
    if (dot != std::u16string::npos) {
        extension = extension.substr(dot + 1);
    }
    // Only the file name is searched for a dot, so a dot in a folder's name does not count. With
    // "txt", /d.x/report can become /d.x/report.txt, while /d.x/report.md stays.
    if (extension.empty() || HasWildcard(extension) ||
        NamePart(path).find(u'.') != std::u16string::npos) {
        return path;
    }
    const std::u16string extended = path + u"." + extension;
    // An open dialog takes the extension only for a file that exists with it.
    return request_.IsOpenDialog() && (PathExists(path) || !PathExists(extended)) ? path : extended;
}

// Works on its own copy of the paths, so the name that is checked is also the name returned. The
// first path refused ends the call before anything is written to the request.
bool FileChooser::Accept(std::vector<std::u16string> paths) {
    const DWORD flags = request_.flags;
    for (std::u16string& path : paths) {
        path = WithDefaultExtension(path);
        // A file that must exist needs an existing folder too, so either flag asks for this check,
        // and a missing folder gets its own message.
        if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0 &&
            !IsFolder(ParentFolder(path))) {
            MessageBoxW(
                hwnd_,
                Formatted(u"%1\nThe path does not exist.\nCheck the path and try again.", path)
                    .c_str(),
                GetWindowText().c_str(), MB_OK | MB_ICONWARNING);
            return false;
        }
        if ((flags & OFN_FILEMUSTEXIST) != 0 && !PathExists(path)) {
            MessageBoxW(
                hwnd_,
                Formatted(u"%1\nFile not found.\nCheck the file name and try again.", path).c_str(),
                GetWindowText().c_str(), MB_OK | MB_ICONWARNING);
            return false;
        }
        // The conditions run left to right, so the question appears only when saving over an
        // existing path with the prompt flag set. An answer other than Yes refuses the whole
        // choice.
        if (!request_.IsOpenDialog() && (flags & OFN_OVERWRITEPROMPT) != 0 && PathExists(path) &&
            MessageBoxW(hwnd_,
                        Formatted(u"%1 already exists.\nDo you want to replace it?", path).c_str(),
                        GetWindowText().c_str(), MB_YESNO | MB_ICONWARNING) != IDYES) {
            return false;
        }
    }
    std::u16string chosen;
    for (const std::u16string& path : paths) {
        // Several paths are joined by line breaks; a single path stands alone without one.
        chosen += (chosen.empty() ? u"" : u"\n") + path;
    }
    // Stored before OnFileNameOK is called, so the request can look at the choice it is asked
    // about.
    request_.fileName = chosen;
    const HWND readOnly = GetDlgItem(kReadOnlyBoxId);
    if (readOnly != nullptr) {
        const bool checked = SendMessageW(readOnly, BM_GETCHECK, 0, 0) == BST_CHECKED;
        request_.flags = checked ? (flags | OFN_READONLY) : (flags & ~OFN_READONLY);
    }
    // True from the request means that it rejects the choice, hence the reversed result. The name
    // and flags written above stay in the request.
    if (request_.OnFileNameOK()) {
        return false;
    }
    return true;
}

LONG_PTR ChooseFileInteractively(FileDialog& request) {
    FileChooser chooser(request);
    // Results other than IDOK, such as a dialog that could not start, are reported as IDCANCEL.
    return chooser.DoModal() == IDOK ? IDOK : IDCANCEL;
}

}  // namespace platform::dialogs
