// The built-in key maps made by rule (SCO ANSI, Wyse 50/60, Orbisk), and the choice of a
// built-in map by its name.
#include "linkdesk/keymap/keymap.h"
#include "linkdesk/keymap/keymap_builtin_table.h"

namespace keymap_builtin {
namespace {

// Fills key maps by computing many of the texts from the key's number, and loads a map chosen by
// name. The loops write through KeymapSend, with KeymapOctalEscape turning byte values into escape
// notation, and tables cover the keys that follow no simple rule. The loaders set the default
// parent apart from the fill step, which writes only to the map it is given.
constexpr int kKeymapFunctionKeys = 12;

// "\" and the number as three octal digits: the send path's octal escape.
std::u16string KeymapOctalEscape(int value) {
    // Each digit takes three bits, so 255 becomes \377 and 64 becomes \100. Only the low nine bits
    // of the value are used.
    return {u'\\', static_cast<char16_t>(u'0' + ((value >> 6) & 7)),
            static_cast<char16_t>(u'0' + ((value >> 3) & 7)),
            static_cast<char16_t>(u'0' + (value & 7))};
}

// Sets both parts because code and text fall back separately: SEND without a text of its own would
// pick up the parent's text.
void KeymapSend(Keymap& map, int keyIndex, std::u16string_view text) {
    map.SetKeyCode(keyIndex, SEND);
    map.SetKeyValue(keyIndex, text);
}

// The cursor and editing keys of the SCO console, alike with and without the extended bit.
constexpr KeymapBuiltinEntry kScoEditingKeys[] = {
    {VK_INSERT, SEND, u"\\033[L"}, {VK_HOME, SEND, u"\\033[H"},  {VK_PRIOR, SEND, u"\\033[I"},
    {VK_END, SEND, u"\\033[F"},    {VK_NEXT, SEND, u"\\033[G"},  {VK_UP, SEND, u"\\033[A"},
    {VK_DOWN, SEND, u"\\033[B"},   {VK_RIGHT, SEND, u"\\033[C"}, {VK_LEFT, SEND, u"\\033[D"},
};

// Indexed from F1. The final characters do not run in character order (z is followed by @), so
// they are listed and not computed.
constexpr const char16_t* kScoCtrlShiftFunctionKeys[kKeymapFunctionKeys] = {
    u"\\033[w",  u"\\033[x", u"\\033[y", u"\\033[z", u"\\033[@", u"\\033[[",
    u"\\033[\\", u"\\033[]", u"\\033[^", u"\\033[_", u"\\033[`", u"\\033[{",
};

constexpr KeymapBuiltinEntry kWyseKeys[] = {
    {N | VK_DELETE, SEND, u"\\335"},    {E | VK_PRIOR, SEND, u"\\e\\112"},
    {E | VK_NEXT, SEND, u"\\e\\113"},   {E | VK_END, SEND, u"\\e\\124"},
    {E | VK_HOME, SEND, u"\\036"},      {E | VK_DELETE, SEND, u"\\e\\127"},
    {C | VK_BACK, SEND, u"\\010"},      {S | VK_TAB, SEND, u"\\033I"},
    {S | E | VK_HOME, SEND, u"\\033{"}, {S | E | VK_LEFT, SEND, u"\\325"},
    {S | E | VK_UP, SEND, u"\\328"},    {S | E | VK_RIGHT, SEND, u"\\326"},
    {S | E | VK_DOWN, SEND, u"\\327"},  {C | VK_PAUSE, TN_BREAK},
    {C | E | VK_PRIOR, SB_LINE_UP},     {C | E | VK_NEXT, SB_LINE_DOWN},
};

// Orbisk's keys send 255, a modifier byte and the virtual key.
constexpr int kOrbiskPlain = 0;
constexpr int kOrbiskShift = 1;
constexpr int kOrbiskCtrl = 2;
constexpr int kOrbiskAlt = 4;
constexpr int kOrbiskExtended = 64;

// The two encodings differ: Ctrl is 0x200 in a key index but 2 in the byte sent. The bytes combine
// with OR, so Ctrl with an extended key is 2 | 64 = 66.
struct KeymapOrbiskModifier {
    int keyBits;
    int modifierByte;
};

// Covers firstKey to lastKey inclusive, once for each listed modifier. Ctrl+F1 (virtual key 112)
// sends the bytes 255, 2 and 112, written \377\002\160.
void KeymapOrbiskKeys(Keymap& map, int firstKey, int lastKey,
                      std::initializer_list<KeymapOrbiskModifier> modifiers) {
    for (int key = firstKey; key <= lastKey; ++key) {
        for (const KeymapOrbiskModifier& modifier : modifiers) {
            KeymapSend(map, modifier.keyBits | key,
                       KeymapOctalEscape(255) + KeymapOctalEscape(modifier.modifierByte) +
                           KeymapOctalEscape(key));
        }
    }
}

void FillScoAnsi(Keymap& map) {
    for (int n = 0; n < kKeymapFunctionKeys; ++n) {
        const std::u16string prefix = u"\\033[";
        KeymapSend(map, N | (VK_F1 + n), prefix + static_cast<char16_t>(u'M' + n));
        KeymapSend(map, C | (VK_F1 + n), prefix + static_cast<char16_t>(u'k' + n));
        // Shift goes on where the plain keys end: F1 to F12 run from M to X, then Shift gives Y
        // and Z and jumps to a, because other characters stand between Z and a. Shift+F3 (n = 2)
        // is a, Shift+F12 is j, and Ctrl starts at k.
        const char16_t shifted =
            n < 2 ? static_cast<char16_t>(u'Y' + n) : static_cast<char16_t>(u'a' + n - 2);
        KeymapSend(map, S | (VK_F1 + n), prefix + shifted);
        KeymapSend(map, C | S | (VK_F1 + n), kScoCtrlShiftFunctionKeys[n]);
    }
    for (const KeymapBuiltinEntry& entry : kScoEditingKeys) {
        // KeymapSend assigns SEND itself and entry.code is not read, so each row of this table
        // needs a text.
        KeymapSend(map, N | entry.keyIndex, entry.text);
        KeymapSend(map, E | entry.keyIndex, entry.text);
    }
    KeymapSend(map, S | VK_TAB, u"\\033[Z");
}

void FillWyse50(Keymap& map) {
    for (int n = 0; n < kKeymapFunctionKeys; ++n) {
        // F1 sends byte 1, then 64 (@), then 13; Shift raises the middle byte by 32. Ctrl and
        // Ctrl+Shift send a single byte, counted from 128 and 144.
        KeymapSend(map, N | (VK_F1 + n), u"\\001" + KeymapOctalEscape(64 + n) + u"\\015");
        KeymapSend(map, S | (VK_F1 + n), u"\\001" + KeymapOctalEscape(96 + n) + u"\\015");
        KeymapSend(map, C | (VK_F1 + n), KeymapOctalEscape(128 + n));
        KeymapSend(map, C | S | (VK_F1 + n), KeymapOctalEscape(144 + n));
    }
    const std::pair<int, const char16_t*> arrows[] = {
        {VK_LEFT, u"\\010"}, {VK_UP, u"\\013"}, {VK_RIGHT, u"\\014"}, {VK_DOWN, u"\\012"}};
    for (const auto& [key, text] : arrows) {
        for (int modifiers : {N, E, S, S | E}) {
            KeymapSend(map, modifiers | key, text);
        }
    }
    // Comes after the arrow loop because it overwrites part of it: Shift with extended Left
    // changes from \010 to \325, while Shift without the extended bit keeps \010.
    ApplyKeymapEntries(map, kWyseKeys);
}

void FillOrbisk(Keymap& map) {
    // From VK_PRIOR (33) to VK_HELP (47).
    KeymapOrbiskKeys(map, 33, 47,
                     {{N, kOrbiskPlain},
                      {E, kOrbiskExtended},
                      {C, kOrbiskCtrl},
                      {C | E, kOrbiskCtrl | kOrbiskExtended},
                      {S, kOrbiskShift},
                      {S | E, kOrbiskShift | kOrbiskExtended},
                      {A, kOrbiskAlt},
                      {A | E, kOrbiskAlt | kOrbiskExtended}});
    KeymapOrbiskKeys(map, VK_F1, VK_F12,
                     {{N, kOrbiskPlain}, {C, kOrbiskCtrl}, {S, kOrbiskShift}, {A, kOrbiskAlt}});
    // The plain pad keys are left out, so they keep the VT220 functions that LoadOrbisk wrote
    // before.
    KeymapOrbiskKeys(map, VK_NUMPAD0, VK_DIVIDE,
                     {{C, kOrbiskCtrl}, {S, kOrbiskShift}, {A, kOrbiskAlt}});
    // Alt+1 now has a code of its own, which hides the default parent's MENU_TAB_1; the other
    // digits do the same.
    KeymapOrbiskKeys(map, VK_0, VK_9, {{A, kOrbiskAlt}});
    KeymapOrbiskKeys(map, 'A', 'Z', {{A, kOrbiskAlt}});
}

}  // namespace
}  // namespace keymap_builtin

