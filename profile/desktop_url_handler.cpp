// The desktop's URL-scheme handlers (see desktop_url_handler.h).
#include "profile/desktop_url_handler.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/desktop_entry.h"
#include "platform/errors.h"
#include "platform/shell_folders.h"
#include "platform/shell_launch.h"
#include "platform/text.h"

using namespace platform;

namespace {

// How long one xdg-mime run may take.
constexpr DWORD kXdgMimeTimeoutMs = 10000;
// Followed by a scheme it gives the MIME type under which the desktop looks up a handler, such as
// "x-scheme-handler/ssh".
constexpr char16_t kSchemeHandlerType[] = u"x-scheme-handler/";

// The entry's display name: the program file's name.
std::u16string ProgramName(const std::u16string& programPath) {
    // "/opt/tools/App" gives "App"; a path without a slash is taken whole.
    const std::size_t slash = programPath.rfind(u'/');
    return slash == std::u16string::npos ? programPath : programPath.substr(slash + 1);
}

// Must pass the same name, arguments and schemes as the WriteDesktopEntry call in
// RegisterDesktopUrlHandler, since IsDesktopUrlHandler compares this text with the stored file
// byte for byte.
bool FormatEntry(const std::u16string& programPath, const std::vector<std::u16string>& schemes,
                 std::string& text) {
    return FormatDesktopEntry(ProgramName(programPath), {programPath}, text, schemes);
}

// Callers first check that the applications folder is not empty; without that the path would start
// at the file system's root.
std::string EntryPath(const std::u16string& programPath, const std::u16string& scheme) {
    return UserApplicationsFolder() + "/" +
           FromUtf16(UrlHandlerEntryName(programPath, scheme), CP_UTF8);
}

}  // namespace

std::string UserApplicationsFolder() {
    const std::string data = platform::XdgDataHome();
    return data.empty() ? data : data + "/applications";
}

std::u16string UrlHandlerEntryName(const std::u16string& programPath,
                                   const std::u16string& scheme) {
    // "My App" with the scheme "ssh" gives "my_app-ssh.desktop". The scheme is added unchanged.
    // The folder plays no part, so programs with the same file name in different folders share one
    // entry name.
    std::u16string name;
    for (char16_t c : ProgramName(programPath)) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        const bool kept =
            (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        name += kept ? c : u'_';
    }
    return name + u"-" + scheme + u".desktop";
}

bool RegisterDesktopUrlHandler(const std::u16string& programPath,
                               const std::vector<std::u16string>& schemes) {
    const std::string folder = UserApplicationsFolder();
    std::error_code error;
    // The order of the tests matters: schemes.front() below needs a scheme, and the folder is
    // created only when its path is known. The comma expression yields the error code, which stays
    // clear when the folder already exists.
    if (schemes.empty() || folder.empty() ||
        (std::filesystem::create_directories(folder, error), error)) {
        return false;
    }
    const std::string path = EntryPath(programPath, schemes.front());
    // The entry is written before xdg-mime is told to use it by name.
    if (WriteDesktopEntry(ToUtf16(path, CP_UTF8), ProgramName(programPath), {programPath},
                          schemes) != ERROR_SUCCESS) {
        return false;
    }
    const std::u16string entry = UrlHandlerEntryName(programPath, schemes.front());
    bool registered = true;
    for (const std::u16string& scheme : schemes) {
        // Starts as a failure, so only a run that reports 0 counts as success.
        DWORD exitCode = 1;
        // The earlier result is tested last, so one failed scheme does not keep the remaining ones
        // from being registered.
        registered = RunProgram({u"xdg-mime", u"default", entry, kSchemeHandlerType + scheme},
                                exitCode) == ERROR_SUCCESS &&
                     exitCode == 0 && registered;
    }
    return registered;
}

bool IsDesktopUrlHandler(const std::u16string& programPath,
                         const std::vector<std::u16string>& schemes) {
    std::string expected;
    if (schemes.empty() || UserApplicationsFolder().empty() ||
        !FormatEntry(programPath, schemes, expected)) {
        return false;
    }
    // The entry must run this program: read first, it spares the desktop's queries.
    std::ifstream file(EntryPath(programPath, schemes.front()), std::ios::binary);
    // A missing or unreadable file reads as an empty string, which differs from the expected entry
    // and so answers false.
    const std::string stored{std::istreambuf_iterator<char>(file), {}};
    if (stored != expected) {
        return false;
    }
    const std::string entry = FromUtf16(UrlHandlerEntryName(programPath, schemes.front()), CP_UTF8);
    for (const std::u16string& scheme : schemes) {
        std::string answer;
        // The time limit holds for one query, so the whole check may take up to 10 seconds per
        // scheme.
        if (RunProgramForOutput({u"xdg-mime", u"query", u"default", kSchemeHandlerType + scheme},
                                answer, kXdgMimeTimeoutMs) != ERROR_SUCCESS) {
            return false;
        }
        // The answer ends with a line break, which would make the comparison with the bare entry
        // name fail.
        while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) {
            answer.pop_back();
        }
        if (answer != entry) {
            return false;
        }
    }
    return true;
}
