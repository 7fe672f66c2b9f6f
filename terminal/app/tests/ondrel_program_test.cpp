// The program as a user starts it: the settings export and import runs, a start without a
// display, the library it loads whatever LD_LIBRARY_PATH names, the window under Xvfb,
// closing it, and a second start that hands its command line to the running instance
// ("/T"), or starts on its own when that one does not answer or uses another configuration
// folder; a session whose connection runs a local program, and the keys typed into it just
// before the keyboard goes elsewhere; a session chosen in the connect dialog of a
// dialog-only start.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on
#include <elf.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "ondrel_process.h"
#include "ondrel_windows.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::x11test::Server;

using namespace ondreltest;

// Whether the window publishes an icon for window managers and task bars.
bool HasIcon(::Window window) {
    Display* peer = platform::x11test::Server().peer;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(peer, window, XInternAtom(peer, "_NET_WM_ICON", False), 0, 2, False,
                           AnyPropertyType, &type, &format, &count, &after, &data);
    if (data != nullptr) {
        XFree(data);
    }
    return status == Success && count == 2;
}

class OndrelProgramTest : public OndrelRunTest {
protected:
    // The environment of a run with the session "Local", whose program writes its process
    // id to the file `said` and then waits for nothing but a signal. (A session of its own:
    // the Default session opens an empty window without connecting.)
    std::map<std::string, std::string> LocalSessionSayingItsProgram(const fs::path& said) const {
        return LocalSessionRunning("echo $$ > " + said.string() + "; exec sleep 600");
    }
    // The environment of a run with the session "Local", whose connection runs the shell
    // command `program`.
    std::map<std::string, std::string> LocalSessionRunning(const std::string& program) const {
        std::ofstream(root_ / "config" / "Sessions" / "Local.ini")
            << "S:\"Protocol Name\"=Telnet\r\nD:\"Is Session\"=00000001\r\n";
        auto environment = Environment(true);
        environment["ONDREL_TEST_PIPE_PROGRAM"] = program;
        return environment;
    }
};

// Gives the window the keyboard as a window manager gives it (a click could select text in
// the view); false when it does not take it.
bool GiveKeyboardTo(::Window window) {
    return WaitFor([window] {
        XSetInputFocus(Server().peer, window, RevertToPointerRoot, CurrentTime);
        XSync(Server().peer, False);
        return KeyboardWindow() == window;
    });
}

// The window's height once it has painted and stopped changing size (a window fits itself
// to its terminal when its session connects); 0 when it does not settle.
int SettledHeight(::Window window) {
    int last = -1;
    int same = 0;
    const bool settled = WaitFor([&] {
        XWindowAttributes attributes{};
        if (CenterPixel(window) == 0 ||
            XGetWindowAttributes(Server().peer, window, &attributes) == 0) {
            return false;
        }
        same = attributes.height == last ? same + 1 : 0;
        last = attributes.height;
        return same >= 10;
    });
    return settled ? last : 0;
}

TEST_F(OndrelProgramTest, SettingsRunsEndWithTheirExitCodes) {
    const std::string exported = (root_ / "settings.xml").string();
    const std::string unused = (root_ / "unused.xml").string();
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        int exitCode;
        const char* says;  // on the console (empty: not checked)
    } cases[] = {
        {"export", {"/EXPORT", exported}, 0, "complete"},
        {"import of the export", {"/IMPORT", exported}, 0, "complete"},
        {"export wins over import", {"/IMPORT", unused, "/EXPORT", exported}, 0, ""},
        {"export without a file", {"/EXPORT"}, 255, ""},
        {"import with an empty file name", {"/IMPORT", ""}, 255, ""},
        {"import of a missing document", {"/IMPORT", (root_ / "missing.xml").string()}, 255, ""},
        {"export into a missing folder",
         {"/EXPORT", (root_ / "no" / "folder" / "settings.xml").string()},
         255,
         "Invalid path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OndrelProcess run(Arguments(c.arguments), Environment(false));
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.Wait(), c.exitCode) << run.ErrorOutput();
        const std::string said = run.ErrorOutput();
        if (*c.says != 0) {
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
        }
        // A run that failed never claims to be complete.
        if (c.exitCode != 0) {
            EXPECT_EQ(said.find("complete"), std::string::npos) << said;
        }
    }
    EXPECT_NE(ReadAll(exported).find("<Ondrel Version=\"6.0\">"), std::string::npos);
    EXPECT_NE(ReadAll(exported).find("<Global Type=\"subkey\">"), std::string::npos);
    EXPECT_FALSE(fs::exists(unused));
}

