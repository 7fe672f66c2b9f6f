// Where sessions open, connecting one after the other, closing a window, and sessions that
// move to another window with their connections.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/tests/recording_user_prompts.h"
#include "platform/framework/modal_responder.h"
#include "terminal/document/tests/document_fixture.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"

namespace {

// Follows sessions into a document, between its tabs, out of it and over to another document, with
// recording windows and services noting what the document asks for. The Connector opens and queues
// sessions, States reconnects them, Closing disconnects them and Moves hands them over. Connection
// states can change while messages are pumped, so tests wait for a state or a count before the
// next step. Questions are answered by a modal responder or by RecordingUserPrompts, set up before
// the call that asks. The move tests add a second document as the receiving end.
class TermDocConnectTest : public DocumentTest {
protected:
    // Answers every question Yes and counts them in asked_.
    void AnswerYes() {
        // Counts only the questions asked after this call.
        asked_ = 0;
        // The responder holds a pointer to the fixture, so a test that installs it must take it
        // out again before the fixture goes.
        platform::SetModalResponder([this](const platform::ModalPrompt&) -> std::optional<int> {
            ++asked_;
            return platform::IDYES;
        });
    }

    int asked_ = 0;
};

TEST_F(TermDocConnectTest, SerializedConnectionsStartOneAfterTheOther) {
    // Set before the first session opens, so the whole run is under the serial rule.
    SetGlobal(opt::global::SerializeConnections, true);
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Serial");
    doc_->SetOpeningConfig(*config.Get());
    ASSERT_TRUE(doc_->Connector().OpenSession(*config.Get(), nullptr, false));
    // Each new tab starts only when every tab before it is up.
    int startedEarly = 0;
    // Runs as the window gets a tab. The loop leaves out the last session, the one being added,
    // and counts those before it that are not up: with three sessions it looks at 0 and 1.
    window_.onAddTab = [&] {
        for (int i = 0; i + 1 < doc_->GetSessionCount(); ++i) {
            startedEarly +=
                doc_->GetSessionAt(i)->GetConnectionState() == kTermStateConnected ? 0 : 1;
        }
    };
    for (int i = 0; i < 5; ++i) {
        doc_->Connector().QueueConnectInTab(*config.Get());
    }
    // Queuing opens nothing at once; the queue moves on only as messages are pumped.
    EXPECT_EQ(doc_->GetSessionCount(), 1);
    const bool all = PumpMessagesUntil(
        [&] {
            int connected = 0;
            for (int i = 0; i < doc_->GetSessionCount(); ++i) {
                connected += doc_->GetSessionAt(i)->GetConnectionState() == kTermStateConnected;
            }
            // One session opened directly and five queued.
            return connected == 6;
        },
        10000);
    // The hook refers to a local counter and the queue is done, so it is taken out before the
    // counter goes.
    window_.onAddTab = nullptr;
    EXPECT_TRUE(all);
    EXPECT_EQ(doc_->GetSessionCount(), 6);
    EXPECT_EQ(startedEarly, 0);
}

TEST_F(TermDocConnectTest, WithoutReusingTabsADisconnectedTabStays) {
    protocol_ = u"Telnet";
    SetGlobal(opt::global::ReuseDisconnectedTabs, false);
    const YUnknownPointer<SessionConfig> first = MakeConfig(u"First");
    const YUnknownPointer<SessionConfig> second = MakeConfig(u"Second");
    OpenFirst(*first.Get());
    // Leaves a disconnected tab that could be reused; with the option off the second session must
    // go beside it, at index 1.
    HostCloses(*doc_->GetSessionAt(0), 0);
    doc_->Connector().ConnectSession(*second.Get(), false, false);
    ASSERT_EQ(doc_->GetSessionCount(), 2);
    EXPECT_FALSE(doc_->GetSessionAt(0)->IsConnected());
    EXPECT_TRUE(doc_->GetSessionAt(1)->IsConnected());
    EXPECT_EQ(Title(1), "Second");
}

TEST_F(TermDocConnectTest, AWindowWithALockedSessionDoesNotClose) {
    protocol_ = u"Telnet";
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Locked");
    OpenFirst(*config.Get());
    doc_->GetActiveSession()->Window().Lock(u"secret");
    EXPECT_FALSE(doc_->CanCloseFrame(nullptr));
    // A refused close must not leave the document marked as closing, since the window goes on
    // being used.
    EXPECT_FALSE(RoleOf<IFrameDocument>().IsClosing());
    // The lock is reported once, and the connection below is still up: the refusal comes before
    // anything is disconnected.
    EXPECT_EQ(services_.reports, std::vector<platform::DWORD>{0xA100004A});
    EXPECT_TRUE(doc_->GetActiveSession()->IsConnected());
}

TEST_F(TermDocConnectTest, DisableCloseKeepsAWindowWithAConnectedTabOpenWithoutAWord) {
    protocol_ = u"Telnet";
    SetGlobal(opt::global::DisableClose, 1);
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Kept");
    OpenFirst(*config.Get());
    EXPECT_FALSE(doc_->CanCloseFrame(nullptr));
    // Unlike a locked session, this refusal reports nothing to the user.
    EXPECT_TRUE(services_.reports.empty());
    // Once no tab is connected the option no longer holds the window, and the same call succeeds
    // and marks the document as closing.
    HostCloses(*doc_->GetSessionAt(0), 0);
    EXPECT_TRUE(doc_->CanCloseFrame(nullptr));
    EXPECT_TRUE(RoleOf<IFrameDocument>().IsClosing());
}

TEST_F(TermDocConnectTest, ClosingAskedAndAgreedDisconnectsEveryTab) {
    protocol_ = u"Telnet";
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Busy");
    OpenFirst(*config.Get());
    AddTab(*config.Get());
    AnswerYes();
    EXPECT_TRUE(doc_->CanCloseFrame(nullptr));
    platform::SetModalResponder(nullptr);
    // Two connected tabs, but a single question for the whole window.
    EXPECT_EQ(asked_, 1);
    // Needs no pumping, as Telnet connections here end within the disconnect.
    EXPECT_EQ(doc_->CountConnected(), 0);
}

TEST_F(TermDocConnectTest, ClosingSavesTheOtherTabsOnlyWithAutoSave) {
    protocol_ = u"Telnet";
    for (bool autoSave : {false, true}) {
        SCOPED_TRACE(autoSave);
        SetGlobal(opt::global::AutoSaveOptions, autoSave);
        // Without this the close would ask about the connected tabs.
        SetGlobal(opt::global::ShowConfirmDisconnectDialog, 0);
        doc_ = std::make_unique<TermDoc>();
        doc_->SetWindow(&window_);
        doc_->SetServices(&services_);
        const YUnknownPointer<SessionConfig> first = MakeConfig(u"First");
        // The passes use different names because the database outlives the document: a session
        // saved under a shared name in one pass could be found in the other.
        const std::u16string name = autoSave ? u"SavedTab" : u"UnsavedTab";
        const YUnknownPointer<SessionConfig> second = MakeConfig(name);
        OpenFirst(*first.Get());
        AddTab(*second.Get());
        EXPECT_TRUE(doc_->CanCloseFrame(nullptr));
        // Looks at the second tab's session only. "UnsavedTab" must be absent after the first pass
        // and "SavedTab" present after the second.
        EXPECT_EQ(SessionDatabase::Exists(ToYUnicodeString(name)), autoSave);
    }
}

TEST_F(TermDocConnectTest, AWindowThatGoesWhileATabConnectsEndsItsLocalProgram) {
    const YUnknownPointer<SessionConfig> work = MakeConfig(u"Work");
    OpenFirst(*work.Get());
    ASSERT_TRUE(doc_->Connector().ConnectInTab(*work.Get(), true, u""));
    TermSession& connecting = *doc_->GetActiveSession();
    // Its connection has started and told nothing yet.
    ASSERT_EQ(connecting.GetConnectionState(), kTermStateNotConnected);
    // This reference keeps the stream alive beyond the document, so the program's end cannot come
    // from the stream's last release; the closing window has to bring it about.
    const YUnknownPointer<TermStream> stream = connecting.GetStream();
    // Only the pipe stream knows its process, which is why this test keeps the fixture's own
    // protocol instead of choosing Telnet.
    auto* pipe = dynamic_cast<PipeTermStream*>(stream.Get());
    ASSERT_NE(pipe, nullptr);
    const int program = pipe->GetProcessId();
    // Signal 0 sends nothing and only asks whether the process exists. It still succeeds for one
    // that has ended but was not reaped, so its failure after the reset proves both.
    ASSERT_EQ(::kill(program, 0), 0);

    doc_.reset();

    // Ended and reaped within the window's end.
    EXPECT_NE(::kill(program, 0), 0);
}

TEST_F(TermDocConnectTest, ATabClosedWhileItsReconnectWasQueuedIsSkipped) {
    SetGlobal(opt::global::SerializeConnections, true);
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Queued");
    // A reconnect reads the session again from the database.
    ASSERT_TRUE(SessionDatabase(false).Save(config.Get(), true));
    OpenFirst(*config.Get());
    AddTab(*config.Get());
    AddTab(*config.Get());
    // Each tab has to be down before ReconnectAll, and the state may arrive with a later message,
    // so every disconnect is waited for.
    for (int i = 0; i < 3; ++i) {
        TermSession& session = *doc_->GetSessionAt(i);
        session.Disconnect();
        ASSERT_TRUE(WaitForState(session, kTermStateNotConnected));
    }
    // Held by pointer because removing the tab between them moves the third session from index 2
    // to 1.
    TermSession* first = doc_->GetSessionAt(0);
    TermSession* third = doc_->GetSessionAt(2);
    doc_->States().ReconnectAll();  // the first now, the others as states change
    // Takes the second tab away while its reconnect still waits for the first to come up.
    doc_->Tabs().RemoveSessionAt(1);
    EXPECT_TRUE(PumpMessagesUntil(
        [&] {
            return first->GetConnectionState() == kTermStateConnected &&
                   third->GetConnectionState() == kTermStateConnected;
        },
        10000));
    // The queue went past the removed tab to the third and did not open the second again.
    EXPECT_EQ(doc_->GetSessionCount(), 2);
}

TEST_F(TermDocConnectTest, ReconnectAllAfterAConfirmedDisconnectAllReconnectsEveryTab) {
    // The same steps must work whether the reconnects start together or one after the other.
    for (bool serial : {false, true}) {
        SCOPED_TRACE(serial);
        SetGlobal(opt::global::SerializeConnections, serial);
        doc_ = std::make_unique<TermDoc>();
        doc_->SetWindow(&window_);
        doc_->SetServices(&services_);
        const YUnknownPointer<SessionConfig> config = MakeConfig(u"Everyone");
        ASSERT_TRUE(SessionDatabase(false).Save(config.Get(), true));
        OpenFirst(*config.Get());
        AddTab(*config.Get());
        // A new recorder for each pass, so the single question counted below belongs to that pass.
        RecordingUserPrompts prompts;
        prompts.answers = {platform::IDOK};
        doc_->Closing().DisconnectAll();
        EXPECT_EQ(prompts.lines.size(), 1u);
        // Both tabs must be seen down before the reconnect, so that the count of 2 afterwards
        // cannot come from the old connections.
        ASSERT_TRUE(PumpMessagesUntil([&] { return doc_->CountConnected() == 0; }, 10000));
        doc_->States().ReconnectAll();
        EXPECT_TRUE(PumpMessagesUntil([&] { return doc_->CountConnected() == 2; }, 10000))
            << doc_->CountConnected();
    }
}

// Disconnect All asks in a box the user can switch off: its check box sets "Suppress
// Disconnect All Prompt", after which nothing is asked; only the affirmative answer
// disconnects.
TEST_F(TermDocConnectTest, DisconnectAllAsksUntilTheUserSwitchesTheQuestionOff) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Everyone");
    OpenFirst(*config.Get());
    AddTab(*config.Get());
    RecordingUserPrompts prompts;
    // Declining must change nothing: both tabs stay connected and the option stays 0.
    prompts.answers = {platform::IDCANCEL};
    doc_->Closing().DisconnectAll();
    EXPECT_EQ(prompts.lines,
              std::vector<std::string>{"optional Disconnect all connected sessions?\n\n"});
    EXPECT_EQ(doc_->CountConnected(), 2);
    EXPECT_EQ(GetGlobalConfig()->Get(opt::global::SuppressDisconnectAllPrompt), 0);

