// Reading the key strings of Screen.SendKeys.
#include "terminal/session/script_key_string.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"

namespace {

// Parses a key string from left to right and passes each stroke to a callback as soon as it is
// complete. Plain characters, the tilde and braced names become strokes, while +, ^ and % collect
// modifiers for what follows. A stack remembers the modifiers of each open parenthesis, and its
// top is what applies again after every stroke. The first fault stops the reading with a code and
// an insert, but strokes already passed on stand.
constexpr platform::DWORD kTooManyParentheses = 0x611D001C;
constexpr platform::DWORD kUnexpectedCharacter = 0x611D001D;
constexpr platform::DWORD kCharacterNotFound = 0x611D001E;
constexpr platform::DWORD kNoKey = 0x611D001F;
constexpr platform::DWORD kInvalidKey = 0x611D0020;

constexpr int kKeyShift = 0x400;
constexpr int kKeyCtrl = 0x200;
constexpr int kKeyAlt = 0x800;
// The stack of saved modifiers holds its first entry and at most three open groups.
constexpr std::size_t kMaxModifierStack = 4;
// A repeat count is bounded, so that a script cannot make the session type for ever.
constexpr long kMaxRepeat = 1000;

// The extended flag separates keys that share a code: DELETE and NUM_DELETE are both 0x2E, and
// only the first is extended.
struct NamedKey {
    const char16_t* name;
    int virtualKey;
    bool extended;
};

// The named keys, in the order the names are looked up.
constexpr NamedKey kNamedKeys[] = {
    {u"BACKSPACE", 0x08, false},  {u"BS", 0x08, false},       {u"BKSP", 0x08, false},
    {u"BREAK", 0x13, false},      {u"DELETE", 0x2E, true},    {u"DEL", 0x2E, true},
    {u"DOWN", 0x28, true},        {u"END", 0x23, true},       {u"ENTER", 0x0D, false},
    {u"ESC", 0x1B, false},        {u"HELP", 0x2F, false},     {u"HOME", 0x24, true},
    {u"INSERT", 0x2D, true},      {u"INS", 0x2D, true},       {u"LEFT", 0x25, true},
    {u"NUMLOCK", 0x90, true},     {u"PGDN", 0x22, true},      {u"PGUP", 0x21, true},
    {u"PRTSC", 0x2C, true},       {u"RIGHT", 0x27, true},     {u"SCROLLLOCK", 0x91, false},
    {u"TAB", 0x09, false},        {u"UP", 0x26, true},        {u"F1", 0x70, false},
    {u"F2", 0x71, false},         {u"F3", 0x72, false},       {u"F4", 0x73, false},
    {u"F5", 0x74, false},         {u"F6", 0x75, false},       {u"F7", 0x76, false},
    {u"F8", 0x77, false},         {u"F9", 0x78, false},       {u"F10", 0x79, false},
    {u"F11", 0x7A, false},        {u"F12", 0x7B, false},      {u"F13", 0x7C, false},
    {u"F14", 0x7D, false},        {u"F15", 0x7E, false},      {u"F16", 0x7F, false},
    {u"NUM_DELETE", 0x2E, false}, {u"NUM_DEL", 0x2E, false},  {u"NUM_DOWN", 0x28, false},
    {u"NUM_END", 0x23, false},    {u"NUM_ENTER", 0x0D, true}, {u"NUM_HOME", 0x24, false},
    {u"NUM_INSERT", 0x2D, false}, {u"NUM_INS", 0x2D, false},  {u"NUM_LEFT", 0x25, false},
    {u"NUM_PGDN", 0x22, false},   {u"NUM_PGUP", 0x21, false}, {u"NUM_RIGHT", 0x27, false},
    {u"NUM_UP", 0x26, false},     {u"NUM_0", 0x60, false},    {u"NUM_1", 0x61, false},
    {u"NUM_2", 0x62, false},      {u"NUM_3", 0x63, false},    {u"NUM_4", 0x64, false},
    {u"NUM_5", 0x65, false},      {u"NUM_6", 0x66, false},    {u"NUM_7", 0x67, false},
    {u"NUM_8", 0x68, false},      {u"NUM_9", 0x69, false},    {u"NUM_/", 0x6F, true},
    {u"NUM_*", 0x6A, false},      {u"NUM_-", 0x6D, false},    {u"NUM_+", 0x6B, false},
    {u"NUM_.", 0x6E, false},
};
// Adding or removing a name means changing this count as well.
static_assert(std::size(kNamedKeys) == 67);

// Compares without regard to case. The result points into the constant table, so it stays valid,
// and null means an unknown name.
const NamedKey* FindNamedKey(std::u16string_view name) {
    for (const NamedKey& key : kNamedKeys) {
        if (platform::CompareNoCase(name, key.name) == 0) {
            return &key;
        }
    }
    return nullptr;
}

// The decimal number of a repeat count (digits only; anything else counts 0).
int RepeatCount(std::u16string_view text) {
    long value = 0;
    for (const char16_t ch : text) {
        if (ch < u'0' || ch > u'9') {
            return 0;
        }
        // Capping at every digit keeps the value from overflowing however long the text is. "2500"
        // goes 2, 25, 250 and then 1000 instead of 2500, and stays there for further digits.
        value = std::min(value * 10 + (ch - u'0'), kMaxRepeat);
    }
    return static_cast<int>(value);
}

}  // namespace

