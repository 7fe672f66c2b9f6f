// Scripts run in a session end to end: a script file in VBScript and in JavaScript drives a
// program on the far end of a pipe connection (waits for its prompt, answers, reads the
// screen), waits that time out, a busy script cancelled, a script stopped in the middle of a
// host call by the end of its session, the errors a script sees, and typing recorded as a
// script.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/modal_responder.h"
#include "terminal/session/host/script_command_line.h"
#include "terminal/session/host/script_window.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

constexpr int kScriptRunWaitMilliseconds = 20000;

// A program that asks for a name, greets it, then echoes a line between brackets.
const std::vector<std::string> kGreeter = {
    "/bin/sh", "-c",
    "printf 'name? '; read n; printf 'hello %s\\r\\n' \"$n\"; read r; "
    "printf 'echo:[%s]\\r\\n' \"$r\"; sleep 30"};

class SessionScriptRunTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        previous_ = platform::SetModalResponder(
            [this](const platform::ModalPrompt& prompt) -> std::optional<int> {
                std::lock_guard<std::mutex> lock(boxesMutex_);
                boxes_.push_back(SessionTestUtf8(prompt.text));
                return answer_.load();
            });
    }
    void TearDown() override {
        EndSession();
        platform::SetModalResponder(previous_);
        SessionFixture::TearDown();
    }

    // A session connected to `program` over a pipe; the session made before ends first.
    void ConnectTo(const std::vector<std::string>& program) {
        EndSession();
        SetPipeConnection(
            [program](ITermSession* session) { return new PipeTermStream(session, program); });
        MakeSession(u"PipeProto");
        // As for a logon script: nothing the program prints passes before the script.
        session_->Script().SetSynchronous(true);
        ASSERT_TRUE(session_->Connect());
        ASSERT_TRUE(
            RunUntil([&] { return session_->GetConnectionState() == kTermStateConnected; }));
    }
    // Writes a script file and runs it in the session as a logon script runs: Synchronous
    // from the start, so that no output passes before the script waits for it.
    void RunScriptFile(const std::string& name, const std::string& text) {
        WriteBytes(name, text);
        ASSERT_TRUE(
            session_->Script().RunScript(platform::ToUtf16(Native(name), platform::CP_UTF8), true));
    }
    bool RunUntil(const std::function<bool()>& done) {
        return PumpMessagesUntil(
            [&] {
                session_->DoIdleWork();
                return done();
            },
            kScriptRunWaitMilliseconds);
    }
    bool ScriptEnded() { return session_->Script().GetScriptReplyChannel() == nullptr; }
    bool ScreenShows(const std::string& text) {
        for (int row = 0; row < Face().GetRows(); ++row) {
            if (Row(row).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void ClearBoxes() {
        std::lock_guard<std::mutex> lock(boxesMutex_);
        boxes_.clear();
    }
    std::vector<std::string> Boxes() {
        std::lock_guard<std::mutex> lock(boxesMutex_);
        return boxes_;
    }

    // The button every box is answered with (OK unless a test says otherwise).
    std::atomic<int> answer_{1};

private:
    platform::ModalResponder previous_;
    std::mutex boxesMutex_;
    std::vector<std::string> boxes_;
};

TEST_F(SessionScriptRunTest, AScriptWaitsForThePromptAnswersAndReadsTheScreen) {
    struct Case {
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"greet.vbs",
         "#$language = \"VBScript\"\r\n"
         "#$interface = \"1.0\"\r\n"
         "Sub Main\r\n"
         "  ondrel.Screen.Synchronous = True\r\n"
         "  If ondrel.Screen.WaitForString(\"name? \", 10) Then\r\n"
         "    ondrel.Screen.Send \"world\" & vbLf\r\n"
         "  End If\r\n"
         "  ondrel.Screen.WaitForString \"hello world\"\r\n"
         "  line = ondrel.Screen.Get(1, 7, 1, 17)\r\n"
         "  ondrel.Screen.Send line & \" \" & ondrel.Screen.Rows & vbLf\r\n"
         "End Sub\r\n"},
        {"greet.js",
         "#$language = \"JScript\"\n"
         "function main() {\n"
         "  var screen = ondrel.Screen;\n"
         "  screen.Synchronous = true;\n"
         "  if (screen.WaitForString(\"name? \", 10)) screen.Send(\"world\\n\");\n"
         "  screen.WaitForString(\"hello world\");\n"
         "  var line = screen.Get(1, 7, 1, 17);\n"
         "  screen.Send(line + \" \" + screen.Rows + \"\\n\");\n"
         "}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ConnectTo(kGreeter);
        RunScriptFile(c.file, c.text);
        EXPECT_TRUE(RunUntil([&] { return ScreenShows("echo:[hello world 24]") && ScriptEnded(); }))
            << Row(0) << "|" << Row(1);
        EXPECT_TRUE(Boxes().empty()) << Boxes().front();
        EXPECT_FALSE(session_->Script().IsSynchronous());
    }
}

TEST_F(SessionScriptRunTest, WaitsThatTimeOutAnswerFalseOrZero) {
    ConnectTo(kGreeter);
    RunScriptFile("timeout.vbs",
                  "#$language = \"VBScript\"\r\n"
                  "Sub Main\r\n"
                  "  found = ondrel.Screen.WaitForString(\"never\", 1)\r\n"
                  "  index = ondrel.Screen.WaitForStrings(Array(\"not\", \"this\"), 1)\r\n"
                  "  ondrel.Screen.Send \"x\" & vbLf & CStr(found) & \"/\" & index & vbLf\r\n"
                  "End Sub\r\n");
    EXPECT_TRUE(RunUntil([&] { return ScreenShows("echo:[0/0]") && ScriptEnded(); }))
        << Row(0) << "|" << Row(1);
}

TEST_F(SessionScriptRunTest, CancellingABusyScriptStopsItAndSaysWhere) {
    ConnectTo(kGreeter);
    RunScriptFile("busy.vbs",
                  "#$language = \"VBScript\"\r\n"
                  "Sub Main\r\n"
                  "  ondrel.Screen.Synchronous = False : ondrel.Screen.Send \"busy\" & vbLf\r\n"
                  "  Do : Loop\r\n"
                  "End Sub\r\n");
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("hello busy"); }));
    EXPECT_TRUE(session_->Script().HasActiveScript());
    session_->Script().CancelScript();
    EXPECT_TRUE(RunUntil([&] { return ScriptEnded(); }));
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The loop's line in the file: the header takes line 1.
    EXPECT_EQ(boxes[0], "Script Cancelled\n\nFile: " + Native("busy.vbs") + "\nLine: 4");
}