// "/TRACE" writes the program's diagnostics (here: the Default session's damaged stored
// password, read as the window opens) to "Ondrel.trace.log" in the runtime folder; without
// it no file is made.
TEST_F(OndrelProgramTest, OnlyATraceRunLeavesATraceFile) {
    ONDREL_REQUIRE_XSERVER();
    std::ofstream(root_ / "config" / "Sessions" / "Default.ini")
        << "S:\"Protocol Name\"=Telnet\r\nS:\"Hostname\"=localhost\r\n"
        << "S:\"Monitor Password\"=0102030405zz\r\n";
    const fs::path traceFile = root_ / "runtime" / "ondrel" / "Ondrel.trace.log";
    // The password's name as the file holds it: UTF-16LE.
    std::string tracedName;
    for (const char c : std::string("Monitor Password")) {
        tracedName += c;
        tracedName += '\0';
    }
    const struct {
        const char* what;
        std::vector<std::string> switches;
        bool traced;
    } cases[] = {
        {"without /TRACE", {}, false},
        {"with /TRACE", {"/TRACE"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(traceFile);
        OndrelProcess run(Arguments(c.switches), Environment(true));
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(ShowsOneFrame(run));
        CloseWindow(OndrelFrames().front());
        EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
        ASSERT_EQ(fs::exists(traceFile), c.traced);
        if (c.traced) {
            const std::string traced = ReadAll(traceFile);
            EXPECT_EQ(traced.substr(0, 2), "\xFF\xFE");
            EXPECT_NE(traced.find(tracedName), std::string::npos);
        }
    }
}

TEST_F(OndrelProgramTest, WithoutADisplayTheProgramSaysSoAndEndsWithOne) {
    OndrelProcess run(Arguments({}), Environment(false));
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.Wait(), 1);
    EXPECT_NE(run.ErrorOutput().find("no X display"), std::string::npos) << run.ErrorOutput();
}

// The library search paths of a program's dynamic section: DT_RPATH, which the loader
// reads before LD_LIBRARY_PATH, and DT_RUNPATH, which it reads after it.
struct SearchPaths {
    std::optional<std::string> rpath;
    std::optional<std::string> runpath;
};

SearchPaths ReadSearchPaths(const std::string& program) {
    std::ifstream file(program, std::ios::binary);
    const auto read = [&](std::uint64_t at, void* into, std::size_t size) {
        file.clear();
        file.seekg(static_cast<std::streamoff>(at));
        return static_cast<bool>(
            file.read(static_cast<char*>(into), static_cast<std::streamsize>(size)));
    };
    SearchPaths paths;
    Elf64_Ehdr header{};
    if (!read(0, &header, sizeof header)) {
        return paths;
    }
    for (std::size_t index = 0; index < header.e_shnum; ++index) {
        Elf64_Shdr dynamic{};
        Elf64_Shdr strings{};
        if (!read(header.e_shoff + index * header.e_shentsize, &dynamic, sizeof dynamic) ||
            dynamic.sh_type != SHT_DYNAMIC ||
            !read(header.e_shoff + dynamic.sh_link * header.e_shentsize, &strings,
                  sizeof strings)) {
            continue;
        }
        std::string texts(strings.sh_size, '\0');
        std::vector<Elf64_Dyn> entries(dynamic.sh_size / sizeof(Elf64_Dyn));
        if (!read(strings.sh_offset, texts.data(), texts.size()) ||
            !read(dynamic.sh_offset, entries.data(), entries.size() * sizeof(Elf64_Dyn))) {
            continue;
        }
        for (const Elf64_Dyn& entry : entries) {
            if ((entry.d_tag == DT_RPATH || entry.d_tag == DT_RUNPATH) &&
                entry.d_un.d_val < texts.size()) {
                (entry.d_tag == DT_RPATH ? paths.rpath : paths.runpath) =
                    std::string(texts.c_str() + entry.d_un.d_val);
            }
        }
    }
    return paths;
}

// An older libLinkdesk.so that LD_LIBRARY_PATH names never loads into the program: it
// finds the library of its own folder (or, for the tests' copy, of the build) first, and
// runs until it says why it ends (no display; no plug-in beside the build's program). The
// foreign library lacks what the
// program needs, as preloading it in place of the program's own shows.
TEST_F(OndrelProgramTest, TheProgramLoadsItsOwnLinkdeskWhateverLdLibraryPathNames) {
    const std::string foreign = ONDREL_FOREIGN_LINKDESK;
    const std::string foreignFolder = fs::path(foreign).parent_path().string();
    const struct {
        const char* what;
        std::string program;  // empty: the tests' copy
        std::map<std::string, std::string> environment;
        bool starts;
    } cases[] = {
        {"the program", ONDREL_PROGRAM, {{"LD_LIBRARY_PATH", foreignFolder}}, true},
        {"a copy of it elsewhere", {}, {{"LD_LIBRARY_PATH", foreignFolder}}, true},
        {"the program with the library preloaded",
         ONDREL_PROGRAM,
         {{"LD_PRELOAD", foreign}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto environment = Environment(false);
        environment.insert(c.environment.begin(), c.environment.end());
        OndrelProcess run(Arguments({}), environment, c.program);
        ASSERT_TRUE(run.Started());
        const int exitCode = run.Wait();
        EXPECT_EQ(exitCode == 1 && run.ErrorOutput().find("Ondrel: ") != std::string::npos,
                  c.starts)
            << exitCode << ": " << run.ErrorOutput();
    }
    const SearchPaths paths = ReadSearchPaths(ONDREL_PROGRAM);
    ASSERT_TRUE(paths.rpath.has_value());
    EXPECT_EQ(paths.rpath->rfind("$ORIGIN", 0), 0u) << *paths.rpath;
    EXPECT_FALSE(paths.runpath.has_value()) << *paths.runpath;
}

TEST_F(OndrelProgramTest, TheWindowOpensAndClosingItEndsTheProgram) {
    ONDREL_REQUIRE_XSERVER();
    OndrelProcess run(Arguments({}), Environment(true));
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(ShowsOneFrame(run));
    // The frame paints its background (the window colour), not the black of an empty
    // server.
    const ::Window frame = OndrelFrames().front();
    EXPECT_TRUE(WaitFor([frame] { return CenterPixel(frame) != 0; }));
    const std::string shot = (fs::path(ONDREL_TEST_PROGRAM_FOLDER) / "ondrel_window.png").string();
    platform::x11test::SaveScreenPng(platform::x11test::kScreen, shot);
    CloseWindow(OndrelFrames().front());
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    EXPECT_TRUE(OndrelFrames().empty());
}

TEST_F(OndrelProgramTest, NoMenuAndNoToolbarReachTheWindowWhichFitsItsTerminalWithoutThem) {
    ONDREL_REQUIRE_XSERVER();
    auto environment = Environment(true);
    environment["ONDREL_TEST_PIPE_PROGRAM"] = "exec sleep 600";
    std::ofstream(root_ / "config" / "Sessions" / "Alpha.ini")
        << "S:\"Protocol Name\"=Telnet\r\nD:\"Is Session\"=00000001\r\n";
    const auto heightWith = [&](std::vector<std::string> switches) {
        switches.insert(switches.end(), {"/S", "Alpha"});
        OndrelProcess run(Arguments(std::move(switches)), environment);
        EXPECT_TRUE(ShowsOneFrame(run));
        const int height = OndrelFrames().empty() ? 0 : SettledHeight(OndrelFrames().front());
        for (::Window frame : OndrelFrames()) {
            EXPECT_TRUE(CloseAndConfirm(frame)) << run.ErrorOutput();
        }
        EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
        return height;
    };
    const int full = heightWith({});
    const int noMenu = heightWith({"/NOMENU"});
    const int bare = heightWith({"/NOMENU", "/NOTOOLBAR"});
    ASSERT_GT(bare, 0);
    EXPECT_LT(noMenu, full);
    EXPECT_LT(bare, noMenu);
}

TEST_F(OndrelProgramTest, ASessionRunsItsLocalProgramUntilTheWindowCloses) {
    ONDREL_REQUIRE_XSERVER();
    const fs::path said = root_ / "program.pid";
    OndrelProcess run(Arguments({"/S", "Local"}), LocalSessionSayingItsProgram(said));
    ASSERT_TRUE(ShowsOneFrame(run));
    ASSERT_TRUE(WaitFor([&said] { return !ReadAll(said).empty(); })) << run.ErrorOutput();
    const pid_t program = std::stoi(ReadAll(said));
    EXPECT_EQ(kill(program, 0), 0);

    // Closing a window with a connected session asks first; Enter takes the default, Yes.
    CloseWindow(OndrelFrames().front());
    ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).size() == 1; })) << run.ErrorOutput();
    platform::x11test::PressKeysym(0xff0d, true);  // Return
    platform::x11test::PressKeysym(0xff0d, false);
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    EXPECT_TRUE(WaitFor([program] { return kill(program, 0) != 0; }));
}

