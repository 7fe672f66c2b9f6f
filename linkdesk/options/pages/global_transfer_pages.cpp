// The file-transfer pages as rows, with the local folders of "Options" as a custom row and the
// permission and log-file checks of "Advanced" as a rule over its rows.
#include "linkdesk/options/pages/global_transfer_pages.h"

#include <array>

#include "foundation/path_variables.h"
#include "foundation/report.h"
#include "foundation_ui/monitor_helpers.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/global_printing_transfer_pages.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/path_tests.h"
#include "linkdesk/options/transfer_value_sets.h"
#include "linkdesk/values/octal_text.h"
#include "platform/controls/button.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/data_exchange.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// --- File Transfer ----------------------------------------------------------------------

// The up-downs step by 1, then by 50 after a second held, 100 after two, 500 after four.
constexpr PageSpinStep kRetrySteps[] = {{0, 1}, {1, 50}, {2, 100}, {4, 500}};

// Rows without code of their own: each ties a control to a global option, and the number rows add
// their limits and up-down. Attempts and delay share kRetrySteps but not the upper limit: 32000
// for attempts, 32400 for the delay.
constexpr PageRowOf<GlobalScope> kFileTransferRows[] = {
    ValueListRow(IDC_TRANSFER_TYPE, opt::global::TransferType, kTransferTypes),
    ValueListRow(IDC_TRANSFER_OVERWRITE, opt::global::OverwriteAction, kOverwriteActions),
    CheckRow(IDC_TRANSFER_RESUME, opt::global::PromptToResumeOnConnect),
    CheckRow(IDC_TRANSFER_CLOSE, opt::global::CloseOnDisconnect),
    CheckRow(IDC_TRANSFER_RESTORE_FOLDER, opt::global::RestoreSessionDirectory),
    NumberRow(IDC_TRANSFER_ATTEMPTS, opt::global::RetryAttempts)
        .Range(0, 32000)
        .Spin(IDC_TRANSFER_ATTEMPTS_SPIN, kRetrySteps),
    NumberRow(IDC_TRANSFER_DELAY, opt::global::RetryDelay)
        .Range(0, 32400)
        .Spin(IDC_TRANSFER_DELAY_SPIN, kRetrySteps),
    ValueListRow(IDC_TRANSFER_UPLOAD_ACTION, opt::global::RemoteEditUploadAction,
                 kRemoteEditUploadActions),
    CheckRow(IDC_TRANSFER_UPLOAD_ON_MODIFY, opt::global::RemoteEditUploadOnModify),
};

// --- Options --------------------------------------------------------------------------------

constexpr PageRowOf<GlobalScope> kTransferOptionsRows[] = {
    TextRow(IDC_TRANSFER_ANONYMOUS_PASSWORD, opt::global::AnonymousPassword),
    CheckRow(IDC_TRANSFER_NO_TREE_DETECTION, opt::global::DisableDirectoryTreeDetection),
    CheckRow(IDC_TRANSFER_VERIFY_STATUS, opt::global::VerifyRetrieveFileStatus),
    CheckRow(IDC_TRANSFER_RESOLVE_LINKS, opt::global::ResolveSymbolicLinks),
};

// One local folder: its edit, its "..." button, the picker's title and its option.
struct LocalFolder {
    // LocalFolderControls uses this id in both directions of the exchange, to write back a checked
    // folder and to return the focus after a browse.
    UINT editId;
    // Compared with the low word of a click to find which folder the picker is for.
    UINT browseId;
    const char16_t* title;
    // A key of kind Text, so one loop can read and write the three options alike.
    OptionKey<GlobalScope, OptionKind::Text> option;
};
// The position in this table is also the position in LocalFolderControls::texts_. That array has a
// fixed size of 3 and sets the loop limits, so a folder added here needs the array enlarged too.
constexpr LocalFolder kLocalFolders[] = {
    {IDC_TRANSFER_LOCAL_FOLDER, IDC_TRANSFER_LOCAL_BROWSE, u"Select a local folder:",
     opt::global::InitialLocalFolder},
    {IDC_TRANSFER_DOWNLOAD_FOLDER, IDC_TRANSFER_DOWNLOAD_BROWSE,
     u"Select a folder to be used as the download directory:",
     opt::global::DefaultDownloadDirectory},
    {IDC_TRANSFER_CACHE_FOLDER, IDC_TRANSFER_CACHE_BROWSE,
     u"Select a folder to be used as the cache directory:", opt::global::CacheDirectory},
};

