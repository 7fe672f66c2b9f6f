// The new-session wizard driven page by page, with test plug-ins that add two pages for
// SSH2 and two for SFTP: the routes through the pages and back (one table), the protocol
// lists of each page, the SSH2 pages added once for every row that counts as SSH2, the box
// that turns the wizard off, and the name and description on the last page.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

#include "connect_test_support.h"
#include "linkdesk/config/protocol_plugin_interface.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/connect/new_session_wizard.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/static_control.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/resources.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"

using namespace platform;

namespace {

// A plug-in's wizard page: it goes to the page after it, and its protocol's last page to
// where the wizard says a protocol's pages end.
class PluginWizardPage : public PropertyPage {
public:
    PluginWizardPage(UINT id, bool last, bool transfer, NewSessionWizard& wizard)
        : PropertyPage(id), last_(last), transfer_(transfer), wizard_(wizard) {}
    bool OnSetActive() override {
        wizard_.SetButtons(1 | 2, 1 | 2);
        return true;
    }
    LONG_PTR OnWizardNext() override {
        wizard_.SetPreviousID(static_cast<long>(GetTemplateId()));
        if (!last_) {
            return GetTemplateId() + 1;
        }
        return transfer_ ? wizard_.GetFinishPage() : wizard_.GetNextID();
    }
    LONG_PTR OnWizardBack() override { return wizard_.GetPreviousID(); }

private:
    bool last_;
    bool transfer_;
    NewSessionWizard& wizard_;
};

using PluginPageSet = std::vector<std::unique_ptr<PluginWizardPage>>;

std::map<UINT, int>& PageSetsMade() {
    static std::map<UINT, int> made;
    return made;
}

// The two pages of a protocol, numbered from `Base` + 1.
template <UINT Base, bool Transfer>
void* CreatePluginPages(NewSessionWizard* wizard, ISessionConfig*, int* firstPage) {
    ++PageSetsMade()[Base];
    auto* pages = new PluginPageSet;
    for (UINT i = 1; i <= 2; ++i) {
        pages->push_back(std::make_unique<PluginWizardPage>(Base + i, i == 2, Transfer, *wizard));
        wizard->AddPage(pages->back().get());
    }
    *firstPage = static_cast<int>(Base + 1);
    return pages;
}

void ReleasePluginPages(void* pages) {
    delete static_cast<PluginPageSet*>(pages);
}

constexpr UINT kSsh2Pages = 21000;
constexpr UINT kSftpPages = 31000;

void RegisterPluginPageTemplates() {
    static const DialogItemTemplate text[] = {
        {u"Static", u"A page of the protocol", 1000, WS_CHILD | WS_VISIBLE, 0, 7, 7, 200, 8}};
    const auto page = [](UINT id) {
        return DialogTemplate{id, WS_CHILD, 0, 0, 0, 317, 143, u"", nullptr, 0, text, 1};
    };
    static const DialogTemplate pages[] = {page(kSsh2Pages + 1), page(kSsh2Pages + 2),
                                           page(kSftpPages + 1), page(kSftpPages + 2)};
    static const ResourceTables tables{
        pages, std::size(pages), nullptr, 0,       nullptr, 0,       nullptr,
        0,     nullptr,          0,       nullptr, 0,       nullptr, 0};
    static const bool registered = [] {
        RegisterResources(reinterpret_cast<HMODULE>(std::uintptr_t{0x5e55}), &tables);
        return true;
    }();
    (void)registered;
}

class NewSessionWizardTest : public ConnectDialogTest {
protected:
    void SetUp() override {
        ConnectDialogTest::SetUp();
        RegisterPluginPageTemplates();
        PageSetsMade().clear();
        AddProtocolRows(kProductQuelltern, {u"Telnet", u"SSH2", u"None"});
        GivePages(u"SSH2", CreatePluginPages<kSsh2Pages, false>);
        GivePages(u"SFTP", CreatePluginPages<kSftpPages, true>);
    }
    // The rows of that name get the test plug-in's pages.
    void GivePages(const char16_t* protocol, WizardPageFactory factory) {
        ConnectProtocolTable& table = GetConnectProtocolTable();
        for (int row = 0; row < table.GetSize(); ++row) {
            if (table[row].productId != 0 && table[row].protocolName == protocol) {
                table[row].createWizardPage = factory;
                table[row].releaseWizardPage = ReleasePluginPages;
            }
        }
    }
    YUnknownPointer<ISessionConfig> NewConfig(const char16_t* protocol, const char16_t* host) {
        YUnknownPointer<ISessionConfig> config(CreateSessionConfig(u"New", nullptr), true);
        auto* session = dynamic_cast<SessionConfig*>(config.Get());
        session->SetTerminalProtocol(protocol);
        if (ConnectConfig* connection = session->GetTermConnectConfig()) {
            connection->SetHostname(host);
        }
        config->SetSessionPath(u"");
        config->SetSessionName(u"New");
        return config;
    }
};

// The page the wizard shows.
UINT ActivePage(PropertySheet& sheet) {
    return sheet.GetActivePage() != nullptr ? sheet.GetActivePage()->GetTemplateId() : 0;
}

HWND ActivePageWindow(PropertySheet& sheet) {
    return sheet.GetActivePage()->GetSafeHwnd();
}

// The texts of the page's static controls that, wrapped to the control's width in its font,
// need half a line or more beyond the control's height ("" when every one shows whole).
std::string CutTexts(HWND page) {
    std::string cut;
    for (HWND item = GetWindow(page, GW_CHILD); item != nullptr;
         item = GetWindow(item, GW_HWNDNEXT)) {
        char16_t className[16] = {};
        GetClassNameW(item, className, 16);
        const DWORD kind = static_cast<DWORD>(GetWindowLongPtrW(item, GWL_STYLE)) & SS_TYPEMASK;
        const std::u16string text = WindowText(item);
        if (std::u16string_view(className) != u"Static" || text.empty() ||
            (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT)) {
            continue;
        }
        RECT client{};
        GetClientRect(item, &client);
        // Measured as the raster back end draws.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item, WM_GETFONT, 0, 0)));
        RECT needed{0, 0, client.right, 0};
        DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK);
        RECT line{0, 0, client.right, 0};
        DrawTextW(dc, u"Ag", -1, &line, DT_CALCRECT);
        SelectObject(dc, previous);
        DeleteDC(dc);
        // A line's last pixel or two below the control does not hide it; half a line does.
        if (needed.bottom - client.bottom >= line.bottom / 2) {
            cut += (cut.empty() ? "" : " | ") + std::string(text.begin(), text.end());
        }
    }
    return cut;
}

