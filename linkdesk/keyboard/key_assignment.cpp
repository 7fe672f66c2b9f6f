// The function kinds and lists of a key's assignment, and the assignment opened and made.
#include "linkdesk/keyboard/key_assignment.h"

#include <array>

#include "linkdesk/config/helper_commands.h"
#include "linkdesk/keymap/keymap.h"

namespace {

// Turns a key's stored code and text into the values of an editing form, and the form back into a
// code and text. OpenKeyAssignment chooses the kind from the code, finding the table functions by
// their code range, and ApplyKeyAssignment goes the other way by kind. A launch function packs two
// values into the one text, so SplitLaunchText and JoinLaunchText have to agree on quoting and
// blanks. The name and range tables are constant, and nothing else is kept between calls.
constexpr std::array<const char16_t*, kKeyFunctionKindCount> kKindNames = {
    u"Send String",  u"Menu Function", u"Scrollbar Function", u"Telnet Function", u"VT Function",
    u"SSH Function", u"Run Script",    u"Launch Application", u"Disable",
};

constexpr int kVtHelp = 153;  // VT_F15
constexpr int kVtDo = 154;    // VT_F16

bool IsSpaceOrTab(char16_t character) {
    return character == u' ' || character == u'\t';
}

}  // namespace

const char16_t* KeyFunctionKindName(KeyFunctionKind kind) {
    // The enum value is the index, unchecked, so the names must stay in the order of
    // KeyFunctionKind and the kind must lie in 0 to 8.
    return kKindNames[static_cast<std::size_t>(kind)];
}

const char16_t* KeyFunctionKindTitle(KeyFunctionKind kind) {
    return kind == KeyFunctionKind::Disable ? u"Disabled" : KeyFunctionKindName(kind);
}

const std::vector<KeyFunctionList>& KeyFunctionLists() {
    // Built at the first call and never changed, so the element pointers that lookups hand out
    // stay valid. The ranges include both ends and meet without overlap from 5 to 164, so a code
    // belongs to one list at most.
    static const std::vector<KeyFunctionList> lists = {
        {KeyFunctionKind::MenuFunction, 1004, 17, 106},
        {KeyFunctionKind::ScrollbarFunction, 1005, 5, 16},
        {KeyFunctionKind::TelnetFunction, 1003, 107, 111},
        {KeyFunctionKind::VtFunction, 1002, 119, 164},
        {KeyFunctionKind::SshFunction, 1006, 112, 118},
    };
    return lists;
}

const KeyFunctionList* KeyFunctionListOf(int code) {
    for (const KeyFunctionList& list : KeyFunctionLists()) {
        if (code >= list.firstCode && code <= list.lastCode) {
            return &list;
        }
    }
    return nullptr;
}

std::u16string KeyFunctionItemText(int code) {
    std::u16string text = Keymap::LookupNameByCode(code);
    if (code == kVtHelp) {
        text += u" (HELP)";
    } else if (code == kVtDo) {
        text += u" (DO)";
    }
    return text;
}

// Starts from the default form, Send String with empty values, and fills in only what the code
// calls for. A code of 120 falls in 119 to 164 and opens as VtFunction with listCode 120; a code
// in no range leaves the defaults.
KeyAssignmentForm OpenKeyAssignment(int code, const std::u16string& text,
                                    const std::u16string& proposal, bool scriptingDisabled) {
    KeyAssignmentForm form;
    switch (code) {
        case IKeymap::kFunctionNone:
            form.sendText = proposal;
            break;
        case IKeymap::kFunctionSend:
            form.sendText = text;
            break;
        case IKeymap::kFunctionDisabled:
            form.kind = KeyFunctionKind::Disable;
            break;
        case IKeymap::kFunctionRun:
            // With scripting disabled the key opens like one without a code, and its script path
            // does not enter the form.
            if (scriptingDisabled) {
                form.sendText = proposal;
            } else {
                form.kind = KeyFunctionKind::RunScript;
                form.path = text;
            }
            break;
        case IKeymap::kFunctionLaunch:
            form.kind = KeyFunctionKind::LaunchApplication;
            SplitLaunchText(text, form.path, form.arguments);
            break;
        default:
            if (const KeyFunctionList* list = KeyFunctionListOf(code)) {
                form.kind = list->kind;
                form.listCode = code;
            }
            break;
    }
    return form;
}

KeyAssignment ApplyKeyAssignment(const KeyAssignmentForm& form, int code,
                                 const std::u16string& text) {
    switch (form.kind) {
        case KeyFunctionKind::SendString:
            // A key without a code stays that way only while the send text equals `text`. A key
            // that had another code becomes a send function even when the string is empty.
            if (code != IKeymap::kFunctionNone || form.sendText != text) {
                return {IKeymap::kFunctionSend, form.sendText};
            }
            return {code, text};
        case KeyFunctionKind::RunScript:
            return {IKeymap::kFunctionRun, form.path};
        case KeyFunctionKind::LaunchApplication:
            return {IKeymap::kFunctionLaunch, JoinLaunchText(form.path, form.arguments)};
        case KeyFunctionKind::Disable:
            return {IKeymap::kFunctionDisabled, u""};
        default:
            // The five list kinds share this branch: the selected item's code is the assignment,
            // and the old text passes through unchanged.
            return {form.listCode, text};
    }
}

std::u16string JoinLaunchText(const std::u16string& program, const std::u16string& arguments) {
    // SplitLaunchText needs the quotes to tell a blank inside the program from the one before the
    // arguments.
    const bool quote = program.find_first_of(u" \t") != std::u16string::npos;
    std::u16string text = quote ? u"\"" + program + u"\"" : program;
    if (!arguments.empty()) {
        text += u' ';
        text += arguments;
    }
    return text;
}

// Finds the program first, then reaches the arguments by counting past it, so the extracted
// program must be as long as it is in the text. For "/opt/my app/run" in quotes followed by -v,
// the program has 15 characters, the quotes add 2, and skipping the blank at 17 leaves the
// arguments at 18.
void SplitLaunchText(const std::u16string& text, std::u16string& program,
                     std::u16string& arguments) {
    const YUnicodeString found = ExtractExecutablePath(text.c_str());
    program.assign(found, static_cast<std::size_t>(found.GetLength()));
    // The arguments follow the program (and its closing quote) after the blanks.
    std::size_t rest = 0;
    while (rest < text.size() && IsSpaceOrTab(text[rest])) {
        ++rest;
    }
    const bool quoted = rest < text.size() && text[rest] == u'"';
    rest += program.size() + (quoted ? 2 : 0);
    while (rest < text.size() && IsSpaceOrTab(text[rest])) {
        ++rest;
    }
    // The test also covers a position past the end, where substr would throw. An opening quote
    // without a closing one can lead there, as 2 is added for the pair either way.
    arguments = rest < text.size() ? text.substr(rest) : std::u16string();
}
