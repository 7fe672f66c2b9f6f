// The script thread against a session stand-in: running files of both languages, the
// header (from the file or its sidecar stream) and the line numbers of errors, engines
// kept between runs, the errors of a run, requests that the session refuses, freezes or
// cannot take, and interrupting and stopping a script that waits in a host call.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/text_file.h"
#include "linkdesk/config/global_config.h"
#include "platform/errors.h"
#include "platform/framework/modal_responder.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"
#include "platform/window/message_queue.h"
#include "terminal/scripting/script_thread.h"
#include "terminal/scripting/script_thread_sink.h"
#include "terminal/scripting/tests/script_test_pump.h"

namespace {

std::string ThreadTestUtf8(std::u16string_view text) {
    return platform::FromUtf16(text, platform::CP_UTF8);
}

// A session as the script thread sees it: Columns answers 80, Send records its text and
// answers, WaitForString never answers (until the test says), a connection-bound request
// freezes while `connecting`, and every other code is refused.
class SessionStandIn : public IScriptRequestHandler {
public:
    // An immediate request is answered through reply and the outcome returned. Nothing is posted
    // from here, unlike in HandleBlocking.
    ScriptOutcome HandleImmediate(int code, ScriptRequest* request, ScriptReply& reply) override {
        if (code == kRequestColumns) {
            reply.integer = 80;
            return ScriptOutcome::Done();
        }
        if (code == kRequestMessageBox) {
            // The code decides which record type the request has, so the cast is valid only under
            // this code. The buttons are kept as they arrive, for the test to see what is left of
            // the script's flags.
            messageBoxButtons = static_cast<DlgMessageBoxRequest*>(request)->buttons;
            reply.integer = 6;  // Yes
            return ScriptOutcome::Done();
        }
        // A frozen request gets no answer, and the script stays in its call. When the request is
        // replayed it comes through here again, and with connecting cleared it is answered with 5.
        if (code == kRequestCurrentRow) {
            if (connecting) {
                ++freezes;
                return ScriptOutcome::Freeze();
            }
            frozenRecord = request;
            reply.integer = 5;
            return ScriptOutcome::Done();
        }
        return ScriptOutcome::Error(MakeScriptError(0xE11D0003, {u"Member"}));
    }
    // Done means only that the request was accepted. The script goes on when a reply is posted, so
    // a handler that posts none keeps it waiting in the host call.
    ScriptOutcome HandleBlocking(int code, ScriptRequest* request) override {
        if (code == kRequestSend) {
            sent.push_back(ThreadTestUtf8(static_cast<SingleStringRequest*>(request)->text));
            // Send has no result, yet the script needs this empty reply to go on. The thread
            // pointer must be set before a Send can arrive, which the fixture does in SetUp.
            thread->PostReply(std::make_unique<ScriptReply>());
            return ScriptOutcome::Done();
        }
        // No reply is posted, so the script hangs in its call until it is interrupted or stopped.
        // The count tells a test that the script has got that far.
        ++waits;
        return ScriptOutcome::Done();
    }
    void OnScriptEnded() override { ++ended; }
    IScriptThread* GetScriptReplyChannel() override { return thread; }