TEST_F(SessionScriptRunTest, ClosingTheSessionStopsAScriptWaitingInAHostCall) {
    // A connection that holds no reference on its session, so that the session goes with
    // the test's reference while it is still connected (the end of the connection would
    // wake the script first).
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> connection(&fake);
    RunScriptFile("wait.js",
                  "#$language = \"JScript\"\n"
                  "ondrel.Screen.Send(\"waiting\\n\");\n"
                  "ondrel.Screen.WaitForString(\"never comes\");\n");
    ASSERT_TRUE(RunUntil([&] { return fake.written.find("waiting") != std::string::npos; }));
    ASSERT_TRUE(RunUntil([&] { return session_->Script().GetPendingCommand() != nullptr; }));
    // The session goes while the script thread waits for its answer: the thread is
    // stopped and joined first, and a stopped script shows nothing.
    session_ = YUnknownPointer<TermSession>();
    EXPECT_EQ(Boxes(), std::vector<std::string>());
}

TEST_F(SessionScriptRunTest, ErrorsOfRequestsReachTheScript) {
    // No connection: Send fails with "not connected", which becomes the last error.
    MakeSession();
    RunScriptFile("errors.vbs",
                  "#$language = \"VBScript\"\r\n"
                  "Sub Main\r\n"
                  "  On Error Resume Next\r\n"
                  "  ondrel.Screen.Send \"x\"\r\n"
                  "  sent = Hex(Err.Number)\r\n"
                  "  last = Hex(ondrel.GetLastError)\r\n"
                  "  ondrel.ClearLastError\r\n"
                  "  cleared = ondrel.GetLastError\r\n"
                  "  On Error GoTo 0\r\n"
                  "  Err.Raise 1000, \"test\", sent & \"/\" & last & \"/\" & cleared\r\n"
                  "End Sub\r\n");
    ASSERT_TRUE(RunUntil([&] { return ScriptEnded(); }));
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Error: E11D0003/E11D0003/0"), std::string::npos) << boxes[0];
}