TEST_F(OndrelProgramTest, WithSingleInstanceALaterStartLeavesItToTheRunningWindow) {
    ONDREL_REQUIRE_XSERVER();
    const fs::path said = root_ / "program.pid";
    const auto environment = LocalSessionSayingItsProgram(said);
    std::ofstream(root_ / "config" / "global.ini", std::ios::app)
        << "D:\"Single Instance\"=00000001\r\n";
    OndrelProcess first(Arguments({"/S", "Local"}), environment);
    ASSERT_TRUE(ShowsOneFrame(first));
    const ::Window frame = OndrelFrames().front();
    OndrelProcess later(Arguments({}), environment);
    EXPECT_EQ(later.Wait(), 0) << later.ErrorOutput();
    EXPECT_EQ(OndrelFrames(), std::vector<::Window>{frame});
    ASSERT_TRUE(CloseAndConfirm(frame)) << first.ErrorOutput();
    EXPECT_EQ(first.Wait(), 0) << first.ErrorOutput();
}

// With "Use Auto Session" the sessions of "Auto Session Name" open at start-up; one that is
// missing is named in a warning, and the others open all the same.
TEST_F(OndrelProgramTest, AutoSessionsOpenAtStartUpAndAMissingOneIsNamed) {
    ONDREL_REQUIRE_XSERVER();
    const fs::path said = root_ / "program.pid";
    auto environment = LocalSessionSayingItsProgram(said);
    std::ofstream(root_ / "config" / "Sessions" / "Local.ini", std::ios::app)
        << "S:\"Hostname\"=localhost\r\n";
    std::ofstream(root_ / "config" / "global.ini", std::ios::app)
        << "D:\"Use Auto Session\"=00000001\r\nS:\"Auto Session Name\"=Local:Missing\r\n";
    OndrelProcess run(Arguments({}), environment);
    // The warning comes first; Enter takes it away.
    ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).size() == 1; })) << run.ErrorOutput();
    platform::x11test::PressKeysym(0xff0d, true);
    platform::x11test::PressKeysym(0xff0d, false);
    ASSERT_TRUE(ShowsOneFrame(run));
    ASSERT_TRUE(WaitFor([&said] { return !ReadAll(said).empty(); })) << run.ErrorOutput();
    ASSERT_TRUE(CloseAndConfirm(OndrelFrames().front())) << run.ErrorOutput();
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
}

