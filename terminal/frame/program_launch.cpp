// Addresses opened in the browser, programs started from command lines, and the tray
// launcher, each as an argument vector.
#include "terminal/frame/program_launch.h"

#include <array>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/helper_commands.h"
#include "linkdesk/config/helper_paths.h"
#include "platform/errors.h"
#include "platform/framework/app_state.h"
#include "platform/framework/cursor.h"
#include "platform/framework/message_box.h"
#include "platform/framework/shell_execute.h"
#include "platform/handles.h"
#include "platform/shell_launch.h"
#include "platform/synch.h"
#include "platform/text.h"

using namespace platform;

namespace {

bool IsUnsafeAddressCharacter(char16_t c) {
    // The one comparison covers the blank and the control characters below it, tab and line breaks
    // among them; 0x7F is the delete character, which lies apart from them.
    return c <= u' ' || c == 0x7F;
}

// The whole argument has to be the switch: "/f" counts, but "/Folder" does not.
bool IsFolderSwitch(std::u16string_view argument) {
    return CompareNoCase(argument, u"/F") == 0 || CompareNoCase(argument, u"-F") == 0;
}

}  // namespace

// Only the place of the first ':' decides, not what stands before it. A host with a port and no
// scheme, such as "host:80", therefore gets the scheme "host", which IsLaunchableScheme then
// refuses.
BrowserAddress BrowserAddressOf(std::u16string_view url) {
    const std::size_t colon = url.find(u':');
    if (colon != std::u16string_view::npos && colon > 0) {
        return {std::u16string(url.substr(0, colon)), std::u16string(url)};
    }
    return {u"http", u"http://" + std::u16string(url)};
}

