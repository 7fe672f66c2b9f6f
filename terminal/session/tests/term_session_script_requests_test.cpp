// Every request a script makes of its session, answered by a session of the test protocol
// in a window of two tabs (a document stand-in), while connected, without a connection and
// while the connection is still being set up; and the moves of a script between the tabs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "platform/framework/modal_responder.h"
#include "platform/printing/print_backend.h"
#include "platform/printing/recording_print_backend.h"
#include "platform/window/message_clock.h"
#include "platform/window/message_queue.h"
#include "terminal/scripting/script_reply.h"
#include "terminal/scripting/script_request.h"
#include "terminal/session/host/script_command_line.h"
#include "terminal/session/host/script_window.h"
#include "terminal/session/host/session_opening.h"
#include "terminal/session/host/settings_in_window.h"
#include "terminal/session/host/tab_closing.h"
#include "terminal/session/host/tab_selection.h"
#include "terminal/session/script_request_support.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

// The reply channel of a script: keeps what is posted.
class RequestTableChannel : public IScriptThread {
public:
    void PostReply(std::unique_ptr<ScriptReply> reply) override {
        replies.push_back(std::move(reply));
    }
    void PostError(std::unique_ptr<ScriptException> error) override {
        errors.push_back(std::move(error));
    }
    // Destroys the posted objects together with the sessions they refer to, so a reply does not
    // keep a session of a finished case in use.
    void Clear() {
        replies.clear();
        errors.clear();
    }

    std::vector<std::unique_ptr<ScriptReply>> replies;
    std::vector<std::unique_ptr<ScriptException>> errors;
};