// The topic of path-expansion reports.
constexpr LONG kPathReportTopic = 101;

// The three local folders: picked with the folder picker, and checked when the page is left
// (each text that is not empty must name a folder that exists, in its full form).
class LocalFolderControls : public PageCustomControl {
public:
    // Only a reference is kept, so the configuration must outlive the control.
    explicit LocalFolderControls(GlobalConfig& config) : config_(config) {}

    // The texts are taken as stored, with any fields unexpanded; only Browse expands them, and
    // only to find where the picker starts.
    void Take() override {
        for (std::size_t index = 0; index < texts_.size(); ++index) {
            texts_[index] = ToU16String(config_.Get(kLocalFolders[index].option));
        }
    }

    // Runs in both directions: showing the page fills the edits from texts_, leaving it reads them
    // back and then checks them. All three edits are read before the first check, so texts_ is
    // complete even when an early folder is refused.
    void Exchange(DataExchange* exchange) override {
        for (std::size_t index = 0; index < texts_.size(); ++index) {
            DDX_Text(exchange, kLocalFolders[index].editId, texts_[index]);
        }
        if (!exchange->saveAndValidate || inBrowse_) {
            return;
        }
        // Stops at the first refused folder, so the user deals with one at a time and the focus
        // stays on that edit.
        for (std::size_t index = 0; index < texts_.size() && !exchange->failed; ++index) {
            // An empty text is a valid setting and is not checked.
            if (texts_[index].empty()) {
                continue;
            }
            // The check gets a copy it may change, such as a relative folder replaced by its full
            // form. The copy goes back into texts_ below, whatever the verdict.
            YUnicodeString folder = ToYUnicodeString(texts_[index]);
            const bool valid = ValidateLocalDirectory(folder);
            texts_[index] = ToU16String(folder);
            // Keeps the edit equal to texts_, also for a refused folder; without it the edit would
            // still show the old text while Store saved the new one.
            SetWindowTextW(exchange->dialog->GetDlgItem(kLocalFolders[index].editId),
                           texts_[index].c_str());
            if (!valid) {
                // The check has told the user why.
                const HWND edit = exchange->PrepareCtrl(kLocalFolders[index].editId);
                SetFocus(edit);
                // Set directly and not through Fail, which takes a message to show; the user has
                // already had one. It also ends the loop.
                exchange->failed = true;
            }
        }
    }

    // Writes only the texts that differ from the stored ones, so leaving the page unchanged sets
    // no option.
    void Store() override {
        for (std::size_t index = 0; index < texts_.size(); ++index) {
            const YUnicodeString text = ToYUnicodeString(texts_[index]);
            if (config_.Get(kLocalFolders[index].option) != text) {
                config_.Set(kLocalFolders[index].option, text);
            }
        }
    }

    // Answers true just for a click on one of the three "..." buttons, even if the browse ends
    // without a pick. Other notifications and ids get false.
    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        if (HIWORD(wParam) != BN_CLICKED) {
            return false;
        }
        for (std::size_t index = 0; index < texts_.size(); ++index) {
            if (kLocalFolders[index].browseId == LOWORD(wParam)) {
                Browse(page, index);
                return true;
            }
        }
        return false;
    }

private:
    // The picker starts at the folder the text expands to; a pick the text already expands to
    // leaves the text as typed (with its fields).
    void Browse(YOptionPage& page, std::size_t index) {
        // The flag must be set around UpdateData, which runs Exchange: that call is wanted for the
        // current texts only. Without the flag a half-typed folder would be checked, with its
        // questions and change of focus, before the picker opened.
        inBrowse_ = true;
        page.UpdateData(true);
        inBrowse_ = false;
        const YUnicodeString text = ToYUnicodeString(texts_[index]);
        YUnicodeString folder;
        YReportMessageParams report;
        // A text that cannot be expanded gives the picker no starting folder, so the problem is
        // reported and the edit is left as typed.
        if (!ExpandPathFields(folder, text, report)) {
            ReportMessage(kPathReportTopic, report);
            return;
        }
        // The variable folder goes in as the starting folder and comes back as the pick, so the
        // comparison makes sense only after the picker has succeeded; the order of the two
        // conditions matters.
        if (BrowseForFolder(page.GetSafeHwnd(), YUnicodeString(kLocalFolders[index].title),
                            folder) &&
            !IsExpandedPathEqual(text, folder)) {
            texts_[index] = ToU16String(folder);
        }
        SetFocus(page.GetDlgItem(kLocalFolders[index].editId));
        // Brings a pick from texts_ into its edit. It also rewrites the other two folders, which
        // loses no typing because UpdateData(true) read them before the picker opened.
        page.UpdateData(false);
    }

    GlobalConfig& config_;
    // Indexed like kLocalFolders, and holds the working copy between Take and Store.
    std::array<std::u16string, 3> texts_;
    // A browse reads the texts without checking them.
    bool inBrowse_ = false;
};