bool IsLaunchableScheme(std::u16string_view scheme) {
    // The size is written out, so a further scheme needs the count raised with it.
    static constexpr std::array<std::u16string_view, 7> kSchemes = {
        u"http", u"https", u"ftp", u"mailto", u"telnet", u"ssh", u"rlogin"};
    for (std::u16string_view known : kSchemes) {
        if (CompareNoCase(scheme, known) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<std::u16string> BrowserArguments(std::u16string_view url, bool useShell,
                                             std::u16string_view browserCommand) {
    // One bad character refuses the whole address; nothing is stripped or replaced, so what is
    // opened is what was given.
    for (char16_t c : url) {
        if (IsUnsafeAddressCharacter(c)) {
            return {};
        }
    }
    const BrowserAddress address = BrowserAddressOf(url);
    // An empty address has to be tested by itself: BrowserAddressOf gives it the scheme "http",
    // which would pass the scheme test.
    if (url.empty() || !IsLaunchableScheme(address.scheme)) {
        return {};
    }
    if (useShell) {
        return {ToUtf16(kShellOpener, CP_UTF8), address.url};
    }
    // Only the browser's program is taken from its setting: the address is its one
    // argument, whatever else the setting holds.
    const std::u16string browser(browserCommand);
    const std::u16string program = ToU16String(ExtractExecutablePath(browser.c_str()));
    // Without this test the vector would begin with an empty program name and no longer read as a
    // refusal.
    if (program.empty()) {
        return {};
    }
    return {program, address.url};
}

bool OpenUrlInBrowser(std::u16string_view url) {
    const WaitCursor wait;
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    const std::vector<std::u16string> arguments =
        BrowserArguments(url, config->Get(opt::global::HttpUseRegistryEntry) != 0,
                         ToU16String(config->Get(opt::global::HttpBrowserApplication)));
    // An empty vector is a refusal and is caught first, so nothing is started for it. Success
    // means that the program was started, not that the page was found.
    if (arguments.empty() || ::platform::LaunchProgram(arguments) != ERROR_SUCCESS) {
        MessageBeep(MB_ICONWARNING);
        return false;
    }
    return true;
}

DWORD LaunchProgram(std::u16string_view commandLine) {
    const WaitCursor wait;
    const std::vector<std::u16string> arguments = CommandLineToArgvW(commandLine);
    // The vector is tested before its first element is read; a line that begins with an empty
    // quoted token names no program either.
    if (arguments.empty() || arguments[0].empty()) {
        return ERROR_INVALID_PARAMETER;
    }
    return ::platform::LaunchProgram(arguments);
}

std::vector<std::u16string> NewInstanceArguments(std::u16string_view program,
                                                 std::u16string_view sessionPath,
                                                 std::u16string_view options) {
    std::vector<std::u16string> arguments{std::u16string(program), u"/S",
                                          std::u16string(sessionPath)};
    // The options are read as the arguments after a program of one letter.
    const std::vector<std::u16string> split = CommandLineToArgvW(u"x " + std::u16string(options));
    // Skips the one-letter program put in front for the split. With empty options only that letter
    // comes back, and nothing is added.
    arguments.insert(arguments.end(), split.begin() + 1, split.end());
    return arguments;
}

DWORD LaunchNewInstance(std::u16string_view sessionPath, std::u16string_view options) {
    const WaitCursor wait;
    // Folder and program name are joined as they stand, so the folder has to end with its
    // separator.
    return ::platform::LaunchProgram(NewInstanceArguments(
        ToU16String(GetApplicationFolder()) + AfxGetAppName(), sessionPath, options));
}

std::u16string NewInstanceFailureText(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
            return u"New session failed: file not found";
        case ERROR_PATH_NOT_FOUND:
            return u"New session failed: path not found";
        case ERROR_BAD_EXE_FORMAT:
            return u"New session failed: bad executable";
        default: {
            const std::string code = std::to_string(error);
            // The code's digits are plain ASCII, so copying them one by one into the wider text is
            // enough: error 5 ends in "unexpected error (5)".
            return u"New session failed: unexpected error (" +
                   std::u16string(code.begin(), code.end()) + u")";
        }
    }
}

std::vector<std::u16string> TrayLauncherArguments(std::u16string_view programFolder,
                                                  bool useOldIcons,
                                                  const std::vector<std::u16string>& options,
                                                  std::u16string_view configFolder) {
    std::vector<std::u16string> arguments{std::u16string(programFolder) + kTrayLauncherProgram};
    if (useOldIcons) {
        arguments.emplace_back(u"/O");
    }
    bool namesFolder = false;
    for (const std::u16string& option : options) {
        // Once a folder switch has been seen the flag stays set, and the options are still passed
        // on in their order.
        namesFolder = namesFolder || IsFolderSwitch(option);
        arguments.push_back(option);
    }
    if (!namesFolder) {
        arguments.emplace_back(u"/F");
        arguments.emplace_back(configFolder);
    }
    return arguments;
}

bool StartTrayLauncher(HWND owner, const std::vector<std::u16string>& newInstanceOptions,
                       std::u16string_view configFolder) {
    // Only the existence of the mutex matters. The handle is closed at once, because holding it
    // would keep the mutex alive after the launcher has ended, and a later call would take the
    // launcher for running.
    if (const HANDLE running = OpenMutexW(SYNCHRONIZE, FALSE, kTrayLauncherMutex)) {
        CloseHandle(running);
        return true;
    }
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    const std::vector<std::u16string> arguments = TrayLauncherArguments(
        ToU16String(GetApplicationFolder()), config->Get(opt::global::UseOldIcons) != 0,
        newInstanceOptions, configFolder);
    {
        // The inner block ends the wait cursor before the message box below asks for the user's
        // attention.
        const WaitCursor wait;
        if (::platform::LaunchProgram(arguments) == ERROR_SUCCESS) {
            return true;
        }
    }
    const std::u16string text = u"The " + AfxGetAppName() +
                                u" Kindrow could not be initialized.\r\n\r\nSession windows will "
                                u"be minimized to the taskbar.";
    MessageBoxW(owner, text.c_str(), AfxGetAppName().c_str(), MB_OK | MB_ICONWARNING);
    return false;
}