// The entries of the active page's protocol list, joined by commas.
std::string ProtocolList(PropertySheet& sheet) {
    const HWND list = GetDlgItem(ActivePageWindow(sheet), IDC_WIZARD_PROTOCOL);
    std::string text;
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        text += (i == 0 ? "" : ",") +
                ConnectText(GetListText(ActivePageWindow(sheet), IDC_WIZARD_PROTOCOL, i));
    }
    return text;
}

void ChooseProtocol(PropertySheet& sheet, const std::string& name) {
    const HWND page = ActivePageWindow(sheet);
    const HWND list = GetDlgItem(page, IDC_WIZARD_PROTOCOL);
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (ConnectText(GetListText(page, IDC_WIZARD_PROTOCOL, i)) == name) {
            SetListSelection(page, IDC_WIZARD_PROTOCOL, i);
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_WIZARD_PROTOCOL, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(list));
            return;
        }
    }
    ADD_FAILURE() << name << " is not in " << ProtocolList(sheet);
}

// Runs a script on the live wizard: "next", "back", "finish", "cancel", "pick NAME",
// "name TEXT" (typed into the name), "dontuse" (clicks the box); "list" and "page" add the
// protocol list or the page id to `trace`, "cut" the texts of the page cut off (CutTexts) or
// "whole", "buttons" the state of Back, Next and Finish
// (+ enabled, x disabled, - hidden); words are joined by spaces. The wizard is cancelled
// when the script ends without finishing it.
void Drive(ConnectPrompts& prompts, const std::vector<std::string>& script, std::string& trace) {
    trace.clear();
    prompts.dialogs[0] = [&trace, script](HWND window) -> std::optional<int> {
        auto& sheet = dynamic_cast<PropertySheet&>(*Wnd::FromHandle(window));
        const auto note = [&](const std::string& word) {
            trace += (trace.empty() ? "" : " ") + word;
        };
        for (const std::string& step : script) {
            std::istringstream words(step);
            std::string verb;
            std::string rest;
            words >> verb;
            std::getline(words, rest);
            if (!rest.empty()) {
                rest.erase(0, 1);
            }
            if (verb == "next" || verb == "back" || verb == "finish") {
                const UINT id = verb == "next"   ? ID_WIZNEXT
                                : verb == "back" ? ID_WIZBACK
                                                 : ID_WIZFINISH;
                sheet.SendMessage(WM_COMMAND, id, 0);
            } else if (verb == "cancel") {
                return IDCANCEL;
            } else if (verb == "pick") {
                ChooseProtocol(sheet, rest);
            } else if (verb == "name") {
                SetDialogItemText(ActivePageWindow(sheet), IDC_WIZARD_NAME,
                                  YUnicodeString(std::u16string(rest.begin(), rest.end()).c_str()));
            } else if (verb == "dontuse") {
                SendMessageW(GetDlgItem(ActivePageWindow(sheet), IDC_WIZARD_DONT_USE), BM_CLICK, 0,
                             0);
            } else if (verb == "list") {
                note("[" + ProtocolList(sheet) + "]");
            } else if (verb == "page") {
                note(std::to_string(ActivePage(sheet)));
            } else if (verb == "cut") {
                const std::string cut = CutTexts(ActivePageWindow(sheet));
                note(cut.empty() ? "whole" : "cut: " + cut);
            } else if (verb == "buttons") {
                const auto state = [&](UINT id) {
                    const HWND button = sheet.GetDlgItem(id);
                    return std::string(!IsWindowVisible(button)  ? "-"
                                       : IsWindowEnabled(button) ? "+"
                                                                 : "x");
                };
                note("back" + state(ID_WIZBACK) + "next" + state(ID_WIZNEXT) + "finish" +
                     state(ID_WIZFINISH));
            }
        }
        // Cancelled unless the script finished it (a wizard that ended ignores this).
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        return std::nullopt;
    };
}