    prompts.answers = {platform::IDOK};
    // Ticks the box's check box along with the OK answer, which sets the option to 1.
    prompts.tickOptional = true;
    doc_->Closing().DisconnectAll();
    EXPECT_EQ(GetGlobalConfig()->Get(opt::global::SuppressDisconnectAllPrompt), 1);
    ASSERT_TRUE(PumpMessagesUntil([&] { return doc_->CountConnected() == 0; }, 10000));
    doc_->States().ReconnectAll();
    ASSERT_TRUE(PumpMessagesUntil([&] { return doc_->CountConnected() == 2; }, 10000));
    doc_->Closing().DisconnectAll();
    // The third call adds no line to the two recorded, the declined question and the agreed one,
    // and still disconnects both tabs.
    EXPECT_EQ(prompts.lines.size(), 2u);
    EXPECT_TRUE(PumpMessagesUntil([&] { return doc_->CountConnected() == 0; }, 10000));
}

// A session that joins a window as a tab takes the first tab's geometry: when its own
// differs, the user is told so, unless "Suppress Different Geometry Dialog" is set, which the
// box's check box sets.
TEST_F(TermDocConnectTest, ATabOfAnotherGeometryIsNotedUntilTheNoticeIsSwitchedOff) {
    // Each row changes one setting of the joining session, so a notice can be traced to that
    // setting; the first row changes none and expects none.
    const struct {
        const char* name;
        std::function<void(SessionConfig&)> change;
        bool noted;
    } cases[] = {
        {"the same geometry", [](SessionConfig&) {}, false},
        {"more rows", [](SessionConfig& c) { c.Set(opt::Rows, 30); }, true},
        {"more columns", [](SessionConfig& c) { c.Set(opt::Cols, 132); }, true},
        {"another font",
         [](SessionConfig& c) {
             YLogFont font = c.Get(opt::NormalFont);
             font.SetFaceName(u"Another Face");
             c.Set(opt::NormalFont, font);
         },
         true},
        {"the narrow font", [](SessionConfig& c) { c.Set(opt::UseNarrowFont, true); }, true},
        {"another resize mode", [](SessionConfig& c) { c.Set(opt::ResizeMode, 1); }, true},
    };
    // This session stays the first tab through every row and is the one compared with, whatever
    // the tabs that joined later look like.
    const YUnknownPointer<SessionConfig> first = MakeConfig(u"First");
    OpenFirst(*first.Get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const YUnknownPointer<SessionConfig> joining = MakeConfig(u"Joining");
        c.change(*joining.Get());
        // Starts with no lines, so the count is that of this row alone.
        RecordingUserPrompts prompts;
        // Joined tabs are not closed between rows, so the check is for one more than before, not
        // for a fixed number.
        const int tabs = doc_->GetSessionCount();
        doc_->Connector().ConnectSession(*joining.Get(), true, true);
        EXPECT_EQ(prompts.lines.size(), c.noted ? 1u : 0u);
        EXPECT_EQ(doc_->GetSessionCount(), tabs + 1);  // it joins all the same
    }
    // Switched off by its check box: no more notices.
    const YUnknownPointer<SessionConfig> tall = MakeConfig(u"Tall");
    tall->Set(opt::Rows, 40);
    RecordingUserPrompts prompts;
    // The first join shows the notice and, through the ticked box, switches it off. The second
    // join has the same 40 rows but adds no line, so one stays recorded.
    prompts.tickOptional = true;
    doc_->Connector().ConnectSession(*tall.Get(), true, true);
    EXPECT_EQ(GetGlobalConfig()->Get(opt::global::SuppressDifferentGeometryDialog), 1);
    doc_->Connector().ConnectSession(*tall.Get(), true, true);
    EXPECT_EQ(prompts.lines.size(), 1u);
}

