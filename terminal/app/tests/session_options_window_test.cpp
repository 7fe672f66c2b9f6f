// The Session Options dialog run for a window's active tab: the terminal's four current
// modes show on the emulation modes page, come back to the terminal as changed on OK and
// stay as they were on Cancel; the protocol's pages get the tab's connection while it is
// connected, and none otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/session_terminal_pages_resources.h"
#include "linkdesk/values/tests/version_note_file.h"
#include "platform/text.h"
#include "terminal/app/session_options_run.h"
#include "terminal/document/tests/document_fixture.h"
#include "terminal/session/term_session.h"

namespace session_options_window_test {

using namespace platform;
using namespace dialogtest;

constexpr const char16_t* kProtocol = u"OptionsWindowProbe";
// ShowModesPage compares this with each page's descriptor to find the emulation modes page.
constexpr UINT kModesPage = 11443;

// What the protocol's session-pages factory was last given as the live session.
struct PagesCall {
    int calls = 0;
    // Kept for comparing addresses; the recorder takes no reference of its own, so it must not be
    // dereferenced later.
    platform::IUnknown* liveSession = nullptr;
};

// The table row takes the factory as a plain function with no link to the fixture, so what it
// records has to live in a static. That outlasts a test, so it is reset before each run whose
// calls are counted.
PagesCall& LastPagesCall() {
    static PagesCall call;
    return call;
}

// Records the call and returns no pages: the test is about what the factory is handed, not what it
// builds.
IProtocolPages* RecordPagesCall(IPropertyTreeDialog*, int, ISessionConfig*,
                                platform::IUnknown* liveSession, void*) {
    ++LastPagesCall().calls;
    LastPagesCall().liveSession = liveSession;
    return nullptr;
}

class ProbeConfig final : public ConnectConfig {
public:
    ConnectConfig* Clone(ICommonConfig*) const override { return new ProbeConfig(*this); }
    int CanConnect() const override { return 1; }
    YUnicodeString GetHostname() const override { return host_; }
    void SetHostname(const char16_t* host) override { host_ = host; }

private:
    YUnicodeString host_;
};

ConnectConfig* MakeProbeConfig(YProfileKey*, ICommonConfig*) {
    return new ProbeConfig();
}

// Windows of the fixture's document whose sessions are of the probe protocol, with the
// terminal program installed (so that the dialog has its terminal pages).
class SessionOptionsWindowTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The static's initializer runs once per process, so a later test's SetUp does not add a
        // second row of the same name.
        static const bool added = [] {
            ConnectProtocolTableElement row;
            row.protocolName = kProtocol;
            row.productId = 1;
            row.createConfig = MakeProbeConfig;
            row.createConnection = MakeScriptedConnection;
            row.createSessionPages = RecordPagesCall;
            GetConnectProtocolTable().Add(row);
            return true;
        }();
        static_cast<void>(added);
        protocol_ = kProtocol;
        LastPagesCall() = PagesCall();
        InstallTerminalProgram(true);
    }
    void TearDown() override {
        InstallTerminalProgram(false);
        DocumentTest::TearDown();
    }

    // Runs the dialog for the active tab as the window's Session Options command does.
    LONG_PTR RunForWindow(SessionConfig& config) {
        SessionOptionsRun run;
        run.document = doc_.get();
        // Follows the tab's state at the call: 1 for the connected tab, 0 once it has
        // disconnected, so the two runs of the pages test differ here too.
        run.readOnlyMode = doc_->GetActiveSession()->IsConnected() ? 1 : 0;
        run.nameFixed = true;
        run.editCurrentModes = true;
        run.maxColumns = 132;
        return RunSessionOptions(config, run);
    }

private:
    // The folder is emptied each time, so false leaves one without the program. Detection comes
    // last in both cases, since it has to see the folder as it now stands.
    void InstallTerminalProgram(bool installed) {
        const std::filesystem::path folder = Native("programs");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (installed) {
            NoteFields fields;
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete on disk before detection looks at it.
            std::ofstream(folder / "Ondrel", std::ios::binary) << ElfFile(&fields);
        }
        DetectClientApplications(ToUtf16(folder.string(), CP_UTF8).c_str());
    }
};

// The dialog's emulation modes page, made and shown as the user's choice in the tree does.
HWND ShowModesPage(HWND window) {
    auto* dialog = dynamic_cast<SessionOptionsDialog*>(Wnd::FromHandle(window));
    if (dialog == nullptr) {
        return nullptr;
    }
    for (const auto& page : dialog->GetOptionPages()) {
        if (page->GetDescriptor().templateId == kModesPage) {
            // Selecting comes before the handle is read, because the page's window is made by
            // being chosen.
            SelectPage(*dialog, *page);
            return page->GetSafeHwnd();
        }
    }
    return nullptr;
}

struct Modes {
    int keypad;
    int cursorKeys;
    int lineWrap;
    int newLine;
    bool operator==(const Modes&) const = default;
};