TEST_F(NewSessionWizardTest, RoutesThroughThePagesAndBack) {
    const struct {
        const char* name;
        bool bothProducts;
        std::vector<std::string> script;
        std::string trace;
    } cases[] = {
        {"one product, a protocol without pages",
         false,
         {"page", "list", "pick Telnet", "next", "page", "back", "page"},
         "11463 [Telnet,SSH2,Serial,TAPI] 11467 11463"},
        {"one product, SSH2's pages",
         false,
         {"pick SSH2", "next", "page", "next", "page", "next", "page", "back", "page", "back",
          "page", "back", "page"},
         "21001 21002 11467 21002 21001 11463"},
        {"both, terminal None: the transfer list has no None and SFTP has its pages",
         true,
         {"list", "pick None", "next", "page", "list", "pick SFTP", "next", "page", "next", "page",
          "back", "back", "page", "back", "page"},
         "[Telnet,SSH2,None] 11466 [SFTP,FTP] 31001 31002 11466 11464"},
        {"both, SSH2 then SFTP goes straight to the name",
         true,
         {"pick SSH2", "next", "page", "next", "next", "page", "list", "pick SFTP", "next", "page",
          "back", "page", "back", "page"},
         "21001 11466 [SFTP,FTP,None] 11467 11466 21002"},
        {"both, protocols without pages",
         true,
         {"pick Telnet", "next", "page", "pick FTP", "next", "page", "back", "back", "page"},
         "11466 11467 11464"},
        // Each page shows its texts whole (its questions included) in the dialog font.
        {"one product, the pages' texts",
         false,
         {"page", "cut", "pick Telnet", "next", "page", "cut"},
         "11463 whole 11467 whole"},
        {"both, the pages' texts",
         true,
         {"page", "cut", "pick None", "next", "page", "cut"},
         "11464 whole 11466 whole"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallPrograms(c.bothProducts ? std::vector<std::string>{"Ondrel", "Ferrowin"}
                                       : std::vector<std::string>{"Ondrel"});
        std::string trace;
        Drive(prompts, c.script, trace);
        YUnknownPointer<ISessionConfig> config = NewConfig(u"Telnet", u"h");
        NewSessionWizard wizard(config.Get(), c.bothProducts ? kProductQuelltern : kProductOndrel);
        EXPECT_EQ(wizard.DoModal(), IDCANCEL);
        EXPECT_EQ(trace, c.trace);
    }
}

TEST_F(NewSessionWizardTest, EveryRowThatCountsAsSsh2SharesOneSetOfPages) {
    AddProtocolRows(kProductOndrel, {u"ssh1.new"});
    GivePages(u"ssh1.new", CreatePluginPages<kSsh2Pages, false>);
    std::string trace;
    Drive(prompts, {"pick ssh1.new", "next", "page"}, trace);
    YUnknownPointer<ISessionConfig> config = NewConfig(u"Telnet", u"h");
    NewSessionWizard wizard(config.Get(), kProductOndrel);
    wizard.DoModal();
    EXPECT_EQ(trace, "21001");
    EXPECT_EQ(PageSetsMade()[kSsh2Pages], 1);
}

TEST_F(NewSessionWizardTest, TheBoxTurnsTheWizardOffAndFinishesAtOnce) {
    std::string trace;
    Drive(prompts, {"buttons", "dontuse", "buttons", "dontuse", "buttons", "dontuse", "finish"},
          trace);
    YUnknownPointer<ISessionConfig> config = NewConfig(u"SSH2", u"h");
    NewSessionWizard wizard(config.Get(), kProductOndrel);
    EXPECT_EQ(wizard.DoModal(), static_cast<LONG_PTR>(ID_WIZFINISH));
    EXPECT_EQ(trace, "back-next+finishx back-nextxfinish+ back-next+finishx");
    EXPECT_EQ(wizard.UseWizard(), 0);
}

TEST_F(NewSessionWizardTest, TheLastPageProposesANameAndChecksTheOneTyped) {
    AddSession(u"host1", u"Telnet", u"h");
    AddSession(u"host1 (1)", u"Telnet", u"h");
    AddSession(u"taken", u"Telnet", u"h");
    const std::string longName(245, 'n');
    const struct {
        const char* typed;
        std::string message;  // empty: accepted
        std::string stored;
    } cases[] = {
        {"   ", "The session name must be specified", ""},
        {"con", "con is a reserved device name", ""},
        {"LPT9", "LPT9 is a reserved device name", ""},
        {"CLOCK$", "CLOCK$ is a reserved device name", ""},
        {"a:b", "The session name contains an illegal character: ' : '", ""},
        {"TAKEN", "TAKEN", ""},
        // Longer than a file name can be: refused in the wizard, not when it is stored.
        {longName.c_str(), "is too long", ""},
        {"con.txt", "", "con.txt"},
        {" web ", "", "web"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.boxes.clear();
        std::string trace;
        Drive(prompts, {"pick Telnet", "next", std::string("name ") + c.typed, "finish"}, trace);
        YUnknownPointer<ISessionConfig> config = NewConfig(u"Telnet", u"host1");
        NewSessionWizard wizard(config.Get(), kProductOndrel);
        const LONG_PTR result = wizard.DoModal();
        if (c.message.empty()) {
            EXPECT_EQ(result, static_cast<LONG_PTR>(ID_WIZFINISH));
            EXPECT_TRUE(prompts.boxes.empty());
            EXPECT_EQ(ConnectText(config->GetSessionName()), c.stored);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_NE(prompts.boxes[0].find(c.message), std::string::npos) << prompts.boxes[0];
            EXPECT_EQ(ConnectText(config->GetSessionName()), "New");
        }
    }
    // An empty name leaves Finish disabled.
    std::string trace;
    Drive(prompts, {"pick Telnet", "next", "buttons", "name ", "buttons"}, trace);
    {
        YUnknownPointer<ISessionConfig> config = NewConfig(u"Telnet", u"host1");
        NewSessionWizard wizard(config.Get(), kProductOndrel);
        wizard.DoModal();
    }
    EXPECT_EQ(trace, "back+next-finish+ back+next-finishx");
    // The proposal is the host with the first free number.
    std::string name;
    prompts.dialogs[0] = [&](HWND window) -> std::optional<int> {
        auto& sheet = dynamic_cast<PropertySheet&>(*Wnd::FromHandle(window));
        sheet.SendMessage(WM_COMMAND, ID_WIZNEXT, 0);
        name = ConnectText(GetDialogItemText(ActivePageWindow(sheet), IDC_WIZARD_NAME));
        // Back with a bad name says nothing.
        SetDialogItemText(ActivePageWindow(sheet), IDC_WIZARD_NAME, u"a|b");
        sheet.SendMessage(WM_COMMAND, ID_WIZBACK, 0);
        return IDCANCEL;
    };
    prompts.boxes.clear();
    YUnknownPointer<ISessionConfig> config = NewConfig(u"Telnet", u"host1");
    NewSessionWizard wizard(config.Get(), kProductOndrel);
    wizard.DoModal();
    EXPECT_EQ(name, "host1 (2)");
    EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