// A window's document of the given tabs that records what scripts ask of it, under its own
// role and the roles the scripts find on it.
class RequestTableDocument : public NullScriptWindow,
                             public ITabSelection,
                             public NullTabClosing,
                             public NullSettingsInWindow,
                             public NullSessionOpening,
                             public NullScriptCommandLine {
public:
    int GetSessionCount() override { return static_cast<int>(tabs.size()); }
    // Indexes here start at 0, while a script's GetTab counts from 1. GetTab 2 therefore answers
    // the tab at index 1, and 0 and 3 are refused in a window of two tabs.
    TermSession* GetSessionAt(int index) override {
        return index >= 0 && index < GetSessionCount() ? tabs[static_cast<std::size_t>(index)]
                                                       : nullptr;
    }
    // Compares addresses and returns -1 for a session that is in no tab, which is how a stranger
    // to the window is recognised.
    int IndexOfSession(const TermSession& session) override {
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            if (tabs[i] == &session) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    bool IsActiveSession(const TermSession& session) override { return &session == tabs.front(); }
    // Answers the last tab, so a tab that HandleTabRequest appends becomes the active one at once.
    TermSession* GetActiveSession() override { return tabs.empty() ? nullptr : tabs.back(); }
    void ActivateSession(TermSession& session) override {
        calls.push_back("activate " + std::to_string(IndexOfSession(session)));
    }
    void SetTabText(TermSession& session, const std::u16string& text) override {
        calls.push_back("tab text " + std::to_string(IndexOfSession(session)) + " " +
                        SessionTestUtf8(text));
    }
    void CloseTabAt(int index) override { calls.push_back("close " + std::to_string(index)); }
    void QueueConnectInTab(ISessionConfig&) override { calls.push_back("queue in tab"); }
    // Returns false after recording the call; the request is still expected to be answered with a
    // reply and not with an error.
    bool ApplySessionSettings(TermSession& session) override {
        calls.push_back("apply " + std::to_string(IndexOfSession(session)));
        return false;
    }
    // Stands in for opening a tab: it appends newTab when a test has set one, and otherwise only
    // records the request. It returns true in both cases, so success alone does not mean that a
    // tab was added.
    bool HandleTabRequest(TermSession&, int code, ISessionConfig*) override {
        calls.push_back("tab request " + std::to_string(code));
        if (newTab != nullptr) {
            tabs.push_back(newTab);
        }
        return true;
    }
    // The answer is the same for every prompt. The password flag is visible only in the recorded
    // call, which gets the word hidden at its end.
    bool PromptForText(const std::u16string& prompt, const std::u16string&, const std::u16string&,
                       bool password, std::u16string& answer) override {
        calls.push_back("prompt " + SessionTestUtf8(prompt) + (password ? " hidden" : ""));
        answer = u"typed";
        return true;
    }
    bool GetClipboardText(const std::u16string& format, std::u16string& text,
                          IReportMessageParams&) override {
        text = u"clip " + format;
        return true;
    }
    bool SetClipboardText(const std::u16string& text, IReportMessageParams&) override {
        calls.push_back("clipboard " + SessionTestUtf8(text));
        return true;
    }
    std::vector<std::u16string> GetScriptArguments() override { return {u"one", u"two"}; }
    // Hands out the prepared configurations without parsing the arguments. With none prepared it
    // returns false, which a script sees as an invalid session.
    bool ReadConnectArguments(const std::u16string& arguments,
                              std::vector<YUnknownPointer<ISessionConfig>>& configs) override {
        calls.push_back("read " + SessionTestUtf8(arguments));
        for (const YUnknownPointer<ISessionConfig>& config : connectConfigs) {
            configs.push_back(config);
        }
        return !connectConfigs.empty();
    }

    // The pointers do not own the sessions. They are valid only while the fixture or the test
    // holds those sessions, and MakeWindow fills the list anew for the next window.
    std::vector<TermSession*> tabs;
    std::vector<std::string> calls;
    // The tab a request for a new tab makes (null: none).
    TermSession* newTab = nullptr;
    // The sessions connect arguments name.
    std::vector<YUnknownPointer<ISessionConfig>> connectConfigs;
};

// The state the connection is in when the request is submitted. MakeWindow turns each value into a
// real session in that state.
enum class Link { kConnected, kDisconnected, kSettingUp };
// kFrozen and kPending both mean no answer yet, for different reasons. A frozen request is held by
// the sink and has not been carried out, while a pending one has started and left a waiting
// command or a running transfer behind.
enum class Answer { kReply, kError, kFrozen, kPending };

struct RequestCase {
    const char* name;
    int code;
    // A function and not a finished request, because Submit takes the request over and because
    // some requests need sessions that exist only after MakeWindow.
    std::function<std::unique_ptr<ScriptRequest>()> request;
    Link link;
    Answer answer;
    platform::DWORD error = 0;
    // Looked for anywhere in the message rather than compared with all of it, so a row can name
    // just the part that identifies the error.
    std::u16string errorPart = {};
    // Checks the reply (kReply).
    std::function<void(const ScriptReply&)> check = {};
};

// For codes that take no argument. The function itself is callable and returns a null request, so
// the loop can call it for every row alike.
std::function<std::unique_ptr<ScriptRequest>()> None() {
    return [] { return std::unique_ptr<ScriptRequest>(); };
}
std::function<std::unique_ptr<ScriptRequest>()> Number(platform::LONG value) {
    return [value] { return std::make_unique<IntegerRequest>(value); };
}
// The arguments are captured by value, as the returned function is called long after this one has
// returned; each call builds a separate request.
std::function<std::unique_ptr<ScriptRequest>()> ConnectTo(std::u16string arguments) {
    return [arguments] { return std::make_unique<ConnectAndWaitRequest>(true, arguments); };
}
std::function<std::unique_ptr<ScriptRequest>()> Text(std::u16string text) {
    return [text] { return std::make_unique<SingleStringRequest>(text); };
}

class SessionScriptRequestTableTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // Every box is answered with 6 without being shown. The MessageBox row expects exactly
        // this number back, so the two have to change together.
        previous_ = platform::SetModalResponder(
            [](const platform::ModalPrompt&) -> std::optional<int> { return 6; });
        // The window chooses printers (RecordingSessionHost); "Laser" is the printer in use.
        previousPrinters_ =
            platform::SetPrintBackend(std::make_shared<platform::RecordingPrintBackend>(
                std::vector<std::u16string>{u"Laser"}));
    }
    // EndWindow normally releases other_ already; this covers a test that stopped at a failed
    // assertion. It happens before the printers and the responder are put back, so the session
    // ends in the surroundings it ran in.
    void TearDown() override {
        other_ = YUnknownPointer<TermSession>();
        platform::SetPrintBackend(previousPrinters_);
        platform::SetModalResponder(previous_);
        SessionFixture::TearDown();
    }

    // The session as a window's first tab beside a second, its link as asked.
    void MakeWindow(Link link) {
        MakeSession();
        // The download folder is the test's own folder, so a transfer that a request starts
        // creates its file there.
        config_->Set(opt::DownloadDirectory, Path(""));
        other_.Attach(new TermSession(&host_, config_.Get(), 24, 80));
        document_.tabs = {session_.Get(), other_.Get()};
        host_.document = &document_;
        if (link == Link::kConnected) {
            stream_ = YUnknownPointer<TermStream>(&ConnectFake());
            // The rows for a connected session count on this text. After ab the cursor is in
            // column 3, counted from 1. Reading columns 1 to 5 gives ab and three blanks with Get,
            // while Get2 drops the blanks and ends the row with CR LF.
            stream_->GetBuffer().Append("ab", 2);
            Idle();
        } else if (link == Link::kSettingUp) {
            ASSERT_TRUE(session_->Connect());
            stream_ = YUnknownPointer<TermStream>(LastFakeStream());
            // Connecting the fake stream alone does not leave the session in this state, so the
            // state change is reported by hand, the way a stream would report it.
            Face().OnConnectionStateChanged(kTermStateSettingUp, YUnicodeString(), nullptr);
        }
        ASSERT_TRUE(session_->Script().GetSink().Create());
        session_->Script().SetScriptReplyChannel(&channel_);
    }
    // Sends the request and then empties the message queue, so whatever the queued messages lead
    // to has been posted when Submit returns. It does not wait for later messages: a request that
    // needs more time is still open afterwards, and the frozen and pending rows rely on that.
    void Submit(bool blocking, int code, std::unique_ptr<ScriptRequest> request) {
        ASSERT_TRUE(session_->Script().GetSink().Submit(
            blocking ? kScriptBlockingRequest : kScriptImmediateRequest, code, std::move(request)));
        platform::MSG m{};
        while (platform::PeekMessageW(&m, nullptr, 0, 0, platform::PM_REMOVE)) {
            platform::DispatchMessageW(&m);
        }
    }
    // The pending command and the channel are detached before the sessions go, so a session being
    // torn down has no script left to answer. The document is unhooked before the sessions its
    // tabs point at are released. The records are cleared last, which also removes whatever the
    // teardown itself added.
    void EndWindow() {
        session_->Script().SetPendingCommand(nullptr);
        session_->Script().SetScriptReplyChannel(nullptr);
        host_.document = nullptr;
        stream_ = YUnknownPointer<TermStream>();
        other_ = YUnknownPointer<TermSession>();
        session_ = YUnknownPointer<TermSession>();
        channel_.Clear();
        document_.calls.clear();
    }
    platform::IUnknown* Unknown(TermSession* session) {
        // Going through ITermSession picks one fixed base for the conversion. The checks compare
        // addresses, so both sides have to name the same base of the session.
        return static_cast<ITermSession*>(session);
    }

    RequestTableDocument document_;
    RequestTableChannel channel_;
    YUnknownPointer<TermSession> other_;
    YUnknownPointer<TermStream> stream_;
    platform::ModalResponder previous_;
    std::shared_ptr<platform::PrintBackend> previousPrinters_;
};

}  // namespace