TEST_F(SessionScriptRunTest, QuitEndsTheScriptWithoutABox) {
    MakeSession();
    RunScriptFile("quit.vbs",
                  "#$language = \"VBScript\"\r\n"
                  "ondrel.Quit\r\n"
                  "Err.Raise 1000, \"test\", \"still running after Quit\"\r\n");
    ASSERT_TRUE(RunUntil([&] { return ScriptEnded(); }));
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
}

// Asks for a name, greets it, then echoes a line between brackets; lines end with CR, as
// typed on a terminal.
const std::vector<std::string> kRecordedProgram = {
    "/bin/bash", "-c",
    "printf 'name? '; IFS= read -r -d $'\\r' n; printf 'hello %s\\r\\n' \"$n\"; "
    "IFS= read -r -d $'\\r' r; printf 'echo:[%s]\\r\\n' \"$r\"; sleep 30"};

TEST_F(SessionScriptRunTest, ARecordedExchangeIsSavedAsTheReviewedScriptAndReplays) {
    ConnectTo(kRecordedProgram);
    session_->Window().StartRecording();
    ASSERT_TRUE(session_->Window().IsRecordingScript());
    // The user types, no script runs: what the connection held back for a script shows,
    // and is recorded, now.
    session_->Script().EndSynchronous();
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("name?"); }));
    for (const char16_t* line : {u"world\r", u"again\r"}) {
        for (const char16_t* c = line; *c != 0; ++c) {
            session_->Send().Keys().OnChar(*c, 1, 0, 0);
        }
        ASSERT_TRUE(RunUntil(
            [&] { return ScreenShows(line[0] == u'w' ? "hello world" : "echo:[again]"); }));
    }
    std::vector<std::string> recordedScreen;
    for (int row = 0; row < Face().GetRows(); ++row) {
        recordedScreen.push_back(Row(row));
    }
    ASSERT_TRUE(session_->Window().GetRecorder()->Save(Path("recorded.vbs")));
    std::ifstream fixture(
        std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "fixtures" / "recorded_greeting.vbs",
        std::ios::binary);
    EXPECT_EQ(ReadBytes("recorded.vbs"), std::string(std::istreambuf_iterator<char>(fixture), {}));

    // The recording session ends, asking whether to save what it recorded.
    EndSession();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes().front().find("is recording a script"), std::string::npos);
    ClearBoxes();

    // The same program in a new session, driven by the saved script alone, ends on the
    // same screen.
    ConnectTo(kRecordedProgram);
    ASSERT_TRUE(
        session_->Script().RunScript(static_cast<const char16_t*>(Path("recorded.vbs")), true));
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("echo:[again]") && ScriptEnded(); }));
    for (int row = 0; row < Face().GetRows(); ++row) {
        EXPECT_EQ(Row(row), recordedScreen[static_cast<std::size_t>(row)]) << row;
    }
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace

namespace {

// A host that asks for a user and a password (each line ends with CR, as a terminal sends
// it), greets them, then echoes one more line.
const std::vector<std::string> kLogonHost = {
    "/bin/bash", "-c",
    "printf 'login: '; IFS= read -r -d $'\\r' u; printf 'Password: '; "
    "IFS= read -r -d $'\\r' p; printf 'welcome %s/%s\\r\\n' \"$u\" \"$p\"; "
    "IFS= read -r -d $'\\r' r; printf 'after:[%s]\\r\\n' \"$r\"; sleep 30"};

}  // namespace