TEST_F(TermDocConnectTest, ANewWindowStartsBesideThisOneOrWhereTheSessionSaysWhenItKeepsItsOwn) {
    protocol_ = u"Telnet";
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Placed");
    OpenFirst(*config.Get());
    TermSession& session = *doc_->GetActiveSession();
    doc_->Moves().CloneInNewWindow(session);
    // With a position of its own in the session, the document passes none, recorded as "-", where
    // the first clone gave 122 72.
    config->Set(opt::UsePosition, true);
    doc_->Moves().CloneInNewWindow(session);
    // Switched off again so that only the saved window state can decide where the third clone
    // goes.
    config->Set(opt::UsePosition, false);
    SetGlobal(opt::global::SaveSessionWindowState, 1);
    platform::WINDOWPLACEMENT saved{};
    // The Windows structure carries its own size, which has to be filled in before it is used.
    saved.length = sizeof(saved);
    // The fields are left, top, right and bottom. The recorded call shows the first two, 300 and
    // 200.
    saved.rcNormalPosition = {300, 200, 900, 700};
    config->Set(opt::WindowPlacement, saved);
    doc_->Moves().CloneInNewWindow(session);
    EXPECT_EQ(services_.calls,
              (std::vector<std::string>{"window 1 122 72", "window 1 -", "window 1 300 200"}));
}

