// The Web Browser page: the browser's options as rows, its file picker, the description and
// the default-handler requests.
#include "linkdesk/options/pages/global_web_browser_page.h"
#include "linkdesk/options/pages/global_terminal_pages.h"

#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/global_general_pages_resources.h"
#include "platform/controls/button.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/data_exchange.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// Each row ties a control to a global option, so the descriptor base can show and store these
// three without code here. CheckRules later reads the first two back through ValueOf under the
// same control ids.
constexpr PageRowOf<GlobalScope> kWebBrowserRows[] = {
    CheckRow(IDC_BROWSER_USE_REGISTRY, opt::global::HttpUseRegistryEntry),
    TextRow(IDC_BROWSER_PATH, opt::global::HttpBrowserApplication),
    CheckRow(IDC_BROWSER_USE_DDE, opt::global::HttpUseDde),
};
constexpr PageRowGroup kWebBrowserGroups[] = {RowsOf<kWebBrowserRows>()};
// The browser's path, its "..." and DDE only without the desktop's browser.
constexpr EnableRule kWebBrowserRules[] = {
    EnabledWhenUnchecked(IDC_BROWSER_PATH, IDC_BROWSER_USE_REGISTRY).Controls(2),
    EnabledWhenUnchecked(IDC_BROWSER_USE_DDE, IDC_BROWSER_USE_REGISTRY),
};

// Replaces just the first "%s" with the product name. The text must contain one: find would
// otherwise return npos and replace would throw. With "Ondrel", "URL in %s." becomes "URL in
// Ondrel."; an empty product simply removes the marker.
std::u16string Formatted(const char16_t* text, const std::u16string& product) {
    std::u16string formatted = text;
    formatted.replace(formatted.find(u"%s"), 2, product);
    return formatted;
}

}  // namespace

const PageDescriptor kGlobalWebBrowserPage{.templateId = IDD_GLOBAL_WEB_BROWSER,
                                           .rows = kWebBrowserGroups,
                                           .rules = kWebBrowserRules,
                                           .parent = &kGlobalTerminalPage};

// The product name is settled here because OnInitDialog and ExchangeExtra both build texts from
// it. The first test wins when both programs are present, and with neither the name stays empty
// and the SSH rows stay shown.
GlobalWebBrowserPage::GlobalWebBrowserPage(const PageDescriptor& descriptor,
                                           const GlobalOptionsArgs& args)
    : YDescriptorPage(descriptor, PageRecords{args.config}), config_(args.config) {
    if (CanLaunchTerminalApp()) {
        productName_ = u"Quelltern";
    } else if (IsOndrelInstalled()) {
        productName_ = u"Ondrel";
        sshRowsShown_ = false;
    }
    // The base constructor cannot reach this class's override, since the derived part does not
    // exist yet while it runs. The call here gives the three request flags their starting values
    // from the configuration.
    TakeExtra();
}

void GlobalWebBrowserPage::TakeExtra() {
    telnetRequest_ = config_->makeDefaultTelnetApplication;
    ssh1Request_ = config_->makeDefaultSsh1Application;
    ssh2Request_ = config_->makeDefaultSsh2Application;
}

// The button's caption depends on the product, so it is set at run time. The labels are hidden
// along with their SSH buttons, otherwise they would stand beside nothing.
bool GlobalWebBrowserPage::OnInitDialog() {
    const bool result = YDescriptorPage::OnInitDialog();
    SetWindowTextW(GetDlgItem(IDC_BROWSER_TELNET),
                   Formatted(u"Make %s Your Default &Telnet Application", productName_).c_str());
    if (!sshRowsShown_) {
        for (UINT id :
             {IDC_BROWSER_SSH1, IDC_BROWSER_SSH1_LABEL, IDC_BROWSER_SSH2, IDC_BROWSER_SSH2_LABEL}) {
            ShowWindow(GetDlgItem(id), SW_HIDE);
        }
    }
    return result;
}

void GlobalWebBrowserPage::ExchangeExtra(DataExchange* exchange) {
    // The description is a local built anew at each exchange, so whatever the exchange does to it
    // never reaches the configuration.
    std::u16string description = Formatted(
        u"This option designates the Web browser that will be executed when opening "
        u"a URL in %s.  Unselect the above checkbox and enter the path to your Web "
        u"browser's executable to enable this option.",
        productName_);
    DDX_Text(exchange, IDC_BROWSER_DESCRIPTION, description);
}

void GlobalWebBrowserPage::CheckRules(DataExchange* exchange) {
    // A path is demanded only while the desktop's browser is switched off (check value 0). Only
    // emptiness is tested here, not whether the program exists.
    if (ValueOf(IDC_BROWSER_USE_REGISTRY)->number == 0 &&
        ValueOf(IDC_BROWSER_PATH)->text.IsEmpty()) {
        // Naming the edit before failing makes it the control that the failure refers to.
        exchange->PrepareCtrl(IDC_BROWSER_PATH);
        exchange->Fail(
            u"Browser Application cannot be blank.\n\nPlease enter a valid browser "
            u"application");
    }
}

void GlobalWebBrowserPage::StoreExtra() {
    YDescriptorPage::StoreExtra();
    // Clicks live in the page's own flags until this point, so a page that is never stored leaves
    // the configuration's requests as they were.
    config_->makeDefaultTelnetApplication = telnetRequest_;
    config_->makeDefaultSsh1Application = ssh1Request_;
    config_->makeDefaultSsh2Application = ssh2Request_;
}

void GlobalWebBrowserPage::BrowseForBrowser() {
    // Programs here carry no extension: none is added to the name picked.
    FileDialog dialog(true, {}, {}, OFN_HIDEREADONLY,
                      u"Browser App(*.exe)|*.exe|All Files (*.*)|*.*||", this);
    dialog.title = u"Select Browser Application";
    dialog.SetControlText(IDOK, u"OK");
    if (dialog.DoModal() == IDOK) {
        // Only the edit's text changes here. The row carries it to the option at the next
        // exchange, just as if it had been typed, and a cancelled dialog leaves the edit alone.
        SetWindowTextW(GetDlgItem(IDC_BROWSER_PATH), dialog.GetPathName().c_str());
    }
}

bool GlobalWebBrowserPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        // The three request buttons share one ending: the switch picks the flag and the code below
        // sets it. A click on IDC_BROWSER_SSH1, for example, points request at ssh1Request_, sets
        // it and disables that button. Other ids leave the pointer null and fall through to the
        // base.
        bool* request = nullptr;
        switch (LOWORD(wParam)) {
            case IDC_BROWSER_BROWSE:
                BrowseForBrowser();
                return true;
            case IDC_BROWSER_TELNET:
                request = &telnetRequest_;
                break;
            case IDC_BROWSER_SSH1:
                request = &ssh1Request_;
                break;
            case IDC_BROWSER_SSH2:
                request = &ssh2Request_;
                break;
            default:
                break;
        }
        if (request != nullptr) {
            *request = true;
            // The request cannot be withdrawn on this page, so the disabled button shows that the
            // click was taken.
            EnableWindow(GetDlgItem(LOWORD(wParam)), FALSE);
            return true;
        }
    }
    return YDescriptorPage::OnCommand(wParam, lParam);
}

std::unique_ptr<YDescriptorPage> MakeGlobalWebBrowserPage(const PageDescriptor& descriptor,
                                                          const GlobalOptionsArgs& args) {
    return std::make_unique<GlobalWebBrowserPage>(descriptor, args);
}
