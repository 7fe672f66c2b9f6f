// Test support for terminal sessions: the window side recorded (document, view,
// application, one text line per call), a connection double whose answers the test sets,
// protocol-table rows whose factory makes the connection a test asks for, and a fixture
// with a configuration folder installed as the default store.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/config/session_config.h"
#include "profile/ini_file_store.h"
#include "terminal/emulation/testing/recording_printer_stream.h"
#include "terminal/session/term_session.h"

// The window side of a session, recording what the session asks of it.
class RecordingTermDoc : public ITermDoc {
public:
    bool IsClosing() override { return false; }
    void SwitchColumns(int) override {}
    void PrintScreen() override { calls.emplace_back("print screen"); }
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter() override { return nullptr; }
    std::u16string ExpandTitleBar(std::u16string_view title) override {
        return std::u16string(title);
    }
    void OnTitleChanged() override { calls.emplace_back("title changed"); }
    bool IsActiveSession() override { return active; }
    void SetFrameTitle(std::u16string_view) override {}
    std::intptr_t ShellOpen(std::u16string_view) override { return 42; }
    void RunScript(std::u16string_view) override {}
    bool IsTraceOn() override { return traceOn; }
    // "state N TEXT code HEX".
    void OnSessionStateChanged(TermSession& session, int state, const std::u16string& text,
                               const IReportMessageParams& report) override;
    void CloseSessionTab(TermSession&) override { calls.emplace_back("close tab"); }
    void OpenChannelTab(TermSession&, int, int) override { calls.emplace_back("open channel"); }
    // Each page printer records its job in printJobs.
    std::shared_ptr<IPrinterStream> CreatePagePrinter() override;

    bool active = true;
    bool traceOn = false;
    std::vector<std::string> calls;
    std::vector<int> states;
    std::vector<std::shared_ptr<RecordedPrintJob>> printJobs;
};

class RecordingTermView : public ITermView {
public:
    bool HasFrame() override { return true; }
    void ShowCursor(bool show) override {
        calls.emplace_back(show ? "show cursor" : "hide cursor");
    }
    void SetFrameIcon(int) override {}
    void FlashFrame() override { calls.emplace_back("flash"); }
    void RemoveTimedSession(TermSession&) override { calls.emplace_back("untimed"); }
    void SendFrameMessage(platform::UINT message, platform::WPARAM wParam,
                          platform::LPARAM) override {
        calls.push_back("frame " + std::to_string(message) + " " + std::to_string(wParam));
    }
    void SetStatusBarText(const std::u16string&) override {}

    std::vector<std::string> calls;
};

class RecordingTermApp : public ITermApp {
public:
    void DispatchOneNotification() override {}
    bool HasDefaultPrinter() override { return false; }
    bool OpenUrlInBrowser(std::u16string_view) override { return false; }
    platform::DWORD LaunchProgram(const std::vector<std::u16string>&) override { return 0; }
    int SelectPrinter(std::u16string_view, int, int, int) override { return 0; }
    std::string GetVersionText() override { return "6.0.1.42"; }
    void RunModalLoop(const std::function<bool()>& whileTrue) override;
    // Answers saveFileAnswer and records "save TITLE".
    std::u16string AskSaveFile(const std::u16string& title, const std::u16string& button,
                               const std::u16string& filter) override;
    // "message TEXT" and "report HEX".
    void ShowMessage(const std::u16string& text) override;
    void ReportToUser(const IReportMessageParams& report) override;

    std::u16string saveFileAnswer;
    // Called once per round of a modal loop (it must end the pause at some point).
    std::function<void()> onModalRound;
    std::vector<std::string> calls;
};

// A connection whose answers the test sets and which records what the session calls.
class FakeTermStream : public TermStream {
public:
    bool Connect() override;
    void Disconnect() override { calls.emplace_back("disconnect"); }
    int Write(const char* bytes, int count) override;
    bool IsWriteBlocked(int) override { return !canSend; }
    bool CanSend() override { return canSend; }
    void SendKeepAlive() override { calls.emplace_back("keepalive"); }
    TermStream* OpenChannel(ITermSession*) override;

    // Appends received bytes as the connection would.
    void Receive(std::string_view bytes) {
        GetBuffer().Append(bytes.data(), static_cast<int>(bytes.size()));
    }

    bool connectAnswer = true;
    bool canSend = true;
    bool channelAnswer = true;
    std::string written;
    std::vector<std::string> calls;
};

// The protocol rows of the tests: "FakeProto" makes a FakeTermStream (the last one is
// kept in LastFakeStream), "PipeProto" the connection of SetPipeConnection. Added once.
void AddTestProtocolRows();
FakeTermStream* LastFakeStream();
// Whether the fake connections made from now on can start (true unless set).
void SetFakeConnectAnswer(bool answer);
void SetPipeConnection(std::function<TermStream*(ITermSession*)> factory);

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
    // Connects through the protocol and reports states 4 and 2.
    FakeTermStream& ConnectFake();
    // The screen's row as text.
    std::string Row(int row);
    // Runs the idle work once.
    void Idle() { session_->DoIdleWork(); }

    RecordingTermDoc document_;
    RecordingTermView view_;
    RecordingTermApp app_;
    YUnknownPointer<SessionConfig> config_;
    YUnknownPointer<TermSession> session_;

private:
    std::unique_ptr<YIniFileStoreFactory> factory_;
};
