// How a window answers its sessions' connection states: reports and alerts, the reconnect
// prompt and the automatic reconnect, closing or keeping the tab, saving its settings.
#include <gtest/gtest.h>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "terminal/document/tests/document_fixture.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

// The close code for a lost connection, as opposed to 0 when the host simply closes. The two end
// in different reports: 0xE1000009 for this one and 0xE1000008 for 0.
constexpr platform::DWORD kResetCode = 0xE104000A;

// The tests let a session's connection end, by HostCloses with a code or by the user's own
// Disconnect, and check how the window answers. The answer shows in the reports services_
// recorded, the tab calls window_ recorded, the session's countdown and screen, the number of tabs
// and the saved session file. It depends on the global options as well as the session's, so each
// test calls SetGlobal first and does not lean on defaults.
class TermDocStatesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        protocol_ = u"Telnet";
    }
    void SetGlobal(bool closedDialog, bool autoSave) {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        YLock lock(global.Get());
        global->Set(opt::global::ShowConnectionClosedDialog, closedDialog ? 1 : 0);
        global->Set(opt::global::AutoSaveOptions, autoSave);
    }
    // Looks at one row at a time, so a text that wraps onto the next row is not found; search for
    // something that fits on a single row.
    bool ScreenHolds(TermSession& session, const std::string& text) {
        for (int row = 0; row < session.GetScreen().GetRows(); ++row) {
            if (RenderLine(session.GetScreen(), row).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(TermDocStatesTest, ConnectionEndsAsTheMatrixSays) {
    const struct {
        const char* name;
        bool active;             // the tab that closes is the active one
        platform::DWORD code;    // the close's report
        bool autoReconnect;      // the session's "Auto Reconnect"
        bool closedDialog;       // "Show Connection Closed Dialog"
        platform::DWORD report;  // the report shown, 0 for none
        bool alert;              // the tab blinks
        bool countdown;          // an automatic reconnect is pending
        const char* screen;      // text the screen shows
    } cases[] = {
        {"host closes the active tab", true, 0, false, true, 0xE1000008, false, false, nullptr},
        {"host closes without the dialog", true, 0, false, false, 0, false, false, nullptr},
        {"host closes a background tab", false, 0, false, true, 0, true, false, nullptr},
        {"connection reset", true, kResetCode, false, false, 0xE1000009, false, false,
         "Connection reset.  Press Enter to reconnect."},
        {"reset with automatic reconnect", true, kResetCode, true, false, 0, false, true,
         "Reconnecting in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each row, so tabs and countdowns do not carry over. The window and
        // the services are the fixture's and outlive it, which is why their records are cleared by
        // hand.
        doc_ = std::make_unique<TermDoc>();
        doc_->SetWindow(&window_);
        doc_->SetServices(&services_);
        services_.reports.clear();
        window_.calls.clear();
        SetGlobal(c.closedDialog, false);
        const YUnknownPointer<SessionConfig> first = MakeConfig(u"First");
        const YUnknownPointer<SessionConfig> second = MakeConfig(u"Second");
        second->Set(opt::AutoReconnect, c.autoReconnect ? YTriStateOn : YTriStateOff);
        OpenFirst(*first.Get());
        TermSession& session = AddTab(*second.Get());
        // A tab just added is the active one, so only the background row has to move the selection
        // away before the close.
        if (!c.active) {
            doc_->Tabs().SelectSessionAt(0, true);
        }
        HostCloses(session, c.code);
        // The whole list is compared, so an extra report fails too. A reset with automatic
        // reconnect expects an empty list: the countdown on the screen takes the place of the
        // report.
        EXPECT_EQ(services_.reports, c.report != 0 ? std::vector<platform::DWORD>{c.report}
                                                   : std::vector<platform::DWORD>{});
        EXPECT_EQ(window_.Matching("alert-tab").size(), c.alert ? 1u : 0u);
        EXPECT_EQ(session.Countdown().IsPending(), c.countdown);
        EXPECT_EQ(doc_->GetSessionCount(), 2);
        // Expected once in every row, whether or not the close is reported, blinks the tab or
        // starts a countdown.
        EXPECT_EQ(window_.Matching("tab-image 1 0").size(), 1u);
        if (c.screen != nullptr) {
            EXPECT_TRUE(ScreenHolds(session, c.screen)) << c.screen;
        }
        // Stops the countdown while its session is still there, before the next row replaces the
        // document.
        if (session.Countdown().IsPending()) {
            session.Countdown().Cancel(true);
        }
    }
}

TEST_F(TermDocStatesTest, CloseOnDisconnectKeepsATabThatReconnectsButClosesOnTheUsersDisconnect) {
    SetGlobal(false, false);
    const YUnknownPointer<SessionConfig> first = MakeConfig(u"First");
    const YUnknownPointer<SessionConfig> closing = MakeConfig(u"Closing");
    closing->Set(opt::CloseOnDisconnect, true);
    closing->Set(opt::AutoReconnect, YTriStateOn);
    // This tab stays open throughout, so a closed tab shows as a smaller count. A window's only
    // tab would be replaced by a placeholder and the count would stay at 1.
    OpenFirst(*first.Get());
    TermSession& lost = AddTab(*closing.Get());
    // Both options are on and pull in opposite directions; after a reset the pending reconnect
    // wins and the tab is kept.
    HostCloses(lost, kResetCode);
    EXPECT_EQ(doc_->GetSessionCount(), 2);
    EXPECT_TRUE(lost.Countdown().IsPending());
    lost.Countdown().Cancel(true);

    TermSession& dropped = AddTab(*closing.Get());
    // The document lets go of the session when the tab closes. This reference keeps it alive, so
    // that it can still be looked up afterwards.
    YUnknownPointer<TermSession> hold(&dropped);
    dropped.Disconnect();
    // Three tabs were open before the disconnect: the first, the lost one that was kept, and this
    // one.
    EXPECT_EQ(doc_->GetSessionCount(), 2);
    EXPECT_EQ(doc_->IndexOfSession(dropped), -1);
}

TEST_F(TermDocStatesTest, ThePlaceholderOfAFreshWindowOnlyChangesItsImage) {
    // Both options are on, so the missing report and the missing file below come from the tab
    // being a placeholder and not from an option that is off.
    SetGlobal(true, true);
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Fresh");
    doc_->SetOpeningConfig(*config.Get());
    HostCloses(*doc_->GetSessionAt(0), kResetCode);
    EXPECT_TRUE(services_.reports.empty());
    EXPECT_FALSE(SessionDatabase::Exists(YUnicodeString(u"Fresh")));
    EXPECT_EQ(window_.Matching("tab-image").size(), 1u);
}

TEST_F(TermDocStatesTest, AClosedSessionIsSavedOnlyWithAutoSave) {
    for (bool autoSave : {false, true}) {
        SCOPED_TRACE(autoSave);
        SetGlobal(false, autoSave);
        // Each round has its own name, so a file written in one cannot answer for the other. The
        // test itself never saves the configuration; if the file exists, the close wrote it.
        const std::u16string name = autoSave ? u"Saved" : u"Unsaved";
        const YUnknownPointer<SessionConfig> config = MakeConfig(name);
        doc_ = std::make_unique<TermDoc>();
        doc_->SetWindow(&window_);
        doc_->SetServices(&services_);
        OpenFirst(*config.Get());
        HostCloses(*doc_->GetSessionAt(0), 0);
        EXPECT_EQ(SessionDatabase::Exists(ToYUnicodeString(name)), autoSave);
    }
}

}  // namespace
