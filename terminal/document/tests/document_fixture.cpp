// Test support for window documents.
#include "terminal/document/tests/document_fixture.h"

#include <filesystem>

#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_database.h"
#include "platform/text.h"
#include "profile/profile_store.h"
#include "terminal/session/testing/leftover_programs.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"

namespace {

// The settings of a "RLogin" session: a host, a port and a user, kept for this run.
class DocPipeConfig final : public ConnectConfig {
public:
    ConnectConfig* Clone(ICommonConfig*) const override { return new DocPipeConfig(*this); }
    // A config without a host counts as unable to connect, so a test has to set one first.
    int CanConnect() const override { return host_.IsEmpty() ? 0 : 1; }
    YUnicodeString GetHostname() const override { return host_; }
    void SetHostname(const char16_t* host) override { host_ = host; }
    int GetPort() const override { return 2323; }
    YUnicodeString GetUsername() const override { return YUnicodeString(u"tester"); }

private:
    YUnicodeString host_;
};

// Both arguments are ignored, so nothing is read from the store and a new config starts without a
// host.
ConnectConfig* MakeDocPipeConfig(YProfileKey*, ICommonConfig*) {
    return new DocPipeConfig();
}

TermStream* MakeDocPipeConnection(ITermSession* session) {
    // The program does nothing but stay alive for ten minutes, so the connection does not end by
    // itself during a test. TearDown checks that none is left running.
    return new PipeTermStream(session, std::vector<std::string>{"sleep", "600"});
}

// A connection whose states the test reports through the session's face: it comes up at
// once and, asked to disconnect, reports the close the session asked for.
class ScriptedStream final : public TermStream {
public:
    // The pointer holds no reference, so the stream does not keep its session alive.
    explicit ScriptedStream(ITermSession* session) : session_(session) {}
    // Both states are reported before this returns, so the session has heard that it is connected
    // without any message being pumped.
    bool Connect() override {
        session_->OnConnectionStateChanged(kTermStateSettingUp, YUnicodeString(), nullptr);
        session_->OnConnectionStateChanged(kTermStateConnected, YUnicodeString(), nullptr);
        return true;
    }
    void Disconnect() override {
        if (!closed_) {
            // Set before the report, so a second Disconnect, even one made while the session
            // handles the close, reports nothing more.
            closed_ = true;
            session_->OnConnectionClosed(nullptr, kTermCloseRequested);
        }
    }
    int Write(const char* bytes, int count) override {
        // Every byte is accepted at once and kept in order; DocumentTest::Sent reads the result.
        written.append(bytes, static_cast<std::size_t>(count));
        return count;
    }
    bool IsWriteBlocked(int) override { return false; }
    bool CanSend() override { return true; }
    // The host ends the connection: the session hears it once, as a plug-in tells it.
    void HostCloses(platform::DWORD code) {
        // Set first, so a Disconnect the session makes in answer does not report a second close.
        closed_ = true;
        // The session may lose its other references while it handles the close, so one is held
        // until the call returns.
        const YUnknownPointer<ITermSession> hold(session_);
        YReportMessageParams report(code);
        // Code 0 stands for a close without a message and passes null. The second argument is 0,
        // not kTermCloseRequested, which tells this close from one the session asked for.
        session_->OnConnectionClosed(code != 0 ? &report : nullptr, 0);
    }

    // What the session sent.
    std::string written;

private:
    ITermSession* session_;
    bool closed_ = false;
};

// Returns the pointer by reference, so SetUp and TearDown can assign to it. The store getter
// captures nothing and finds the current test's factory here.
YIniFileStoreFactory*& InstalledDocumentStore() {
    static YIniFileStoreFactory* factory = nullptr;
    return factory;
}

}  // namespace

// The stream's type is private to this source, so other test code gets it as a plain TermStream.
TermStream* MakeScriptedConnection(ITermSession* session) {
    return new ScriptedStream(session);
}

std::string DocUtf8(std::u16string_view text) {
    return platform::FromUtf16(std::u16string(text), platform::CP_UTF8);
}

void RecordingDocumentWindow::AddTab(const std::u16string& label, int image) {
    labels.push_back(DocUtf8(label));
    Note("add-tab " + DocUtf8(label) + " " + std::to_string(image));
    // The hook runs after the label and the call are recorded, so it sees the new tab in both.
    if (onAddTab) {
        onAddTab();
    }
}

void RecordingDocumentWindow::InsertTab(int index, const std::u16string& label, int image) {
    labels.insert(
        labels.begin() + std::min<std::size_t>(static_cast<std::size_t>(index), labels.size()),
        DocUtf8(label));
    Note("insert-tab " + std::to_string(index) + " " + DocUtf8(label) + " " +
         std::to_string(image));
}

void RecordingDocumentWindow::RemoveTab(int index) {
    // An index out of range leaves the labels alone, but the call is noted all the same, so a test
    // can see it.
    if (index >= 0 && static_cast<std::size_t>(index) < labels.size()) {
        labels.erase(labels.begin() + index);
    }
    Note("remove-tab " + std::to_string(index));
}

