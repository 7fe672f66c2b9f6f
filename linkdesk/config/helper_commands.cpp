// The program of a command line and the expansion of environment references.
#include "linkdesk/config/helper_commands.h"

#include <string>
#include <string_view>

#include "platform/environment.h"

namespace {

// Reduces a command line to its program and replaces environment references in a text. Both work
// on a view of the caller's string and assign the result only at the end, so the view stays valid
// while it is read. Blanks are trimmed before the program is cut, so that a leading blank cannot
// hide an opening quote.
bool IsCommandBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::u16string_view TrimmedCommand(std::u16string_view text) {
    while (!text.empty() && IsCommandBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsCommandBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::u16string_view CommandProgramOf(std::u16string_view command) {
    if (!command.empty() && command.front() == u'"') {
        command.remove_prefix(1);
        // Without a closing quote find gives npos, and substr then takes the whole rest.
        return command.substr(0, command.find(u'"'));
    }
    std::size_t end = 0;
    while (end < command.size() && !IsCommandBlank(command[end])) {
        ++end;
    }
    return command.substr(0, end);
}

}  // namespace

bool TrimToExecutable(YUnicodeString& commandLine) {
    const std::u16string_view command = TrimmedCommand(ToU16View(commandLine));
    if (command.empty()) {
        commandLine.Empty();
        return false;
    }
    commandLine = ToYUnicodeString(CommandProgramOf(command));
    return true;
}

YUnicodeString ExtractExecutablePath(const char16_t* commandLine) {
    YUnicodeString program(commandLine);
    TrimToExecutable(program);
    return program;
}

void ExpandEnvironmentVariables(YUnicodeString& text) {
    const std::u16string_view source = ToU16View(text);
    std::u16string result;
    std::size_t position = 0;
    while (position < source.size()) {
        const std::size_t open = source.find(u'%', position);
        const std::size_t close =
            open == std::u16string_view::npos ? open : source.find(u'%', open + 1);
        if (close == std::u16string_view::npos) {
            break;
        }
        // In "a%HOME%b" open is 1 and close is 6: "a" is copied, the name is the 4 characters from
        // 2 on, and the scan resumes at 7. Inserted values are not scanned again, so a '%' inside
        // a value stays as it is.
        result.append(source.substr(position, open - position));
        const std::u16string name(source.substr(open + 1, close - open - 1));
        const auto value =
            name.empty() ? std::nullopt : platform::GetEnvironmentValue(name.c_str());
        if (value) {
            result.append(*value);
        } else {
            result.append(source.substr(open, close - open + 1));
        }
        position = close + 1;
    }
    result.append(source.substr(position));
    text = ToYUnicodeString(result);
}
