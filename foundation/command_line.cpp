// YCommandLine: splitting, the known switches and their extraction; BuildCommandLine.
#include "foundation/command_line.h"

#include <string>
#include <string_view>

#include "foundation/messages.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace {

// Parse clears the previous result, lets Split fill arguments_ and then takes "/F" out unless
// Split met a URL. Every lookup goes through FindSwitch, which accepts only names registered with
// AddKnownSwitch, so an unregistered switch is not found even when it stands in the command line.
// Extraction shrinks arguments_, and GetArguments returns whatever is left. BuildCommandLine is
// the counterpart of Split: its quoting rules depend on how Split reads quotes, backslashes and
// spaces, so the two have to change together.
bool HasSwitchPrefix(const char16_t* text) {
    return text != nullptr && (text[0] == u'-' || text[0] == u'/') && text[1] != 0;
}

}  // namespace

YCommandLine::YCommandLine() {
    // Without this entry FindSwitch would never match "/F", and Parse would treat it as absent.
    AddKnownSwitch(u"/F");
}

YCommandLine::~YCommandLine() = default;

bool YCommandLine::AddKnownSwitch(const char16_t* name) {
    if (!HasSwitchPrefix(name)) {
        return false;
    }
    // Stored without the prefix, so that one entry matches both the '-' and the '/' form.
    knownSwitches_.Add(YUnicodeString(name + 1));
    return true;
}

bool YCommandLine::IsKnownSwitch(const YUnicodeString& text) const {
    if (!HasSwitchPrefix(text)) {
        return false;
    }
    // The prefix check has ensured at least two characters, so the name is not empty.
    const std::u16string_view name(static_cast<const char16_t*>(text) + 1,
                                   static_cast<std::size_t>(text.GetLength() - 1));
    for (int i = 0; i < knownSwitches_.GetSize(); ++i) {
        const YUnicodeString& known = knownSwitches_[i];
        if (platform::CompareNoCase(name, ToU16View(known)) == 0) {
            return true;
        }
    }
    return false;
}

int YCommandLine::FindSwitch(const char16_t* name) const {
    if (!HasSwitchPrefix(name)) {
        return -1;
    }
    const std::u16string_view wanted(name + 1);
    for (int i = 0; i < arguments_.GetSize(); ++i) {
        const YUnicodeString& text = arguments_[i].text;
        // The known-switch test comes first because it also proves that there is a prefix to skip.
        // Whether the argument was quoted plays no part here.
        if (IsKnownSwitch(text) &&
            platform::CompareNoCase(
                std::u16string_view(static_cast<const char16_t*>(text) + 1,
                                    static_cast<std::size_t>(text.GetLength() - 1)),
                wanted) == 0) {
            return i;
        }
    }
    return -1;
}

void YCommandLine::Split(const char16_t* commandLine) {
    const char16_t* p = commandLine != nullptr ? commandLine : u"";
    while (*p != 0) {
        // Only the space separates arguments; a tab is part of one.
        while (*p == u' ') {
            ++p;
        }
        if (*p == 0) {
            break;
        }
        CommandArgument argument;
        if (*p == u'"') {
            // Up to the next quote that does not follow a backslash; \" stands for a quote.
            ++p;
            std::u16string text;
            bool closed = false;
            for (; *p != 0; ++p) {
                if (*p == u'"') {
                    // The backslash already collected is overwritten by the quote, so "a\"b"
                    // becomes a"b. Backslashes are not paired: two before a quote yield one
                    // backslash and a quote, and one before any other character stays as it is.
                    if (!text.empty() && text.back() == u'\\') {
                        text.back() = u'"';
                        continue;
                    }
                    closed = true;
                    // Steps over the closing quote. No space is required after it, so "a"b splits
                    // into a and b.
                    ++p;
                    break;
                }
                text.push_back(*p);
            }
            if (!closed) {
                break;  // an unterminated quote: the argument is dropped
            }
            argument.text = ToYUnicodeString(text);
            argument.quoted = 1;
        } else {
            const char16_t* start = p;
            // A quote after the first character has no special meaning here: a"b c" splits into
            // a"b and c".
            while (*p != 0 && *p != u' ') {
                ++p;
            }
            argument.text = YUnicodeString(start, static_cast<int>(p - start));
            if (argument.text.Find(u"://") >= 0) {
                urlInvocation_ = true;
            }
        }
        arguments_.Add(argument);
    }
}