void RecordingDocumentWindow::SetTabText(int index, const std::u16string& text) {
    if (index >= 0 && static_cast<std::size_t>(index) < labels.size()) {
        labels[static_cast<std::size_t>(index)] = DocUtf8(text);
    }
    Note("tab-text " + std::to_string(index) + " " + DocUtf8(text));
}

void RecordingDocumentWindow::SetTabImage(int index, int image) {
    Note("tab-image " + std::to_string(index) + " " + std::to_string(image));
}

void RecordingDocumentWindow::SetWindowText(const std::u16string& text) {
    Note("title " + DocUtf8(text));
}

void RecordingDocumentWindow::SetStatusPaneText(platform::UINT paneId, const std::u16string& text) {
    Note("pane " + std::to_string(paneId) + " " + DocUtf8(text));
}

void RecordingDocumentWindow::SelectButtonMap(const std::u16string& name) {
    Note("button-map " + DocUtf8(name));
}

void RecordingDocumentWindow::SetAccelerators(const std::vector<platform::ACCEL>& entries) {
    // The whole table is kept for tests that look at single entries; the noted line has only its
    // size.
    accelerators = entries;
    Note("accelerators " + std::to_string(entries.size()));
}

namespace {

// Answers are used up in the order the test queued them. An empty queue acts like a cancelled
// dialog, and an answer that is not ok is used up too but leaves allSessions and password
// unchanged.
bool TakePasswordAnswer(std::deque<RecordingDocumentWindow::PasswordAnswer>& answers,
                        bool& allSessions, YUnicodeString& password) {
    if (answers.empty()) {
        return false;
    }
    const RecordingDocumentWindow::PasswordAnswer answer = answers.front();
    answers.pop_front();
    if (answer.ok) {
        allSessions = answer.allSessions;
        password = ToYUnicodeString(answer.password);
    }
    return answer.ok;
}

}  // namespace

bool RecordingDocumentWindow::AskLockPassword(bool& allSessions, YUnicodeString& password) {
    // Noted before the answer is taken, so the line shows the value the document proposed, not the
    // one the answer puts in its place.
    Note(std::string("ask-lock ") + (allSessions ? "1" : "0"));
    return TakePasswordAnswer(passwordAnswers, allSessions, password);
}

bool RecordingDocumentWindow::AskUnlockPassword(bool& allSessions, YUnicodeString& password) {
    Note(std::string("ask-unlock ") + (allSessions ? "1" : "0"));
    return TakePasswordAnswer(passwordAnswers, allSessions, password);
}

