// Reading a ".key" file into a Keymap.
//
// A line is "<modifiers> <key> <value>", fields separated by blanks or tabs: modifier
// letters N (none), E (extended), C, S and A, each taken once; a key name or number
// (LookupVirtualKeyCode); and a value that is a quoted text to send, RUN("script"),
// LAUNCH("program") or a function name. Lines starting with ';' are comments. A bad line
// adds an error line to the report; the third error ends the reading.
#include <string>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "foundation/text_file.h"
#include "linkdesk/keymap/keymap.h"
#include "linkdesk/messages.h"
#include "platform/errors.h"
#include "platform/format.h"

namespace {

// Turns the text of a key-map file into entries of a Keymap. Keymap::Load opens the file and hands
// each entry line to a KeymapLineReader made for that line, which splits off modifiers and key,
// joins them into one index and stores a code, with a text where the form has one. The errors of
// the whole file gather in one KeymapFileErrors, whose count both stops the loop and decides
// between failure, warning and plain success. Entries are stored as they are read, so a failed
// load keeps those made before it stopped.
constexpr int kKeymapMaxErrors = 3;

bool IsKeymapSeparator(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::u16string KeymapNumberText(int number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// Applied to the modifiers and the key, which may thus be in either case; the value keeps its
// case, so function names must match exactly.
std::u16string KeymapUpper(std::u16string_view text) {
    YUnicodeString upper(text.data(), static_cast<int>(text.size()));
    upper.MakeUpper();
    return ToU16String(upper);
}

// The next field: separators before it skipped, up to the next separator.
std::u16string_view KeymapNextField(std::u16string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && IsKeymapSeparator(rest[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < rest.size() && !IsKeymapSeparator(rest[end])) {
        ++end;
    }
    const std::u16string_view field = rest.substr(start, end - start);
    // The separator that ended the field stays at the front of `rest`. The field is a view into
    // the caller's text and must not outlive it.
    rest.remove_prefix(end);
    return field;
}

// Collects the error lines of one file.
class KeymapFileErrors {
public:
    void Add(std::u16string_view line) {
        if (!text_.empty()) {
            text_ += u'\n';
        }
        text_ += line;
        ++count_;
    }
    int Count() const { return count_; }
    const std::u16string& Text() const { return text_; }

private:
    std::u16string text_;
    int count_ = 0;
};

// Reads one line into the map; errors go to `errors`.
class KeymapLineReader {
public:
    KeymapLineReader(Keymap& map, KeymapFileErrors& errors, int lineNumber)
        : map_(map), errors_(errors), lineText_(KeymapNumberText(lineNumber)) {}

    void Read(std::u16string_view line) {
        std::u16string_view rest = line;
        const std::u16string modifiers = KeymapUpper(KeymapNextField(rest));
        const std::u16string key = KeymapUpper(KeymapNextField(rest));
        if (!rest.empty()) {
            rest.remove_prefix(1);  // the separator after the key
        }
        while (!rest.empty() && IsKeymapSeparator(rest.front())) {
            rest.remove_prefix(1);
        }
        // ReadValue looks at the first character of the value, so an empty value has to stop here.
        if (modifiers.empty() || key.empty() || rest.empty()) {
            SyntaxError();
            return;
        }
        const int virtualKey = LookupVirtualKeyCode(key);
        if (virtualKey < 0) {
            errors_.Add(u"unknown virtual key '" + key + u"' on line " + lineText_);
            return;
        }
        // The key number is below 256 and fills the low eight bits of the index, to which the
        // modifier bits are added. An unknown modifier is reported but does not stop the
        // assignment.
        ReadValue(virtualKey | ModifierBits(modifiers), rest);
    }

private:
    int ModifierBits(std::u16string modifiers) {
        int bits = 0;
        const std::pair<char16_t, int> letters[] = {{u'N', 0},
                                                    {u'E', IKeymap::kExtended},
                                                    {u'C', IKeymap::kCtrl},
                                                    {u'S', IKeymap::kShift},
                                                    {u'A', IKeymap::kAlt}};
        for (const auto& [letter, bit] : letters) {
            const std::size_t at = modifiers.find(letter);
            if (at != std::u16string::npos) {
                // Blanked once taken, so that a repeated letter is left over for the loop below:
                // "CC" sets Ctrl by its first C and reports the second.
                modifiers[at] = u' ';
                bits |= bit;
            }
        }
        for (const char16_t c : modifiers) {
            if (c != u' ') {
                errors_.Add(u"unknown modifier '" + std::u16string(1, c) + u"' on line " +
                            lineText_);
            }
        }
        return bits;
    }

    void ReadValue(int keyIndex, std::u16string_view value) {
        if (value.front() == u'"') {
            // The last quote closes the text, so quotes inside need no escape: in "say "hi"" it is
            // at 9, and the 8 characters from 1 are kept. When the opening quote is the only one,
            // the error is counted and the key still gets an empty text.
            const std::size_t closing = value.rfind(u'"');
            std::u16string_view text;
            if (closing == 0) {
                errors_.Add(u"expected closing quote on line " + lineText_);
            } else {
                text = value.substr(1, closing - 1);
            }
            Assign(keyIndex, IKeymap::kFunctionSend, text);
            return;
        }
        const bool run = value.starts_with(u"RUN");
        if (run || value.starts_with(u"LAUNCH")) {
            // The first (" and the last ") bound the name, which may itself contain either pair.
            // RUN("s.js") has them at 3 and 9, giving 4 characters from 5. In RUN(") both pairs
            // share one quote, at 3 and 4, and the distance check rejects it.
            const std::size_t open = value.find(u"(\"");
            const std::size_t close = value.rfind(u"\")");
            if (open == std::u16string_view::npos || close == std::u16string_view::npos ||
                close < open + 2) {
                SyntaxError();
                return;
            }
            Assign(keyIndex, run ? IKeymap::kFunctionRun : IKeymap::kFunctionLaunch,
                   value.substr(open + 2, close - open - 2));
            return;
        }
        std::u16string_view rest = value;
        const std::u16string_view name = KeymapNextField(rest);
        const int code = Keymap::LookupCodeByName(name);
        // Refuses unknown names (-1) as well as codes 0 and 1: a text to send has to be written in
        // quotes, not as a function name.
        if (code < IKeymap::kFunctionRun) {
            errors_.Add(u"illegal string or unknown function, '" + std::u16string(name) +
                        u"', on line " + lineText_);
            return;
        }
        map_.SetKeyCode(keyIndex, code);
    }

    void Assign(int keyIndex, int code, std::u16string_view text) {
        map_.SetKeyCode(keyIndex, code);
        map_.SetKeyValue(keyIndex, text);
    }

    void SyntaxError() { errors_.Add(u"syntax error on line " + lineText_); }

    Keymap& map_;
    KeymapFileErrors& errors_;
    std::u16string lineText_;
};

void KeymapReport(IReportMessageParams* report, platform::DWORD code, const std::u16string& path,
                  const std::u16string& detail) {
    if (report != nullptr) {
        report->Reset(code);
        report->AddInsert(path.c_str());
        report->AddInsert(detail.c_str());
    }
}

// The system's text of an error, without the line end that message texts carry.
std::u16string KeymapSystemErrorText(platform::DWORD error) {
    const char16_t* message = platform::FindSystemMessage(error);
    std::u16string text = message != nullptr ? message : u"";
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

// Tries the path as given, then the same name in the keymaps folder of the module directory; the
// error reported is that of the second attempt. True means that the file was read to its end,
// possibly with one or two errors left as a warning in `report`.
bool Keymap::Load(const std::u16string& path, IReportMessageParams* report) {
    if (report != nullptr) {
        report->Reset(0);
    }
    YTextFile file;
    const YUnicodeString name(path.c_str(), static_cast<int>(path.size()));
    if (!file.Open(name, platform::GENERIC_READ, platform::OPEN_EXISTING)) {
        const YUnicodeString beside = GetModuleDirectory() + YUnicodeString(u"/keymaps/") + name;
        if (!file.Open(beside, platform::GENERIC_READ, platform::OPEN_EXISTING)) {
            KeymapReport(report, LDK_E_KEYMAP_LOAD_FAILED, path,
                         KeymapSystemErrorText(platform::GetLastError()));
            return false;
        }
    }
    containsComments_ = false;
    KeymapFileErrors errors;
    int lineNumber = 0;
    YUnicodeString line;
    // The count is tested before the read, so no line is taken after the limit is reached.
    while (errors.Count() < kKeymapMaxErrors && file.ReadLine(line)) {
        ++lineNumber;
        const std::u16string_view text = ToU16View(line);
        if (text.starts_with(u';')) {
            containsComments_ = true;
            continue;
        }
        if (text.empty()) {
            continue;
        }
        KeymapLineReader(*this, errors, lineNumber).Read(text);
    }
    // One line can add several errors, so the count may pass the limit: the modifiers "QXYZ" alone
    // take it from 0 to 4.
    if (errors.Count() >= kKeymapMaxErrors) {
        KeymapReport(report, LDK_E_KEYMAP_LOAD_FAILED, path, errors.Text());
        return false;
    }
    if (errors.Count() > 0) {
        KeymapReport(report, LDK_W_KEYMAP_LINES_IGNORED, path, errors.Text());
    }
    // Reached by successful loads only; after a failure the parent is left as it was.
    SetDefaultParent();
    return true;
}
