// The sample options dialog's pages: their rows and their one rule.
#include "linkdesk/options/tests/sample_options_dialog.h"

#include "linkdesk/options/tests/options_test_resources.h"

namespace {

constexpr const char16_t* kDoubleClickActions[] = {u"Do nothing", u"Duplicate the tab",
                                                   u"Close the tab"};
constexpr const char16_t* kClipboardFormats[] = {u"", u"Text", u"Unicode text"};

constexpr PageRowOf<GlobalScope> kBehaviourRows[] = {
    CheckRow(IDC_SAMPLE_CONNECT_DIALOG, opt::global::ShowConnectDialog),
    CheckRow(IDC_SAMPLE_AUTO_SAVE, opt::global::AutoSaveOptions),
    NumberRow(IDC_SAMPLE_TAB_WIDTH, opt::global::MinTabWidth),
};

// The check box only enables the name field, so the table alone would let a ticked box with an
// empty name through; SampleAdvancedPage::CheckRules refuses that pair.
constexpr PageRowOf<GlobalScope> kAdvancedRows[] = {
    CheckRow(IDC_SAMPLE_USE_AUTO, opt::global::UseAutoSession),
    TextRow(IDC_SAMPLE_AUTO_NAME, opt::global::AutoSessionName)
        .MaxChars(64)
        .EnabledBy(IDC_SAMPLE_USE_AUTO),
    TextListRow(IDC_SAMPLE_CLIPBOARD, opt::global::ClipboardDataFormat, kClipboardFormats),
};

// The double-click list stores the chosen position, so the order of kDoubleClickActions is part of
// the stored value: "Close the tab" is 2, and an action inserted before it would change what
// existing settings mean.
constexpr PageRowOf<GlobalScope> kWindowRows[] = {
    NumberRow(IDC_SAMPLE_MAX_COLUMNS, opt::global::MaxColumns),
    NumberRow(IDC_SAMPLE_LEFT_MARGIN, opt::global::ViewLeftMargin).Range(0, 64),
    IndexListRow(IDC_SAMPLE_DOUBLE_CLICK, opt::global::DoubleClickAction, kDoubleClickActions),
    RadioRow(IDC_SAMPLE_TABS_SHOWN, opt::global::ShowSessionTabs, 3),
};

constexpr const char16_t* kTransferTypes[] = {u"ASCII", u"Binary", u"Prompt for type"};
// Runs parallel to kTransferTypes, so the two must keep the same length and order: "Binary" stands
// at position 1 and stores 2.
constexpr int kTransferTypeValues[] = {1, 2, 3};

constexpr PageRowOf<GlobalScope> kTransferRows[] = {
    IndexListRow(IDC_SAMPLE_TRANSFER_TYPE, opt::global::TransferType, kTransferTypes)
        .Values(kTransferTypeValues),
    RadioRow(IDC_SAMPLE_OVERWRITE, opt::global::OverwriteAction, 4),
    CheckRow(IDC_SAMPLE_RESUME, opt::global::PromptToResumeOnConnect),
    NumberRow(IDC_SAMPLE_RETRIES, opt::global::RetryAttempts).Range(0, 32000),
    CheckRow(IDC_SAMPLE_LOG, opt::global::EnableLogFile),
    TextRow(IDC_SAMPLE_LOG_FILE, opt::global::LogFile).EnabledBy(IDC_SAMPLE_LOG),
    TextRow(IDC_SAMPLE_DOWNLOADS, opt::global::DefaultDownloadDirectory),
};

// Retrying needs a known transfer type; resuming, a file that may be overwritten; the log
// file's Browse button follows its box; the download folder is locked with the page.
constexpr int kKnownTypes[] = {1, 2};
// Zero-based positions in the group of four buttons; 2 is left out, so choosing the third button
// disables the resume box.
constexpr int kOverwritingPositions[] = {0, 1, 3};
// kKnownTypes holds stored values, not list positions: 1 and 2 are "ASCII" and "Binary", while
// "Prompt for type" stores 3 and so disables the retries.
constexpr EnableRule kTransferRules[] = {
    EnabledWhenListHolds(IDC_SAMPLE_RETRIES, IDC_SAMPLE_TRANSFER_TYPE, kKnownTypes).Controls(2),
    EnabledWhenRadio(IDC_SAMPLE_RESUME, IDC_SAMPLE_OVERWRITE, 4, kOverwritingPositions),
    EnabledWhenChecked(IDC_SAMPLE_LOG_BROWSE, IDC_SAMPLE_LOG),
    EnabledWhenUnlocked(IDC_SAMPLE_DOWNLOADS).Controls(2),
};

}  // namespace

SampleTransfersPage::SampleTransfersPage(GlobalConfig& config)
    : YOptionPage(IDD_SAMPLE_TRANSFERS) {
    BindRows<GlobalScope>(config, kTransferRows);
    AddEnableRules(kTransferRules);
}

SampleBehaviourPage::SampleBehaviourPage(GlobalConfig& config) : YOptionPage(IDD_SAMPLE_BEHAVIOUR) {
    BindRows<GlobalScope>(config, kBehaviourRows);
}

SampleAdvancedPage::SampleAdvancedPage(GlobalConfig& config) : YOptionPage(IDD_SAMPLE_ADVANCED) {
    BindRows<GlobalScope>(config, kAdvancedRows);
}

void SampleAdvancedPage::CheckRules(platform::DataExchange* exchange) {
    if (ValueOf(IDC_SAMPLE_USE_AUTO)->number != 0 &&
        ValueOf(IDC_SAMPLE_AUTO_NAME)->text.IsEmpty()) {
        // PrepareCtrl names the control the failure belongs to, so it has to come before Fail.
        exchange->PrepareCtrl(IDC_SAMPLE_AUTO_NAME);
        exchange->Fail(u"Enter the name of the session to open on start-up.");
    }
}

SampleWindowPage::SampleWindowPage(GlobalConfig& config) : YOptionPage(IDD_SAMPLE_WINDOW) {
    BindRows<GlobalScope>(config, kWindowRows);
}

// The base is built before the page members, so its arguments must not depend on a page; StateMap
// is static and can be called here.
SampleOptionsDialog::SampleOptionsDialog(GlobalConfig& config)
    : YPropertyTreeDialog(u"Sample Options", kPropertyTreeDialogIds, nullptr, &StateMap(), nullptr),
      behaviour(config),
      advanced(config),
      window(config),
      transfers(config) {
    AddPage(&behaviour);
    behaviour.AddChildPage(&advanced);
    AddPage(&window);
    AddPage(&transfers);
}

YPropertyPageStateMap& SampleOptionsDialog::StateMap() {
    // Made on the first call and shared by every SampleOptionsDialog, so the page selected in one
    // dialog carries over to the next one opened in the process.
    static YPropertyPageStateMap map;
    return map;
}