// Whether the process still runs (a process that ended but is not yet reaped does not).
bool IsRunning(pid_t process) {
    const std::string stat = ReadAll(fs::path("/proc") / std::to_string(process) / "stat");
    const auto nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < stat.size() && stat[nameEnd + 2] != 'Z';
}

TEST_F(OndrelProgramTest, AProgramItsTestStopsLeavesNoLocalProgramOfItsSessionsRunning) {
    ONDREL_REQUIRE_XSERVER();
    const fs::path said = root_ / "program.pid";
    pid_t program = 0;
    {
        OndrelProcess run(Arguments({"/S", "Local"}), LocalSessionSayingItsProgram(said));
        ASSERT_TRUE(WaitFor([&said] { return !ReadAll(said).empty(); })) << run.ErrorOutput();
        program = std::stoi(ReadAll(said));
        EXPECT_TRUE(IsRunning(program));
    }  // killed as a test that ends early kills it
    EXPECT_TRUE(WaitFor([program] { return !IsRunning(program); }));
}

// The frame window looks as the reviewed picture `name`.png of the fixtures; this run's
// picture is written as `name`.actual.png.
void ExpectFrameLooksReviewed(::Window frame, const std::string& name) {
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(Server().peer, frame, &attributes), 0);
    const std::string reviewed = std::string(ONDREL_APP_FIXTURES) + "/" + name + ".png";
    constexpr int kBlockTolerance = 24;
    const int difference = platform::x11test::CompareWithReviewed(
        frame, platform::SIZE{attributes.width, attributes.height}, reviewed, name + ".actual.png",
        kBlockTolerance);
    if (difference <= kBlockTolerance) {
        return;
    }
    // Another run of the test (the window manager's, or the run again after a failure)
    // writes the same picture: the one that failed is kept under a name of this process.
    const fs::path folder(::testing::TempDir());
    const fs::path kept = folder / (name + ".failed." + std::to_string(::getpid()) + ".png");
    std::error_code ignored;
    fs::copy_file(folder / (name + ".actual.png"), kept, fs::copy_options::overwrite_existing,
                  ignored);
    ADD_FAILURE() << "the picture differs from the reviewed one by " << difference << " (tolerance "
                  << kBlockTolerance << "); it is in " << kept.string();
}

