// Starting things outside the window: the rules that turn an address into an argument
// vector (scheme accepted or refused, shell or browser), a real start of a browser stand-in
// that writes down its arguments, command lines split into programs, new instances of the
// program for a session, and the tray launcher, which is not installed here.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/errors.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/shell_execute.h"
#include "platform/handles.h"
#include "platform/synch.h"
#include "platform/text.h"
#include "terminal/frame/program_launch.h"

using namespace platform;

namespace {

// Converts to UTF-8 so that a failed comparison prints readable text instead of lists of UTF-16
// units.
std::string LaunchText(const std::u16string& text) {
    return FromUtf16(text, CP_UTF8);
}

// Converts argument by argument and keeps their borders, so a blank inside one argument cannot be
// mistaken for a split between two.
std::vector<std::string> LaunchTexts(const std::vector<std::u16string>& arguments) {
    std::vector<std::string> texts;
    for (const std::u16string& argument : arguments) {
        texts.push_back(LaunchText(argument));
    }
    return texts;
}

TEST(BrowserArgumentsTest, SchemesAcceptedOrRefusedAndTheVectorBuilt) {
    const struct {
        const char16_t* url;
        // True selects xdg-open and leaves the browser text unused; false selects the program
        // named in the next field. The scheme rules are the same both ways, as the two file
        // addresses show.
        bool useShell;
        // A command line of which the first word, or the first quoted part, is used. The options
        // after it are dropped, "%1" included, and the address is added as the last argument.
        // Blanks alone name no program, so the result is empty.
        const char16_t* browser;
        std::vector<std::string> arguments;  // empty: refused
    } cases[] = {
        // The desktop's opener.
        {u"example.com/a", true, u"", {"xdg-open", "http://example.com/a"}},
        {u"https://example.com", true, u"", {"xdg-open", "https://example.com"}},
        {u"HTTP://EXAMPLE.COM", true, u"", {"xdg-open", "HTTP://EXAMPLE.COM"}},
        {u"mailto:me@example.com", true, u"", {"xdg-open", "mailto:me@example.com"}},
        {u"ftp://files.example", true, u"", {"xdg-open", "ftp://files.example"}},
        {u"telnet://host:23", true, u"", {"xdg-open", "telnet://host:23"}},
        {u"ssh://me@host", true, u"", {"xdg-open", "ssh://me@host"}},
        {u"rlogin://host", true, u"", {"xdg-open", "rlogin://host"}},
        // A colon in first place is no scheme: the text is a web address.
        {u":8080", true, u"", {"xdg-open", "http://:8080"}},
        // Schemes the screen may carry but the program does not open.
        {u"file:///etc/passwd", true, u"", {}},
        {u"javascript:alert(1)", true, u"", {}},
        {u"x-handler:run", true, u"", {}},
        {u"localhost:8080/x", true, u"", {}},
        // Blanks and control characters would split or hide the address.
        {u"http://a b", true, u"", {}},
        {u"http://a\tb", true, u"", {}},
        {u"http://a\x1b[31m", true, u"", {}},
        {u"", true, u"", {}},
        // The configured browser: its program alone, the address as one argument.
        {u"example.com",
         false,
         u"\"/opt/web browser/run\" --new-window %1",
         {"/opt/web browser/run", "http://example.com"}},
        {u"https://-x.example", false, u"firefox", {"firefox", "https://-x.example"}},
        {u"file:///etc/passwd", false, u"firefox", {}},
        {u"example.com", false, u"   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LaunchText(c.url));
        EXPECT_EQ(LaunchTexts(BrowserArguments(c.url, c.useShell, c.browser)), c.arguments);
    }
}

// The session goes in whole after "/S", blanks and shell characters included. The options are
// split at blanks outside quotes: /N "My tab" /POS=1,2 gives three arguments, without the quotes
// and without an empty one for the double blank. Empty options add nothing.
TEST(NewInstanceArgumentsTest, TheSessionPathStaysOneArgumentAndTheOptionsAreSplit) {
    const struct {
        const char16_t* session;
        const char16_t* options;
        std::vector<std::string> arguments;
    } cases[] = {
        {u"Lab", u"/N", {"/opt/Ondrel", "/S", "Lab", "/N"}},
        {u"Lab\\router one", u"", {"/opt/Ondrel", "/S", "Lab\\router one"}},
        {u"Lab\\a b",
         u"/N \"My tab\"  /POS=1,2",
         {"/opt/Ondrel", "/S", "Lab\\a b", "/N", "My tab", "/POS=1,2"}},
        {u"x; rm -rf ~", u"$(id)", {"/opt/Ondrel", "/S", "x; rm -rf ~", "$(id)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LaunchText(c.session));
        EXPECT_EQ(LaunchTexts(NewInstanceArguments(u"/opt/Ondrel", c.session, c.options)),
                  c.arguments);
    }
}

// The order is "/O" when old icons are wanted, then the options, then "/F" with the folder. An
// option "/f" in either case suppresses the added folder, but it has to be the whole option:
// "/FIREWALL=none" merely begins with the same letters, so "/F" is still added.
TEST(TrayLauncherArgumentsTest, OldIconsAndTheConfigurationFolderUnlessTheOptionsNameOne) {
    const struct {
        const char* name;
        bool oldIcons;
        std::vector<std::u16string> options;
        std::vector<std::string> arguments;
    } cases[] = {
        {"plain", false, {}, {"/opt/ondrel/Kindrow", "/F", "/home/me/cfg dir"}},
        {"oldIcons", true, {}, {"/opt/ondrel/Kindrow", "/O", "/F", "/home/me/cfg dir"}},
        {"optionsNameAFolder",
         false,
         {u"/f", u"/srv/other"},
         {"/opt/ondrel/Kindrow", "/f", "/srv/other"}},
        {"otherOptions",
         true,
         {u"/FIREWALL=none"},
         {"/opt/ondrel/Kindrow", "/O", "/FIREWALL=none", "/F", "/home/me/cfg dir"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LaunchTexts(TrayLauncherArguments(u"/opt/ondrel/", c.oldIcons, c.options,
                                                    u"/home/me/cfg dir")),
                  c.arguments);
    }
}

class LaunchTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        SetBeepHandler([this](UINT type) { beeps.push_back(type); });
        // Answers each box with OK at once, so a test that raises one does not wait for a user.
        SetModalResponder([this](const ModalPrompt& prompt) -> std::optional<int> {
            boxes.push_back(LaunchText(prompt.text));
            return IDOK;
        });
    }
    void TearDown() override {
        // The handlers hold a pointer to this fixture, so they are removed before its vectors are
        // destroyed. The base class is torn down last because its folder was set up first.
        SetModalResponder({});
        SetBeepHandler({});
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    // A browser stand-in that writes its arguments, one per line, into "arguments".
    std::string InstallRecordingBrowser() {
        // The blank in the file name makes quoting matter: a command line has to quote this path,
        // or it would be cut after "recording".
        const std::string browser = Native("recording browser");
        // The script writes to a second name and then renames it. The test waits for the final
        // name to exist, so it cannot read a file that is only half written.
        WriteBytes("recording browser",
                   "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments.part\"\n"
                   "mv \"$(dirname \"$0\")/arguments.part\" \"$(dirname \"$0\")/arguments\"\n");
        ::chmod(browser.c_str(), 0755);
        return browser;
    }
    // What the stand-in wrote, once it has run (empty when it never did).
    std::string RecordedArguments() {
        // The browser runs as a separate process and may finish after the call that started it.
        // The loop looks every 10 milliseconds and gives up after 20 seconds, so a failed start
        // ends in a comparison and not in a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(Native("arguments")) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ReadBytes("arguments");
    }

    std::vector<UINT> beeps;
    std::vector<std::string> boxes;
};

TEST_F(LaunchTest, TheConfiguredBrowserGetsTheAddressAsOneArgument) {
    const std::string browser = InstallRecordingBrowser();
    // Zero turns off the desktop's opener, so the browser set in the next statement is used.
    GetGlobalConfig()->Set(opt::global::HttpUseRegistryEntry, 0);
    GetGlobalConfig()->Set(
        opt::global::HttpBrowserApplication,
        YUnicodeString(ToUtf16("\"" + browser + "\" --ignored", CP_UTF8).c_str()));
    EXPECT_TRUE(OpenUrlInBrowser(u"example.com/a?b=1&c=2;rm"));
    // One line of output means one argument: "--ignored" was dropped, and '&' and ';' arrived as
    // plain characters because no shell read the address.
    EXPECT_EQ(RecordedArguments(), "http://example.com/a?b=1&c=2;rm\n");
    EXPECT_TRUE(beeps.empty());
}

TEST_F(LaunchTest, TheWebPageCommandOpensTheProductsPage) {
    const std::string browser = InstallRecordingBrowser();
    GetGlobalConfig()->Set(opt::global::HttpUseRegistryEntry, 0);
    GetGlobalConfig()->Set(opt::global::HttpBrowserApplication,
                           YUnicodeString(ToUtf16("\"" + browser + "\"", CP_UTF8).c_str()));
    ASSERT_TRUE(RegisterFrameClass());
    FrameTestDocument document;
    MainFrame* frame = MakeFrame(document);
    ASSERT_NE(frame, nullptr);
    // SendMessage returns after the command has been handled, so the browser has been asked to
    // start before the wait for its output begins.
    frame->SendMessage(WM_COMMAND, 32934);
    EXPECT_EQ(RecordedArguments(), "https://www.yorlith.com/\n");
    // The window is destroyed and its remaining messages are handled while the document it was
    // made with still exists.
    DestroyWindow(frame->GetSafeHwnd());
    PumpUntilIdle();
}

TEST_F(LaunchTest, ARefusedAddressOrAMissingBrowserBeepsAndStartsNothing) {
    const std::string browser = InstallRecordingBrowser();
    GetGlobalConfig()->Set(opt::global::HttpUseRegistryEntry, 0);
    GetGlobalConfig()->Set(opt::global::HttpBrowserApplication,
                           YUnicodeString(ToUtf16(browser, CP_UTF8).c_str()));
    // The browser is there, so this failure comes from the scheme alone.
    EXPECT_FALSE(OpenUrlInBrowser(u"file:///etc/passwd"));
    GetGlobalConfig()->Set(opt::global::HttpBrowserApplication,
                           YUnicodeString(ToUtf16(Native("no such browser"), CP_UTF8).c_str()));
    // Now the address is acceptable and the program is missing. Both kinds of failure return false
    // and give the same warning beep, so the caller cannot tell them apart.
    EXPECT_FALSE(OpenUrlInBrowser(u"https://example.com"));
    EXPECT_EQ(beeps, (std::vector<UINT>{MB_ICONWARNING, MB_ICONWARNING}));
    // The file is looked for directly, since RecordedArguments would wait out its 20 seconds for
    // something that must not appear.
    EXPECT_FALSE(std::filesystem::exists(Native("arguments")));
}

TEST_F(LaunchTest, CommandLinesStartTheirProgramWithoutAShell) {
    const std::string browser = InstallRecordingBrowser();
    const std::u16string program = ToUtf16(browser, CP_UTF8);
    // The quoted program and the quoted session each stay one piece, while "$(id)" and ";x" reach
    // the program unchanged. A shell would have run the first and treated the second as a new
    // command.
    EXPECT_EQ(LaunchProgram(u"\"" + program + u"\" /S \"Lab\\router one\" $(id) ;x"),
              ERROR_SUCCESS);
    EXPECT_EQ(RecordedArguments(), "/S\nLab\\router one\n$(id)\n;x\n");
    // The result is a system error code, not a yes or no: a program that is not there and a line
    // without any program give different values.
    EXPECT_EQ(LaunchProgram(u"\"" + ToUtf16(Native("missing"), CP_UTF8) + u"\" a"),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(LaunchProgram(u"   "), ERROR_INVALID_PARAMETER);
}

TEST_F(LaunchTest, ARunningLauncherIsLeftAloneAndAMissingOneIsReported) {
    // The launcher is taken to be running when a mutex of this name exists, so holding one stands
    // in for the launcher without starting it.
    const HANDLE running = CreateMutexW(nullptr, FALSE, kTrayLauncherMutex);
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(StartTrayLauncher(nullptr, {}, u"/tmp"));
    EXPECT_TRUE(StartTrayLauncher(nullptr, {}, u"/tmp"));
    EXPECT_TRUE(boxes.empty());
    // This is the last handle, so closing it removes the mutex and the next call has to try a real
    // start.
    CloseHandle(running);

    // The launcher is not installed beside the test program.
    EXPECT_FALSE(StartTrayLauncher(nullptr, {}, u"/tmp"));
    // Exactly one box is expected, and its presence is asserted before the text is read by index.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Kindrow could not be initialized.\r\n\r\nSession windows will be "
                            "minimized to the taskbar."),
              std::string::npos);
}

}  // namespace
