// Scripts of both languages working with the tabs of their window: tab objects, their
// Screen and Session running in the tab, and the script always back in its own tab after
// each call through another tab, also when that call failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/window.h"
#include "script_window_stand_in.h"

namespace {

using Log = std::vector<std::string>;

class ScriptTabsTest : public ScriptWindowTest {};

TEST_F(ScriptTabsTest, CallsThroughAnotherTabRunThereAndTheScriptComesBack) {
    RunScript("tabs.vbs",
              "#$language = \"VBScript\"\r\n"
              "Set own = ondrel.GetScriptTab\r\n"
              "Set other = ondrel.GetTab(2)\r\n"
              "ondrel.Screen.Send \"own index \" & own.Index & \" of \" & ondrel.GetTabCount\r\n"
              "ondrel.Screen.Send \"other says \" & other.Caption\r\n"
              "other.Screen.Send \"typed in the other tab\"\r\n"
              "other.Caption = \"renamed\"\r\n"
              "ondrel.Screen.Send \"other is \" & other.Index\r\n");
    // Calls on ondrel itself stay with the script's own tab, even directly after calls through the
    // other one. Index and GetTabCount count from 1, so the script's tab is 1 of 2.
    EXPECT_EQ(first_->log,
              (Log{"send own index 1 of 2", "send other says second", "send other is 2"}));
    EXPECT_EQ(second_->log, Log{"send typed in the other tab"});
    EXPECT_EQ(second_->caption, "renamed");
    // The flag marks the tab that has the script. Calls through the other tab may move it for
    // their duration, but after the run it must be back here and cleared there.
    EXPECT_TRUE(first_->holdsScript);
    EXPECT_FALSE(second_->holdsScript);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(ScriptTabsTest, AFailingCallThroughAnotherTabStillReturnsTheScriptToItsOwnTab) {
    // The other tab has lost its connection: the error reaches the script, and its next
    // plain Send (a password, say) must not go to the other tab's host.
    second_->connected = false;
    // The error number has its top bit set, so the script gets it as a negative integer. The shift
    // by zero makes it unsigned: without it the hexadecimal text would be -1ee2fffd instead of
    // e11d0003.
    RunScript("fail.js",
              "var other = ondrel.GetTab(2);\n"
              "try { other.Screen.Send('x'); } catch (e) {\n"
              "  ondrel.Screen.Send('error ' + (ondrel.GetLastError() >>> 0).toString(16) +\n"
              "                     ' ' + e.message);\n"
              "}\n"
              "ondrel.Screen.Send('secret');\n");
    EXPECT_EQ(first_->log,
              (Log{"send error e11d0003 Screen.Send: not connected\r\n", "send secret"}));
    // Neither the refused x nor the secret sent after it may show up in this log.
    EXPECT_TRUE(second_->log.empty());
    EXPECT_TRUE(first_->holdsScript);
}

TEST_F(ScriptTabsTest, RefusedTabCallsLeaveTheScriptWhereItWas) {
    struct Case {
        const char* what;
        std::string call;
        const char* error;
    };
    const Case cases[] = {
        {"closing the script's own tab", "ondrel.GetScriptTab.Close", "E11D0013"},
        {"a tab that runs a script of its own", "x = ondrel.GetTab(2).Caption", "E11D000F"},
        {"a tab beyond the last", "Set t = ondrel.GetTab(3)", "E11D0010"},
    };
    second_->holdsScript = true;  // for the busy case; the others do not move
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        first_->log.clear();
        // The refused call raises an error, and On Error Resume Next lets the script go on to its
        // Send, which reports the number.
        RunScript("refused.vbs", "On Error Resume Next\r\n" + c.call +
                                     "\r\nondrel.Screen.Send Hex(Err.Number)\r\n");
        // The line arriving in the first log is itself part of the check: after the refusal a
        // plain Send still goes to the script's own tab.
        EXPECT_EQ(first_->log, Log{std::string("send ") + c.error});
        EXPECT_TRUE(first_->holdsScript);
    }
}

TEST_F(ScriptTabsTest, NewTabsAndClosedTabs) {
    // The two tabs become four with the clone at 3 and the connected one after it, and closing the
    // second leaves three. Errors are let through only after the Close, so a failure in an earlier
    // step is not hidden.
    RunScript(
        "new.vbs",
        "Set clone = ondrel.GetTab(2).Clone\r\n"
        "Set made = ondrel.Session.ConnectInTab(\"/S host\")\r\n"
        "ondrel.Screen.Send clone.Caption & \" at \" & clone.Index & \", \" & made.Caption\r\n"
        "Set second = ondrel.GetTab(2)\r\n"
        "second.Close\r\n"
        "On Error Resume Next\r\n"
        "c = second.Caption\r\n"
        "ondrel.Screen.Send \"closed tab: \" & Hex(Err.Number) & \", index \" & "
        "second.Index & \", tabs \" & ondrel.GetTabCount\r\n");
    ASSERT_EQ(window_.tabs.size(), 3u);
    // The clone is made through the second tab, so no line for it appears in this log. The
    // script's object outlives its closed tab: Caption then fails with E11D0003, while Index still
    // answers, with 0.
    EXPECT_EQ(first_->log, (Log{"made new 43", "send new 65 at 3, new 43",
                                "send closed tab: E11D0003, index 0, tabs 3"}));
}

TEST_F(ScriptTabsTest, ATabScreenKeepsItsOwnMatchIndex) {
    RunScript("match.vbs",
              "Set other = ondrel.GetTab(2)\r\n"
              "other.Screen.WaitForStrings \"a\", \"b\", \"c\", 5\r\n"
              "ondrel.Screen.WaitForString \"x\"\r\n"
              "ondrel.Screen.Send other.Screen.MatchIndex & \" \" & ondrel.Screen.MatchIndex\r\n");
    // The whole number at the end of the list is the time-out and not a fourth string.
    EXPECT_EQ(second_->log, Log{"wait [a] [b] [c] 5s"});
    // The wait in the other tab matched the third of its strings, counted from 1. The script's own
    // Screen had only a wait for a single string, which leaves its index at 0. That wait is logged
    // too, hence the look at the last line only.
    EXPECT_EQ(first_->log.back(), "send 3 0");
}

TEST_F(ScriptTabsTest, WaitsTakeTheirStringsAsAnArrayOrOneByOne) {
    struct Case {
        const char* what;
        const char* script;
        const char* expected;
    };
    // Only a whole number that stands last among separate arguments, or follows an array, is a
    // time-out. 10.5 and the 7 inside the array become strings to wait for, and without a time-out
    // the request carries 0 seconds.
    const Case cases[] = {
        {"separate strings, a whole number last is the time-out",
         "r = ondrel.Screen.WaitForStrings(\"a\", \"b\", 10)", "wait [a] [b] 10s"},
        {"a number with a fraction is a string to wait for",
         "r = ondrel.Screen.WaitForStrings(\"a\", 10.5)", "wait [a] [10.5] 0s"},
        {"one plain string read", "r = ondrel.Screen.ReadString(\"$ \")", "read [$ ] 0s"},
        {"an array and its time-out", "r = ondrel.Screen.WaitForStrings(Array(\"x\", 7), 3)",
         "wait [x] [7] 3s"},
        {"an array read", "r = ondrel.Screen.ReadString(Array(\"p\", \"q\"))", "read [p] [q] 0s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        first_->log.clear();
        RunScript("w.vbs", std::string(c.script) + "\r\nondrel.Screen.Send r\r\n");
        // The first line is the wait or read itself, the second the Send of its result, which
        // shows that the call returned to the script.
        ASSERT_EQ(first_->log.size(), 2u);
        EXPECT_EQ(first_->log[0], c.expected);
    }
    first_->log.clear();
    RunScript("w.js",
              "var n = ondrel.Screen.WaitForStrings('a', 'b', 'c', 2);\n"
              "ondrel.Screen.Send(n + ' ' + ondrel.Screen.ReadString('z') + ' ' +\n"
              "                   ondrel.Screen.MatchIndex);\n");
    // JScript evaluates the sum from left to right, so ReadString has run before MatchIndex is
    // read. The 1 at the end therefore belongs to the read and not to the wait, which returned 3.
    EXPECT_EQ(first_->log, (Log{"wait [a] [b] [c] 2s", "read [z] 0s", "send 3 read text 1"}));
}

TEST_F(ScriptTabsTest, LocalArgumentErrorsAreRaisedWithTheirTexts) {
    // The errors are read partly from GetLastError and partly from Err.Number, and Err is cleared
    // after each, so that a call which raises nothing cannot pass with the number of the one
    // before.
    RunScript("args.vbs",
              "On Error Resume Next\r\n"
              "ondrel.Sleep 0\r\n"
              "ondrel.Screen.Send Hex(ondrel.GetLastError) & \" \" & Err.Description\r\n"
              "Err.Clear\r\n"
              "ondrel.Window.Show 4\r\n"
              "ondrel.Screen.Send Hex(Err.Number) & \" \" & Err.Description\r\n"
              "Err.Clear\r\n"
              "ondrel.Clipboard.Format = \"cf_text\"\r\n"
              "ondrel.Screen.Send Hex(ondrel.GetLastError) & \" \" & Err.Description\r\n"
              "Err.Clear\r\n"
              "ondrel.Clipboard.Format = ondrel.Clipboard.CF_UNICODETEXT\r\n"
              "ondrel.Screen.Send ondrel.Clipboard.Format & \" \" & ondrel.Clipboard.Text\r\n");
    // The names of clipboard formats are matched with regard to case: cf_text is refused although
    // CF_TEXT is in the list. The refused name leaves no clipboard line in the log, only the
    // accepted one does.
    EXPECT_EQ(first_->log,
              (Log{"send E11D0001 Ondrel.Sleep: parameter must be at least 1 millisecond\r\n",
                   "send E11D0001 Window.Show: invalid argument\r\n",
                   "send E11D0008 The clipboard format \"cf_text\" is not valid. Valid Formats "
                   "are: \"CF_TEXT\", \"YLT_TEXT\", \"CF_OEMTEXT\", and \"CF_UNICODETEXT\"\r\n",
                   "clipboard format 'CF_UNICODETEXT'", "send CF_UNICODETEXT clipped"}));
}

TEST_F(ScriptTabsTest, SynchronousIsSetInTheTabTheScreenBelongsTo) {
    // Where the mode ends with the run is the sessions' business (they track the tabs).
    RunScript("sync.vbs",
              "ondrel.Screen.Synchronous = True\r\n"
              "ondrel.GetTab(2).Screen.Synchronous = True\r\n"
              "ondrel.GetTab(2).Screen.Synchronous = False\r\n");
    // One line only: what the script sets through the Screen of tab 2 is not logged here.
    EXPECT_EQ(first_->log, (Log{"synchronous 1"}));
    EXPECT_EQ(second_->log, (Log{"synchronous 1", "synchronous 0"}));
}

}  // namespace

namespace {

// The test below starts its scripts with thread_.Run and handles messages itself, because it has
// to act on the window while a script is still held in Window.Show.
class WindowShowTest : public ScriptWindowTest {};

TEST_F(WindowShowTest, ShowWaitsWhileAModalDialogHoldsTheWindow) {
    YNotificationSink frame;
    ASSERT_TRUE(frame.Create());
    // Makes this real window the frame of the script's tab, the one Window.Show works on.
    first_->frame = frame.GetWindow();
    platform::EnableWindow(frame.GetWindow(), platform::FALSE);  // as a modal dialog of it does
    const std::string path = Write("show.vbs",
                                   "ondrel.Screen.Send \"before\"\r\n"
                                   "ondrel.Window.Show 3\r\n"
                                   "ondrel.Screen.Send \"after\"\r\n");
    // Run only starts the script. The calls it makes are answered on this thread, so messages must
    // be pumped for it to get any further.
    ASSERT_TRUE(thread_.Run(u"VBScript", platform::ToUtf16(path, platform::CP_UTF8)));
    // The first line in the log means that the script has got past its Send and has Window.Show
    // next.
    ASSERT_TRUE(PumpUntil([&] { return !first_->log.empty(); }));
    // Several looks at the window go by while it stays disabled.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(350);
    // Pumping instead of sleeping keeps this thread answering, so a Show that did not wait would
    // get through and be noticed. The result does not matter here, as the condition is only the
    // passing of time.
    PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_EQ(first_->log, Log{"send before"});
    // Show 3 is the standard value for maximizing, so a window that is not yet zoomed shows that
    // the call has not taken effect.
    EXPECT_FALSE(platform::IsZoomed(frame.GetWindow()));
    platform::EnableWindow(frame.GetWindow(), platform::TRUE);
    ASSERT_TRUE(PumpUntil([&] { return first_->ended == 1; }));
    EXPECT_EQ(first_->log, (Log{"send before", "send after"}));
    // Enabling the window was enough: the held call went through without being made again by the
    // script.
    EXPECT_TRUE(platform::IsZoomed(frame.GetWindow()));

    // A window closed while it is held up: the script hears so instead of waiting for ever.
    first_->log.clear();
    platform::EnableWindow(frame.GetWindow(), platform::FALSE);
    const std::string gone = Write("gone.vbs",
                                   "On Error Resume Next\r\n"
                                   "ondrel.Screen.Send \"before\"\r\n"
                                   "ondrel.Window.Show 1\r\n"
                                   "ondrel.Screen.Send Hex(Err.Number)\r\n");
    ASSERT_TRUE(thread_.Run(u"VBScript", platform::ToUtf16(gone, platform::CP_UTF8)));
    ASSERT_TRUE(PumpUntil([&] { return !first_->log.empty(); }));
    // The window goes while it is still disabled, so the wait can no longer end by its being
    // enabled.
    frame.Destroy();
    // The counter runs on from the first script, so the end of this one brings it to 2.
    ASSERT_TRUE(PumpUntil([&] { return first_->ended == 2; }));
    // 80004005 is the general failure code E_FAIL. The script catches it and can still send, so
    // losing the frame does not end the run.
    EXPECT_EQ(first_->log, (Log{"send before", "send 80004005"}));
}

}  // namespace