bool YCommandLine::Parse(const char16_t* commandLine, IReportMessageParams& report) {
    report.Reset(0);
    arguments_.RemoveAll();
    configFolder_.Empty();
    urlInvocation_ = false;
    Split(commandLine);
    if (urlInvocation_) {
        return true;
    }
    // A missing "/F" counts as success; this fails only when the switch is there without a value.
    return ExtractSwitchValue(u"/F", configFolder_, report, false);
}

void YCommandLine::GetArguments(YArray<YUnicodeString>& arguments) const {
    arguments.RemoveAll();
    for (int i = 0; i < arguments_.GetSize(); ++i) {
        arguments.Add(arguments_[i].text);
    }
}

bool YCommandLine::StripSwitchPrefix(YUnicodeString& text) const {
    if (!IsKnownSwitch(text)) {
        return false;
    }
    text.Delete(0, 1);
    return true;
}

bool YCommandLine::ExtractSwitch(const char16_t* name) {
    if (!HasSwitchPrefix(name)) {
        return false;
    }
    // Only the first match goes, so a switch given twice needs a second call.
    const int index = FindSwitch(name);
    if (index < 0) {
        return false;
    }
    arguments_.RemoveAt(index);
    return true;
}

bool YCommandLine::ExtractSwitchValue(const char16_t* name, YUnicodeString& value,
                                      IReportMessageParams& report, bool required) {
    report.SetCode(0);
    value.Empty();
    if (!HasSwitchPrefix(name)) {
        return false;
    }
    const int index = FindSwitch(name);
    if (index < 0) {
        return !required;
    }
    if (index + 1 >= arguments_.GetSize()) {
        report.Reset(YRK_E_SWITCH_REQUIRES_PARAMETERS);
        report.AddInsert(name);
        return false;
    }
    const CommandArgument& next = arguments_[index + 1];
    // Quoting lets a value look like a switch: /F "-f" yields the value -f, whereas /F -f is
    // reported as lacking one.
    if (next.quoted == 0 && IsKnownSwitch(next.text)) {
        // Another switch follows: this one has no value.
        report.Reset(YRK_E_SWITCH_REQUIRES_PARAMETERS);
        report.AddInsert(name);
        arguments_.RemoveAt(index);
        return false;
    }
    // Copied before the removal, because next refers to an element inside arguments_ that RemoveAt
    // overwrites or resets.
    value = next.text;
    arguments_.RemoveAt(index, 2);
    return true;
}

bool BuildCommandLine(int argc, const char* const* argv, YUnicodeString& commandLine) {
    commandLine.Empty();
    std::u16string text;
    for (int i = 1; i < argc; ++i) {
        const std::u16string argument = platform::ToUtf16(argv[i], platform::CP_UTF8);
        // Split would skip an empty argument, take a leading quote as an opening one and cut at a
        // space. A quote further in, or a tab, is read literally and needs no quoting.
        const bool needsQuotes = argument.empty() || argument.front() == u'"' ||
                                 argument.find(u' ') != std::u16string::npos;
        if (i > 1) {
            text.push_back(u' ');
        }
        if (!needsQuotes) {
            text += argument;
            continue;
        }
        if (argument.back() == u'\\') {
            platform::SetLastError(platform::ERROR_INVALID_PARAMETER);
            return false;
        }
        text.push_back(u'"');
        for (const char16_t c : argument) {
            // The argument a"b c is written as "a\"b c", which Split turns back into the original.
            if (c == u'"') {
                text.push_back(u'\\');
            }
            text.push_back(c);
        }
        text.push_back(u'"');
    }
    // Assigned only once every argument has been written, so a failure part-way leaves the output
    // empty.
    commandLine = ToYUnicodeString(text);
    return true;
}