TEST_F(TermDocConnectTest, SessionsChosenTogetherInABusyWindowOpenInOneNewWindow) {
    protocol_ = u"Telnet";
    const YUnknownPointer<SessionConfig> busy = MakeConfig(u"Busy");
    OpenFirst(*busy.Get());
    std::vector<YUnknownPointer<ISessionConfig>> chosen;
    for (const char16_t* name : {u"A", u"B", u"C"}) {
        chosen.emplace_back(MakeConfig(name).Get());
    }
    // Not asked for as tabs, the three leave the busy window alone: one new window takes all of
    // them, and this one keeps its single tab.
    doc_->Connector().OpenChosenSessions(chosen, false);
    ASSERT_EQ(services_.windows.size(), 1u);
    EXPECT_EQ(services_.windows.front().size(), 3u);
    EXPECT_EQ(doc_->GetSessionCount(), 1);

    // In a tab they open here, each in a tab of its own; one that cannot connect is told
    // and the others still open.
    chosen[1]->GetTermConnectConfig()->SetHostname(u"");
    int told = 0;
    // Counts only the box that names session "B" and answers OK to any other as well. It refers to
    // the local counter, so it is removed right after the call.
    platform::SetModalResponder([&](const platform::ModalPrompt& prompt) -> std::optional<int> {
        told += prompt.text.find(u"Cannot connect to session \"B\"") != std::u16string::npos;
        return platform::IDOK;
    });
    doc_->Connector().OpenChosenSessions(chosen, true);
    platform::SetModalResponder(nullptr);
    EXPECT_EQ(told, 1);
    // The busy tab with A and C makes three. B leaves no empty tab behind, so C follows A
    // directly, at index 2.
    EXPECT_EQ(doc_->GetSessionCount(), 3);
    EXPECT_EQ(Title(1), "A");
    EXPECT_EQ(Title(2), "C");
}

