// Reads the emulator's case files.
#include "terminal/emulation/tests/emulator_case_file.h"

#include <charconv>
#include <set>

#include "terminal/emulation/testing/emulator_factory.h"

namespace {

// The session options by the names the configuration gives them, and the session states
// that cases set.
constexpr CaseSetting kCaseSettings[] = {
    {"Line Wrap", &EmulationOptions::lineWrap},
    {"Keypad Mode", &EmulationOptions::keypadMode},
    {"Cursor Key Mode", &EmulationOptions::cursorKeyMode},
    {"Newline Mode", &EmulationOptions::newlineMode},
    {"WaitForStrings Ignores Color", &EmulationOptions::waitForStringsIgnoresColor},
    {"SCO Line Wrap", &EmulationOptions::scoLineWrap},
    {"Display Tab", &EmulationOptions::displayTab},
    {"Translate Incoming CR To CRLF", &EmulationOptions::translateIncomingCrToCrlf},
    {"Audio Bell", &EmulationOptions::audioBell},
    {"Visual Bell", &EmulationOptions::visualBell},
    {"Use Answerback", &EmulationOptions::useAnswerback},
    {"Ignore Window Title Change Requests", &EmulationOptions::ignoreWindowTitleChangeRequests},
    {"Use Title Bar", &EmulationOptions::useTitleBar},
    {"Jump Scroll", &EmulationOptions::jumpScroll},
    {"Enable Keypad Mode Switching", &EmulationOptions::enableKeypadModeSwitching},
    {"Enable Cursor Key Mode Switching", &EmulationOptions::enableCursorKeyModeSwitching},
    {"Enable Line Wrap Mode Switching", &EmulationOptions::enableLineWrapModeSwitching},
    {"Enable 80-132 Column Switching", &EmulationOptions::enable80132ColumnSwitching},
    {"SGR Zero Resets ANSI Color", &EmulationOptions::sgrZeroResetsAnsiColor},
    {"Strip 8th Bit", &EmulationOptions::strip8thBit},
    {"Execute Escape Sequence", &EmulationOptions::executeEscapeSequence},
    {"Use System Caret", &EmulationOptions::useSystemCaret},
    {"Default SCS", nullptr, nullptr, &FakeSession::defaultScs},
    {"Display Tab String", nullptr, nullptr, &FakeSession::displayTabString},
    {"Answerback", nullptr, nullptr, &FakeSession::answerback},
    {"Title Bar", nullptr, nullptr, &FakeSession::titleBar},
    {"Input Paused", nullptr, &FakeSession::inputPaused},
    {"Auto Print", nullptr, &FakeSession::autoPrint},
    {"Logging Text", nullptr, &FakeSession::loggingText},
};

// Repeats longer than this are a typo, not a case.
constexpr int kMaxCaseRepeat = 1 << 20;

// '\r' counts as a blank, so a text line with a CRLF end is reported as ending in a blank instead
// of carrying the CR into its bytes. A line of nothing but '\r' is trimmed to empty and skipped.
// '\n' is not needed here, since ParseCaseFile has already split on it.
bool IsCaseFileBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The whole text must be one decimal number: from_chars skips no leading blank and takes no plus
// sign, and stop == end refuses a tail, so "24x" fails. A number outside low to high has already
// been stored in `value` when this returns false, so the caller must not use it then.
bool ParseCaseNumber(std::string_view text, int low, int high, int& value) {
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() && value >= low && value <= high;
}

// The -1 for any other character also stands for a missing digit in the \x escape, so one test
// there covers both.
int CaseHexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Appends to `bytes`, so after a failure it still holds what came before the bad escape. The text
// of a repeat is decoded by a second call with allowRepeat false, which keeps the recursion one
// level deep and stops counts from multiplying each other.
bool DecodeCaseText(std::string_view text, bool allowRepeat, std::string& bytes,
                    std::string& error) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        // Steps onto the character after the backslash; the loop's own increment then passes it.
        if (++i == text.size()) {
            error = "a backslash ends the text";
            return false;
        }
        switch (text[i]) {
            case 'e':
                bytes += '\x1b';
                break;
            case 'a':
                bytes += '\a';
                break;
            case 'b':
                bytes += '\b';
                break;
            case 't':
                bytes += '\t';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 'v':
                bytes += '\v';
                break;
            case 'f':
                bytes += '\f';
                break;
            case 'r':
                bytes += '\r';
                break;
            case '\\':
                bytes += '\\';
                break;
            case 'x': {
                // The bounds are tested before each read, so "\x4" at the end of the text gives
                // low = -1 and an error. For "\x9b" the digits are 9 and 11, and 9 * 16 + 11 = 155
                // is the byte 0x9B.
                const int high = i + 1 < text.size() ? CaseHexDigit(text[i + 1]) : -1;
                const int low = i + 2 < text.size() ? CaseHexDigit(text[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    error = "\\x takes two hexadecimal digits";
                    return false;
                }
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            case '{': {
                // Both searches take the first match. TEXT may therefore hold a '*', but a '}' in
                // it has to be written \x7d. In "\{3*ab}" i is 1, star 3 and close 6, so the count
                // is the one character at 2 and TEXT the two characters from 4.
                const std::size_t star = text.find('*', i);
                const std::size_t close = text.find('}', i);
                int count = 0;
                // star > close refuses a '*' that lies beyond the closing brace. The count is
                // parsed last, once both positions are known to exist and to be in order.
                if (!allowRepeat || star == std::string_view::npos ||
                    close == std::string_view::npos || star > close ||
                    !ParseCaseNumber(text.substr(i + 1, star - i - 1), 1, kMaxCaseRepeat, count)) {
                    error = "a repeat is \\{COUNT*TEXT}, COUNT from 1, not inside a repeat";
                    return false;
                }
                std::string unit;
                // An error inside TEXT keeps its own message. An empty TEXT is accepted and adds
                // nothing.
                if (!DecodeCaseText(text.substr(star + 1, close - star - 1), false, unit, error)) {
                    return false;
                }
                for (int n = 0; n < count; ++n) {
                    bytes += unit;
                }
                i = close;
                break;
            }
            default:
                error = std::string("unknown escape \\") + text[i];
                return false;
        }
    }
    return true;
}

// Reads one directive into the case; false with a message when it is malformed.
bool ReadCaseDirective(std::string_view keyword, std::string_view rest, CaseFileCase& c,
                       std::string& error) {
    // Several branches set `error` before they check, so it can hold text after a success; the
    // result alone tells. Fields of the case may already be changed when a directive fails, and
    // ParseCaseFile then leaves that case out.
    if (keyword == "emulation") {
        c.emulation = std::string(rest);
        error = "unknown emulation";
        return IsEmulationName(rest);
    }
    if (keyword == "size") {
        // Splits at the first space, so a second space stays in front of the columns and
        // ParseCaseNumber refuses it.
        const std::size_t blank = rest.find(' ');
        error = "size takes ROWS COLUMNS, each from 1 to 1000";
        return blank != std::string_view::npos &&
               ParseCaseNumber(rest.substr(0, blank), 1, 1000, c.rows) &&
               ParseCaseNumber(rest.substr(blank + 1), 1, 1000, c.cols);
    }
    if (keyword == "scrollback") {
        error = "scrollback takes a number of lines from 0 to 100000";
        return ParseCaseNumber(rest, 0, 100000, c.scrollback);
    }
    if (keyword == "encoding") {
        error = "unknown encoding";
        return ParseTestEncoding(rest, c.encoding);
    }
    if (keyword == "set") {
        // The first " = " separates, so a value may contain another one. The 3 added below is the
        // length of this separator.
        const std::size_t equals = rest.find(" = ");
        const CaseSetting* const setting =
            equals == std::string_view::npos ? nullptr : FindCaseSetting(rest.substr(0, equals));
        if (setting == nullptr) {
            error = "set takes NAME = VALUE with the name of an option or state";
            return false;
        }
        std::string value;
        if (!DecodeCaseText(rest.substr(equals + 3), false, value, error)) {
            return false;
        }
        // No text member means the setting is a switch. ToEmulatorCase relies on this check, since
        // it takes everything but "on" as off.
        if (setting->text == nullptr && value != "on" && value != "off") {
            error = "a switch is on or off";
            return false;
        }
        // The pointer leads into the static table and stays valid. Settings keep their order in
        // the file, so the later of two for one name wins.
        c.settings.emplace_back(setting, value);
        return true;
    }
    if (keyword == "push" || keyword == "expect") {
        std::string decoded;
        if (!DecodeCaseText(rest, true, decoded, error)) {
            return false;
        }
        // Tested after decoding, so a push of "\{5*}" is refused as well.
        if (decoded.empty()) {
            error = keyword == "push" ? "push takes bytes" : "expect takes an expectation";
            return false;
        }
        (keyword == "push" ? c.pushes : c.expectations).push_back(std::move(decoded));
        return true;
    }
    if (keyword == "whole-only") {
        c.wholeOnly = true;
        error = "whole-only takes nothing";
        return rest.empty();
    }
    error = "unknown directive '" + std::string(keyword) + "'";
    return false;
}

}  // namespace

