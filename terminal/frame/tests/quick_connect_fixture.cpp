// The Quick Connect tests' protocol rows and their host-name page.
#include "quick_connect_fixture.h"

#include <filesystem>

#include "foundation_ui/y_dialog.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/tests/session_protocol_test_support.h"
#include "platform/controls/edit.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/message_map.h"
#include "platform/framework/resources.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/dialogs/quick_connect_dialog.h"

using namespace platform;

namespace {

// The template, the page's message map and the helpers that find and fill the box all go by this
// id.
constexpr UINT kHostBoxId = 100;
constexpr DialogItemTemplate kPageItems[] = {
    {u"Static", u"&Hostname:", 101, WS_VISIBLE | WS_GROUP, 0, 0, 9, 50, 8},
    {u"Edit", u"", kHostBoxId, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 54, 7, 150,
     12},
};
// The page is a child window without WS_VISIBLE, so it stays hidden until the dialog shows it;
// HostBox relies on that to tell the current page. The closing 2 is the number of entries in
// kPageItems and has to change with them.
constexpr DialogTemplate kPageTemplate{9217, WS_CHILD | DS_SETFONT, 0, 0,          0, 248, 100,
                                       u"",  u"MS Shell Dlg",       8, kPageItems, 2};

// Kept outside the fixture because the table calls MakeHostPage as a plain function, with no test
// object at hand. SetUp zeroes it.
int pagesMade = 0;

// The page: its host box shows the session's host and writes it back as it changes; a
// host "refuse" is refused when the dialog reads the page.
class HostPage : public YDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    explicit HostPage(ISessionConfig* config) : config_(config) {}

    // The base class goes first: a loading pass of DoDataExchange puts an empty string in the box,
    // so the session's host has to be written afterwards. Returning false leaves the focus to the
    // surrounding dialog.
    bool OnInitDialog() override {
        YDialog::OnInitDialog();
        SetWindowTextW(GetDlgItem(kHostBoxId),
                       static_cast<const char16_t*>(Connection()->GetHostname()));
        return false;
    }
    // The text is read here to be judged, not stored, as OnHostChange has already put it in the
    // session. The refusal applies to the saving pass alone.
    void DoDataExchange(DataExchange* exchange) override {
        std::u16string host;
        DDX_Text(exchange, kHostBoxId, host);
        if (exchange->saveAndValidate && host == u"refuse") {
            exchange->Fail(u"The page refuses this host.");
        }
    }
    // The page is made with new and frees itself with its window, so its pointer must not be used
    // after the window is destroyed.
    void PostNcDestroy() override { delete this; }

private:
    ConnectConfig* Connection() { return config_->GetTermConnectConfig(); }
    // The session is updated before the dialog is told, so a dialog that reads the host from the
    // session in its handler finds the new one. An owner without IHostnameChanged is simply not
    // told.
    void OnHostChange() {
        Connection()->SetHostname(WindowText(GetDlgItem(kHostBoxId)).c_str());
        if (auto* owner = dynamic_cast<IHostnameChanged*>(GetOwnerDialog())) {
            owner->OnHostnameChanged();
        }
    }

    // Not owned: the session has to outlive the page.
    ISessionConfig* config_;
};

// Notifications other than the host box's EN_CHANGE go on to the map of YDialog. Both objects are
// static because the returned pointer is used after the call.
const MessageMap* HostPage::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&HostPage::OnHostChange>(EN_CHANGE, kHostBoxId),
    };
    static const MessageMap map = MessageMap::Of<YDialog>(entries);
    return &map;
}

// Counts a page once its window exists; a failed creation gives null and leaves the count alone.
HWND MakeHostPage(HWND parent, int, ISessionConfig* config) {
    auto* page = new HostPage(config);
    if (!page->CreateIndirect(kPageTemplate, Wnd::FromHandle(parent))) {
        delete page;
        return nullptr;
    }
    ++pagesMade;
    return page->GetSafeHwnd();
}

}  // namespace

void QuickConnectFixture::SetUp() {
    ConfigFolderTest::SetUp();
    ResetGlobalConfig();
    // Drops the session kept between dialogs, so that a test does not start from the protocol or
    // host of the one before.
    ReleaseQuickConnectSession();
    std::filesystem::create_directories(Native("config/Sessions"));
    AddRow(u"Telnet", kProductOndrel, SessionProtocolTestFactory<0>);
    // This row and "SSH2" below are there to be left out of the dialog's list, one for its missing
    // factory and one for its product.
    AddRow(u"None", kProductOndrel, nullptr);
    AddRow(u"Serial", kProductOndrel, SessionProtocolTestFactory<3>);
    AddRow(u"TAPI", kProductOndrel, SessionProtocolTestFactory<4>);
    AddRow(u"SSH2", kProductQuelltern, SessionProtocolTestFactory<0>);
    pagesMade = 0;
}

void QuickConnectFixture::TearDown() {
    ReleaseQuickConnectSession();
    // The process's table only grows: the rows are retired, so that later tests do not see
    // them.
    ConnectProtocolTable& table = GetConnectProtocolTable();
    for (const int row : rows_) {
        table[row].productId = 0;
        table[row].createConfig = nullptr;
        table[row].createQuickConnectPane = nullptr;
    }
    ResetGlobalConfig();
    ConfigFolderTest::TearDown();
}

// Without a factory the row keeps its default createConfig. The index that Add returns is
// remembered for TearDown.
void QuickConnectFixture::AddRow(const char16_t* name, int product, ConnectConfigFactory factory) {
    ConnectProtocolTableElement row;
    row.protocolName = name;
    row.productId = product;
    if (factory != nullptr) {
        row.createConfig = factory;
    }
    row.createQuickConnectPane = &MakeHostPage;
    rows_.push_back(GetConnectProtocolTable().Add(row));
}

// The assertion inside ends this helper, not the calling test, which goes on with the failure
// recorded.
void QuickConnectFixture::AddStoredSession(const char16_t* path) {
    YUnknownPointer<ISessionConfig> config(
        CreateSessionConfig(SessionDatabase::NameOf(path), nullptr), true);
    config->SetSessionPath(path);
    ASSERT_TRUE(SessionDatabase(false).Save(config.Get(), true));
}

int QuickConnectFixture::PagesMade() {
    return pagesMade;
}

// Looks through the dialog's direct children, as a page is a child window holding the box. Hidden
// pages are passed over, and null means that no visible page has a host box.
HWND QuickConnectFixture::HostBox(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child) && GetDlgItem(child, kHostBoxId) != nullptr) {
            return GetDlgItem(child, kHostBoxId);
        }
    }
    return nullptr;
}

// Sends EN_CHANGE to the page itself, the box's parent, so that the page's handler runs as it
// would after typing.
void QuickConnectFixture::TypeHost(HWND dialog, const char16_t* host) {
    const HWND box = HostBox(dialog);
    ASSERT_NE(box, nullptr);
    SetWindowTextW(box, host);
    SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(kHostBoxId, EN_CHANGE),
                 reinterpret_cast<LPARAM>(box));
}