// Another start's sessions: in a window that shows only its initial session the first one
// takes its place and the rest become tabs; in a window with a session of its own each one
// becomes a tab. Every one carries the line's tab name when it gave one.
TEST_F(TermDocConnectTest, HandedOverSessionsFillAFreshWindowThenOpenAsNamedTabs) {
    protocol_ = u"Telnet";
    const struct {
        bool ownSession;  // a session was opened into the window before
        const char16_t* tabName;
        std::vector<std::string> titles;
    } cases[] = {
        {false, u"", {"A", "B"}},
        {false, u"Work", {"Work", "Work"}},
        {true, u"", {"Own", "A", "B"}},
        {true, u"Work", {"Own", "Work", "Work"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DocUtf8(c.tabName) + (c.ownSession ? " own session" : " fresh"));
        // Window and services are declared before the document, so they are destroyed after it and
        // the pointers it was given stay valid for its whole life.
        RecordingDocumentWindow window;
        RecordingDocumentServices services;
        TermDoc doc;
        doc.SetWindow(&window);
        doc.SetServices(&services);
        // A fresh window shows its initial session, opened from no line of its own.
        const YUnknownPointer<SessionConfig> own =
            c.ownSession ? MakeConfig(u"Own") : MakeConfig(u"Initial", u"");
        doc.SetOpeningConfig(*own.Get());
        if (c.ownSession) {
            // Only in the rows with an own session is anything opened; in the others the document
            // has no more than its opening configuration.
            ASSERT_TRUE(doc.Connector().OpenSession(*own.Get(), nullptr, false));
            ASSERT_TRUE(WaitForState(*doc.GetSessionAt(0), kTermStateConnected));
        }
        const YUnknownPointer<SessionConfig> a = MakeConfig(u"A");
        const YUnknownPointer<SessionConfig> b = MakeConfig(u"B");
        // The recording services hold the sessions and tab name that stand for the line; the
        // line's text below is not what decides the result.
        services.handOver.configs = {YUnknownPointer<ISessionConfig>(a.Get()),
                                     YUnknownPointer<ISessionConfig>(b.Get())};
        services.handOver.tabName = c.tabName;
        EXPECT_TRUE(doc.Connector().OpenHandedOverCommandLine(u"/T /S A /S B"));
        std::vector<std::string> titles;
        for (int i = 0; i < doc.GetSessionCount(); ++i) {
            titles.push_back(DocUtf8(doc.GetSessionAt(i)->Window().GetTitle()));
        }
        // In a fresh window A replaces the initial session, giving A, B; with an own session the
        // titles are Own, A, B. A tab name replaces the titles of the handed-over sessions but not
        // that of "Own".
        EXPECT_EQ(titles, c.titles);
        // The labels shown by the window must agree with the sessions' titles, in the same order.
        EXPECT_EQ(window.labels, c.titles);
    }
    // A line with nothing to open leaves the window as it is, and is still taken.
    doc_->SetOpeningConfig(*MakeConfig(u"Initial", u"").Get());
    EXPECT_TRUE(doc_->Connector().OpenHandedOverCommandLine(u"/T"));
    // The one session is the initial one, which has no tab label in the window.
    EXPECT_EQ(doc_->GetSessionCount(), 1);
    EXPECT_TRUE(window_.labels.empty());
}

// Sessions another start chose for a new window: it opens where the first one would place
// a window of its own.
TEST_F(TermDocConnectTest, SessionsForANewWindowPlaceItByTheFirstFound) {
    protocol_ = u"Telnet";
    OpenFirst(*MakeConfig(u"Here").Get());
    // The new window is asked for by session names alone, so A and B have to be in the database to
    // be found.
    SessionDatabase database;
    for (const char16_t* name : {u"A", u"B"}) {
        ASSERT_TRUE(database.Save(MakeConfig(name).Get(), true)) << DocUtf8(name);
    }
    // The unknown name is passed over and the other two still open, recorded as a window of 2
    // sessions.
    EXPECT_TRUE(doc_->Connector().OpenSessionsInNewWindow({u"Missing", u"A", u"B"}));
    // With no name found the call returns false and asks for no window, so the list below holds a
    // single entry.
    EXPECT_FALSE(doc_->Connector().OpenSessionsInNewWindow({u"Missing"}));
    EXPECT_EQ(services_.calls, (std::vector<std::string>{"window 2 122 72"}));
}

// Adds a second document with its own window and services to take the sessions that the first one
// gives up. A test carries the record between them by hand: it takes it from the first document's
// services and passes its session to AdoptSession.
class TermDocMoveTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        other_ = std::make_unique<TermDoc>();
        other_->SetWindow(&otherWindow_);
        other_->SetServices(&otherServices_);
    }
    void TearDown() override {
        // The document goes first, while the window and services it points to still exist and
        // before the base fixture is torn down.
        other_.reset();
        DocumentTest::TearDown();
    }

    RecordingDocumentWindow otherWindow_;
    RecordingDocumentServices otherServices_;
    std::unique_ptr<TermDoc> other_;
};

