// Reading the header lines of a script file.
#include "terminal/scripting/script_header.h"

#include <string>
#include <string_view>

#include "platform/text.h"

namespace {

// Parses the leading '#' lines of a script into settings and checks the result once those lines
// end. ReadScriptHeader pulls lines from the source and passes each header line to ReadHeaderLine,
// which either stores a value in the shared ScriptHeader or fills the report and stops the
// reading. The ScriptHeader is input as well as output: values set beforehand stay unless a line
// replaces them. After a failure it may already hold values from earlier lines.
constexpr platform::DWORD kHeaderExpectedCharacter = 0xE1000025;
constexpr platform::DWORD kHeaderExpectedKeyword = 0xE1000026;
constexpr platform::DWORD kHeaderUnknownKeyword = 0xE1000027;
constexpr platform::DWORD kHeaderEmptyValue = 0xE1000028;
constexpr platform::DWORD kHeaderNoLanguage = 0xE1000029;
constexpr platform::DWORD kHeaderInterfaceVersion = 0xE100002A;

std::u16string_view TrimHeaderText(std::u16string_view text) {
    while (!text.empty() && platform::iswspace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && platform::iswspace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The line number is the first insert; the second is added only when there is text for it, so a
// report may carry one insert or two.
void FillHeaderReport(YReportMessageParams& report, platform::DWORD code, int line,
                      std::u16string_view insert) {
    report.Reset(code);
    report.AddInsert(platform::ToUtf16(std::to_string(line), platform::CP_UTF8).c_str());
    if (!insert.empty()) {
        report.AddInsert(std::u16string(insert).c_str());
    }
}

// One header line after its '#': false with the report filled when it is malformed.
bool ReadHeaderLine(std::u16string_view text, int lineNumber, ScriptHeader& header,
                    YReportMessageParams& report) {
    // Dropping the first character relies on the caller having checked that the line starts with
    // '#'.
    text = TrimHeaderText(text.substr(1));
    if (text.empty()) {
        return true;
    }
    if (text.front() != u'$') {
        FillHeaderReport(report, kHeaderExpectedCharacter, lineNumber, u"$");
        return false;
    }
    // Catches "$" and "$=" only. With a space, as in $ = "x", the keyword is trimmed to nothing
    // and is reported further down as unknown, with the insert "$".
    if (text.size() == 1 || text[1] == u'=') {
        FillHeaderReport(report, kHeaderExpectedKeyword, lineNumber, {});
        return false;
    }
    const std::size_t equals = text.find(u'=');
    if (equals == std::u16string_view::npos) {
        FillHeaderReport(report, kHeaderExpectedCharacter, lineNumber, u"=");
        return false;
    }
    // The '=' is at index 2 or later here, since index 0 is '$' and index 1 was ruled out above,
    // so equals - 1 is at least 1.
    const std::u16string_view keyword = TrimHeaderText(text.substr(1, equals - 1));
    const std::u16string_view quoted = TrimHeaderText(text.substr(equals + 1));
    // The size is tested first: front and back need a character, and a single quote mark must not
    // serve as both the opening and the closing one.
    if (quoted.size() < 2 || quoted.front() != u'"' || quoted.back() != u'"') {
        FillHeaderReport(report, kHeaderExpectedCharacter, lineNumber, u"\"");
        return false;
    }
    // Only the quotes are removed; white space inside them stays part of the value.
    const std::u16string_view value = quoted.substr(1, quoted.size() - 2);
    if (value.empty()) {
        FillHeaderReport(report, kHeaderEmptyValue, lineNumber, keyword);
        return false;
    }
    if (platform::CompareNoCase(keyword, u"language") == 0) {
        // Replaces the language given by the extension, and a repeated keyword replaces the
        // earlier value.
        header.language = value;
    } else if (platform::CompareNoCase(keyword, u"interface") == 0) {
        header.interfaceVersion = value;
    } else {
        FillHeaderReport(report, kHeaderUnknownKeyword, lineNumber, u"$" + std::u16string(keyword));
        return false;
    }
    return true;
}

}  // namespace

bool ReadScriptHeader(const ScriptLineSource& lines, ScriptHeader& header,
                      YReportMessageParams& report) {
    std::u16string line;
    while (lines(line)) {
        if (line.empty() || line.front() != u'#') {
            // The line has already been taken from the source, so it is kept here; otherwise the
            // script would lose its first line.
            header.firstScriptLine = std::move(line);
            break;
        }
        if (!ReadHeaderLine(line, header.lineCounter, header, report)) {
            return false;
        }
        // Counted after the line is read, so an error in the first line reports 1. A line with
        // nothing after its '#' counts too.
        ++header.lineCounter;
    }
    if (header.language.empty()) {
        report.Reset(kHeaderNoLanguage);
        return false;
    }
    // An exact text comparison: "1" or "1.00" is refused.
    if (header.interfaceVersion != u"1.0") {
        report.Reset(kHeaderInterfaceVersion);
        report.AddInsert(header.interfaceVersion.c_str());
        return false;
    }
    return true;
}
