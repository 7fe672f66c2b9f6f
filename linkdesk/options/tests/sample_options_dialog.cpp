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
    IndexListRow(IDC_SAMPLE_DOUBLE_CLICK, opt::global::DoubleClickAction, kDoubleClickActions),
    RadioRow(IDC_SAMPLE_TABS_SHOWN, opt::global::ShowSessionTabs, 3),
};

}  // namespace

SampleBehaviourPage::SampleBehaviourPage(GlobalConfig& config) : YOptionPage(IDD_SAMPLE_BEHAVIOUR) {
    BindRows<GlobalScope>(config, kBehaviourRows);
}

SampleAdvancedPage::SampleAdvancedPage(GlobalConfig& config) : YOptionPage(IDD_SAMPLE_ADVANCED) {
    BindRows<GlobalScope>(config, kAdvancedRows);
}

void SampleAdvancedPage::CheckRules(platform::DataExchange* exchange) {
    if (ValueOf(IDC_SAMPLE_USE_AUTO)->number != 0 &&
        ValueOf(IDC_SAMPLE_AUTO_NAME)->text.IsEmpty()) {
        exchange->PrepareCtrl(IDC_SAMPLE_AUTO_NAME);
        exchange->Fail(u"Enter the name of the session to open on start-up.");
    }
}

SampleWindowPage::SampleWindowPage(GlobalConfig& config) : YOptionPage(IDD_SAMPLE_WINDOW) {
    BindRows<GlobalScope>(config, kWindowRows);
}

SampleOptionsDialog::SampleOptionsDialog(GlobalConfig& config)
    : YPropertyTreeDialog(u"Sample Options", kPropertyTreeDialogIds, nullptr, &StateMap(), nullptr),
      behaviour(config),
      advanced(config),
      window(config) {
    AddPage(&behaviour);
    behaviour.AddChildPage(&advanced);
    AddPage(&window);
}

YPropertyPageStateMap& SampleOptionsDialog::StateMap() {
    static YPropertyPageStateMap map;
    return map;
}