// Compares exactly, with case and inner spaces, and returns a pointer that is good for the whole
// run of the program.
const CaseSetting* FindCaseSetting(std::string_view name) {
    for (const CaseSetting& setting : kCaseSettings) {
        if (setting.name == name) {
            return &setting;
        }
    }
    return nullptr;
}

bool DecodeCaseBytes(std::string_view text, std::string& bytes, std::string& error) {
    // DecodeCaseText only appends, so without this the caller's old bytes would stay in front.
    bytes.clear();
    return DecodeCaseText(text, true, bytes, error);
}

CaseFile ParseCaseFile(std::string_view text) {
    CaseFile file;
    std::set<std::string, std::less<>> names;
    CaseFileCase current;
    // `open` tells that a block has begun, `valid` that it has had no error so far. Reading goes
    // on after an error, so one pass reports the bad lines of the whole file.
    bool open = false;
    bool valid = false;
    auto fail = [&file, &valid](int line, std::string message) {
        file.errors.push_back({line, std::move(message)});
        valid = false;
    };
    // Runs at each "case" line and once after the loop, because nothing follows the last block.
    // What is missing is reported only for a case that is still valid, so a misspelled push does
    // not also count as a case without bytes. The first of the two reports clears `valid`, which
    // holds back the second.
    auto closeCase = [&] {
        if (!open) {
            return;
        }
        if (valid && current.pushes.empty()) {
            fail(current.line, "the case pushes no bytes");
        }
        if (valid && current.expectations.empty()) {
            fail(current.line, "the case expects nothing");
        }
        if (valid) {
            // `current` is moved from here; the next "case" line assigns it anew before any
            // directive writes to it.
            file.cases.push_back(std::move(current));
        }
        open = false;
    };
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; `start` then lies past the
        // size and the loop ends.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        while (!line.empty() && IsCaseFileBlank(line.front())) {
            line.remove_prefix(1);
        }
        // Comes before the check for a trailing blank, so a comment may end in one.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (IsCaseFileBlank(line.back())) {
            fail(number, "the line ends in a blank (a trailing space is written \\x20)");
            continue;
        }
        // Only one space is taken as the separator: "push  x" with two spaces pushes a space and
        // an x. Without a space the whole line is the keyword and the rest is empty.
        const std::size_t blank = line.find(' ');
        const std::string_view keyword = line.substr(0, blank);
        const std::string_view rest =
            blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
        if (keyword == "case") {
            closeCase();
            current = CaseFileCase{.line = number, .name = std::string(rest)};
            open = true;
            // Must come before the checks of the name, whose errors clear it again. A name stays
            // taken even when its case is left out for an error.
            valid = true;
            if (rest.empty()) {
                fail(number, "the case has no name");
            } else if (!names.insert(current.name).second) {
                fail(number, "the case name '" + current.name + "' is taken");
            }
            continue;
        }
        if (!open) {
            fail(number, "a directive before the first case");
            continue;
        }
        std::string error;
        if (!ReadCaseDirective(keyword, rest, current, error)) {
            fail(number, error);
        }
    }
    closeCase();
    return file;
}

EmulatorCase ToEmulatorCase(const CaseFileCase& c) {
    EmulatorCase fixture{.name = c.name,
                         .emulation = c.emulation,
                         .rows = c.rows,
                         .cols = c.cols,
                         .scrollback = c.scrollback,
                         .encoding = c.encoding,
                         .input = c.pushes,
                         .expect = c.expectations,
                         .splitInvariant = !c.wholeOnly};
    // Without settings, `setup` stays empty.
    if (!c.settings.empty()) {
        fixture.setup = [&c](FakeSession& session) {
            for (const auto& [setting, value] : c.settings) {
                // The table fills one of the three member pointers for each setting, so the last
                // branch can use `text` unchecked. -> binds tighter than .*, so the member pointer
                // is read from the setting first and then applied to the session or its options.
                if (setting->option != nullptr) {
                    session.options.*setting->option = value == "on";
                } else if (setting->state != nullptr) {
                    session.*setting->state = value == "on";
                } else {
                    session.*setting->text = value;
                }
            }
        };
    }
    return fixture;
}