TEST_F(OndrelProgramTest, ThreeSessionsOpenAsTabsOfOneWindowThatShowsTheirOutput) {
    ONDREL_REQUIRE_XSERVER();
    auto environment = Environment(true);
    // Each session's program greets and waits; the screen then stays as it is.
    environment["ONDREL_TEST_PIPE_PROGRAM"] =
        "printf 'Welcome to the test host.\\r\\n$ '; exec sleep 600";
    std::vector<std::string> arguments;
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        std::ofstream(root_ / "config" / "Sessions" / (std::string(name) + ".ini"))
            << "S:\"Protocol Name\"=Telnet\r\nD:\"Is Session\"=00000001\r\n";
        arguments.insert(arguments.end(), {"/S", name});
    }
    OndrelProcess run(Arguments(arguments), environment);
    ASSERT_TRUE(ShowsOneFrame(run));
    const ::Window frame = OndrelFrames().front();
    // The last tab opened is the active one, its output in the view; the tab bar names all
    // three.
    ExpectFrameLooksReviewed(frame, "three_tabs");

    ASSERT_TRUE(CloseAndConfirm(frame)) << run.ErrorOutput();
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
}

// A UTF-8 session shows Greek words, an arrow and CJK characters that the screen's code
// page lacks as themselves, the CJK ones two cells wide.
TEST_F(OndrelProgramTest, AUtf8SessionShowsCharactersBeyondTheCodePageAsThemselves) {
    ONDREL_REQUIRE_XSERVER();
    auto environment = Environment(true);
    environment["ONDREL_TEST_PIPE_PROGRAM"] =
        "printf '\\316\\273\\317\\214\\316\\263\\316\\277\\317\\202 "
        "\\316\\251\\316\\274\\316\\255\\316\\263\\316\\261 \\342\\206\\222 "
        "\\344\\270\\255\\346\\226\\207|\\r\\n$ '; exec sleep 600";
    std::ofstream(root_ / "config" / "Sessions" / "Words.ini")
        << "S:\"Protocol Name\"=Telnet\r\nD:\"Is Session\"=00000001\r\n"
           "S:\"Output Transformer Name\"=UTF-8\r\n";
    OndrelProcess run(Arguments({"/S", "Words"}), environment);
    ASSERT_TRUE(ShowsOneFrame(run));
    const ::Window frame = OndrelFrames().front();
    ExpectFrameLooksReviewed(frame, "utf8_words");

    ASSERT_TRUE(CloseAndConfirm(frame)) << run.ErrorOutput();
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
}

