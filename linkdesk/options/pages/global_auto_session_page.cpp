// The Default Session page: the start-up sessions' list and the default session's options.
#include "linkdesk/options/pages/global_auto_session_page.h"

#include "foundation/report.h"
#include "foundation/string_split.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/global_general_pages_resources.h"
#include "linkdesk/messages.h"
#include "linkdesk/options/pages/global_general_page.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/values/application_name.h"
#include "platform/controls/button.h"
#include "platform/controls/list_view.h"
#include "platform/drawing/image_lists.h"
#include "platform/framework/message_box.h"
#include "platform/framework/resource_images.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// Edits the list of start-up sessions and opens the options of the session "Default". paths_ is
// the working copy: TakeExtra splits the stored text into it, Add and Delete change it and refill
// the list view, CheckRules refuses an empty one while the use box is ticked, and StoreExtra joins
// it back into the option. List rows follow paths_ index by index, so a selected row number is
// also an index into it. EditDefaultSettings is separate from this cycle and saves straight to the
// session database.
constexpr PageRowOf<GlobalScope> kAutoSessionRows[] = {
    CheckRow(IDC_AUTO_SESSION_USE, opt::global::UseAutoSession),
};
constexpr PageRowGroup kAutoSessionGroups[] = {RowsOf<kAutoSessionRows>()};
// The list and its Add and Delete buttons follow the use flag.
constexpr EnableRule kAutoSessionRules[] = {
    EnabledWhenChecked(IDC_AUTO_SESSION_LIST, IDC_AUTO_SESSION_USE).Controls(3),
};

constexpr char16_t kAllSessions[] = u"\\";
// Shown in the list in place of the bare backslash; paths_ and the stored text keep the backslash.
constexpr char16_t kAllSessionsText[] = u"Sessions: All";
// The session tree's images: an open folder, a closed folder, a session.
constexpr UINT kTreeIcons[] = {142, 143, 216};
// Image numbers are positions in kTreeIcons, since the image list is filled in that order;
// reordering the icons means changing these two as well.
constexpr int kFolderImage = 1;
constexpr int kAutoSessionImage = 2;

// A function-local static is built on first use, so installing a picker works even while other
// static objects are still being initialised. It is empty until one is installed.
AutoSessionPicker& Picker() {
    static AutoSessionPicker picker;
    return picker;
}

std::u16string MessageText(DWORD id) {
    return YReportMessageParams(id, GetLinkdeskModule()).GetText();
}

}  // namespace

const PageDescriptor kGlobalAutoSessionPage{.templateId = IDD_GLOBAL_AUTO_SESSION,
                                            .rows = kAutoSessionGroups,
                                            .rules = kAutoSessionRules,
                                            .parent = &kGlobalGeneralPage};

// Passing the returned picker back in restores the earlier state, which may be the empty one.
AutoSessionPicker SetAutoSessionPicker(AutoSessionPicker picker) {
    AutoSessionPicker previous = std::move(Picker());
    Picker() = std::move(picker);
    return previous;
}

// Colons inside a quoted part do not separate, as the split honours quotes. A text such as
// Web:Lab\Router gives the two paths Web and Lab\Router.
std::vector<std::u16string> SplitAutoSessionNames(const std::u16string& text) {
    YStringArray names;
    YStringArray separators;
    separators.Add(YUnicodeString(u":"));
    SplitStringWithQuotes(text.c_str(), names, separators, YStringArray(), true, false);
    std::vector<std::u16string> paths;
    for (int i = 0; i < names.GetSize(); ++i) {
        paths.push_back(ToU16String(names[i]));
    }
    return paths;
}

std::u16string JoinAutoSessionNames(const std::vector<std::u16string>& paths) {
    YStringArray names;
    for (const std::u16string& path : paths) {
        names.Add(YUnicodeString(path.c_str()));
    }
    // Empty paths leave no stray colon: "a", "" and "b" join to a:b, and an empty list gives an
    // empty text.
    return ToU16String(JoinStrings(names, u":", u"", u"", kJoinSkipEmpty));
}

GlobalAutoSessionPage::GlobalAutoSessionPage(const PageDescriptor& descriptor,
                                             const GlobalOptionsArgs& args)
    : YDescriptorPage(descriptor, PageRecords{args.config}), config_(args.config) {
    // A virtual call made while the base class is being constructed cannot reach this class's
    // override, so the paths are taken here, once config_ is set.
    TakeExtra();
}