void Keymap::LoadSCOANSI(bool parent) {
    if (parent) {
        SetDefaultParent();
    }
    keymap_builtin::FillScoAnsi(*this);
}

void Keymap::LoadWyse50(bool parent) {
    if (parent) {
        SetDefaultParent();
    }
    keymap_builtin::FillWyse50(*this);
}

void Keymap::LoadOrbisk() {
    // Goes first so that FillOrbisk can replace some of its keys: F1 changes from VT_HOLD_SCREEN
    // to SEND. It is told to set no parent because one is set below.
    LoadVT220(false);
    keymap_builtin::FillOrbisk(*this);
    SetDefaultParent();
}

std::vector<std::u16string> GetBuiltinKeymapNames(std::u16string_view applicationName) {
    std::vector<std::u16string> names = {u"Custom", u"Default", u"Linux",  u"SCOANSI", u"VT100",
                                         u"VT220",  u"Wyse50",  u"Wyse60", u"Xterm"};
    if (applicationName != u"Ondrel") {
        names.emplace_back(u"Orbisk");
    }
    return names;
}

// Names are compared exactly, so "vt100" is refused. Nothing is cleared first: entries of an
// earlier map that the new one does not write remain, so an unmixed result needs a new Keymap.
bool LoadBuiltinKeymap(Keymap& map, std::u16string_view name) {
    if (name == u"Default") {
        map.LoadDefault();
    } else if (name == u"VT100") {
        map.LoadVT100(true, true);
    } else if (name == u"VT220") {
        map.LoadVT220(true);
    } else if (name == u"Linux") {
        map.LoadLinux(true);
    } else if (name == u"SCOANSI") {
        map.LoadSCOANSI(true);
    } else if (name == u"Wyse50") {
        map.LoadWyse50(true);
    } else if (name == u"Wyse60") {
        map.LoadWyse60(true);
    } else if (name == u"Xterm") {
        map.LoadXterm(true);
    } else {
        return false;
    }
    return true;
}