TEST_F(TermDocMoveTest, AMovedSessionKeepsItsConnectionAndTakesTheNewWindowsGeometry) {
    const YUnknownPointer<SessionConfig> source = MakeConfig(u"Moving");
    OpenFirst(*source.Get());
    TermSession& moving = AddTab(*source.Get());
    // Kept to compare later: the moved session must still hold this very stream, not a new
    // connection of the same kind.
    const YUnknownPointer<TermStream> connection = moving.GetStream();
    moving.GetScreen().WriteFormatted(u"kept\r\n");

    const YUnknownPointer<SessionConfig> tall = MakeConfig(u"Tall");
    // Differs from the moved session's rows, so the 30 seen after the move can only come from this
    // window.
    tall->Set(opt::Rows, 30);
    other_->SetOpeningConfig(*tall.Get());
    ASSERT_TRUE(other_->Connector().OpenSession(*tall.Get(), nullptr, false));
    ASSERT_TRUE(WaitForState(*other_->GetSessionAt(0), kTermStateConnected));
    // Gives the target an area of its own size, since a session is resized only when its area
    // changes.
    otherWindow_.clientWidth = 800;
    otherWindow_.clientHeight = 600;

    // The first argument is the index of the dragged tab.
    doc_->Moves().OnTabDropped(1, 1, 42);
    ASSERT_EQ(services_.moves.size(), 1u);
    std::unique_ptr<SessionMoveRecord> record = std::move(services_.moves.front());
    EXPECT_EQ(record->sourceFrame, nullptr);  // the source keeps its other tab
    EXPECT_EQ(doc_->GetSessionCount(), 1);
    EXPECT_EQ(doc_->IndexOfSession(moving), -1);

    // The record still holds the session while the new window takes it. After the record is
    // released, the session lives on through its new document.
    other_->Moves().AdoptSession(*record->session.Get(), record->position);
    record.reset();
    ASSERT_EQ(other_->GetSessionCount(), 2);
    // The same object has moved over, not a copy opened from its configuration.
    EXPECT_EQ(other_->GetSessionAt(1), &moving);
    EXPECT_EQ(other_->GetActiveSession(), &moving);
    EXPECT_EQ(moving.GetStream().Get(), connection.Get());
    EXPECT_TRUE(moving.IsConnected());
    EXPECT_EQ(moving.GetScreen().GetRows(), 30);
    EXPECT_NE(DocUtf8(moving.Window().GetTitle()).find("Moving"), std::string::npos);
    EXPECT_EQ(otherWindow_.labels.back(), DocUtf8(moving.Window().GetTitle()));
}