// A session whose command runs on a pseudo-terminal (ONDREL_TEST_PIPE_TERMINAL) gives the
// command a terminal, whose echo shows what is typed although the command reads nothing.
TEST_F(OndrelProgramTest, ACommandOnAPseudoTerminalFindsOneThatEchoesWhatIsTyped) {
    ONDREL_REQUIRE_XSERVER();
    const fs::path said = root_ / "said";
    auto environment = LocalSessionRunning(
        "if test -t 0; then echo 'on a terminal'; else echo 'no terminal'; fi; touch " +
        said.string() + "; exec sleep 600");
    environment["ONDREL_TEST_PIPE_TERMINAL"] = "1";
    OndrelProcess run(Arguments({"/S", "Local"}), environment);
    ASSERT_TRUE(ShowsOneFrame(run));
    const ::Window frame = OndrelFrames().front();
    ASSERT_TRUE(WaitFor([&] { return fs::exists(said); })) << run.ErrorOutput();
    ASSERT_TRUE(GiveKeyboardTo(frame));

    TypeText("typed");

    // With the keyboard still there (caret shown), compared again until the echo shows.
    ExpectShowsReviewed(frame, "terminal_echo", 24);
    ASSERT_TRUE(CloseAndConfirm(frame)) << run.ErrorOutput();
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
}

// Keys typed just before the keyboard goes to another program's window reach the session
// all the same, in order, though the program takes them only after the focus has moved.
TEST_F(OndrelProgramTest, KeysTypedJustBeforeTheFocusLeavesReachTheSession) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = Server().peer;
    const fs::path said = root_ / "said";
    const fs::path typed = root_ / "typed";
    OndrelProcess run(
        Arguments({"/S", "Local"}),
        LocalSessionRunning("touch " + said.string() + "; exec cat > " + typed.string()));
    ASSERT_TRUE(ShowsOneFrame(run));
    const ::Window frame = OndrelFrames().front();
    ASSERT_TRUE(WaitFor([&] { return fs::exists(said); })) << run.ErrorOutput();
    const ::Window other =
        XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 50, 50, 0, 0, 0);
    XMapWindow(peer, other);
    XSync(peer, False);
    ASSERT_TRUE(GiveKeyboardTo(frame));

    TypeText("typed");
    XSetInputFocus(peer, other, RevertToPointerRoot, CurrentTime);
    XSync(peer, False);

    EXPECT_TRUE(WaitFor([&] { return ReadAll(typed).size() >= 5; }, std::chrono::seconds(10)));
    EXPECT_EQ(ReadAll(typed), "typed");
    XDestroyWindow(peer, other);
    ASSERT_TRUE(GiveKeyboardTo(frame));
    ASSERT_TRUE(CloseAndConfirm(frame)) << run.ErrorOutput();
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
}