TEST_F(SessionScriptRequestTableTest, EveryRequestIsAnsweredOrRefusedAsItsConnectionAllows) {
    // This path is only named and never created, while upload.txt is written below. The rows for
    // missing files use the first and those that must get past the file check use the second.
    const std::string missing = Native("missing.txt");
    WriteBytes("upload.txt", "data");
    const std::u16string upload = platform::ToUtf16(Native("upload.txt"), platform::CP_UTF8);
    const std::u16string absent = platform::ToUtf16(missing, platform::CP_UTF8);
    // Builds a check that owns its expected text. The value is captured by copy, because the check
    // is stored in the table and runs after this call has returned.
    auto isText = [](std::u16string text) {
        return [text](const ScriptReply& r) { EXPECT_EQ(r.text, text); };
    };
    auto isNumber = [](int value) {
        return [value](const ScriptReply& r) { EXPECT_EQ(r.integer, value); };
    };
    auto isFlag = [](bool value) {
        return [value](const ScriptReply& r) { EXPECT_EQ(r.boolean, value); };
    };
    // A row gives the request, the state of the connection and the expected outcome. The same
    // request often appears under several states: CurrentRow, for example, is refused without a
    // connection and frozen while it is being set up. Requests about the window, the arguments or
    // the clipboard are answered without any connection. The functions capture the fixture and not
    // its sessions, since those are made anew for each row.
    const RequestCase cases[] = {
        {"GetScriptTab",
         kRequestGetScriptTab,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         [this](const ScriptReply& r) { EXPECT_EQ(r.session.Get(), Unknown(session_.Get())); }},
        {"GetTab 2",
         kRequestGetTab,
         Number(2),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         [this](const ScriptReply& r) { EXPECT_EQ(r.session.Get(), Unknown(other_.Get())); }},
        {"GetTab 0", kRequestGetTab, Number(0), Link::kDisconnected, Answer::kError, 0xE11D0010,
         u"Tab index 0 out of range"},
        {"GetTab 3", kRequestGetTab, Number(3), Link::kDisconnected, Answer::kError, 0xE11D0010,
         u"Tab index 3 out of range"},
        {"Index",
         kRequestTabIndex,
         [this] { return std::make_unique<TermSessionRequest>(Unknown(other_.Get())); },
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isNumber(1)},
        {"ActivePrinter put", kRequestPutActivePrinter, Text(u"Laser"), Link::kDisconnected,
         Answer::kReply},
        {"ActivePrinter get",
         kRequestGetActivePrinter,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isText(u"Laser")},
        {"Version",
         kRequestVersion,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isText(u"6.0.1.42")},
        {"GetTabCount",
         kRequestGetTabCount,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isNumber(2)},
        {"ZModemUploadAscii put", kRequestPutZModemUploadAscii, Number(5), Link::kDisconnected,
         Answer::kReply},
        {"ZModemUploadAscii get",
         kRequestGetZModemUploadAscii,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isFlag(true)},
        {"AddToZModemUploadList", kRequestAddToZModemUploadList, Text(upload), Link::kDisconnected,
         Answer::kReply},
        {"AddToZModemUploadList missing", kRequestAddToZModemUploadList, Text(absent),
         Link::kDisconnected, Answer::kError, 0xE11D000C, u"does not exist"},
        {"SendXModem", kRequestSendXModem, Text(absent), Link::kConnected, Answer::kError,
         0xE11D000C, u"FileTransfer.SendXmodem"},
        {"SendXModem without connection", kRequestSendXModem, Text(upload), Link::kDisconnected,
         Answer::kError, kScriptErrorNotConnected, u"FileTransfer.SendXmodem: not connected"},
        {"SendXModem while set up", kRequestSendXModem, Text(upload), Link::kSettingUp,
         Answer::kFrozen},
        {"ReceiveXModem with a folder", kRequestReceiveXModem, Text(u"../up"), Link::kConnected,
         Answer::kError, 0xE11D0001, u"should not include path information"},
        {"ReceiveXModem", kRequestReceiveXModem, Text(u"down.bin"), Link::kConnected,
         Answer::kPending},
        {"Arguments.Count",
         kRequestArgumentCount,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isNumber(2)},
        {"GetArg 1",
         kRequestGetArg,
         Number(1),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isText(u"two")},
        {"GetArg -1", kRequestGetArg, Number(-1), Link::kDisconnected, Answer::kError, 0xE11D0001,
         u"Arguments.GetArg: invalid argument index: -1"},
        {"Window.Active",
         kRequestWindowActive,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isFlag(false)},
        {"Window.State",
         kRequestWindowState,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isNumber(0)},
        {"Prompt",
         kRequestPrompt,
         [] {
             // The reply text typed comes from the document's PromptForText, which shows that the
             // prompt was passed on to the window and its answer carried back.
             auto r = std::make_unique<DlgPromptRequest>();
             r->prompt = u"Name?";
             r->password = true;
             return r;
         },
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isText(u"typed")},
        {"MessageBox",
         kRequestMessageBox,
         [] {
             // The expected 6 is what the responder in SetUp returns; it is not worked out from
             // the buttons asked for here.
             auto r = std::make_unique<DlgMessageBoxRequest>();
             r->prompt = u"Go on?";
             r->buttons = 4;
             return r;
         },
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isNumber(6)},
        {"Connected",
         kRequestConnected,
         None(),
         Link::kConnected,
         Answer::kReply,
         0,
         {},
         isFlag(true)},
        {"Connected without",
         kRequestConnected,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isFlag(false)},
        {"LocalAddress", kRequestLocalAddress, None(), Link::kConnected, Answer::kReply},
        {"LocalAddress without", kRequestLocalAddress, None(), Link::kDisconnected, Answer::kError,
         kScriptErrorNotConnected, u"Session.LocalAddress"},
        {"RemotePort while set up", kRequestRemotePort, None(), Link::kSettingUp, Answer::kFrozen},
        {"LogFileName put", kRequestPutLogFileName, Text(u"/tmp/x.log"), Link::kDisconnected,
         Answer::kReply},
        {"Logging",
         kRequestLogging,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isFlag(false)},
        {"Path",
         kRequestSessionPath,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isText(u"Test")},
        {"Config",
         kRequestSessionConfig,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         [this](const ScriptReply& r) { EXPECT_EQ(r.session.Get(), Unknown(session_.Get())); }},
        {"Connect again while connected", kRequestConnect, ConnectTo(u""), Link::kConnected,
         Answer::kError, kScriptErrorConnectFailed},
        {"Connect to others while connected", kRequestConnect, ConnectTo(u"/S Other"),
         Link::kConnected, Answer::kError, 0xE11D0016, u"Session.Connect: already connected"},
        {"Connect to arguments naming nothing", kRequestConnect, ConnectTo(u"/S Nothing"),
         Link::kDisconnected, Answer::kError, 0xE11D0001, u"Session.Connect: Invalid session."},
        {"ConnectInTab before the window opened", kRequestConnectInTab, ConnectTo(u""),
         Link::kDisconnected, Answer::kPending},
        {"Selection",
         kRequestSelection,
         None(),
         Link::kConnected,
         Answer::kReply,
         0,
         {},
         isText(u"")},
        {"Print stop", kRequestPrint, Number(0), Link::kConnected, Answer::kReply},
        {"CurrentColumn",
         kRequestCurrentColumn,
         None(),
         Link::kConnected,
         Answer::kReply,
         0,
         {},
         isNumber(3)},
        {"CurrentRow without", kRequestCurrentRow, None(), Link::kDisconnected, Answer::kError,
         kScriptErrorNotConnected, u"Screen.CurrentRow: not connected"},
        {"CurrentRow while set up", kRequestCurrentRow, None(), Link::kSettingUp, Answer::kFrozen},
        {"Columns",
         kRequestColumns,
         None(),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isNumber(80)},
        {"Rows", kRequestRows, None(), Link::kDisconnected, Answer::kReply, 0, {}, isNumber(24)},
        {"Get",
         kRequestGet,
         [] { return std::make_unique<ScreenGetRequest>(1, 1, 1, 5); },
         Link::kConnected,
         Answer::kReply,
         0,
         {},
         isText(u"ab   ")},
        {"Get2",
         kRequestGet2,
         [] { return std::make_unique<ScreenGetRequest>(1, 1, 1, 5); },
         Link::kConnected,
         Answer::kReply,
         0,
         {},
         isText(u"ab\r\n")},
        {"Send", kRequestSend, Text(u"ls\r"), Link::kConnected, Answer::kReply},
        {"Send without", kRequestSend, Text(u"ls\r"), Link::kDisconnected, Answer::kError,
         kScriptErrorNotConnected, u"Screen.Send"},
        {"SendSpecial unknown", kRequestSendSpecial, Text(u"NO_SUCH_SPECIAL"), Link::kConnected,
         Answer::kError, 0xE11D0001, u"Screen.SendSpecial: unknown special"},
        {"SendKeys", kRequestSendKeys, Text(u"+(xy)z~"), Link::kConnected, Answer::kReply},
        {"SendKeys refused", kRequestSendKeys, Text(u"((((x"), Link::kConnected, Answer::kError,
         0xE11D0004, u"Screen.SendKeys: Syntax error, no more than 3 left parentheses"},
        {"WaitForKey", kRequestWaitForKey, Number(0), Link::kSettingUp, Answer::kPending},
        {"WaitForString", kRequestWaitForString,
         [] {
             // The text received so far is ab, so nothing matches the dollar sign and the wait
             // stays behind as the pending command.
             return std::make_unique<WaitForStringsRequest>(std::vector<std::u16string>{u"$"}, 0,
                                                            false);
         },
         Link::kConnected, Answer::kPending},
        {"IgnoreEscape put", kRequestPutIgnoreEscape, Number(1), Link::kConnected, Answer::kReply},
        {"IgnoreEscape get",
         kRequestGetIgnoreEscape,
         None(),
         Link::kConnected,
         Answer::kReply,
         0,
         {},
         isFlag(false)},
        {"Tab.Activate", kRequestTabActivate, None(), Link::kDisconnected, Answer::kReply},
        {"Tab.Clone without connection", kRequestTabClone, None(), Link::kDisconnected,
         Answer::kError, 0xE11D0012, u"Tab.CloneTab: Tab is not connected"},
        {"Tab.ConnectSftp without connection", kRequestTabConnectSftp, None(), Link::kDisconnected,
         Answer::kError, 0xE11D0012, u"Tab.ConnectSftpTab"},
        {"Tab.Clone while set up", kRequestTabClone, None(), Link::kSettingUp, Answer::kFrozen},
        {"Tab.ConnectSftp while set up", kRequestTabConnectSftp, None(), Link::kSettingUp,
         Answer::kFrozen},
        {"Tab.Close own", kRequestTabClose,
         [this] { return std::make_unique<TermSessionRequest>(Unknown(session_.Get())); },
         Link::kDisconnected, Answer::kError, 0xE11D0013, u"Closing the tab running the script"},
        {"Tab.Close other", kRequestTabClose,
         [this] { return std::make_unique<TermSessionRequest>(Unknown(other_.Get())); },
         Link::kDisconnected, Answer::kReply},
        {"Tab.Caption put", kRequestPutTabCaption, Text(u"renamed"), Link::kDisconnected,
         Answer::kReply},
        {"Tab.Caption get", kRequestGetTabCaption, None(), Link::kDisconnected, Answer::kReply},
        {"Clipboard get",
         kRequestGetClipboardText,
         Text(u"CF_TEXT"),
         Link::kDisconnected,
         Answer::kReply,
         0,
         {},
         isText(u"clip CF_TEXT")},
        {"Clipboard put", kRequestPutClipboardText, Text(u"copied"), Link::kDisconnected,
         Answer::kReply},
        {"SessionConfiguration applied", kRequestApplySessionConfig, None(), Link::kDisconnected,
         Answer::kReply},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a fresh session and window, so a value put into the session by one row is
        // not what the next one reads.
        MakeWindow(c.link);
        // The code decides whether the request goes out as blocking or immediate, by the same
        // function the session code offers, so a row cannot state the wrong kind.
        Submit(!IsImmediateRequest(c.code), c.code, c.request());
        switch (c.answer) {
            case Answer::kReply:
                // A reply has to come alone: an error posted beside it fails the row too, and its
                // text is printed. The size is asserted before the first reply is used, because an
                // empty list must not be indexed.
                EXPECT_TRUE(channel_.errors.empty())
                    << (channel_.errors.empty() ? "" : SessionTestUtf8(channel_.errors[0]->text));
                ASSERT_EQ(channel_.replies.size(), 1u);
                // Rows without a check are satisfied by the arrival of a reply, which suits
                // requests that put a value or whose answer is not fixed.
                if (c.check) {
                    c.check(*channel_.replies[0]);
                }
                break;
            case Answer::kError:
                EXPECT_TRUE(channel_.replies.empty());
                ASSERT_EQ(channel_.errors.size(), 1u);
                EXPECT_EQ(channel_.errors[0]->code, c.error);
                EXPECT_NE(channel_.errors[0]->text.find(c.errorPart), std::u16string::npos)
                    << SessionTestUtf8(channel_.errors[0]->text);
                break;
            case Answer::kFrozen:
                EXPECT_TRUE(channel_.replies.empty());
                EXPECT_TRUE(channel_.errors.empty());
                // Two empty lists would also fit a request that was lost, so the sink has to
                // confirm that it still holds this one.
                EXPECT_TRUE(session_->Script().GetSink().HasFrozenRequest());
                break;
            case Answer::kPending:
                EXPECT_TRUE(channel_.replies.empty());
                EXPECT_TRUE(channel_.errors.empty());
                // Two kinds of work count as pending: the waits and ConnectInTab leave a command,
                // and ReceiveXModem may show up as a running transfer.
                EXPECT_TRUE(session_->Script().GetPendingCommand() != nullptr ||
                            session_->Transfers().HasTransfer());
                break;
        }
        EndWindow();
    }
}

