// Test support for terminal sessions.
#include "terminal/session/tests/session_test_support.h"

#include <cstdio>
#include <filesystem>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_table.h"
#include "platform/text.h"
#include "profile/profile_store.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

FakeTermStream*& LastFake() {
    static FakeTermStream* stream = nullptr;
    return stream;
}

std::function<TermStream*(ITermSession*)>& PipeFactory() {
    static std::function<TermStream*(ITermSession*)> factory;
    return factory;
}

bool& FakeConnectAnswer() {
    static bool answer = true;
    return answer;
}

TermStream* MakeFakeConnection(ITermSession*) {
    auto* stream = new FakeTermStream();
    stream->connectAnswer = FakeConnectAnswer();
    LastFake() = stream;
    return stream;
}

TermStream* MakePipeConnection(ITermSession* session) {
    return PipeFactory() ? PipeFactory()(session) : nullptr;
}

YIniFileStoreFactory*& InstalledSessionStore() {
    static YIniFileStoreFactory* factory = nullptr;
    return factory;
}

std::string HexCode(platform::DWORD code) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", code);
    return text;
}

}  // namespace

std::string SessionTestUtf8(std::u16string_view text) {
    return platform::FromUtf16(std::u16string(text), platform::CP_UTF8);
}

void RecordingTermDoc::OnSessionStateChanged(TermSession&, int state, const std::u16string& text,
                                             const IReportMessageParams& report) {
    states.push_back(state);
    calls.push_back("state " + std::to_string(state) + " " + SessionTestUtf8(text) + " code " +
                    HexCode(report.GetCode()));
}

std::shared_ptr<IPrinterStream> RecordingTermDoc::CreatePagePrinter() {
    printJobs.push_back(std::make_shared<RecordedPrintJob>());
    return std::make_shared<RecordingPrinterStream>(printJobs.back(),
                                                    RecordingPrinterStream::CsiEndSequences());
}

void RecordingTermApp::RunModalLoop(const std::function<bool()>& whileTrue) {
    calls.emplace_back("modal loop");
    for (int round = 0; round < 100 && whileTrue(); ++round) {
        if (onModalRound) {
            onModalRound();
        }
    }
}

std::u16string RecordingTermApp::AskSaveFile(const std::u16string& title, const std::u16string&,
                                             const std::u16string&) {
    calls.push_back("save " + SessionTestUtf8(title));
    return saveFileAnswer;
}

void RecordingTermApp::ShowMessage(const std::u16string& text) {
    calls.push_back("message " + SessionTestUtf8(text));
}

void RecordingTermApp::ReportToUser(const IReportMessageParams& report) {
    calls.push_back("report " + HexCode(report.GetCode()));
}

bool FakeTermStream::Connect() {
    calls.emplace_back("connect");
    return connectAnswer;
}

int FakeTermStream::Write(const char* bytes, int count) {
    if (!canSend) {
        return 0;
    }
    written.append(bytes, static_cast<std::size_t>(count));
    return count;
}

TermStream* FakeTermStream::OpenChannel(ITermSession*) {
    calls.emplace_back("open channel");
    return channelAnswer ? new FakeTermStream() : nullptr;
}

void AddTestProtocolRows() {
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
    session_ = YUnknownPointer<TermSession>();
    config_ = YUnknownPointer<SessionConfig>();
    LastFake() = nullptr;
    SetFakeConnectAnswer(true);
    SetPipeConnection(nullptr);
    ResetGlobalConfig();
    SetProfileStoreFactoryGetter(nullptr);
    InstalledSessionStore() = nullptr;
}

void SessionFixture::MakeSession(const char16_t* protocol, SessionConfig* config) {
    if (config == nullptr) {
        config_.Attach(new SessionConfig(YUnicodeString(u"Test"), nullptr));
        config_->SetTerminalProtocol(protocol);
    } else {
        config_ = config;
    }
    TermSession::Host host{&document_, &view_, &app_};
    session_.Attach(new TermSession(host, config_.Get(), 24, 80));
}

FakeTermStream& SessionFixture::ConnectFake() {
    EXPECT_TRUE(session_->Connect());
    FakeTermStream* stream = LastFakeStream();
    session_->OnConnectionStateChanged(kTermStateSettingUp, YUnicodeString(), nullptr);
    session_->OnConnectionStateChanged(kTermStateConnected, YUnicodeString(), nullptr);
    return *stream;
}

std::string SessionFixture::Row(int row) {
    return RenderLine(session_->GetScreen(), row);
}
