// The file-transfer pages: their rows, the folders, the remote starting folder, the groups
// that need the file-transfer program, and the file creation mask with its check and
// enabling.
#include "linkdesk/options/pages/session_file_transfer_pages.h"

#include "foundation/report.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/local_folder_row.h"
#include "linkdesk/options/session_log_print_transfer_resources.h"
#include "linkdesk/options/session_transfer_value_sets.h"
#include "linkdesk/values/octal_text.h"
#include "linkdesk/values/time_zone_list.h"
#include "platform/framework/data_exchange.h"
#include "platform/text.h"
#include "platform/window/window.h"

using namespace platform;

namespace file_transfer_pages {

// The folder titles are named arrays because LocalFolderRow takes them as template arguments, and
// a pointer or reference parameter of a template cannot be given a string literal.
constexpr char16_t kInitialLocal[] = u"initial local";
constexpr char16_t kDownload[] = u"download";
// The leading zero makes this an octal literal, 511 in decimal. Without it the limit would be
// decimal 777, which is octal 1411.
constexpr DWORD kMostCreationMask = 0777;

void Enable(const Wnd& page, UINT id, bool enable) {
    EnableWindow(page.GetDlgItem(id), enable ? TRUE : FALSE);
}

// The remote starting folder, held by the session's transfer connection (none without a
// valid one).
class RemoteFolderControl : public PageCustomControl {
public:
    // The records' session is dereferenced at once and kept by reference, so it must not be null
    // and must outlive the control.
    explicit RemoteFolderControl(const PageRecords& records) : session_(*records.session) {}

    // folder_ is the page's working copy: the session's folder is read here and changed in Store
    // alone. The folder has no option key of its own, so its row in kFileTransferCustomRows uses
    // the index of opt::InitialLocalDirectory.
    void Take() override { folder_ = session_.GetInitialDirectory(); }
    void Exchange(DataExchange* exchange) override {
        std::u16string folder = ToU16String(folder_);
        DDX_Text(exchange, IDC_FT_REMOTE, folder);
        folder_ = ToYUnicodeString(folder);
    }
    void Store() override {
        // SetInitialDirectory is called only for a folder that differs, so saving an untouched
        // page leaves the session's folder alone.
        if (session_.GetInitialDirectory() != folder_) {
            session_.SetInitialDirectory(ToU16String(folder_).c_str());
        }
    }

private:
    SessionConfig& session_;
    YUnicodeString folder_;
};

// The listing and transfer groups mean something only to the file-transfer program.
class TransferProgramGroupsControl : public PageCustomControl {
public:
    explicit TransferProgramGroupsControl(const PageRecords&) {}
    void Take() override {}
    void Exchange(DataExchange* exchange) override {
        // Nothing is hidden during a save. There is also no branch that shows the controls again,
        // so a page that once hid them keeps them hidden.
        if (exchange->saveAndValidate || CanLaunchFileTransferApp()) {
            return;
        }
        // IDC_FT_RESOLVE_LINKS is left out and stays visible. The two check boxes hidden here are
        // still rows of kFileTransferRows; hiding a window does not change its check.
        for (UINT id : {IDC_FT_TREE_GROUP, IDC_FT_TRANSFER_GROUP, IDC_FT_NO_TREE_DETECTION,
                        IDC_FT_VERIFY_RETRIEVE}) {
            ShowWindow(exchange->dialog->GetDlgItem(id), SW_HIDE);
        }
    }
    void Store() override {}
};

// The file creation mask's check (an octal number of at most 0777) and its enabling.
class CreationMaskControl : public PageCustomControl {
public:
    // The mask's text belongs to the TextRow in kFtpRows. This control keeps no copy of it, which
    // is why Take and Store are empty; the session is needed only for its transfer protocol.
    explicit CreationMaskControl(const PageRecords& records) : session_(*records.session) {}