// FileTransfer.DownloadFolder answers the folder a script can use as a path: the stored
// option with its variables expanded.
TEST_F(SessionScriptRequestTableTest, TheDownloadFolderIsTheExpandedPath) {
    ::setenv("ONDREL_TEST_DOWNLOADS", folder_.c_str(), 1);
    struct Case {
        const char* stored;
        std::string expected;
    };
    // A name between percent signs is replaced by the variable's value, a doubled percent sign
    // becomes a single one, and a path without any passes through unchanged.
    const Case cases[] = {
        {"%ONDREL_TEST_DOWNLOADS%/in", folder_ + "/in"},
        {"/srv/100%%", "/srv/100%"},
        {"/srv/plain", "/srv/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MakeWindow(Link::kDisconnected);
        // Set after MakeWindow, because that stores its own download folder and would overwrite
        // the case's value.
        config_->Set(opt::DownloadDirectory,
                     YUnicodeString(platform::ToUtf16(c.stored, platform::CP_UTF8).c_str()));
        Submit(false, kRequestDownloadFolder, {});
        ASSERT_EQ(channel_.replies.size(), 1u);
        EXPECT_EQ(SessionTestUtf8(channel_.replies[0]->text), c.expected);
        EndWindow();
    }
    ::unsetenv("ONDREL_TEST_DOWNLOADS");
}

TEST_F(SessionScriptRequestTableTest, AScriptMovesOnlyToAFreeTabOfItsWindow) {
    MakeWindow(Link::kDisconnected);
    YUnknownPointer<TermSession> stranger;
    stranger.Attach(new TermSession(&host_, config_.Get(), 24, 80));
    // Only its address matters: a reply channel set on the other tab is what marks that tab as
    // running a script. It also has to stay empty, since the refusal belongs to the script that
    // asked.
    RequestTableChannel otherScript;
    struct Case {
        const char* name;
        TermSession* target;
        bool busy;
        platform::DWORD error;
    };
    // A session outside the document's tabs and a tab with its own script are refused with
    // different codes. Asking for the tab the script is already in succeeds, although that tab has
    // a channel too, because the channel is the script's own.
    const Case cases[] = {
        {"a session of no tab", stranger.Get(), false, kScriptErrorNotConnected},
        {"the tab it is in", session_.Get(), false, 0},
        {"a tab running its own script", other_.Get(), true, 0xE11D000F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set or removed in each round, since all cases share one window and the busy mark must
        // not carry over.
        other_->Script().SetScriptReplyChannel(c.busy ? &otherScript : nullptr);
        Submit(false, kRequestSetCurrentTab,
               std::make_unique<TermSessionRequest>(Unknown(c.target)));
        if (c.error == 0) {
            EXPECT_TRUE(channel_.errors.empty());
            EXPECT_EQ(channel_.replies.size(), 1u);
        } else {
            ASSERT_EQ(channel_.errors.size(), 1u);
            EXPECT_EQ(channel_.errors[0]->code, c.error);
        }
        // The script stays where it was.
        EXPECT_EQ(session_->Script().GetScriptReplyChannel(), &channel_);
        EXPECT_TRUE(otherScript.replies.empty());
        // The window is not rebuilt between the cases, so answers left here would spoil the counts
        // of the next one.
        channel_.Clear();
    }
    // otherScript is a local object; the other session must not keep its address when the test
    // ends.
    other_->Script().SetScriptReplyChannel(nullptr);
    EndWindow();
}

TEST_F(SessionScriptRequestTableTest, ATabCloneAnswersTheScriptWithTheNewTabOnceItIsConnected) {
    MakeWindow(Link::kConnected);
    // The document's clone: a new tab, the active one, whose connection comes up later.
    YUnknownPointer<TermSession> clone;
    clone.Attach(new TermSession(&host_, config_.Get(), 24, 80));
    // From here on a request for a new tab appends the clone, which makes it the active tab of the
    // document.
    document_.newTab = clone.Get();
    Submit(true, kRequestTabClone, {});
    // The clone exists but is not connected, so the script gets no answer yet; the request waits
    // as the pending command of the session that asked.
    EXPECT_TRUE(channel_.replies.empty());
    ASSERT_NE(session_->Script().GetPendingCommand(), nullptr);
    EXPECT_EQ(document_.calls.back(), "tab request 57");
    // The state change is reported to the clone and not to the script's session. The answer still
    // arrives on the script's channel, names the clone and removes the pending command.
    static_cast<ITermSession&>(*clone.Get())
        .OnConnectionStateChanged(kTermStateConnected, YUnicodeString(), nullptr);
    ASSERT_EQ(channel_.replies.size(), 1u);
    EXPECT_EQ(channel_.replies[0]->type, ScriptReply::kSession);
    EXPECT_EQ(channel_.replies[0]->session.Get(), Unknown(clone.Get()));
    EXPECT_EQ(session_->Script().GetPendingCommand(), nullptr);
    // The tab list and newTab hold plain pointers, so both let go of the clone before its last
    // reference in the test is dropped.
    document_.tabs.pop_back();
    document_.newTab = nullptr;
    clone = YUnknownPointer<TermSession>();
    EndWindow();
}

TEST_F(SessionScriptRequestTableTest, SendKeysTypesThroughTheKeyboardOfTheSession) {
    MakeWindow(Link::kConnected);
    auto* fake = static_cast<FakeTermStream*>(stream_.Get());
    // Removes whatever connecting has written, so the comparison sees only the typed keys.
    fake->written.clear();
    // The plus sign applies Shift to the whole group, so xy is sent as XY, while z stays small.
    // The braces repeat a key, here a twice, and the tilde is Enter, which goes out as CR.
    Submit(true, kRequestSendKeys, std::make_unique<SingleStringRequest>(u"+(xy)z{a 2}~"));
    ASSERT_EQ(channel_.replies.size(), 1u);
    EXPECT_EQ(fake->written, "XYzaa\r");
    EndWindow();
}

TEST_F(SessionScriptRequestTableTest,
       ConnectWithArgumentsConnectsTheirSessionHereAndTheRestInTabs) {
    MakeWindow(Link::kDisconnected);
    // The window is cut down to one tab, so the second session named by the arguments has no other
    // tab at hand.
    document_.tabs = {session_.Get()};
    for (const char16_t* name : {u"First", u"Second"}) {
        YUnknownPointer<SessionConfig> config;
        config.Attach(new SessionConfig(YUnicodeString(name), nullptr));
        config->SetTerminalProtocol(u"FakeProto");
        // The list keeps its own reference, so the configuration lives on when the local pointer
        // ends with this round of the loop.
        document_.connectConfigs.emplace_back(config.Get());
    }
    Submit(true, kRequestConnect,
           std::make_unique<ConnectAndWaitRequest>(true, u"/S First Second"));
    // The arguments are read once, and only one configuration is queued for a tab: First is used
    // by this session, as its path below shows, and Second is the one left over.
    EXPECT_EQ(document_.calls, (std::vector<std::string>{"read /S First Second", "queue in tab"}));
    ASSERT_NE(session_->Script().GetPendingCommand(), nullptr);
    EXPECT_EQ(SessionTestUtf8(ToU16String(session_->GetSessionConfigObject()->GetSessionPath())),
              "First");
    // Set up first: the script waits for the full connection.
    Face().OnConnectionStateChanged(kTermStateSettingUp, YUnicodeString(), nullptr);
    EXPECT_TRUE(channel_.replies.empty());
    // Only this second state change releases the script. An answer given already while setting up
    // would let it send to a connection that is not ready.
    Face().OnConnectionStateChanged(kTermStateConnected, YUnicodeString(), nullptr);
    ASSERT_EQ(channel_.replies.size(), 1u);
    EXPECT_EQ(channel_.replies[0]->session.Get(), Unknown(session_.Get()));
    document_.connectConfigs.clear();
    EndWindow();
}

TEST_F(SessionScriptRequestTableTest, AnXmodemTransferOfAScriptAnswersItWhenItEnds) {
    MakeWindow(Link::kConnected);
    Submit(true, kRequestReceiveXModem, std::make_unique<SingleStringRequest>(u"down.bin"));
    ASSERT_TRUE(session_->Transfers().HasTransfer());
    EXPECT_TRUE(channel_.replies.empty());
    // Cancelling does not answer the script by itself. The answer comes when a later pass finds
    // the transfer finished, so the loop feeds one byte per round, because an idle round without
    // new bytes runs no pass. It gives up after three rounds.
    session_->Transfers().Cancel();
    for (int pass = 0; pass < 3 && channel_.replies.empty(); ++pass) {
        stream_->GetBuffer().Append("x", 1);
        Idle();
    }
    // A cancelled transfer still ends the request with a reply and not with an error.
    EXPECT_TRUE(channel_.errors.empty());
    EXPECT_EQ(channel_.replies.size(), 1u);
    EndWindow();
}

TEST_F(SessionScriptRequestTableTest, TheLogonListSeesEachReceivedByteOnce) {
    MakeWindow(Link::kDisconnected);
    // The list waits for bb, while the host sends only one b. If the b behind the stop were handed
    // over twice, the list would see abb, match and send the reply wrong.
    config_->SetExpectSendScript(LogonList({{u"bb", u"wrong"}}));
    config_->Set(opt::UseLoginScript, true);
    // Switched off so that an empty written string can prove that the logon list sent nothing.
    config_->Set(opt::SendInitialCarriageReturn, false);
    FakeTermStream& fake = ConnectFake();
    stream_ = YUnknownPointer<TermStream>(&fake);
    ASSERT_TRUE(session_->Script().HasLogonList());
    // A script's wait for "a" stops the interpreter right after it: the "b" behind it is
    // interpreted in the next pass, and must not reach the logon list a second time.
    Submit(true, kRequestWaitForString,
           std::make_unique<WaitForStringsRequest>(std::vector<std::u16string>{u"a"}, 0, false));
    fake.Receive("ab");
    Idle();
    // The first idle round interprets up to the a and answers the script. The b is left for the
    // second round below, which is where it could be counted twice.
    ASSERT_EQ(channel_.replies.size(), 1u);
    Idle();
    EXPECT_EQ(Row(0), "ab");
    EXPECT_EQ(fake.written, "");
    // The list is still waiting, so the single b neither matched its entry nor ended it.
    EXPECT_TRUE(session_->Script().HasLogonList());
    EndWindow();
}

TEST_F(SessionScriptRequestTableTest, AHiddenLogonReplyIsSentButNeitherRecordedNorEchoed) {
    // The password whole, and split by a pause: the part sent after the pause is as secret.
    for (const char16_t* password : {u"secret", u"sec\\pret"}) {
        SCOPED_TRACE(SessionTestUtf8(password));
        // Made before the session and anew for each form, so the pause is measured on the virtual
        // clock and passes when the test advances it.
        platform::VirtualClock clock;
        MakeSession();
        config_->SetExpectSendScript(
            LogonList({{u"login: ", u"me"}, {u"Password: ", password, true}}));
        config_->Set(opt::UseLoginScript, true);
        config_->Set(opt::SendInitialCarriageReturn, false);
        // With local echo on, sent text appears on the screen. The visible me proves that the echo
        // works, and only then does the missing password mean anything.
        config_->GetTerminalConfig().Set(opt::LocalEcho, true);
        session_->Window().StartRecording();
        ASSERT_NE(session_->Window().GetRecorder(), nullptr);
        FakeTermStream& fake = ConnectFake();
        const YUnknownPointer<TermStream> stream(&fake);
        fake.Receive("login: ");
        Idle();
        fake.Receive("\r\nPassword: ");
        Idle();
        clock.Advance(1000);
        // The part after the pause goes out on a timer message, so messages are pumped until the
        // full text has been written. The comparison after it repeats the condition to show the
        // actual text when the wait runs out.
        PumpMessagesUntil([&fake] { return fake.written == "me\rsecret\r"; }, 5000);
        EXPECT_EQ(fake.written, "me\rsecret\r");
        Idle();
        // The plain reply is echoed on the screen, the password is not.
        EXPECT_EQ(Row(0), "login: me");
        // Both halves are searched for separately, because a search for the whole word would miss
        // a leak of just the part before or after the pause.
        EXPECT_EQ(Row(1).find("sec"), std::string::npos) << Row(1);
        EXPECT_EQ(Row(1).find("ret"), std::string::npos) << Row(1);
        EXPECT_EQ(Row(1).rfind("Password:", 0), 0u) << Row(1);
        const std::string script = SessionTestUtf8(session_->Window().GetRecorder()->BuildScript());
        // The plain reply has to be in the script; otherwise a recorder that recorded nothing
        // would pass the two checks for the password.
        EXPECT_NE(script.find("\"me\""), std::string::npos) << script;
        EXPECT_EQ(script.find("sec"), std::string::npos) << script;
        EXPECT_EQ(script.find("ret"), std::string::npos) << script;
        // Ends the recording before the next round replaces the session, so nothing is left to be
        // saved.
        session_->Window().CancelRecording();
    }
}