    ScriptThread* thread = nullptr;
    bool connecting = false;
    int freezes = 0;
    int waits = 0;
    int ended = 0;
    ScriptRequest* frozenRecord = nullptr;
    // The -1 stands for no message box asked for yet, so it cannot be taken for flags that came
    // from a script.
    platform::LONG messageBoxButtons = -1;
    std::vector<std::string> sent;
};

class ScriptThreadTest : public testing::Test {
protected:
    void SetUp() override {
        // Answers modal prompts in place of a user and keeps their texts, so that an error box
        // cannot hold up a run. The responder set before is kept for TearDown.
        previous_ = platform::SetModalResponder(
            [this](const platform::ModalPrompt& prompt) -> std::optional<int> {
                // The lock allows a prompt to come from another thread than the one that takes the
                // boxes.
                std::lock_guard<std::mutex> lock(mutex_);
                boxes_.push_back(ThreadTestUtf8(prompt.text));
                return 1;
            });
        // The sink is created on the test thread, the one whose messages PumpUntil dispatches.
        ASSERT_TRUE(sink_.Create());
        ASSERT_TRUE(thread_.Init());
        thread_.SetSessionSink(&sink_);
        session_.thread = &thread_;
    }
    void TearDown() override {
        // The thread stops first, so that a script still running cannot raise a prompt after the
        // responder is gone, nor use the session while the members are destroyed.
        thread_.Stop();
        platform::SetModalResponder(previous_);
    }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = folder_.Path() + "/" + name;
        // Binary mode keeps the line ends as the test wrote them. The stream is a temporary and
        // closes at the end of the statement, so the file is complete before a run reads it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Runs a file and the test thread's messages until the run has ended.
    void RunFile(const std::string& path, const char16_t* language = u"") {
        // The count is taken before the start and the wait is for a higher one, so the helper can
        // be used several times in a test.
        const int ended = session_.ended;
        ASSERT_TRUE(thread_.Run(language, platform::ToUtf16(path, platform::CP_UTF8)));
        ASSERT_TRUE(PumpUntil([&] { return session_.ended > ended; }));
    }
    static bool PumpUntil(const std::function<bool()>& done) {
        return PumpScriptTestMessagesUntil(done);
    }
    std::vector<std::string> TakeBoxes() {
        std::lock_guard<std::mutex> lock(mutex_);
        // Leaves the list empty, so the next call returns only the boxes that came after this one.
        return std::exchange(boxes_, {});
    }

