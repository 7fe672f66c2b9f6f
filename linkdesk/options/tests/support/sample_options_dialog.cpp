// The sample options dialog's pages as descriptors: their rows, rules and tree.
#include "linkdesk/options/tests/support/sample_options_dialog.h"

#include "linkdesk/messages.h"
#include "linkdesk/options/pages/color_button_row.h"
#include "linkdesk/options/tests/options_test_resources.h"

namespace {

constexpr const char16_t* kClipboardFormats[] = {u"", u"Text", u"Unicode text"};

constexpr PageRowOf<GlobalScope> kBehaviourRows[] = {
    CheckRow(IDC_SAMPLE_CONNECT_DIALOG, opt::global::ShowConnectDialog),
    CheckRow(IDC_SAMPLE_AUTO_SAVE, opt::global::AutoSaveOptions),
    NumberRow(IDC_SAMPLE_TAB_WIDTH, opt::global::MinTabWidth),
};

constexpr PageRowOf<GlobalScope> kAdvancedRows[] = {
    CheckRow(IDC_SAMPLE_USE_AUTO, opt::global::UseAutoSession),
    TextRow(IDC_SAMPLE_AUTO_NAME, opt::global::AutoSessionName)
        .MaxChars(64)
        .EnabledBy(IDC_SAMPLE_USE_AUTO),
    TextListRow(IDC_SAMPLE_CLIPBOARD, opt::global::ClipboardDataFormat, kClipboardFormats),
};

constexpr PageRowOf<GlobalScope> kWindowRows[] = {
    NumberRow(IDC_SAMPLE_MAX_COLUMNS, opt::global::MaxColumns),
    NumberRow(IDC_SAMPLE_LEFT_MARGIN, opt::global::ViewLeftMargin).Range(0, 64),
    ValueListRow(IDC_SAMPLE_DOUBLE_CLICK, opt::global::DoubleClickAction, kDoubleClickActions),
    RadioRow(IDC_SAMPLE_TABS_SHOWN, opt::global::ShowSessionTabs, 3),
};

// Retries step by 1, then by 10 after two seconds held, by 100 after five.
constexpr PageSpinStep kRetrySteps[] = {{0, 1}, {2, 10}, {5, 100}};

// The list is built from the static printers at each call, so names a test sets there show up the
// next time the list is filled, for instance through the row's refresh button.
std::vector<PageListEntry> SamplePrinters() {
    std::vector<PageListEntry> entries;
    for (const std::u16string& name : SampleRunTimeEntries::printers) {
        // A printer is shown under the same name that is stored, so both halves of the entry are
        // equal, unlike the time zones below.
        entries.push_back(PageListEntry{name, name});
    }
    return entries;
}

// Each entry pairs a readable label with the Windows time zone name behind it: the Berlin line
// stands for "W. Europe Standard Time". The entries are fixed, so this list doesn't change between
// calls.
std::vector<PageListEntry> SampleTimeZones() {
    return {{u"(UTC) Coordinated Universal Time", u"UTC"},
            {u"(UTC+01:00) Berlin, Rome, Vienna", u"W. Europe Standard Time"},
            {u"(UTC-05:00) Eastern Time", u"Eastern Standard Time"}};
}

constexpr PageRowOf<GlobalScope> kTransferRows[] = {
    ValueListRow(IDC_SAMPLE_TRANSFER_TYPE, opt::global::TransferType, kTransferTypes),
    RadioRow(IDC_SAMPLE_OVERWRITE, opt::global::OverwriteAction, kOverwriteActions),
    CheckRow(IDC_SAMPLE_RESUME, opt::global::PromptToResumeOnConnect),
    NumberRow(IDC_SAMPLE_RETRIES, opt::global::RetryAttempts)
        .Range(0, 32000)
        .Spin(IDC_SAMPLE_RETRIES_SPIN, kRetrySteps),
    CheckRow(IDC_SAMPLE_LOG, opt::global::EnableLogFile),
    PathRow(IDC_SAMPLE_LOG_FILE, opt::global::LogFile, IDC_SAMPLE_LOG_BROWSE, PathBrowse::File)
        .EnabledBy(IDC_SAMPLE_LOG),
    PathRow(IDC_SAMPLE_DOWNLOADS, opt::global::DefaultDownloadDirectory,
            IDC_SAMPLE_DOWNLOADS_BROWSE, PathBrowse::Folder)
        .FolderWritable(LDK_E_FOLDER_ACCESS_DENIED, LDK_E_FOLDER_NOT_VALID),
    RunTimeListRow(IDC_SAMPLE_PRINTER, opt::global::PrinterName, SamplePrinters)
        .IgnoringCase()
        .RefilledBy(IDC_SAMPLE_PRINTER_REFRESH),
};

// The session's rows need an array of their own because the row type carries its scope;
// kTransferGroups puts them on one page with the global rows.
constexpr PageRowOf<SessionScope> kTransferSessionRows[] = {
    RunTimeListRow(IDC_SAMPLE_TIME_ZONE, opt::TimeZone, SampleTimeZones),
    TextRow(IDC_SAMPLE_DESCRIPTION, opt::Description),
};

// Retrying needs a known transfer type; resuming, a file that may be overwritten; the log
// file's Browse button follows its box; the download folder is locked with the page.
constexpr int kKnownTypes[] = {kTransferTypeAscii, kTransferTypeBinary};
// Positions count the four overwrite buttons from 0, so only the third button, position 2, leaves
// the resume box disabled.
constexpr int kOverwritingPositions[] = {0, 1, 3};
// The retries have a spin button and the download folder a Browse button, so those two rules cover
// two controls each.
constexpr EnableRule kTransferRules[] = {
    EnabledWhenListHolds(IDC_SAMPLE_RETRIES, IDC_SAMPLE_TRANSFER_TYPE, kKnownTypes).Controls(2),
    EnabledWhenRadio(IDC_SAMPLE_RESUME, IDC_SAMPLE_OVERWRITE, 4, kOverwritingPositions),
    EnabledWhenChecked(IDC_SAMPLE_LOG_BROWSE, IDC_SAMPLE_LOG),
    EnabledWhenUnlocked(IDC_SAMPLE_DOWNLOADS).Controls(2),
};

// A session to open on start-up needs a name.
void CheckAutoSessionName(YOptionPage& page, platform::DataExchange* exchange) {
    // Both values come from the page's rows and are dereferenced unchecked, so this rule fits only
    // a page that has both rows. With the box clear the name isn't looked at, and an empty one
    // passes.
    if (page.ValueOf(IDC_SAMPLE_USE_AUTO)->number != 0 &&
        page.ValueOf(IDC_SAMPLE_AUTO_NAME)->text.IsEmpty()) {
        // The control is named before the failure is raised, so that the refusal belongs to the
        // name box.
        exchange->PrepareCtrl(IDC_SAMPLE_AUTO_NAME);
        exchange->Fail(u"Enter the name of the session to open on start-up.");
    }
}

// The colour button isn't one of the typed rows above, so it reaches the page through the
// descriptor's separate list of custom rows.
constexpr CustomRow kTransferCustomRows[] = {
    GlobalColorButtonRow(IDC_SAMPLE_COLOR, opt::global::ConnectedColor),
};

constexpr PageRowGroup kBehaviourGroups[] = {RowsOf<kBehaviourRows>()};
constexpr PageRowGroup kAdvancedGroups[] = {RowsOf<kAdvancedRows>()};
constexpr PageRowGroup kWindowGroups[] = {RowsOf<kWindowRows>()};
// This page mixes two scopes, so it needs both the global configuration and the session in its
// PageRecords.
constexpr PageRowGroup kTransferGroups[] = {RowsOf<kTransferRows>(),
                                            RowsOf<kTransferSessionRows>()};

constexpr PageDescriptor kBehaviourPage{.templateId = IDD_SAMPLE_BEHAVIOUR,
                                        .rows = kBehaviourGroups};
// The parent is given by address, so kBehaviourPage has to be defined above this descriptor.
constexpr PageDescriptor kAdvancedPage{.templateId = IDD_SAMPLE_ADVANCED,
                                       .rows = kAdvancedGroups,
                                       .checkRules = CheckAutoSessionName,
                                       .parent = &kBehaviourPage};
constexpr PageDescriptor kWindowPage{.templateId = IDD_SAMPLE_WINDOW, .rows = kWindowGroups};
constexpr PageDescriptor kTransfersPage{.templateId = IDD_SAMPLE_TRANSFERS,
                                        .rows = kTransferGroups,
                                        .rules = kTransferRules,
                                        .customRows = kTransferCustomRows};

}  // namespace

