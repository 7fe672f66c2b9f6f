// Scripts that the program runs under Xvfb ("/SCRIPT"), each in both script languages: the
// clipboard shared with another X client (xclip), the tabs of a real two-tab window reached
// and cloned, a Zmodem upload to lrzsz's rz that a script starts, and the script's window
// (caption and show states as a window manager is asked for them) and dialogs (a prompt
// and a message box answered from the keyboard). The sessions' local programs write what
// reaches them into files, which the tests read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

// The platform's headers come before Xlib's, whose macros (MapNotify, None, ...) would break
// them in the tests that the folder's unity build compiles after this file.
#include "ondrel_process.h"
#include "platform/framework/win_thread.h"
#include "platform/window/window_messages.h"
#include "terminal/app/top_level_thread_list.h"
// clang-format off
#include "ondrel_windows.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"
// clang-format on

namespace script_program_test {

namespace fs = std::filesystem;
using ondreltest::Kind;
using ondreltest::OndrelWindows;
using ondreltest::ReadAll;
using ondreltest::TypeKey;
using ondreltest::TypeText;
using ondreltest::WaitFor;
using platform::x11test::Server;

// An X client of the tests' server (xclip) started with an argument vector, its standard
// input and output redirected to files; stopped by its process id when still running.
class XClient {
public:
    XClient(std::vector<std::string> arguments, const fs::path& input, const fs::path& output) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::string display = "DISPLAY=" + Server().displayName;
        char* envp[] = {display.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~XClient() {
        if (pid_ > 0 && !Ended()) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Ended() {
        if (pid_ <= 0) {
            return true;
        }
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return true;
        }
        return false;
    }

private:
    pid_t pid_ = -1;
};

// What a window manager hears of the program's top-level windows: a connection of its own
// that watches the root window for the requests clients send there (EWMH state changes,
// ICCCM iconify requests) and for windows mapped and unmapped, one line per event, in order.
class WindowManagerEar {
public:
    WindowManagerEar() : display_(XOpenDisplay(Server().displayName.c_str())) {
        if (display_ != nullptr) {
            XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
            XSync(display_, False);
        }
    }
    ~WindowManagerEar() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    WindowManagerEar(const WindowManagerEar&) = delete;
    WindowManagerEar& operator=(const WindowManagerEar&) = delete;

    // The events heard so far about the window: "maximise", "restore", "iconify", "map",
    // "unmap".
    std::vector<std::string> About(::Window window) {
        if (display_ == nullptr) {
            return {};
        }
        // ICCCM's IconicState; EWMH's _NET_WM_STATE_ADD and _NET_WM_STATE_REMOVE.
        constexpr long kIconicState = 3;
        constexpr long kStateRemove = 0;
        constexpr long kStateAdd = 1;
        const Atom changeState = XInternAtom(display_, "WM_CHANGE_STATE", False);
        const Atom netState = XInternAtom(display_, "_NET_WM_STATE", False);
        const Atom maximised = XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False);
        while (XPending(display_) > 0) {
            XEvent event{};
            XNextEvent(display_, &event);
            if (event.type == ClientMessage && event.xclient.message_type == changeState &&
                event.xclient.data.l[0] == kIconicState) {
                heard_.emplace_back(event.xclient.window, "iconify");
            } else if (event.type == ClientMessage && event.xclient.message_type == netState &&
                       (event.xclient.data.l[1] == static_cast<long>(maximised) ||
                        event.xclient.data.l[2] == static_cast<long>(maximised))) {
                if (event.xclient.data.l[0] == kStateAdd) {
                    heard_.emplace_back(event.xclient.window, "maximise");
                } else if (event.xclient.data.l[0] == kStateRemove) {
                    heard_.emplace_back(event.xclient.window, "restore");
                }
            } else if (event.type == MapNotify) {
                heard_.emplace_back(event.xmap.window, "map");
            } else if (event.type == UnmapNotify) {
                heard_.emplace_back(event.xunmap.window, "unmap");
            }
        }
        std::vector<std::string> about;
        for (const auto& [xid, what] : heard_) {
            if (xid == window && (about.empty() || about.back() != what)) {
                about.push_back(what);
            }
        }
        return about;
    }

private:
    Display* display_;
    std::vector<std::pair<::Window, std::string>> heard_;
};

class ScriptProgramTest : public ondreltest::OndrelRunTest {
protected:
    struct Language {
        const char* extension;
        const char* name;
    };
    static constexpr Language kLanguages[] = {{".vbs", "VBScript"}, {".js", "JScript"}};