TEST_F(OndrelProgramTest, AWindowWhoseSessionDidNotConnectOffersTheConnectDialog) {
    ONDREL_REQUIRE_XSERVER();
    // The global options as a new installation has them, but for the default-Telnet
    // question: the Connect dialog at start-up.
    std::ofstream(root_ / "config" / "global.ini")
        << "S:\"Version\"=7B2F2717-85C8-4729-8394-3B7697039CEB\r\n"
        << "D:\"Check Shell Telnet Command\"=00000000\r\n";
    std::ofstream(root_ / "config" / "Sessions" / "Other.ini")
        << "S:\"Protocol Name\"=Telnet\r\nD:\"Is Session\"=00000001\r\n";
    OndrelProcess run(Arguments({}), Environment(true));
    ASSERT_TRUE(ShowsOneFrame(run));
    ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).size() == 1; })) << run.ErrorOutput();
    platform::x11test::PressKeysym(0xff1b, true);  // Escape closes the dialog
    platform::x11test::PressKeysym(0xff1b, false);
    ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).empty(); })) << run.ErrorOutput();
    CloseWindow(OndrelFrames().front());
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
}

TEST_F(OndrelProgramTest, AConnectDialogOnlyStartShowsOnlyTheDialogAndEndsWithIt) {
    ONDREL_REQUIRE_XSERVER();
    std::ofstream(root_ / "config" / "Sessions" / "Other.ini")
        << "S:\"Protocol Name\"=Telnet\r\nD:\"Is Session\"=00000001\r\n";
    OndrelProcess chooser(Arguments({"/SHOW_CONNECT_DIALOG_ONLY"}), Environment(true));
    ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).size() == 1; }))
        << chooser.ErrorOutput();
    EXPECT_TRUE(OndrelFrames().empty());
    // The dialog shows the program's icon, which the program gave the library.
    EXPECT_TRUE(WaitFor([] { return HasIcon(OndrelWindows(Kind::Box).front()); },
                        std::chrono::seconds(10)));
    ClickAt(OndrelWindows(Kind::Box).front(), 318, 297);  // Close
    EXPECT_EQ(chooser.Wait(), 0) << chooser.ErrorOutput();
    EXPECT_TRUE(OndrelFrames().empty());
}

TEST_F(OndrelProgramTest, ASessionChosenInAConnectDialogOnlyStartOpensInAWindow) {
    ONDREL_REQUIRE_XSERVER();
    auto environment = Environment(true);
    environment["ONDREL_TEST_PIPE_PROGRAM"] = "exec sleep 600";
    std::ofstream(root_ / "config" / "Sessions" / "Local.ini")
        << "S:\"Protocol Name\"=Telnet\r\nS:\"Hostname\"=localhost\r\n"
        << "D:\"Is Session\"=00000001\r\n";
    // The dialog opens with the session selected, as the user left it last time; Connect
    // takes it only when the program knows itself as the terminal program and finds itself
    // installed.
    std::ofstream(root_ / "config" / "global.ini", std::ios::app)
        << "S:\"Connect Expand Path\"=Local\r\n";
    OndrelProcess chooser(Arguments({"/SHOW_CONNECT_DIALOG_ONLY"}), environment);
    ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).size() == 1; }))
        << chooser.ErrorOutput();
    ClickAt(OndrelWindows(Kind::Box).front(), 237, 297);  // Connect
    ASSERT_TRUE(ShowsOneFrame(chooser));

    CloseWindow(OndrelFrames().front());
    ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).size() == 1; }))
        << chooser.ErrorOutput();
    platform::x11test::PressKeysym(0xff0d, true);  // Yes, close the connected session
    platform::x11test::PressKeysym(0xff0d, false);
    EXPECT_EQ(chooser.Wait(), 0) << chooser.ErrorOutput();
}