// Needs records.global to be set, since it is dereferenced here.
std::unique_ptr<PageCustomControl> MakeLocalFolderControls(const PageRecords& records,
                                                           const CustomRow&) {
    return std::make_unique<LocalFolderControls>(*records.global);
}

// One row stands for all three folders. The factory ignores the row it is given and the control
// goes through kLocalFolders itself, so further folders belong in that table and not here.
constexpr CustomRow kTransferOptionsCustomRows[] = {
    {IDC_TRANSFER_LOCAL_FOLDER, opt::global::InitialLocalFolder.index, &MakeLocalFolderControls},
};

// --- Advanced -------------------------------------------------------------------------------

constexpr PageRowOf<GlobalScope> kTransferAdvancedRows[] = {
    CheckRow(IDC_TRANSFER_RECYCLE, opt::global::MoveFilesToRecycleBin),
    CheckRow(IDC_TRANSFER_KEEP_ALIVE, opt::global::KeepAlive),
    CheckRow(IDC_TRANSFER_NEVER_CACHED, opt::global::NeverUseCachedFileForRemoteEditing),
    CheckRow(IDC_TRANSFER_LOG, opt::global::EnableLogFile),
    PathRow(IDC_TRANSFER_LOG_FILE, opt::global::LogFile, IDC_TRANSFER_LOG_BROWSE, PathBrowse::File)
        .EnabledBy(IDC_TRANSFER_LOG),
    TextRow(IDC_TRANSFER_FILE_PERMISSIONS, opt::global::FilePermissions),
    TextRow(IDC_TRANSFER_FOLDER_PERMISSIONS, opt::global::DirectoryPermissions),
    CheckRow(IDC_TRANSFER_SUSPEND_QUEUE, opt::global::SuspendQueuedTransfers),
};

// The log file's "...": a save dialog starting from the log file as last exchanged (not from
// unsaved typing), expanded; a pick the text already leads to leaves the text as typed.
class LogFileBrowse : public PageCustomControl {
public:
    // The three overrides are empty because this control holds no value: the row of
    // IDC_TRANSFER_LOG_FILE loads, exchanges and stores the path, and only the button's click is
    // handled here.
    void Take() override {}
    void Exchange(DataExchange*) override {}
    void Store() override {}

    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        if (LOWORD(wParam) != IDC_TRANSFER_LOG_BROWSE || HIWORD(wParam) != BN_CLICKED) {
            return false;
        }
        const YUnicodeString text = page.ValueOf(IDC_TRANSFER_LOG_FILE)->text;
        YUnicodeString expanded;
        YReportMessageParams report;
        // The click counts as handled even when the text cannot be expanded; the user gets the
        // report in place of the dialog.
        if (!ExpandPathFields(expanded, text, report)) {
            ReportMessage(kPathReportTopic, report);
            return true;
        }
        // The flags ask for an existing folder but not for an existing file, so a log that is yet
        // to be created can be named. They do not ask for a question before an existing file is
        // chosen.
        FileDialog dialog(false, {}, ToU16String(expanded), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                          u"All files (*.*)|*.*||", &page);
        dialog.title = u"Log File";
        if (dialog.DoModal() == IDOK &&
            !IsExpandedPathEqual(text, ToYUnicodeString(dialog.GetPathName()))) {
            // Changes the edit alone; the row's value follows at the next exchange.
            SetWindowTextW(page.GetDlgItem(IDC_TRANSFER_LOG_FILE), dialog.GetPathName().c_str());
        }
        return true;
    }
};

std::unique_ptr<PageCustomControl> MakeLogFileBrowse(const PageRecords&, const CustomRow&) {
    return std::make_unique<LogFileBrowse>();
}

constexpr CustomRow kTransferAdvancedCustomRows[] = {
    {IDC_TRANSFER_LOG_BROWSE, opt::global::LogFile.index, &MakeLogFileBrowse},
};

// The path row names the same check box for its edit. The button is a control of its own, so it
// needs this rule to be enabled and disabled along with the edit.
constexpr EnableRule kTransferAdvancedRules[] = {
    EnabledWhenChecked(IDC_TRANSFER_LOG_BROWSE, IDC_TRANSFER_LOG),
};