Modes TerminalModes(TermDoc& document) {
    ActiveTerminalModes& terminal = document.Modes();
    return Modes{terminal.GetKeypadMode(), terminal.GetCursorKeyMode(), terminal.GetLineWrap(),
                 terminal.GetNewLineMode()};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Modes; a
// failed comparison then names the four values instead of dumping bytes.
void PrintTo(const Modes& modes, std::ostream* out) {
    *out << "keypad " << modes.keypad << " cursor keys " << modes.cursorKeys << " line wrap "
         << modes.lineWrap << " new line " << modes.newLine;
}

TEST_F(SessionOptionsWindowTest, TheTerminalsModesShowAndComeBackOnlyOnOk) {
    const struct {
        const char* name;
        int answer;
        Modes after;
    } cases[] = {
        {"ok", IDOK, Modes{0, 1, 0, 1}},
        {"cancel", IDCANCEL, Modes{1, 0, 1, 0}},
    };
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Modes");
    OpenFirst(*config.Get());
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Set anew for each case, since the OK case leaves the terminal at 0, 1, 0, 1.
        doc_->Modes().SetKeypadMode(1);
        doc_->Modes().SetCursorKeyMode(0);
        doc_->Modes().SetLineWrap(1);
        doc_->Modes().SetNewLineMode(0);
        // Stays empty if the page was never reached, so the comparison below fails instead of
        // passing on default values.
        std::optional<Modes> shown;
        DialogDriver driver([&](HWND window, int attempt) -> std::optional<int> {
            if (attempt > 1) {
                return IDCANCEL;  // a refused OK ends the run
            }
            const HWND page = ShowModesPage(window);
            if (page == nullptr) {
                ADD_FAILURE() << "no emulation modes page";
                return IDCANCEL;
            }
            auto checked = [page](UINT id) { return IsChecked(Item(page, id)) ? 1 : 0; };
            shown = Modes{
                checked(IDC_SMODES_CURRENT_APPLICATION), checked(IDC_SMODES_CURRENT_CURSOR_KEY),
                checked(IDC_SMODES_CURRENT_LINE_WRAP), checked(IDC_SMODES_CURRENT_NEW_LINE)};
            // Every mode turned over.
            Click(Item(page, IDC_SMODES_CURRENT_NUMERIC));
            // The keypad was turned over by clicking the button opposite to the one read above;
            // these three are the same buttons that were read, so one click inverts each.
            Click(Item(page, IDC_SMODES_CURRENT_CURSOR_KEY));
            Click(Item(page, IDC_SMODES_CURRENT_LINE_WRAP));
            Click(Item(page, IDC_SMODES_CURRENT_NEW_LINE));
            return entry.answer;
        });
        EXPECT_EQ(RunForWindow(*config.Get()), entry.answer);
        // Holds for both cases, as the page is read before anything is clicked. With OK the clicks
        // turn 1, 0, 1, 0 into 0, 1, 0, 1; with Cancel the terminal keeps the first set.
        EXPECT_EQ(shown, std::optional<Modes>(Modes{1, 0, 1, 0}));
        EXPECT_EQ(TerminalModes(*doc_), entry.after);
    }
}

TEST_F(SessionOptionsWindowTest, TheProtocolsPagesGetTheConnectionOnlyWhileConnected) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Pages");
    OpenFirst(*config.Get());
    TermSession& tab = *doc_->GetActiveSession();
    // Held to the end of the test, so the address compared below still belongs to this connection.
    const YUnknownPointer<TermStream> connection = tab.GetStream();
    // Without this check a missing connection would compare equal to a null live session and the
    // first half would prove nothing.
    ASSERT_TRUE(connection.IsValid());
    // Cancelling at once is enough: no page is visited, yet the factory is expected to have been
    // called once by then.
    DialogDriver driver([](HWND, int) -> std::optional<int> { return IDCANCEL; });
    EXPECT_EQ(RunForWindow(*config.Get()), IDCANCEL);
    EXPECT_EQ(LastPagesCall().calls, 1);
    EXPECT_EQ(LastPagesCall().liveSession, static_cast<platform::IUnknown*>(connection.Get()));

    // The user disconnects; the tab stays, without a connection.
    tab.Disconnect();
    // The disconnected state is waited for, not assumed on return from Disconnect; running the
    // dialog earlier could still find the connection.
    ASSERT_TRUE(WaitForState(tab, kTermStateNotConnected));
    ASSERT_FALSE(tab.IsConnected());
    // Cleared so that the count of 1 below belongs to the second run alone; otherwise it would
    // reach 2.
    LastPagesCall() = PagesCall();
    EXPECT_EQ(RunForWindow(*config.Get()), IDCANCEL);
    EXPECT_EQ(LastPagesCall().calls, 1);
    // The factory is still called for a disconnected tab, but with null in place of the
    // connection.
    EXPECT_EQ(LastPagesCall().liveSession, nullptr);
}

}  // namespace session_options_window_test