TEST_F(SessionScriptRunTest, TheLogonListLogsOnAndTheLogonScriptFileRunsAfterIt) {
    WriteBytes("after.vbs",
               "#$language = \"VBScript\"\r\n"
               "Sub Main\r\n"
               "  ondrel.Screen.WaitForString \"welcome\"\r\n"
               "  ondrel.Screen.Send \"by script\" & vbCr\r\n"
               "End Sub\r\n");
    SetPipeConnection(
        [](ITermSession* session) { return new PipeTermStream(session, kLogonHost); });
    MakeSession(u"PipeProto");
    config_->SetExpectSendScript(
        LogonList({{u"login: ", u"me"}, {u"Password: ", u"secret", true}}));
    config_->Set(opt::UseLoginScript, true);
    config_->Set(opt::SendInitialCarriageReturn, false);
    config_->Set(opt::UseScriptFile, true);
    config_->Set(opt::ScriptFilename, Path("after.vbs"));
    ASSERT_TRUE(session_->Connect());
    EXPECT_TRUE(RunUntil([&] { return ScreenShows("after:[by script]") && ScriptEnded(); }))
        << Row(0) << "|" << Row(1) << "|" << Row(2);
    EXPECT_TRUE(ScreenShows("welcome me/secret"));
    EXPECT_FALSE(session_->Script().HasLogonList());
    EXPECT_TRUE(Boxes().empty());
}

// The global option "Disable All Scripting" refuses a run as the policy does: a warning
// that names the file, and no script.
TEST_F(SessionScriptRunTest, AScriptIsNotRunWhileTheOptionDisablesScripting) {
    MakeSession();
    WriteBytes("never.vbs", "Sub Main\r\nEnd Sub\r\n");
    GetGlobalConfig()->Set(opt::global::DisableAllScripting, true);
    const bool ran = session_->Script().RunScript(
        platform::ToUtf16(Native("never.vbs"), platform::CP_UTF8), true);
    GetGlobalConfig()->Set(opt::global::DisableAllScripting, false);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(session_->Script().HasActiveScript());
    const std::vector<std::string> messages = host_.Matching("message ");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Your script 'never.vbs' cannot be run."), std::string::npos)
        << messages[0];
}

TEST_F(SessionScriptRunTest, WithScriptingDisabledTheUserMayTurnTheLogonListOff) {
    GetGlobalConfig()->SetDisableAllScripting(true);
    answer_ = 6;  // Yes
    SetPipeConnection(
        [](ITermSession* session) { return new PipeTermStream(session, kLogonHost); });
    MakeSession(u"PipeProto");
    config_->SetExpectSendScript(LogonList({{u"login: ", u"me"}}));
    config_->Set(opt::UseLoginScript, true);
    ASSERT_TRUE(session_->Connect());
    ASSERT_TRUE(RunUntil([&] { return !Boxes().empty(); }));
    EXPECT_NE(Boxes()[0].find("Your login script will not be run."), std::string::npos)
        << Boxes()[0];
    EXPECT_FALSE(session_->Script().HasLogonList());
    // Answered Yes: the option is off now.
    EXPECT_FALSE(config_->Get(opt::UseLoginScript));
    GetGlobalConfig()->SetDisableAllScripting(false);
}

namespace {

// A script that runs until it is stopped.
constexpr char kEndlessScript[] =
    "#$language = \"VBScript\"\r\n"
    "Sub Main\r\n"
    "  Do : ondrel.Sleep 20 : Loop\r\n"
    "End Sub\r\n";

// A window of the given tabs, with the command line's script and arguments.
class ScriptRunTabs : public NullScriptWindow, public IScriptCommandLine {
public:
    int GetSessionCount() override { return static_cast<int>(tabs.size()); }
    TermSession* GetSessionAt(int index) override {
        return index >= 0 && index < GetSessionCount() ? tabs[static_cast<std::size_t>(index)]
                                                       : nullptr;
    }
    std::u16string TakeScriptPath() override { return std::exchange(scriptPath, std::u16string()); }
    std::vector<std::u16string> GetScriptArguments() override { return {u"alpha", u"beta"}; }
    std::vector<TermSession*> tabs;
    std::u16string scriptPath;
};

// The fixture's session as the first tab of a window (window_) and a second session of the
// same configuration (other_) as its second tab.
class SessionScriptTabsTest : public SessionScriptRunTest {
protected:
    void TearDown() override {
        CloseWindow();
        SessionScriptRunTest::TearDown();
    }
    // Makes the second session and shows both in the window (the first made before).
    void OpenSecondTab() {
        other_.Attach(new TermSession(&host_, config_.Get(), 24, 80));
        window_.tabs = {session_.Get(), other_.Get()};
        host_.document = &window_;
    }