std::vector<std::string> RecordingDocumentWindow::Matching(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : calls) {
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix: "tab-" finds "tab-text 0 a" but not "remove-tab 0".
        if (line.rfind(prefix, 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

bool RecordingDocumentServices::StartWindow(std::vector<QueuedSessionDescriptor> queue,
                                            const WindowPlacement& placement, bool) {
    // A queue of two sessions placed at 10, 20 gives "window 2 10 20", and without a placement
    // "window 2 -". The size is read before the queue is moved away below.
    calls.push_back("window " + std::to_string(queue.size()) + " " +
                    (placement.given
                         ? std::to_string(placement.left) + " " + std::to_string(placement.top)
                         : std::string("-")));
    // Keeping the queue also keeps its live sessions referenced until TearDown closes them down.
    windows.push_back(std::move(queue));
    return true;
}

bool RecordingDocumentServices::PostTabMove(platform::DWORD threadId,
                                            std::unique_ptr<SessionMoveRecord>& record) {
    calls.push_back("post " + std::to_string(threadId));
    // A refused move returns before the record is taken, so the caller still owns the session in
    // it. After an accepted one the caller's pointer is empty.
    if (!acceptMoves) {
        return false;
    }
    moves.push_back(std::move(record));
    return true;
}

void RecordingDocumentServices::Report(const YReportMessageParams& report) {
    reports.push_back(report.GetCode());
    // The texts are copied, since the report belongs to the caller. Each report adds one entry to
    // both reports and inserts, so the same index finds its code and its texts.
    std::vector<std::u16string> texts;
    for (int i = 0; i < report.GetInsertCount(); ++i) {
        texts.emplace_back(report.GetInserts()[i]);
    }
    inserts.push_back(std::move(texts));
}

int RecordingDocumentServices::CountReports(platform::DWORD code) const {
    return static_cast<int>(std::count(reports.begin(), reports.end(), code));
}

void DocumentTest::SetUp() {
    TempFolderTest::SetUp();
    std::filesystem::create_directories(Native("config"));
    factory_ = std::make_unique<YIniFileStoreFactory>(Path("config"));
    // The store is put in place before the global config is reset and the document is made, so
    // neither meets the store of an earlier test.
    InstalledDocumentStore() = factory_.get();
    SetProfileStoreFactoryGetter(
        []() -> YProfileStoreFactory* { return InstalledDocumentStore(); });
    ResetGlobalConfig();
    // The static initializer runs once per process while SetUp runs for each test, so the shared
    // protocol table gets these rows only once.
    static const bool added = [] {
        // The scripted row comes first: a session read back from the store without a
        // protocol of its own gets it.
        ConnectProtocolTableElement row;
        row.protocolName = u"Telnet";
        row.productId = 1;  // a protocol of the terminal program
        row.createConfig = MakeDocPipeConfig;
        row.createConnection = MakeScriptedConnection;
        GetConnectProtocolTable().Add(row);
        // The row is used again: productId and createConfig carry over, and only the name and the
        // connection differ.
        row.protocolName = u"RLogin";
        row.createConnection = MakeDocPipeConnection;
        GetConnectProtocolTable().Add(row);
        return true;
    }();
    static_cast<void>(added);
    doc_ = std::make_unique<TermDoc>();
    doc_->SetWindow(&window_);
    doc_->SetServices(&services_);
}

void DocumentTest::TearDown() {
    // The document goes first, while the window, the services and the store it was given still
    // exist.
    doc_.reset();
    // Sessions that left for other windows end as those windows end them.
    for (const std::unique_ptr<SessionMoveRecord>& move : services_.moves) {
        // A test may have taken a record out of the list and left a null pointer, or emptied its
        // session.
        if (move != nullptr && move->session.IsValid()) {
            move->session->CloseDown(false);
        }
    }
    for (const std::vector<QueuedSessionDescriptor>& queue : services_.windows) {
        for (const QueuedSessionDescriptor& descriptor : queue) {
            if (descriptor.liveSession.IsValid()) {
                descriptor.liveSession->CloseDown(false);
            }
        }
    }
    // The references are dropped only after every session has been closed down.
    services_.moves.clear();
    services_.windows.clear();
    // Connections that were ending deliver their last events before the store goes.
    PumpMessagesFor(50);
    // Checked after the pumping, so programs that were just told to end have had time to go.
    EXPECT_EQ(EndLeftoverPrograms(), std::vector<int>()) << "local programs outlived the window";
    ResetGlobalConfig();
    // The getter is taken out before the pointer it reads is cleared.
    SetProfileStoreFactoryGetter(nullptr);
    InstalledDocumentStore() = nullptr;
}

YUnknownPointer<SessionConfig> DocumentTest::MakeConfig(const std::u16string& name,
                                                        const std::u16string& host) {
    YUnknownPointer<SessionConfig> config;
    // Attach takes over the reference the new object starts with, so the returned pointer is its
    // only owner.
    config.Attach(new SessionConfig(ToYUnicodeString(name), nullptr));
    config->SetTerminalProtocol(protocol_.c_str());
    config->GetTermConnectConfig()->SetHostname(host.c_str());
    return config;
}

bool DocumentTest::WaitForState(TermSession& session, int state) {
    // Messages are pumped during the wait, so events that come through the queue can still change
    // the state. The result is false if the state is not reached in time.
    return PumpMessagesUntil([&] { return session.GetConnectionState() == state; }, 5000);
}

void DocumentTest::OpenFirst(SessionConfig& config) {
    doc_->SetOpeningConfig(config);
    // A failed ASSERT leaves only this helper, and the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_TRUE(doc_->Connector().OpenSession(config, nullptr, false));
    ASSERT_TRUE(WaitForState(*doc_->GetSessionAt(0), kTermStateConnected));
}

TermSession& DocumentTest::AddTab(SessionConfig& config) {
    // EXPECT is used because ASSERT needs a function that returns void, and this one returns the
    // session. The new tab must have become the active one, as that is where the session is taken
    // from.
    EXPECT_TRUE(doc_->Connector().ConnectInTab(config, true, u""));
    TermSession& session = *doc_->GetActiveSession();
    EXPECT_TRUE(WaitForState(session, kTermStateConnected));
    return session;
}

std::string DocumentTest::Sent(TermSession& session) {
    const YUnknownPointer<TermStream> stream = session.GetStream();
    auto* scripted = dynamic_cast<ScriptedStream*>(stream.Get());
    // A session without a scripted stream gives an empty string, the same as one that sent
    // nothing.
    return scripted != nullptr ? scripted->written : std::string();
}

void DocumentTest::HostCloses(TermSession& session, platform::DWORD code) {
    // The reference keeps the stream alive while its own HostCloses runs, even if the session lets
    // go of it on the close.
    const YUnknownPointer<TermStream> stream = session.GetStream();
    if (auto* scripted = dynamic_cast<ScriptedStream*>(stream.Get())) {
        scripted->HostCloses(code);
        return;
    }
    // A session without a connection (a placeholder) hears the close all the same.
    const YUnknownPointer<TermSession> hold(&session);
    YReportMessageParams report(code);
    static_cast<ITermSession&>(session).OnConnectionClosed(code != 0 ? &report : nullptr, 0);
}

std::string DocumentTest::Title(int index) {
    // The index must name an existing tab, as the session is used without a check.
    return DocUtf8(doc_->GetSessionAt(index)->Window().GetTitle());
}
