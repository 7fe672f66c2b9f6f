// Test support for terminal sessions: a connection double whose answers the test sets,
// protocol-table rows whose factory makes the connection a test asks for, and a fixture
// with a configuration folder installed as the default store and the session's window
// recorded (RecordingSessionHost).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/config/session_config.h"
#include "profile/ini_file_store.h"
#include "terminal/session/term_session.h"
#include "terminal/session/testing/recording_session_host.h"

// A connection whose answers the test sets and which records what the session calls.
class FakeTermStream : public TermStream {
public:
    bool Connect() override;
    // Records "disconnect"; with closeOnDisconnect the session then hears the close it
    // asked for, as a connection reports it.
    void Disconnect() override;
    int Write(const char* bytes, int count) override;
    bool IsWriteBlocked(int) override { return !canSend; }
    bool CanSend() override { return canSend; }
    void SendKeepAlive() override { calls.emplace_back("keepalive"); }
    TermStream* OpenChannel(ITermSession*) override;
    bool CanOpenChannel() override { return canOpenChannel; }
    // The transformer the session handed over.
    using TermStream::GetTransformer;

    // Appends received bytes as the connection would.
    void Receive(std::string_view bytes) {
        GetBuffer().Append(bytes.data(), static_cast<int>(bytes.size()));
    }

    // The session the connection was made for.
    ITermSession* session = nullptr;
    // Consumption notices that reached the connection (once the test dispatched them).
    int consumedNotices = 0;
    bool connectAnswer = true;
    bool canSend = true;
    bool channelAnswer = true;
    bool canOpenChannel = false;
    bool closeOnDisconnect = false;
    std::string written;
    std::vector<std::string> calls;

protected:
    platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM,
                               platform::LPARAM) override {
        consumedNotices += message == kTermStreamConsumedNotice ? 1 : 0;
        return 0;
    }
};

// The protocol rows of the tests: "FakeProto" makes a FakeTermStream (the last one is
// kept in LastFakeStream), "PipeProto" the connection of SetPipeConnection. Added once.
void AddTestProtocolRows();
FakeTermStream* LastFakeStream();
// Whether the fake connections made from now on can start (true unless set).
void SetFakeConnectAnswer(bool answer);
void SetPipeConnection(std::function<TermStream*(ITermSession*)> factory);

// A logon list of expect/send pairs (hide: the send is a secret).
struct LogonPair {
    const char16_t* expect;
    const char16_t* send;
    bool hide = false;
};
ExpectSendList LogonList(std::initializer_list<LogonPair> pairs);

// "text" as UTF-8 from UTF-16.
std::string SessionTestUtf8(std::u16string_view text);

// A configuration folder installed as the default store, the recorded window side and a
// session of 24 x 80 whose terminal protocol is the fixture's.
class SessionFixture : public TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new session over `config` (null: a fresh "Test" configuration of `protocol`).
    void MakeSession(const char16_t* protocol = u"FakeProto", SessionConfig* config = nullptr);
    // The session is closed down, as its window does when it lets a session go (its
    // connection ends), and released once its connection's last events reached it.
    void EndSession();
    // Connects through the protocol and reports states 4 and 2.
    FakeTermStream& ConnectFake();
    // The screen's row as text.
    std::string Row(int row);
    // Runs the idle work once.
    void Idle() { session_->DoIdleWork(); }
    // The session as its connection calls it.
    ITermSession& Face() { return *session_.Get(); }

    RecordingSessionHost host_;
    YUnknownPointer<SessionConfig> config_;
    YUnknownPointer<TermSession> session_;

private:
    std::unique_ptr<YIniFileStoreFactory> factory_;
};
