// Test support for terminal sessions.
#include "terminal/session/tests/session_test_support.h"

#include <filesystem>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_table.h"
#include "platform/text.h"
#include "profile/profile_store.h"
#include "terminal/emulation/testing/render_stream.h"
#include "terminal/session/testing/leftover_programs.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"

namespace {

// How long a closed-down session's pipe connection gets to deliver its last events.
constexpr int kSessionEndMilliseconds = 10000;

// The slot is returned by reference, so the same function both reads and assigns it. It owns
// nothing: the stream belongs to whoever holds a reference to it, and the fixture's teardown sets
// the slot back to null.
FakeTermStream*& LastFake() {
    static FakeTermStream* stream = nullptr;
    return stream;
}

// An installed factory stays for the whole process until it is replaced. Tests pass lambdas that
// capture their locals by reference, so teardown has to empty it before the next test connects.
std::function<TermStream*(ITermSession*)>& PipeFactory() {
    static std::function<TermStream*(ITermSession*)> factory;
    return factory;
}

bool& FakeConnectAnswer() {
    static bool answer = true;
    return answer;
}

TermStream* MakeFakeConnection(ITermSession* session) {
    auto* stream = new FakeTermStream();
    stream->session = session;
    // The answer is copied when the connection is made. A later SetFakeConnectAnswer changes new
    // connections, not this one.
    stream->connectAnswer = FakeConnectAnswer();
    LastFake() = stream;
    return stream;
}

TermStream* MakePipeConnection(ITermSession* session) {
    // With no factory set, the row still exists but yields a null connection.
    return PipeFactory() ? PipeFactory()(session) : nullptr;
}

// The store getter installed in SetUp is a lambda without captures, so it can reach the fixture's
// factory only through a static.
YIniFileStoreFactory*& InstalledSessionStore() {
    static YIniFileStoreFactory* factory = nullptr;
    return factory;
}

}  // namespace

std::string SessionTestUtf8(std::u16string_view text) {
    return platform::FromUtf16(std::u16string(text), platform::CP_UTF8);
}

bool FakeTermStream::Connect() {
    calls.emplace_back("connect");
    return connectAnswer;
}

void FakeTermStream::Disconnect() {
    calls.emplace_back("disconnect");
    // The close is reported from inside Disconnect, before it returns, so the session is
    // re-entered while it is still making the call.
    if (closeOnDisconnect && session != nullptr) {
        session->OnConnectionClosed(nullptr, kTermCloseRequested);
    }
}

int FakeTermStream::Write(const char* bytes, int count) {
    // A blocked write accepts nothing and leaves no trace, so "written" holds exactly the bytes
    // reported as taken.
    if (!canSend) {
        return 0;
    }
    written.append(bytes, static_cast<std::size_t>(count));
    return count;
}

TermStream* FakeTermStream::OpenChannel(ITermSession*) {
    calls.emplace_back("open channel");
    // A channel gets no session and does not become the last fake, so closeOnDisconnect has no
    // effect on it unless a test fills in its session.
    return channelAnswer ? new FakeTermStream() : nullptr;
}

ExpectSendList LogonList(std::initializer_list<LogonPair> pairs) {
    ExpectSendList items;
    for (const LogonPair& pair : pairs) {
        ExpectSendItem item;
        item.expect = YUnicodeString(pair.expect);
        item.send = YUnicodeString(pair.send);
        item.hide = pair.hide;
        items.push_back(item);
    }
    return items;
}

void AddTestProtocolRows() {
    // The initializer of a static runs once per process, while SetUp calls this for each test.
    // Without it, every test would add both rows again.
    static const bool added = [] {
        ConnectProtocolTable& table = GetConnectProtocolTable();
        ConnectProtocolTableElement fake;
        fake.protocolName = u"FakeProto";
        fake.createConnection = MakeFakeConnection;
        table.Add(fake);
        ConnectProtocolTableElement pipe;
        pipe.protocolName = u"PipeProto";
        pipe.createConnection = MakePipeConnection;
        table.Add(pipe);
        return true;
    }();
    (void)added;
}

FakeTermStream* LastFakeStream() {
    return LastFake();
}

void SetFakeConnectAnswer(bool answer) {
    FakeConnectAnswer() = answer;
}

void SetPipeConnection(std::function<TermStream*(ITermSession*)> factory) {
    PipeFactory() = std::move(factory);
}

void SessionFixture::SetUp() {
    TempFolderTest::SetUp();
    std::filesystem::create_directories(Native("config"));
    factory_ = std::make_unique<YIniFileStoreFactory>(Path("config"));
    InstalledSessionStore() = factory_.get();
    SetProfileStoreFactoryGetter([]() -> YProfileStoreFactory* { return InstalledSessionStore(); });
    ResetGlobalConfig();
    AddTestProtocolRows();
}

void SessionFixture::TearDown() {
    // The session has to end first: the check after it counts any program still running as a
    // leftover.
    EndSession();
    EXPECT_EQ(EndLeftoverPrograms(), std::vector<int>())
        << "local programs outlived their sessions";
    config_ = YUnknownPointer<SessionConfig>();
    LastFake() = nullptr;
    SetFakeConnectAnswer(true);
    SetPipeConnection(nullptr);
    ResetGlobalConfig();
    // The getter goes before the pointer it reads, so it never hands out null. The factory itself
    // dies with the fixture, after both.
    SetProfileStoreFactoryGetter(nullptr);
    InstalledSessionStore() = nullptr;
}

void SessionFixture::EndSession() {
    if (!session_.IsValid()) {
        return;
    }
    // CloseDown makes the session let go of its connection. This reference keeps the stream alive
    // so that it can still be asked whether its end was reported.
    const YUnknownPointer<TermStream> stream = session_->GetStream();
    session_->CloseDown(false);
    session_ = YUnknownPointer<TermSession>();
    // The cast gives null for a fake connection, which therefore ends without any wait.
    if (auto* pipe = dynamic_cast<PipeTermStream*>(stream.Get())) {
        PumpMessagesUntil([&] { return pipe->HasReportedEnd(); }, kSessionEndMilliseconds);
    }
}

void SessionFixture::MakeSession(const char16_t* protocol, SessionConfig* config) {
    if (config == nullptr) {
        config_.Attach(new SessionConfig(YUnicodeString(u"Test"), nullptr));
        config_->SetTerminalProtocol(protocol);
    } else {
        // A given configuration is used as it is: the protocol argument is ignored here, so the
        // caller must have set the protocol in it.
        config_ = config;
    }
    session_.Attach(new TermSession(&host_, config_.Get(), 24, 80));
}

FakeTermStream& SessionFixture::ConnectFake() {
    EXPECT_TRUE(session_->Connect());
    // Read after Connect, because connecting is what makes the stream. The reference returned does
    // not keep it alive; a test that looks at it after the session lets go must hold its own
    // pointer.
    FakeTermStream* stream = LastFakeStream();
    Face().OnConnectionStateChanged(kTermStateSettingUp, YUnicodeString(), nullptr);
    Face().OnConnectionStateChanged(kTermStateConnected, YUnicodeString(), nullptr);
    return *stream;
}

std::string SessionFixture::Row(int row) {
    return RenderLine(session_->GetScreen(), row);
}