    void SetUp() override {
        OndrelRunTest::SetUp();
        fs::create_directories(root_ / "out");
        AddSession("Alpha");
        AddSession("Beta");
    }

    // Starts the program with the sessions and a script of the language; each session's
    // connection runs `program` (a shell command).
    std::unique_ptr<OndrelProcess> Start(const std::vector<std::string>& sessions,
                                         const Language& language, const std::string& script,
                                         const std::string& program) {
        const fs::path path = root_ / (std::string("script") + language.extension);
        std::ofstream(path, std::ios::binary) << "#$language = \"" << language.name << "\"\r\n"
                                              << script;
        std::vector<std::string> more;
        for (const std::string& session : sessions) {
            more.insert(more.end(), {"/S", session});
        }
        more.insert(more.end(), {"/SCRIPT", path.string()});
        std::map<std::string, std::string> environment = Environment(true);
        environment["ONDREL_TEST_PIPE_PROGRAM"] = program;
        return std::make_unique<OndrelProcess>(Arguments(more), environment);
    }

    // What the sessions' programs received, one text per connection.
    std::vector<std::string> Received() const {
        std::vector<std::string> texts;
        for (const fs::directory_entry& entry : fs::directory_iterator(root_ / "out")) {
            texts.push_back(ReadAll(entry.path()));
        }
        return texts;
    }
    // The one received text that holds `part` (empty when none does).
    std::string ReceivedWith(const std::string& part) const {
        for (const std::string& text : Received()) {
            if (text.find(part) != std::string::npos) {
                return text;
            }
        }
        return {};
    }
    // Each connection keeps what reaches it in a file of its own.
    std::string Recorder() const { return "exec cat > " + (root_ / "out").string() + "/tab.$$"; }
};

TEST_F(ScriptProgramTest, ScriptsShareTheClipboardWithAnotherXClient) {
    ONDREL_REQUIRE_XSERVER();
    const char* scripts[] = {
        "Sub Main\r\n"
        "  ondrel.Screen.Send \"got:\" & ondrel.Clipboard.Text & vbLf\r\n"
        "  ondrel.Clipboard.Text = \"set by VBScript\"\r\n"
        "  ondrel.Screen.Send \"done\" & vbLf\r\n"
        "End Sub\r\n",
        "ondrel.Screen.Send(\"got:\" + ondrel.Clipboard.Text + \"\\n\");\r\n"
        "ondrel.Clipboard.Text = \"set by JScript\";\r\n"
        "ondrel.Screen.Send(\"done\\n\");\r\n"};
    for (int i = 0; i < 2; ++i) {
        const Language& language = kLanguages[i];
        SCOPED_TRACE(language.name);
        fs::remove_all(root_ / "out");
        fs::create_directories(root_ / "out");
        // xclip owns the CLIPBOARD selection until the program takes it.
        std::ofstream(root_ / "offered.txt") << "from xclip";
        XClient owner({"xclip", "-quiet", "-selection", "clipboard", "-i"}, root_ / "offered.txt",
                      root_ / "owner.out");
        const auto read = [&] {
            XClient reader({"xclip", "-selection", "clipboard", "-o"}, "/dev/null",
                           root_ / "read.txt");
            WaitFor([&] { return reader.Ended(); }, std::chrono::seconds(5));
            return ReadAll(root_ / "read.txt");
        };
        ASSERT_TRUE(WaitFor([&] { return read() == "from xclip"; }, std::chrono::seconds(5)));

        const auto run = Start({"Alpha"}, language, scripts[i], Recorder());
        ASSERT_TRUE(
            WaitFor([&] { return !ReceivedWith("done\n").empty(); }, std::chrono::seconds(30)))
            << run->ErrorOutput();
        EXPECT_EQ(ReceivedWith("done\n"), "got:from xclip\ndone\n");
        const std::string expected = std::string("set by ") + language.name;
        EXPECT_TRUE(WaitFor([&] { return read() == expected; }, std::chrono::seconds(5))) << read();
        // xclip lost the selection to the program and ended.
        EXPECT_TRUE(WaitFor([&] { return owner.Ended(); }, std::chrono::seconds(5)));
    }
}

TEST_F(ScriptProgramTest, AScriptReachesTheOtherTabOfItsWindowAndClonesIt) {
    ONDREL_REQUIRE_XSERVER();
    // The script waits (bounded) for both tabs and the other tab's connection, writes to
    // the other tab, clones it, and reports from its own tab. A clone is a second channel
    // of the tab's connection: where the connection opens none, Clone fails with
    // "Connection failed" (0xE11D0007) and the window keeps its two tabs; where it does,
    // the clone is the third tab and hears what the script sends it.
    const char* scripts[] = {
        "Sub Main\r\n"
        "  n = 0\r\n"
        "  Do While ondrel.GetTabCount < 2 And n < 400 : ondrel.Sleep 25 : n = n + 1 : Loop\r\n"
        "  Set own = ondrel.GetScriptTab\r\n"
        "  Set other = ondrel.GetTab(3 - own.Index)\r\n"
        "  Do While Not other.Session.Connected And n < 400 : ondrel.Sleep 25 : n = n + 1 : "
        "Loop\r\n"
        "  other.Screen.Send \"to the other tab\" & vbLf\r\n"
        "  On Error Resume Next\r\n"
        "  Set copy = other.Clone\r\n"
        "  If Err.Number = 0 Then\r\n"
        "    Do While Not copy.Session.Connected And n < 400 : ondrel.Sleep 25 : n = n + 1 : "
        "Loop\r\n"
        "    copy.Screen.Send \"to the clone, tab \" & copy.Index & vbLf\r\n"
        "    outcome = \"cloned\"\r\n"
        "  Else\r\n"
        "    outcome = \"refused \" & Hex(Err.Number)\r\n"
        "  End If\r\n"
        "  ondrel.Screen.Send \"tabs \" & ondrel.GetTabCount & \" own \" & own.Caption & "
        "\" other \" & other.Caption & \" \" & outcome & vbLf\r\n"
        "End Sub\r\n",
        "var n = 0, outcome;\r\n"
        "while (ondrel.GetTabCount() < 2 && n++ < 400) ondrel.Sleep(25);\r\n"
        "var own = ondrel.GetScriptTab();\r\n"
        "var other = ondrel.GetTab(3 - own.Index);\r\n"
        "while (!other.Session.Connected && n++ < 400) ondrel.Sleep(25);\r\n"
        "other.Screen.Send(\"to the other tab\\n\");\r\n"
        "try {\r\n"
        "  var copy = other.Clone();\r\n"
        "  while (!copy.Session.Connected && n++ < 400) ondrel.Sleep(25);\r\n"
        "  copy.Screen.Send(\"to the clone, tab \" + copy.Index + \"\\n\");\r\n"
        "  outcome = \"cloned\";\r\n"
        "} catch (e) {\r\n"
        "  outcome = \"refused \" + (ondrel.GetLastError() >>> 0).toString(16).toUpperCase();\r\n"
        "}\r\n"
        "ondrel.Screen.Send(\"tabs \" + ondrel.GetTabCount() + \" own \" + own.Caption + "
        "\" other \" + other.Caption + \" \" + outcome + \"\\n\");\r\n"};
    for (int i = 0; i < 2; ++i) {
        const Language& language = kLanguages[i];
        SCOPED_TRACE(language.name);
        fs::remove_all(root_ / "out");
        fs::create_directories(root_ / "out");
        const auto run = Start({"Alpha", "Beta"}, language, scripts[i], Recorder());
        ASSERT_TRUE(
            WaitFor([&] { return !ReceivedWith("tabs ").empty(); }, std::chrono::seconds(30)))
            << run->ErrorOutput();
        const std::string report = ReceivedWith("tabs ");
        // The script runs in the first tab to connect: either may be it.
        const std::string tabs = report.find("own Alpha") != std::string::npos
                                     ? "own Alpha other Beta "
                                     : "own Beta other Alpha ";
        // Each line comes through a connection of its own: the report may arrive first.
        const auto arrived = [&](const std::string& part) {
            return WaitFor([&] { return !ReceivedWith(part).empty(); }, std::chrono::seconds(30));
        };
        EXPECT_TRUE(arrived("to the other tab"));
        EXPECT_EQ(ReceivedWith("to the other tab"), "to the other tab\n");
        if (report.find("cloned") != std::string::npos) {
            EXPECT_EQ(report, "tabs 3 " + tabs + "cloned\n");
            EXPECT_TRUE(arrived("to the clone"));
            EXPECT_EQ(ReceivedWith("to the clone"), "to the clone, tab 3\n");
        } else {
            EXPECT_EQ(report, "tabs 2 " + tabs + "refused E11D0007\n");
            EXPECT_EQ(Received().size(), 2u);
        }
    }
}

TEST_F(ScriptProgramTest, AScriptStartsAZmodemUploadToRz) {
    ONDREL_REQUIRE_XSERVER();
    const fs::path local = root_ / "upload.bin";
    std::string contents;
    for (int i = 0; i < 40000; ++i) {
        contents += static_cast<char>((i * 7919) >> 3);
    }
    std::ofstream(local, std::ios::binary) << contents;
    // The host runs the one command line it is sent in its own folder.
    fs::create_directories(root_ / "remote");
    const std::string host =
        "cd " + (root_ / "remote").string() + " && read -r line && eval \"$line\"";
    const std::string scripts[] = {
        "Sub Main\r\n"
        "  ondrel.FileTransfer.AddToZModemUploadList \"" +
            local.string() +
            "\"\r\n"
            "  ondrel.Screen.Send \"rz\" & vbLf\r\n"
            "End Sub\r\n",
        "ondrel.FileTransfer.AddToZModemUploadList(\"" + local.string() +
            "\");\r\n"
            "ondrel.Screen.Send(\"rz\\n\");\r\n"};
    for (int i = 0; i < 2; ++i) {
        const Language& language = kLanguages[i];
        SCOPED_TRACE(language.name);
        fs::remove(root_ / "remote" / "upload.bin");
        const auto run = Start({"Alpha"}, language, scripts[i], host);
        EXPECT_TRUE(WaitFor([&] { return ReadAll(root_ / "remote" / "upload.bin") == contents; },
                            std::chrono::seconds(30)))
            << run->ErrorOutput();
    }
}

TEST_F(ScriptProgramTest, AScriptDrivesItsWindowAndAsksThroughDialogs) {
    ONDREL_REQUIRE_XSERVER();
    // The script names its window, maximises, minimises, hides and restores it, reading
    // the state back after each; then it asks for a file name and whether to fetch it. The
    // user answers from the keyboard: a new name, then No.
    const char* scripts[] = {
        "Sub Main\r\n"
        "  ondrel.Window.Caption = \"Scripted caption\"\r\n"
        "  ondrel.Screen.Send \"caption \" & ondrel.Window.Caption & vbLf\r\n"
        "  For Each state In Array(3, 2, 0, 1)\r\n"
        "    ondrel.Window.Show state\r\n"
        "    ondrel.Screen.Send \"state \" & ondrel.Window.State & vbLf\r\n"
        "  Next\r\n"
        "  name = ondrel.Dialog.Prompt(\"File to fetch:\", \"Script prompt\", \"report.txt\", "
        "False)\r\n"
        "  ondrel.Screen.Send \"prompt \" & name & vbLf\r\n"
        "  answer = ondrel.Dialog.MessageBox(\"Fetch \" & name & \" now?\", \"Script question\", "
        "36)\r\n"
        "  ondrel.Screen.Send \"box \" & answer & vbLf\r\n"
        "End Sub\r\n",
        "ondrel.Window.Caption = \"Scripted caption\";\r\n"
        "ondrel.Screen.Send(\"caption \" + ondrel.Window.Caption + \"\\n\");\r\n"
        "var states = [3, 2, 0, 1];\r\n"
        "for (var i = 0; i < states.length; i++) {\r\n"
        "  ondrel.Window.Show(states[i]);\r\n"
        "  ondrel.Screen.Send(\"state \" + ondrel.Window.State + \"\\n\");\r\n"
        "}\r\n"
        "var name = ondrel.Dialog.Prompt(\"File to fetch:\", \"Script prompt\", \"report.txt\", "
        "false);\r\n"
        "ondrel.Screen.Send(\"prompt \" + name + \"\\n\");\r\n"
        "var answer = ondrel.Dialog.MessageBox(\"Fetch \" + name + \" now?\", \"Script "
        "question\", 36);\r\n"
        "ondrel.Screen.Send(\"box \" + answer + \"\\n\");\r\n"};
    // Message boxes and prompts show text and buttons only: a small tolerance.
    constexpr int kBlockTolerance = 24;
    const auto oneBox = [] {
        const std::vector<::Window> boxes = OndrelWindows(Kind::Box);
        return boxes.size() == 1 ? boxes.front() : ::Window{0};
    };
    for (int i = 0; i < 2; ++i) {
        const Language& language = kLanguages[i];
        SCOPED_TRACE(language.name);
        fs::remove_all(root_ / "out");
        fs::create_directories(root_ / "out");
        WindowManagerEar ear;
        const auto run = Start({"Alpha"}, language, scripts[i], Recorder());
        ASSERT_TRUE(WaitFor([&] { return !ReceivedWith("state 1\n").empty(); }))
            << run->ErrorOutput();
        EXPECT_EQ(ReceivedWith("caption"),
                  "caption Scripted caption\nstate 3\nstate 2\nstate 0\nstate 1\n");
        ASSERT_EQ(ondreltest::OndrelFrames().size(), 1u);
        const ::Window frame = ondreltest::OndrelFrames().front();
        EXPECT_EQ(platform::x11test::ReadProperty(frame, "_NET_WM_NAME"), "Scripted caption");
        // Each state reached the window manager in the script's order, and the hidden
        // window was shown again.
        const std::vector<std::string> expected{"map",     "maximise", "restore",
                                                "iconify", "unmap",    "map"};
        EXPECT_TRUE(WaitFor([&] { return ear.About(frame) == expected; }, std::chrono::seconds(5)))
            << ::testing::PrintToString(ear.About(frame));

        // The prompt, its default selected: the typed name replaces it.
        ::Window prompt = 0;
        ASSERT_TRUE(WaitFor([&] { return (prompt = oneBox()) != 0; })) << run->ErrorOutput();
        EXPECT_EQ(platform::x11test::ReadProperty(prompt, "_NET_WM_NAME"), "Script prompt");
        ondreltest::ExpectLooksReviewed(prompt, "script_prompt", kBlockTolerance);
        TypeText("notes.txt");
        TypeKey(0xff0d);  // Return: OK
        ASSERT_TRUE(WaitFor([&] { return !ReceivedWith("prompt ").empty(); }))
            << run->ErrorOutput();
        EXPECT_NE(ReceivedWith("prompt ").find("\nprompt notes.txt\n"), std::string::npos)
            << ReceivedWith("prompt ");

        // The question: N presses No (7).
        ::Window box = 0;
        ASSERT_TRUE(WaitFor([&] { return (box = oneBox()) != 0 && box != prompt; }))
            << run->ErrorOutput();
        EXPECT_EQ(platform::x11test::ReadProperty(box, "_NET_WM_NAME"), "Script question");
        ondreltest::ExpectShowsReviewed(box, "script_question", kBlockTolerance);
        TypeText("n");
        ASSERT_TRUE(WaitFor([&] { return !ReceivedWith("box ").empty(); })) << run->ErrorOutput();
        EXPECT_NE(ReceivedWith("box ").find("\nbox 7\n"), std::string::npos)
            << ReceivedWith("box ");
    }
}

// A second start with "/T" hands its session, tab name, script and script arguments to the
// running window: the session opens there under that name and the script runs in it with
// the second start's arguments.
TEST_F(ScriptProgramTest, AHandedOverLineRunsItsScriptWithItsArgumentsInTheRunningWindow) {
    ONDREL_REQUIRE_XSERVER();
    const fs::path script = root_ / "handed.vbs";
    std::ofstream(script, std::ios::binary)
        << "Sub Main\r\n"
           "  n = 0\r\n"
           "  Do While Not ondrel.Session.Connected And n < 400 : ondrel.Sleep 25 : n = n + 1 : "
           "Loop\r\n"
           "  Set args = ondrel.Arguments\r\n"
           "  ondrel.Screen.Send \"args \" & args.Count & \" \" & args.GetArg(0) & \"|\" & "
           "args.GetArg(1) & \" tab \" & ondrel.GetScriptTab.Caption & vbLf\r\n"
           "End Sub\r\n";
    std::map<std::string, std::string> environment = Environment(true);
    environment["ONDREL_TEST_PIPE_PROGRAM"] = Recorder();
    OndrelProcess first(Arguments({}), environment);
    ASSERT_TRUE(ondreltest::ShowsOneFrame(first));

    OndrelProcess second(Arguments({"/T", "/S", "Alpha", "/N", "Named", "/SCRIPT", script.string(),
                                    "/ARG", "hello", "/ARG", "two words"}),
                         environment);
    EXPECT_EQ(second.Wait(), 0) << second.ErrorOutput();
    ASSERT_TRUE(WaitFor([&] { return !ReceivedWith("args ").empty(); })) << first.ErrorOutput();
    EXPECT_EQ(ReceivedWith("args "), "args 2 hello|two words tab Named\n");
    EXPECT_EQ(ondreltest::OndrelFrames().size(), 1u);
    EXPECT_TRUE(ondreltest::CloseAndConfirm(ondreltest::OndrelFrames().front()));
    EXPECT_EQ(first.Wait(), 0) << first.ErrorOutput();
}

}  // namespace script_program_test