// Octal 7777: every permission bit with set-user, set-group and sticky.
constexpr DWORD kMaximumPermissions = 07777;

// Searched as a set, so the order is free. The message in LogFileFault spells out the same
// characters and must be changed with it.
constexpr char16_t kIllegalLogNameCharacters[] = u"\\/:*?\"<>|";

// The log file's path, while logging is on: an existing, writable folder and a file name.
YUnicodeString LogFileFault(const YUnicodeString& logFile) {
    YUnicodeString folder;
    YUnicodeString name;
    // The path is expanded before it is split, because a field may stand for part of the folder. A
    // path that yields a folder but no file name is refused here as well.
    if (!SplitPathToFolderAndFile(ExpandPath(logFile), folder, name) || name.IsEmpty()) {
        return YUnicodeString(u"Invalid log file path specified.");
    }
    if (!IsFolderWritable(folder)) {
        return YUnicodeString(u"The log file folder specified is not writable.");
    }
    // Only the name is searched, as the folder part rightly contains a colon and backslashes. A
    // name such as "a?b.log" is refused here.
    if (ToU16String(name).find_first_of(kIllegalLogNameCharacters) != std::u16string::npos) {
        return YUnicodeString(
            u"The log filename cannot contain any of the following illegal characters:\r\n\r\n"
            u"\t\\ / : * ? \" < > |");
    }
    // An empty text means no fault, which is what CheckTransferAdvanced tests for.
    return YUnicodeString();
}

// The permissions as octal masks, then the log file.
void CheckTransferAdvanced(YOptionPage& page, DataExchange* exchange) {
    // The first invalid mask ends the whole check, so the log file is looked at only once both
    // masks are valid. The values come from the rows, which must have been exchanged before this
    // runs.
    for (const UINT id : {IDC_TRANSFER_FILE_PERMISSIONS, IDC_TRANSFER_FOLDER_PERMISSIONS}) {
        YReportMessageParams report;
        // The limit is 4095 in decimal: 7777 is the largest mask accepted, and 10000 (4096) is
        // over it.
        if (!ValidateOctalText(page.ValueOf(id)->text, kMaximumPermissions, report)) {
            exchange->PrepareCtrl(id);
            exchange->Fail(ToU16String(report.GetText()));
            return;
        }
    }
    // While logging is off the path is neither checked nor cleared, so an unusable one does not
    // keep the user on the page.
    if (page.ValueOf(IDC_TRANSFER_LOG)->number == 0) {
        return;
    }
    const YUnicodeString fault = LogFileFault(page.ValueOf(IDC_TRANSFER_LOG_FILE)->text);
    if (!fault.IsEmpty()) {
        exchange->PrepareCtrl(IDC_TRANSFER_LOG_FILE);
        exchange->Fail(ToU16String(fault));
    }
}

// RowsOf takes the table as a template argument, so each table must be a constant with static
// storage.
constexpr PageRowGroup kFileTransferGroups[] = {RowsOf<kFileTransferRows>()};
constexpr PageRowGroup kTransferOptionsGroups[] = {RowsOf<kTransferOptionsRows>()};
constexpr PageRowGroup kTransferAdvancedGroups[] = {RowsOf<kTransferAdvancedRows>()};

}  // namespace

// The extern declarations in the header give these constants external linkage; constexpr alone
// would keep them private to this file, and pages elsewhere could not name them as parent.
constexpr PageDescriptor kGlobalFileTransferPage{.templateId = IDD_GLOBAL_FILE_TRANSFER,
                                                 .rows = kFileTransferGroups};
constexpr PageDescriptor kGlobalTransferOptionsPage{.templateId = IDD_GLOBAL_TRANSFER_OPTIONS,
                                                    .rows = kTransferOptionsGroups,
                                                    .customRows = kTransferOptionsCustomRows,
                                                    .parent = &kGlobalFileTransferPage};
// The pieces divide the work: rules enables the browse button, customRows handles its click, and
// checkRules validates what the rows have read.
constexpr PageDescriptor kGlobalTransferAdvancedPage{.templateId = IDD_GLOBAL_TRANSFER_ADVANCED,
                                                     .rows = kTransferAdvancedGroups,
                                                     .rules = kTransferAdvancedRules,
                                                     .customRows = kTransferAdvancedCustomRows,
                                                     .checkRules = CheckTransferAdvanced,
                                                     .parent = &kGlobalTransferOptionsPage};