    // The window goes; then its second session.
    void CloseWindow() {
        host_.document = nullptr;
        window_.tabs.clear();
        other_ = YUnknownPointer<TermSession>();
    }

    ScriptRunTabs window_;
    YUnknownPointer<TermSession> other_;
};

}  // namespace

TEST_F(SessionScriptTabsTest, AScriptMovedToAnotherTabRunsThereAndEndsFromItsFirstTab) {
    // The first tab ends the script that moved on: cancelled from it, or by its closing.
    for (const bool closeFirstTab : {false, true}) {
        SCOPED_TRACE(closeFirstTab ? "closed" : "cancelled");
        MakeSession();
        OpenSecondTab();
        RunScriptFile("loop.vbs", kEndlessScript);
        ASSERT_TRUE(RunUntil([&] { return session_->Script().HasActiveScript(); }));
        // The script asks to move to the second tab, as a call through that tab's objects
        // does.
        ASSERT_TRUE(session_->Script().GetSink().Submit(
            kScriptImmediateRequest, kRequestSetCurrentTab,
            std::make_unique<TermSessionRequest>(static_cast<ITermSession*>(other_.Get()))));
        ASSERT_TRUE(RunUntil([&] { return other_->Script().HasScriptThread(); }));
        EXPECT_FALSE(session_->Script().HasScriptThread());
        EXPECT_EQ(other_->Script().GetStartSession(), session_.Get());
        // The first tab still knows its script runs.
        EXPECT_TRUE(session_->Script().HasActiveScript());
        if (closeFirstTab) {
            window_.tabs = {other_.Get()};
            session_ = YUnknownPointer<TermSession>();
            EXPECT_FALSE(other_->Script().HasScriptThread());
            EXPECT_EQ(other_->Script().GetStartSession(), nullptr);
        } else {
            session_->Script().CancelScript();
            EXPECT_TRUE(RunUntil([&] { return !other_->Script().HasScriptThread(); }));
            EXPECT_FALSE(session_->Script().HasActiveScript());
            const std::vector<std::string> boxes = Boxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].rfind("Script Cancelled", 0), 0u) << boxes[0];
            ClearBoxes();
        }
        CloseWindow();
    }
}

TEST_F(SessionScriptTabsTest, SynchronousEndsWithTheRunInEveryTabTheScriptSetIt) {
    MakeSession();
    OpenSecondTab();
    // Set in the second tab through its objects, which leave it when the call returns;
    // the script then waits, so both marks can be seen before its end.
    RunScriptFile("sync.vbs",
                  "#$language = \"VBScript\"\r\n"
                  "Sub Main\r\n"
                  "  ondrel.GetTab(2).Screen.Synchronous = True\r\n"
                  "  Do : ondrel.Sleep 20 : Loop\r\n"
                  "End Sub\r\n");
    ASSERT_TRUE(RunUntil([&] { return other_->Script().IsSynchronous(); }));
    EXPECT_TRUE(session_->Script().IsSynchronous());
    ASSERT_TRUE(RunUntil([&] { return session_->Script().HasScriptThread(); }));
    session_->Script().InterruptScript(kScriptErrorStopped);
    ASSERT_TRUE(RunUntil([&] { return ScriptEnded(); }));
    EXPECT_FALSE(session_->Script().IsSynchronous());
    EXPECT_FALSE(other_->Script().IsSynchronous());
}