    void Take() override {}
    void Exchange(DataExchange* exchange) override {
        const HWND mask = exchange->PrepareCtrl(IDC_FTP_MASK);
        if (!exchange->saveAndValidate) {
            // Refresh needs the lock state, which YOptionPage offers. For a dialog of another type
            // the cast gives null and the enabling is skipped.
            if (auto* page = dynamic_cast<YOptionPage*>(exchange->dialog)) {
                Refresh(*page);
            }
            return;
        }
        YReportMessageParams report;
        // The text is read from the window itself and checked whether or not the field is enabled.
        // For example, 644 is 420 in decimal and within the limit of 511, while 1000 is 512 and
        // above it.
        if (!ValidateOctalText(ToYUnicodeString(WindowText(mask)), kMostCreationMask, report)) {
            exchange->Fail(ToU16String(report.GetText()));
        }
    }
    void Store() override {}
    void Refresh(YOptionPage& page) override {
        // The protocol is read afresh on each call, so another Refresh after a protocol change
        // gives the new state. Both conditions must hold: an unlocked page with "SFTP" still
        // disables the mask and its label.
        const bool enable = !page.IsLocked() && TransferProtocolHasCreationMask(
                                                    ToU16String(session_.GetTransferProtocol()));
        Enable(page, IDC_FTP_MASK, enable);
        Enable(page, IDC_FTP_MASK_LABEL, enable);
    }

private:
    SessionConfig& session_;
};

constexpr PageRowOf<SessionScope> kFileTransferRows[] = {
    CheckRow(IDC_FT_NO_TREE_DETECTION, opt::DisableDirectoryTreeDetection),
    CheckRow(IDC_FT_VERIFY_RETRIEVE, opt::VerifyRetrieveFileStatus),
    CheckRow(IDC_FT_RESOLVE_LINKS, opt::ResolveSymbolicLinks),
};
// The local window's folder is checked before the download folder.
const CustomRow kFileTransferCustomRows[] = {
    LocalFolderRow<IDC_FT_LOCAL_BROWSE, kInitialLocal>(IDC_FT_LOCAL, opt::InitialLocalDirectory),
    LocalFolderRow<IDC_FT_DOWNLOAD_BROWSE, kDownload>(IDC_FT_DOWNLOAD,
                                                      opt::DefaultDownloadDirectory),
    {IDC_FT_REMOTE, opt::InitialLocalDirectory.index, &MakePageControl<RemoteFolderControl>},
    {IDC_FT_TREE_GROUP, opt::DisableDirectoryTreeDetection.index,
     &MakePageControl<TransferProgramGroupsControl>},
};
constexpr PageRowGroup kFileTransferGroups[] = {RowsOf<kFileTransferRows>()};

// TimeZoneEntries is passed as a function, not as a list, because the zones depend on the machine.
// The value lists beside it are fixed.
constexpr PageRowOf<SessionScope> kFtpRows[] = {
    ValueListRow(IDC_FTP_OS, opt::OperatingSystem, kServerOperatingSystems),
    RunTimeListRow(IDC_FTP_TIME_ZONE, opt::TimeZone, TimeZoneEntries).IgnoringCase(),
    ValueListRow(IDC_FTP_CASE, opt::FileSystemCase, kFilenameCases),
    TextRow(IDC_FTP_MASK, opt::FileCreationMask),
};
// The server's system and time zone are connection settings.
constexpr EnableRule kFtpRules[] = {
    EnabledWhenUnlocked(IDC_FTP_OS_LABEL),
    EnabledWhenUnlocked(IDC_FTP_OS),
    EnabledWhenUnlocked(IDC_FTP_TIME_ZONE_LABEL),
    EnabledWhenUnlocked(IDC_FTP_TIME_ZONE),
};
// IDC_FTP_MASK appears here as well as in kFtpRows: the row there carries the value, this one adds
// the check and the enabling. The mask is missing from kFtpRules because its state depends on the
// protocol too, not on the lock alone.
const CustomRow kFtpCustomRows[] = {
    {IDC_FTP_MASK, opt::FileCreationMask.index, &MakePageControl<CreationMaskControl>},
};
constexpr PageRowGroup kFtpGroups[] = {RowsOf<kFtpRows>()};

}  // namespace file_transfer_pages

bool TransferProtocolHasCreationMask(std::u16string_view protocol) {
    // Whole names are compared, so "ftp" matches but "SFTP" and a bare "FTP/SSL" do not.
    for (std::u16string_view ftp : {u"FTP", u"FTP/SSL (implicit)", u"FTP/SSL (explicit)"}) {
        if (CompareNoCase(std::u16string(protocol), std::u16string(ftp)) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<PageListEntry> TimeZoneEntries() {
    std::vector<PageListEntry> entries = {{u"Automatic detect", u""}};
    const YTimeZone zones;
    for (int index = 0; index < zones.GetCount(); ++index) {
        const char16_t* key = zones.GetKeyName(index);
        // An empty key already means "Automatic detect", so a zone without a key is skipped;
        // listed, it could not be told apart from that first entry.
        if (key != nullptr && *key != u'\0') {
            entries.push_back(PageListEntry{zones.GetDisplayName(index), key});
        }
    }
    return entries;
}

const PageDescriptor kSessionFileTransferPage{
    .templateId = IDD_SESSION_FILE_TRANSFER,
    .rows = file_transfer_pages::kFileTransferGroups,
    .customRows = file_transfer_pages::kFileTransferCustomRows};
// Designated initialisers must follow the order in which PageDescriptor declares its members, so
// keep this order when adding one.
const PageDescriptor kSessionFtpSftpPage{.templateId = IDD_SESSION_FTP_SFTP,
                                         .rows = file_transfer_pages::kFtpGroups,
                                         .rules = file_transfer_pages::kFtpRules,
                                         .customRows = file_transfer_pages::kFtpCustomRows,
                                         .parent = &kSessionFileTransferPage};