bool ReadKeyString(std::u16string_view keys,
                   const std::function<void(const ScriptKeyStroke&)>& type,
                   ScriptKeyStringFault& fault) {
    // The bottom entry stands for no modifiers and is never popped, so back() is always valid.
    std::vector<int> saved{0};
    int modifiers = 0;
    const auto refuse = [&fault](platform::DWORD code, std::u16string insert) {
        fault.code = code;
        fault.insert = std::move(insert);
        return false;
    };
    const auto typeKey = [&](ScriptKeyStroke stroke) {
        stroke.modifiers = modifiers;
        type(stroke);
        // A modifier lasts for one stroke unless a group holds it: "+ab" shifts only a, while
        // "+(ab)" shifts both.
        modifiers = saved.back();
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const char16_t ch = keys[i];
        if (ch == u'+') {
            modifiers |= kKeyShift;
        } else if (ch == u'^') {
            modifiers |= kKeyCtrl;
        } else if (ch == u'%') {
            modifiers |= kKeyAlt;
        } else if (ch == u'(') {
            saved.push_back(modifiers);
            // The size is tested after the push, so three nested groups pass and the fourth is
            // refused.
            if (saved.size() > kMaxModifierStack) {
                return refuse(kTooManyParentheses, {});
            }
        } else if (ch == u')') {
            if (saved.size() <= 1) {
                return refuse(kUnexpectedCharacter, u")");
            }
            saved.pop_back();
            // This returns to the modifiers around the closed group. In "^(a+(b)c)" b has Ctrl and
            // Shift, and c has Ctrl alone.
            modifiers = saved.back();
        } else if (ch == u'}') {
            return refuse(kUnexpectedCharacter, u"}");
        } else if (ch == u'{') {
            std::size_t close = keys.find(u'}', i + 1);
            if (close == std::u16string_view::npos) {
                return refuse(kCharacterNotFound, u"}");
            }
            // "{}}" names the closing brace.
            if (close == i + 1 && close + 1 < keys.size() && keys[close + 1] == u'}') {
                ++close;
            }
            std::u16string_view name = keys.substr(i + 1, close - i - 1);
            // The loop's own increment then steps past the closing brace.
            i = close;
            int count = 1;
            // The search starts at the second character so that a space can itself be the key: "{
            // }" types one space and "{  3}" types three. In "{F5 2}" the name is F5 and the count
            // 2.
            const std::size_t space =
                name.size() > 1 ? name.find(u' ', 1) : std::u16string_view::npos;
            if (space != std::u16string_view::npos) {
                count = RepeatCount(name.substr(space + 1));
                name = name.substr(0, space);
            }
            ScriptKeyStroke stroke;
            stroke.count = count;
            // Only "{}" gets here with an empty name, since a space is never looked for in the
            // first position.
            if (name.empty()) {
                return refuse(kNoKey, {});
            }
            if (name.size() == 1) {
                // A single character in braces is taken literally, which is how a string types +,
                // ~ or a parenthesis.
                stroke.isCharacter = true;
                stroke.character = name[0];
            } else {
                const NamedKey* key = FindNamedKey(name);
                if (key == nullptr) {
                    return refuse(kInvalidKey, std::u16string(name));
                }
                stroke.virtualKey = key->virtualKey;
                stroke.extended = key->extended;
            }
            typeKey(stroke);
        } else if (ch == u'~') {
            ScriptKeyStroke stroke;
            // The tilde is the main Enter key, the same stroke as "{ENTER}".
            stroke.virtualKey = 0x0D;
            typeKey(stroke);
        } else {
            ScriptKeyStroke stroke;
            stroke.isCharacter = true;
            stroke.character = ch;
            typeKey(stroke);
        }
    }
    // An open group is noticed only at the end, when all its strokes have already been passed on.
    if (saved.size() > 1) {
        return refuse(kCharacterNotFound, u")");
    }
    return true;
}