TEST_F(OndrelProgramTest, AFirstSessionWithoutAUsableProtocolIsReportedAndNoWindowOpens) {
    ONDREL_REQUIRE_XSERVER();
    std::ofstream(root_ / "config" / "Sessions" / "Default.ini", std::ios::trunc)
        << "S:\"Protocol Name\"=None\r\n";
    OndrelProcess run(Arguments({}), Environment(true));
    ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).size() == 1; })) << run.ErrorOutput();
    EXPECT_TRUE(OndrelFrames().empty());
    CloseWindow(OndrelWindows(Kind::Box).front());
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    EXPECT_TRUE(OndrelFrames().empty());
}

TEST_F(OndrelProgramTest, ASecondStartWithTHandsItsCommandLineToTheRunningWindow) {
    ONDREL_REQUIRE_XSERVER();
    OndrelProcess first(Arguments({}), Environment(true));
    ASSERT_TRUE(ShowsOneFrame(first));

    // A line with nothing but "/T" names no host: the running window says so and opens
    // nothing.
    OndrelProcess second(Arguments({"/T"}), Environment(true));
    EXPECT_EQ(second.Wait(), 0) << second.ErrorOutput();
    ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).size() == 1; }))
        << first.ErrorOutput();
    EXPECT_EQ(OndrelFrames().size(), 1u);
    EXPECT_FALSE(first.HasEnded());
    CloseWindow(OndrelWindows(Kind::Box).front());
    ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).empty(); })) << first.ErrorOutput();

    CloseWindow(OndrelFrames().front());
    EXPECT_EQ(first.Wait(), 0) << first.ErrorOutput();
}

// The running instance would look the sessions up in its own configuration folder: a start
// with another folder opens them itself.
TEST_F(OndrelProgramTest, ASecondStartWithTAndAnotherConfigurationFolderStartsOnItsOwn) {
    ONDREL_REQUIRE_XSERVER();
    OndrelProcess first(Arguments({}), Environment(true));
    ASSERT_TRUE(ShowsOneFrame(first));
    const fs::path other = root_ / "other config";
    fs::copy(root_ / "config", other, fs::copy_options::recursive);

    OndrelProcess second({"/F", other.string(), "/T"}, Environment(true));
    ASSERT_TRUE(WaitFor([] { return OndrelFrames().size() == 2; })) << second.ErrorOutput();
    EXPECT_FALSE(second.HasEnded());
    for (::Window frame : OndrelFrames()) {
        CloseWindow(frame);
    }
    EXPECT_EQ(second.Wait(), 0) << second.ErrorOutput();
    EXPECT_EQ(first.Wait(), 0) << first.ErrorOutput();
}

TEST_F(OndrelProgramTest, ASecondStartWhileTheFirstDoesNotAnswerStartsOnItsOwn) {
    ONDREL_REQUIRE_XSERVER();
    OndrelProcess first(Arguments({}), Environment(true));
    ASSERT_TRUE(ShowsOneFrame(first));
    kill(first.Pid(), SIGSTOP);

    OndrelProcess second(Arguments({"/T"}), Environment(true));
    ASSERT_TRUE(WaitFor([] { return OndrelFrames().size() == 2; })) << second.ErrorOutput();
    kill(first.Pid(), SIGCONT);
    for (::Window frame : OndrelFrames()) {
        CloseWindow(frame);
    }
    EXPECT_EQ(second.Wait(), 0) << second.ErrorOutput();
    EXPECT_EQ(first.Wait(), 0) << first.ErrorOutput();
}

}  // namespace