    TempFolder folder_;
    // The order matters: sink_ is built on session_, and as members are destroyed in reverse,
    // thread_ goes before the sink and the session it works with.
    SessionStandIn session_;
    ScriptThreadSink sink_{session_};
    ScriptThread thread_{nullptr};

private:
    platform::ModalResponder previous_;
    std::mutex mutex_;
    std::vector<std::string> boxes_;
};

TEST_F(ScriptThreadTest, BothLanguagesReachTheSessionAndAKeptEngineIsReused) {
    const std::string vbs = Write(
        "a.vbs", "Sub Main\r\n  ondrel.Screen.Send \"vb \" & ondrel.Screen.Columns\r\nEnd Sub\r\n");
    // The script writes screen once in lower case: JScript itself tells the two spellings apart,
    // so it is the host object that finds its members without regard to case.
    const std::string js =
        Write("a.js", "function main() { ondrel.screen.Send('js ' + ondrel.Screen.Columns); }\n");
    // This script has no Main. It runs in the engine that a.vbs used before, and a Main left over
    // from that run would show as a second line vb 80.
    const std::string global = Write("b.vbs", "ondrel.Screen.Send \"global code only\"\r\n");
    RunFile(vbs, u"VBScript");
    // The same language again: the kept engine runs it, its named item still there.
    RunFile(global, u"VBScript");
    // Changes the language and then changes back, so that VBScript must work again after another
    // engine has run.
    RunFile(js, u"JScript");
    RunFile(vbs, u"VBScript");
    EXPECT_EQ(session_.sent,
              (std::vector<std::string>{"vb 80", "global code only", "js 80", "vb 80"}));
    EXPECT_TRUE(TakeBoxes().empty());
}

// Sets the global "Script Heap Limit" for the scope's life.
class ScopedScriptHeapLimit {
public:
    explicit ScopedScriptHeapLimit(int megabytes) : previous_(Exchange(megabytes)) {}
    // Runs also when a failed assertion leaves the test early, so the limit does not stay changed
    // for later tests.
    ~ScopedScriptHeapLimit() { Exchange(previous_); }
    // A copy would put the old value back a second time, perhaps while the original still needs
    // its own.
    ScopedScriptHeapLimit(const ScopedScriptHeapLimit&) = delete;
    ScopedScriptHeapLimit& operator=(const ScopedScriptHeapLimit&) = delete;

private:
    static int Exchange(int megabytes) {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        // Held over both the read and the write, so that another holder of this lock cannot change
        // the limit between them.
        YLock lock(global.Get());
        const int previous = global->Get(opt::global::ScriptHeapLimit);
        global->Set(opt::global::ScriptHeapLimit, megabytes);
        return previous;
    }
    int previous_;
};

TEST_F(ScriptThreadTest, AScriptPastTheGlobalHeapLimitEndsWithAnError) {
    // The script below wants 64 MiB, four times this limit, so it has to fail in the middle of its
    // loop. Appending i makes each element a new string instead of another reference to s.
    const ScopedScriptHeapLimit limit(16);
    // 64 strings of 1 MiB each.
    const std::string vbs = Write("heap.vbs",
                                  "s = String(524288, \"x\")\r\nReDim kept(63)\r\n"
                                  "For i = 0 To 63\r\n  kept(i) = s & i\r\nNext\r\n"
                                  "ondrel.Screen.Send \"filled\"\r\n");
    RunFile(vbs, u"VBScript");
    // The Send stands after the loop, so an empty list means that the script did not get to the
    // end of it.
    EXPECT_TRUE(session_.sent.empty());
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Out of"), std::string::npos) << boxes[0];
}

TEST_F(ScriptThreadTest, ErrorsNameTheLineOfTheFile) {
    struct Case {
        const char* what;
        std::string script;
        std::optional<std::string> stream;
        const char* line;
    };
    const Case cases[] = {
        {"a header of two lines in the file",
         "#$language = \"VBScript\"\r\n#$interface = \"1.0\"\r\nx = 1\r\n\r\n\r\n\r\nx = 1 / 0\r\n",
         std::nullopt, "Line: 7"},
        {"a header in the sidecar stream", "x = 1\r\nx = 1 / 0\r\n",
         "#$language = \"VBScript\"\r\n#$interface = \"1.0\"\r\n", "Line: 2"},
        {"with a sidecar stream the file's header lines are script text",
         "#$language = \"VBScript\"\r\n", "#$language = \"JScript\"\r\n", "Line: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("lines.txt", c.script);
        // The cases share one path, so a stream left by an earlier case would be read as the
        // header of this one.
        std::remove((path + ":header.txt").c_str());
        if (c.stream) {
            Write("lines.txt:header.txt", *c.stream);
        }
        // No language is given, so it has to come from the header, in the file or in the stream.
        RunFile(path);
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        // The line must directly follow the path of the file in the box. The text is compared only
        // up to the digit given, whatever comes after it.
        EXPECT_NE(boxes[0].find("\nFile: " + path + "\n" + c.line), std::string::npos) << boxes[0];
    }
}

TEST_F(ScriptThreadTest, RunsThatCannotStartSayWhy) {
    struct Case {
        const char* what;
        std::string path;
        const char16_t* language;
        const char* text;
    };
    // The files are written while this table is built, before the first run. The second line of
    // endless.vbs is an apostrophe, a space and kMaxLineBytes letters, so it is two bytes over the
    // limit.
    const Case cases[] = {
        {"a file that does not exist", folder_.Path() + "/missing.vbs", u"VBScript",
         "Failed to open script file:\r\n"},
        {"no language", Write("plain", "x = 1\r\n"), u"", "Unable to determine script engine"},
        {"an engine nobody has", Write("x.py", "x = 1\r\n"), u"Python",
         "Could not locate script engine for language 'Python'"},
        {"a wrong interface", Write("v.vbs", "#$interface = \"1.1\"\r\n"), u"VBScript", "1.1"},
        // Files that would grow the program without bound are refused before they are read.
        {"a device that never ends", "/dev/zero", u"VBScript", "is not a regular file"},
        {"a line without an end",
         Write("endless.vbs", "x = 1\r\n' " + std::string(YTextFile::kMaxLineBytes, 'z')),
         u"VBScript", "Line 2 of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // RunFile returns only when the session has heard of the end of the run, so a run that
        // could not start must report its end as well.
        RunFile(c.path, c.language);
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.text), std::string::npos) << boxes[0];
    }
}

TEST_F(ScriptThreadTest, RefusedRequestsBecomeScriptErrorsAndTheLastError) {
    const std::string path =
        Write("e.vbs",
              "On Error Resume Next\r\n"
              "r = ondrel.Screen.Rows\r\n"
              "ondrel.Screen.Send Hex(Err.Number) & \" \" & Err.Description\r\n"
              "ondrel.Screen.Send Hex(ondrel.GetLastError)\r\n"
              "Err.Clear\r\n"
              "ondrel.Screen.Send \"x\" & ondrel.Screen.MatchIndex\r\n");
    RunFile(path, u"VBScript");
    ASSERT_EQ(session_.sent.size(), 3u);
    // Nine characters take in the number and the space after it. The description is left open.
    EXPECT_EQ(session_.sent[0].substr(0, 9), "E11D0003 ");
    EXPECT_EQ(session_.sent[1], "E11D0003");
    // The script went on after the refusal, and with no wait made before it the match index is 0.
    EXPECT_EQ(session_.sent[2], "x0");
}

TEST_F(ScriptThreadTest, AScriptsMessageBoxKeepsOnlyItsButtonsIconAndDefault) {
    // Yes/No (4), a question icon (0x20), the second button default (0x100), asked to be
    // system modal (0x1000), topmost (0x40000) and a service notification (0x200000).
    const std::string path = Write("m.vbs",
                                   "r = ondrel.Dialog.MessageBox(\"Go on?\", \"\", &H241124)\r\n"
                                   "ondrel.Sleep 20\r\n"
                                   "ondrel.Screen.Send \"answer \" & r\r\n");
    RunFile(path, u"VBScript");
    // Of 0x241124 only 4, 0x20 and 0x100 may be left, together 0x124. The flags that would put the
    // box above other windows or sessions are taken out before the request reaches the session.
    EXPECT_EQ(session_.messageBoxButtons, 0x124);
    EXPECT_EQ(session_.sent, std::vector<std::string>{"answer 6"});
}

TEST_F(ScriptThreadTest, AFrozenRequestIsAnsweredWhenItIsReplayed) {
    // Set before the run starts, so that the first request for the row is sure to be frozen.
    session_.connecting = true;
    const std::string path =
        Write("f.vbs", "ondrel.Screen.Send \"row \" & ondrel.Screen.CurrentRow\r\n");
    ASSERT_TRUE(thread_.Run(u"VBScript", platform::ToUtf16(path, platform::CP_UTF8)));
    ASSERT_TRUE(PumpUntil([&] { return sink_.HasFrozenRequest(); }));
    // Has to come before the replay, or the request would be frozen a second time and the script
    // would go on waiting.
    session_.connecting = false;
    sink_.ReplayFrozenRequest();
    ASSERT_TRUE(PumpUntil([&] { return session_.ended == 1; }));
    // Frozen once and answered at the replay: the script made its call a single time and knew
    // nothing of the delay.
    EXPECT_EQ(session_.freezes, 1);
    EXPECT_EQ(session_.sent, std::vector<std::string>{"row 5"});
    EXPECT_FALSE(sink_.HasFrozenRequest());
}

TEST_F(ScriptThreadTest, AnInterruptEndsAHostCallAtOnce) {
    const std::string path = Write("w.js", "ondrel.Screen.WaitForString('never');\n");
    ASSERT_TRUE(thread_.Run(u"JScript", platform::ToUtf16(path, platform::CP_UTF8)));
    // The interrupt must meet the script inside its host call, and the count of waits shows that
    // it is there.
    ASSERT_TRUE(PumpUntil([&] { return session_.waits == 1; }));
    EXPECT_TRUE(thread_.IsRunning());
    thread_.Interrupt(kScriptErrorCancelled);
    ASSERT_TRUE(PumpUntil([&] { return session_.ended == 1; }));
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // An interrupted script names its file and the line of the call it was waiting in, just as a
    // script error does.
    EXPECT_EQ(boxes[0], "Script Cancelled\n\nFile: " + path + "\nLine: 1");
    EXPECT_FALSE(thread_.IsRunning());
}

TEST_F(ScriptThreadTest, StopEndsAScriptWaitingInAHostCallWithoutABox) {
    const std::string path = Write("s.vbs", "ondrel.Screen.WaitForString \"never\"\r\n");
    ASSERT_TRUE(thread_.Run(u"VBScript", platform::ToUtf16(path, platform::CP_UTF8)));
    ASSERT_TRUE(PumpUntil([&] { return session_.waits == 1; }));
    // Once Stop has returned true the run is over, with no more messages handled by the test.
    // TearDown calls Stop again on the same thread, so a second call must do no harm.
    EXPECT_TRUE(thread_.Stop());
    EXPECT_FALSE(thread_.IsRunning());
    // Here lies the difference from Interrupt, which ends the same kind of wait but reports it in
    // a box.
    EXPECT_TRUE(TakeBoxes().empty());
    // A stopped thread takes no further runs.
    EXPECT_FALSE(thread_.Run(u"VBScript", platform::ToUtf16(path, platform::CP_UTF8)));
}

// A reply channel that keeps what the sink posts.
class RecordingChannel : public IScriptThread {
public:
    void PostReply(std::unique_ptr<ScriptReply> reply) override {
        replies.push_back(std::move(reply));
    }
    void PostError(std::unique_ptr<ScriptException> error) override {
        errors.push_back(std::move(error));
    }
    // The channel owns what is posted to it, so the answers can be looked at for as long as the
    // session of the case exists.
    std::vector<std::unique_ptr<ScriptReply>> replies;
    std::vector<std::unique_ptr<ScriptException>> errors;
};

// Sends the answers of the sink to a recording channel instead of a script thread. The thread
// pointer of the base stays null here, so a blocking Send, which posts through it, must not be
// used with this session.
class ChannelSession : public SessionStandIn {
public:
    IScriptThread* GetScriptReplyChannel() override { return &channel; }
    RecordingChannel channel;
};

TEST(ScriptThreadSinkTest, EveryRequestIsAnsweredWhateverItsCode) {
    struct Case {
        const char* what;
        platform::UINT message;
        int code;
        int replyType;  // -1: an error
        // Compared only when replyType is -1. The other cases leave it at 0.
        platform::DWORD error;
    };
    // For the mismatched codes the answer must come from the sink itself. The session would have
    // refused 99 or an immediate Send with E11D0003, yet an empty reply is expected. A blocking
    // code it does not know would only have raised its count of waits, with no answer at all, yet
    // E_NOTIMPL is expected.
    const Case cases[] = {
        {"an immediate request", kScriptImmediateRequest, kRequestColumns, ScriptReply::kInteger,
         0},
        {"a refused one", kScriptImmediateRequest, kRequestRows, -1, 0xE11D0003},
        {"an immediate code out of range", kScriptImmediateRequest, 99, ScriptReply::kNone, 0},
        {"a blocking code sent as immediate", kScriptImmediateRequest, kRequestSend,
         ScriptReply::kNone, 0},
        {"a blocking code the session does not know", kScriptBlockingRequest, 1, -1,
         static_cast<platform::DWORD>(platform::E_NOTIMPL)},
        {"an immediate code sent as blocking", kScriptBlockingRequest, kRequestColumns, -1,
         static_cast<platform::DWORD>(platform::E_NOTIMPL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session and sink for each case, so that the counts below start from nothing.
        ChannelSession session;
        ScriptThreadSink sink(session);
        ASSERT_TRUE(sink.Create());
        // Submit takes over the record and only posts the request. The answer comes when the loop
        // below dispatches the message on this thread.
        ASSERT_TRUE(sink.Submit(c.message, c.code, std::make_unique<SingleStringRequest>(u"x")));
        platform::MSG message{};
        while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
            platform::DispatchMessageW(&message);
        }
        // Exactly one answer, in one of the two lists, with the other empty: a script waiting for
        // it would neither hang nor find a second answer at its next call.
        if (c.replyType < 0) {
            ASSERT_EQ(session.channel.errors.size(), 1u);
            EXPECT_EQ(session.channel.errors[0]->code, c.error);
            EXPECT_TRUE(session.channel.replies.empty());
        } else {
            ASSERT_EQ(session.channel.replies.size(), 1u);
            EXPECT_EQ(session.channel.replies[0]->type, c.replyType);
            EXPECT_TRUE(session.channel.errors.empty());
        }
    }
}

TEST(ScriptThreadSinkTest, ARequestThatCannotBePostedIsRefused) {
    // A sink without a window: the script is told at once instead of waiting.
    SessionStandIn session;
    ScriptThreadSink sink(session);
    // Create was not called, so there is no window to post to. The false result is the only sign
    // the caller gets, as no reply will follow.
    EXPECT_FALSE(sink.Submit(kScriptImmediateRequest, kRequestColumns, nullptr));
}

}  // namespace