GlobalAutoSessionPage::~GlobalAutoSessionPage() {
    // Still null when the page was destroyed without its window having been initialised.
    if (images_ != nullptr) {
        ImageList_Destroy(images_);
    }
}

bool GlobalAutoSessionPage::OnInitDialog() {
    const bool result = YDescriptorPage::OnInitDialog();
    const HWND list = GetDlgItem(IDC_AUTO_SESSION_LIST);
    images_ = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR32, 3, 0);
    for (const UINT icon : kTreeIcons) {
        // LoadIconW returns a shared icon, and the image list keeps its own copy of the picture,
        // so there is no icon to destroy here.
        if (const HICON loaded = LoadIconW(GetLinkdeskModule(), MAKEINTRESOURCEW(icon))) {
            ImageList_AddIcon(images_, loaded);
        }
    }
    // The same image list serves the large-icon and the small-icon slot, so the images show
    // whichever view the control uses.
    for (const int which : {LVSIL_NORMAL, LVSIL_SMALL}) {
        SendMessageW(list, LVM_SETIMAGELIST, static_cast<WPARAM>(which),
                     reinterpret_cast<LPARAM>(images_));
    }
    RECT bounds{};
    GetWindowRect(list, &bounds);
    std::u16string heading = u"Sessions";
    // The column takes seven eighths of the control's width: 320 pixels give 280. The rectangle is
    // in screen coordinates, which does not matter as just its width is used.
    LVCOLUMNW column{LVCF_FMT | LVCF_TEXT | LVCF_WIDTH,
                     LVCFMT_LEFT,
                     (bounds.right - bounds.left) * 7 / 8,
                     heading.data(),
                     0,
                     0};
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    // Filled once the images and the column exist; -1 leaves every row unselected.
    FillList(-1);
    return result;
}

void GlobalAutoSessionPage::TakeExtra() {
    paths_ = SplitAutoSessionNames(ToU16String(config_->Get(opt::global::AutoSessionName)));
}

void GlobalAutoSessionPage::FillList(int selected) {
    const HWND list = GetDlgItem(IDC_AUTO_SESSION_LIST);
    // The page may have no window yet, and then there is no list to fill; paths_ stays the source
    // for a later fill.
    if (list == nullptr) {
        return;
    }
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t index = 0; index < paths_.size(); ++index) {
        const std::u16string& path = paths_[index];
        // A copy, because LVITEMW wants a writable buffer; it must live until the insert message
        // returns.
        std::u16string text = path == kAllSessions ? kAllSessionsText : path;
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = static_cast<int>(index);
        item.pszText = text.data();
        item.iImage = SessionDatabase::IsFolder(YUnicodeString(path.c_str())) ? kFolderImage
                                                                              : kAutoSessionImage;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Any index outside the list, -1 included, selects nothing and leaves the focus where it was.
    if (selected >= 0 && static_cast<std::size_t>(selected) < paths_.size()) {
        LVITEMW state{};
        state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(selected),
                     reinterpret_cast<LPARAM>(&state));
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(selected), FALSE);
        SetFocus(list);
    }
}

void GlobalAutoSessionPage::ExchangeExtra(DataExchange* exchange) {
    // Nothing is read back when saving, because Add and Delete have already changed paths_.
    if (!exchange->saveAndValidate) {
        FillList(-1);
    }
}

void GlobalAutoSessionPage::CheckRules(DataExchange* exchange) {
    // An empty list is refused only while the use box is ticked, so the user can delete every row
    // and then untick the box.
    if (ValueOf(IDC_AUTO_SESSION_USE)->number != 0 && paths_.empty()) {
        exchange->PrepareCtrl(IDC_AUTO_SESSION_LIST);
        exchange->Fail(MessageText(LDK_E_NO_AUTO_SESSION));
    }
}

void GlobalAutoSessionPage::StoreExtra() {
    YDescriptorPage::StoreExtra();
    const YUnicodeString text(JoinAutoSessionNames(paths_).c_str());
    // Compared as joined text, so a stored a::b counts as changed, being written back as a:b, even
    // when no row was touched.
    if (config_->Get(opt::global::AutoSessionName) != text) {
        config_->Set(opt::global::AutoSessionName, text);
    }
}