TEST_F(TermDocMoveTest, AMovedSessionIsResizedOnlyWhenItsAreaChangesSize) {
    struct Case {
        const char* name;
        int width;  // of the window that takes the session; the source is 640 by 480
        bool maximized;
        int rows;
        int columns;
        bool scrollbackFromTarget;
    };
    // Heights are equal, so the width alone decides. At 640 the session keeps 24 by 80; at 800 it
    // takes 30 by 100 from the opening configuration; in a maximised window it takes the 40 by 120
    // of the tab already shown.
    const Case cases[] = {
        {"an area of the same size keeps the session's rows and columns", 640, false, 24, 80,
         false},
        {"another size gives the opening configuration's", 800, false, 30, 100, true},
        {"a maximised window gives the size its tabs show", 800, true, 40, 120, true},
    };
    window_.clientWidth = 640;
    window_.clientHeight = 480;
    const YUnknownPointer<SessionConfig> source = MakeConfig(u"Moving");
    OpenFirst(*source.Get());
    const YUnknownPointer<SessionConfig> tall = MakeConfig(u"Tall");
    tall->Set(opt::Rows, 30);
    tall->Set(opt::Cols, 100);
    tall->Set(opt::Scrollback, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TermSession& moving = AddTab(*source.Get());
        // Confirms the starting size, so a result of 24 rows means the session was left alone.
        ASSERT_EQ(moving.GetScreen().GetRows(), 24);
        const int scrollback = moving.GetScreen().GetScrollbackCapacity();
        // The session must not start at 200, or the check below could not tell whether the
        // target's scrollback was taken.
        ASSERT_NE(scrollback, 200);
        RecordingDocumentWindow targetWindow;
        targetWindow.clientWidth = c.width;
        targetWindow.clientHeight = 480;
        targetWindow.maximized = c.maximized;
        RecordingDocumentServices targetServices;
        TermDoc target;
        target.SetWindow(&targetWindow);
        target.SetServices(&targetServices);
        target.SetOpeningConfig(*tall.Get());
        ASSERT_TRUE(target.Connector().OpenSession(*tall.Get(), nullptr, false));
        TermSession& shown = *target.GetSessionAt(0);
        ASSERT_TRUE(WaitForState(shown, kTermStateConnected));
        // Makes the shown tab differ from the 30 by 100 of its configuration, so the result tells
        // which of the two the moved session followed.
        shown.Resize(40, 120, 200, false);

        doc_->Moves().OnTabDropped(1, 1, 42);
        ASSERT_EQ(services_.moves.size(), 1u);
        const std::unique_ptr<SessionMoveRecord> record = std::move(services_.moves.front());
        // Emptied for the next row, which again expects a single record. The moved tab has left,
        // so the next one added is at index 1 again.
        services_.moves.clear();
        target.Moves().AdoptSession(*record->session.Get(), record->position);
        EXPECT_EQ(moving.GetScreen().GetRows(), c.rows);
        EXPECT_EQ(moving.GetScreen().GetColumns(), c.columns);
        EXPECT_EQ(moving.GetScreen().GetScrollbackCapacity(),
                  c.scrollbackFromTarget ? 200 : scrollback);
        EXPECT_TRUE(moving.IsConnected());
    }
}