// The constructor binds its named references by position in this table: 0 is behaviour, 1
// advanced, 2 window and 3 transfers. Reordering the entries means changing those indexes too.
const PageDescriptor* const kSampleOptionsTree[] = {&kBehaviourPage, &kAdvancedPage, &kWindowPage,
                                                    &kTransfersPage};

// The list is shared by the whole process, so a test that changes it leaves the change for the
// tests after it.
std::vector<std::u16string> SampleRunTimeEntries::printers = {u"Office Laser", u"Label Printer"};

// This runs while the dialog is still under construction: its YPropertyTreeDialog base is ready,
// but the page references aren't bound yet, so only the base may be used here.
std::vector<std::unique_ptr<YDescriptorPage>> SampleOptionsDialog::MakePages(
    SampleOptionsDialog& dialog, GlobalConfig& config, SessionConfig& session) {
    std::vector<std::unique_ptr<YDescriptorPage>> pages;
    BuildPageTree(dialog, kSampleOptionsTree, PageRecords{&config, &session}, pages);
    return pages;
}

// Members are initialized in the order the header declares them, so pages must stay declared
// before the four references, which point into it. The references stay good because the vector is
// const and owns its pages.
SampleOptionsDialog::SampleOptionsDialog(GlobalConfig& config, SessionConfig& session)
    : YPropertyTreeDialog(u"Sample Options", kPropertyTreeDialogIds, nullptr, &StateMap(), nullptr),
      pages(MakePages(*this, config, session)),
      behaviour(*pages[0]),
      advanced(*pages[1]),
      window(*pages[2]),
      transfers(*pages[3]) {}

// The map is made at the first call and shared by every sample dialog, so one run's page states
// reach the next unless a test clears them first.
YPropertyPageStateMap& SampleOptionsDialog::StateMap() {
    static YPropertyPageStateMap map;
    return map;
}