void GlobalAutoSessionPage::AddSessions() {
    // With no picker installed the Add button does nothing.
    if (!Picker()) {
        return;
    }
    YStringArray picked;
    if (Picker()(u"Select Sessions", picked) != IDOK) {
        return;
    }
    for (int index = 0; index < picked.GetSize(); ++index) {
        paths_.push_back(ToU16String(picked[index]));
    }
    // Picked paths go to the end without a check for duplicates, and the last row is selected: two
    // paths plus three picked ones select row 4.
    FillList(static_cast<int>(paths_.size()) - 1);
}

void GlobalAutoSessionPage::DeleteSelected() {
    const HWND list = GetDlgItem(IDC_AUTO_SESSION_LIST);
    // Starting from -1 finds the first selected row, so one press deletes one row.
    const auto selected = static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (selected < 0 || static_cast<std::size_t>(selected) >= paths_.size()) {
        return;
    }
    paths_.erase(paths_.begin() + selected);
    // The selection stays on the same row number, now the following path, or steps back at the
    // end. Of three rows, deleting row 1 selects row 1 and deleting row 2 selects row 1; deleting
    // a sole row gives -1, no selection.
    FillList(static_cast<std::size_t>(selected) < paths_.size() ? selected : selected - 1);
    // Needed for the emptied list, where FillList does not set the focus.
    SetFocus(list);
}

void GlobalAutoSessionPage::EditDefaultSettings() {
    SessionDatabase lookup;
    YUnknownPointer<ISessionConfig> found(lookup.Lookup(YUnicodeString(u"Default")), true);
    auto* session = dynamic_cast<SessionConfig*>(found.Get());
    // Without a stored "Default" of the expected class there is nothing to edit.
    if (session == nullptr) {
        return;
    }
    // Set ahead of the checkpoint below, so the mark itself does not count as an edit.
    session->IsDefaultSession(1);
    {
        SessionOptionsDialog dialog(config_, session, nullptr, 0, false, true,
                                    config_->Get(opt::global::MaxColumns), false, 0, false);
        // The starting point for IsModified below: it must precede DoModal, so that just the
        // changes made in this dialog are measured and offered to the other sessions.
        session->Checkpoint();
        if (dialog.DoModal() != IDOK) {
            return;
        }
    }
    SessionDatabase sessions(config_->GetSortAlphabetical());
    // The question is asked only after a real change, and No is its default button, since Yes
    // alters the stored sessions.
    if (session->IsModified() &&
        MessageBoxW(GetSafeHwnd(), MessageText(LDK_Q_APPLY_DEFAULT_TO_ALL).c_str(),
                    ToU16String(GetLibraryApplicationName()).c_str(),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        const GlobalChangeTally tally = sessions.EnumAndApplyDelta(session);
        // Fewer changed than counted means some could not be written: 17 changed of 20 puts 20 and
        // 3 into the warning.
        if (tally.changed < tally.total) {
            YReportMessageParams warning(LDK_W_SESSIONS_READ_ONLY, GetLinkdeskModule());
            warning.AddInsert(std::to_string(tally.total).c_str());
            warning.AddInsert(std::to_string(tally.total - tally.changed).c_str());
            AfxMessageBox(warning.GetText(), MB_ICONWARNING);
        }
    }
    // Reached whether the answer was Yes or No, and also without any change; only leaving the
    // dialog without OK skips the save.
    sessions.Save(session, true);
}

bool GlobalAutoSessionPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
            case IDC_AUTO_SESSION_ADD:
                AddSessions();
                return true;
            case IDC_AUTO_SESSION_DELETE:
                DeleteSelected();
                return true;
            case IDC_AUTO_SESSION_EDIT_DEFAULT:
                EditDefaultSettings();
                return true;
            default:
                break;
        }
    }
    // Other commands, such as a click on the use box, belong to the base page.
    return YDescriptorPage::OnCommand(wParam, lParam);
}

std::unique_ptr<YDescriptorPage> MakeGlobalAutoSessionPage(const PageDescriptor& descriptor,
                                                           const GlobalOptionsArgs& args) {
    return std::make_unique<GlobalAutoSessionPage>(descriptor, args);
}