TEST_F(TermDocMoveTest, DraggingTheOnlyTabClosesTheSourceWindow) {
    // A made-up handle that the test only compares; it shows that the record names this window.
    window_.frame = reinterpret_cast<platform::HWND>(0x1234);
    const YUnknownPointer<SessionConfig> source = MakeConfig(u"Only");
    OpenFirst(*source.Get());
    doc_->Moves().OnTabDropped(0, 0, 42);
    ASSERT_EQ(services_.moves.size(), 1u);
    // The only tab is leaving, so the record carries the source's frame, which is null when other
    // tabs remain.
    EXPECT_EQ(services_.moves.front()->sourceFrame, window_.frame);
    // The source shows its placeholder until it closes.
    ASSERT_EQ(doc_->GetSessionCount(), 1);
    EXPECT_FALSE(doc_->GetSessionAt(0)->IsConnected());

    // A window that opened nothing takes the session in place of its placeholder.
    const YUnknownPointer<SessionConfig> fresh = MakeConfig(u"Fresh");
    other_->SetOpeningConfig(*fresh.Get());
    // Position 3 lies past the end, but the session takes the place of the placeholder and ends up
    // as the only tab, at index 0.
    other_->Moves().AdoptSession(*services_.moves.front()->session.Get(), 3);
    ASSERT_EQ(other_->GetSessionCount(), 1);
    EXPECT_TRUE(other_->GetSessionAt(0)->IsConnected());
    // Taking over a session counts as having opened one, although OpenSession was not called on
    // this window.
    EXPECT_TRUE(FindDocumentRole<IScriptWindow>(other_.get())->WasOpened());
}

TEST_F(TermDocMoveTest, EveryDropCarriesItsOwnRecord) {
    const YUnknownPointer<SessionConfig> source = MakeConfig(u"Pair");
    OpenFirst(*source.Get());
    TermSession* first = &AddTab(*source.Get());
    TermSession* second = &AddTab(*source.Get());
    // Two drops before either window took its session: neither record replaces the other.
    doc_->Moves().OnTabDropped(2, 0, 42);
    // The higher index was dropped first, so the other session is still at index 1.
    doc_->Moves().OnTabDropped(1, 0, 43);
    ASSERT_EQ(services_.moves.size(), 2u);
    EXPECT_EQ(services_.moves[0]->session.Get(), second);
    EXPECT_EQ(services_.moves[1]->session.Get(), first);
    other_->SetOpeningConfig(*source.Get());
    // The first session adopted replaces the placeholder and the second is added to it, which
    // makes two tabs and not three.
    for (const auto& record : services_.moves) {
        other_->Moves().AdoptSession(*record->session.Get(), 0);
    }
    EXPECT_EQ(other_->GetSessionCount(), 2);
    EXPECT_TRUE(first->IsConnected());
    EXPECT_TRUE(second->IsConnected());
}

TEST_F(TermDocMoveTest, ATabThatCannotReachItsWindowComesBack) {
    // Makes the services refuse the move, so the document has to take back the tab it was giving
    // up.
    services_.acceptMoves = false;
    const YUnknownPointer<SessionConfig> source = MakeConfig(u"Back");
    OpenFirst(*source.Get());
    TermSession& moving = AddTab(*source.Get());
    doc_->Moves().OnTabDropped(1, 0, 42);
    EXPECT_EQ(services_.CountReports(0xE100004B), 1);
    EXPECT_EQ(doc_->GetSessionCount(), 2);
    // It returns to the index it was dragged from, still connected, and the failure is reported
    // once.
    EXPECT_EQ(doc_->IndexOfSession(moving), 1);
    EXPECT_TRUE(moving.IsConnected());
}

}  // namespace
