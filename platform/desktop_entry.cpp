// Desktop entries for shortcuts (see desktop_entry.h).
#include "platform/desktop_entry.h"

#include <cstdlib>

#include "platform/errors.h"
#include "platform/file_replace.h"
#include "platform/shell_launch.h"
#include "platform/text.h"

namespace platform {
namespace {

// How long "xdg-user-dir" may take to answer.
constexpr DWORD kUserDirTimeoutMs = 5000;

bool HasControlCharacter(const std::u16string& text) {
    for (const char16_t c : text) {
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// Whether an argument may stand in an Exec key as it is: only characters that are neither
// reserved nor escaped there, and no '=' (a program named so could read as a key).
bool IsBareExecArgument(const std::u16string& argument) {
    if (argument.empty()) {
        return false;
    }
    for (const char16_t c : argument) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'/' || c == u'.' || c == u'_' ||
                           c == u'-' || c == u'+' || c == u',' || c == u':' || c == u'@';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// One argument of an Exec key, quoted as the desktop-entry rules say.
std::u16string QuoteExecArgument(const std::u16string& argument) {
    std::u16string quoted = u"\"";
    for (const char16_t c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        }
        if (c == u'%') {
            quoted += u'%';
        }
        quoted += c;
    }
    return quoted + u"\"";
}

// A value of type string: backslashes escaped (line breaks and tabs cannot occur here).
std::u16string EscapeStringValue(const std::u16string& value) {
    std::u16string escaped;
    for (const char16_t c : value) {
        if (c == u'\\') {
            escaped += u'\\';
        }
        escaped += c;
    }
    // A leading blank would be dropped by a reader; it is written as \s.
    if (!escaped.empty() && escaped.front() == u' ') {
        escaped.replace(0, 1, u"\\s");
    }
    return escaped;
}

// A URL scheme's name: a letter, then letters, digits, '+', '-' and '.'.
bool IsSchemeName(const std::u16string& scheme) {
    const auto letter = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    if (scheme.empty() || !letter(scheme.front())) {
        return false;
    }
    for (const char16_t c : scheme) {
        if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool GetDesktopFolder(std::u16string& folder) {
    std::string answer;
    if (RunProgramForOutput({u"xdg-user-dir", u"DESKTOP"}, answer, kUserDirTimeoutMs) ==
        ERROR_SUCCESS) {
        while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) {
            answer.pop_back();
        }
        if (!answer.empty() && answer.front() == '/' && answer.find('\n') == std::string::npos) {
            folder = ToUtf16(answer, CP_UTF8);
            return true;
        }
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return false;
    }
    folder = ToUtf16(std::string(home) + "/Desktop", CP_UTF8);
    return true;
}

bool FormatDesktopEntry(const std::u16string& name, const std::vector<std::u16string>& arguments,
                        std::string& text, const std::vector<std::u16string>& urlSchemes) {
    if (arguments.empty() || arguments.front().empty() || HasControlCharacter(name)) {
        return false;
    }
    // A program whose path needs no quotes is written bare: readers that take the first word
    // of the key as the program (xdg-mime's own check of a default handler) find it then.
    std::u16string exec;
    for (const std::u16string& argument : arguments) {
        if (HasControlCharacter(argument)) {
            return false;
        }
        const bool bare = exec.empty() && IsBareExecArgument(argument);
        exec += (exec.empty() ? u"" : u" ") + (bare ? argument : QuoteExecArgument(argument));
    }
    std::u16string handled;
    for (const std::u16string& scheme : urlSchemes) {
        if (!IsSchemeName(scheme)) {
            return false;
        }
        handled += u"x-scheme-handler/" + scheme + u";";
    }
    // The field code stands outside the quotes, where the desktop replaces it with the URL.
    if (!handled.empty()) {
        exec += u" %u";
    }
    std::u16string entry = u"[Desktop Entry]\nType=Application\nVersion=1.0\nName=" +
                           EscapeStringValue(name) + u"\nExec=" + EscapeStringValue(exec) +
                           u"\nTerminal=false\n";
    if (!handled.empty()) {
        entry += u"MimeType=" + handled + u"\nNoDisplay=true\n";
    }
    text = FromUtf16(entry, CP_UTF8);
    return true;
}

DWORD WriteDesktopEntry(const std::u16string& path, const std::u16string& name,
                        const std::vector<std::u16string>& arguments,
                        const std::vector<std::u16string>& urlSchemes) {
    std::string text;
    if (!FormatDesktopEntry(name, arguments, text, urlSchemes)) {
        return ERROR_INVALID_PARAMETER;
    }
    return ReplaceFileContents(FromUtf16(path, CP_UTF8), text, 0744);
}

}  // namespace platform