TEST_F(SessionScriptRunTest, ApplyingAConfigurationUnlocksOnlyWhileNoScriptRuns) {
    MakeSession();
    RunScriptFile("loop.vbs", kEndlessScript);
    ASSERT_TRUE(RunUntil([&] { return session_->Script().HasActiveScript(); }));
    session_->Window().Lock(u"pw");
    session_->ApplySessionConfig(config_.Get(), false);
    EXPECT_TRUE(session_->Window().IsLocked());
    session_->Script().InterruptScript(kScriptErrorStopped);
    ASSERT_TRUE(RunUntil([&] { return ScriptEnded(); }));
    session_->ApplySessionConfig(config_.Get(), false);
    EXPECT_FALSE(session_->Window().IsLocked());
}

TEST_F(SessionScriptTabsTest, TheCommandLineScriptRunsInTheFirstSessionToLogOnOnly) {
    WriteBytes("first.vbs", kEndlessScript);
    window_.scriptPath = platform::ToUtf16(Native("first.vbs"), platform::CP_UTF8);
    host_.document = &window_;
    MakeSession();
    config_->SetExpectSendScript(LogonList({{u"login: ", u"me"}}));
    config_->Set(opt::UseLoginScript, true);
    OpenSecondTab();

    const YUnknownPointer<TermStream> firstStream(&ConnectFake());
    EXPECT_TRUE(session_->Script().HasActiveScript());
    EXPECT_FALSE(session_->Script().HasLogonList());
    ASSERT_TRUE(other_->Connect());
    const YUnknownPointer<TermStream> secondStream(LastFakeStream());
    static_cast<ITermSession&>(*other_.Get())
        .OnConnectionStateChanged(kTermStateConnected, YUnicodeString(), nullptr);
    EXPECT_FALSE(other_->Script().HasScriptThread());
    EXPECT_TRUE(other_->Script().HasLogonList());

    session_->Script().CancelScript();
    EXPECT_TRUE(RunUntil([&] { return ScriptEnded(); }));
}

TEST_F(SessionScriptRunTest, ScriptsTypeKeysAskTheUserAndReadTheirArguments) {
    struct Case {
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"keys.vbs",
         "#$language = \"VBScript\"\r\n"
         "Sub Main\r\n"
         "  ondrel.Screen.WaitForString \"name? \"\r\n"
         "  ondrel.Screen.SendKeys \"+(ab)c\"\r\n"
         "  ondrel.Screen.Send vbLf\r\n"
         "  ondrel.Screen.WaitForString \"hello\"\r\n"
         "  answer = ondrel.Dialog.MessageBox(\"Go on?\", \"\", 4)\r\n"
         "  ondrel.Screen.Send answer & \":\" & ondrel.Arguments.Count & \":\" & "
         "ondrel.Arguments(1) & vbLf\r\n"
         "End Sub\r\n"},
        {"keys.js",
         "#$language = \"JScript\"\n"
         "function main() {\n"
         "  var screen = ondrel.Screen;\n"
         "  screen.WaitForString(\"name? \");\n"
         "  screen.SendKeys(\"+(ab)c\");\n"
         "  screen.Send(\"\\n\");\n"
         "  screen.WaitForString(\"hello\");\n"
         "  var answer = ondrel.Dialog.MessageBox(\"Go on?\", \"\", 4);\n"
         "  screen.Send(answer + \":\" + ondrel.Arguments.Count + \":\" + "
         "ondrel.Arguments.GetArg(1) + \"\\n\");\n"
         "}\n"},
    };
    ScriptRunTabs window;
    host_.document = &window;
    answer_ = 6;  // Yes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ConnectTo(kGreeter);
        window.tabs = {session_.Get()};
        RunScriptFile(c.file, c.text);
        EXPECT_TRUE(RunUntil([&] { return ScreenShows("echo:[6:2:beta]") && ScriptEnded(); }))
            << Row(0) << "|" << Row(1);
        EXPECT_TRUE(ScreenShows("hello ABc"));
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "Go on?");
        ClearBoxes();
    }
    host_.document = nullptr;
}
