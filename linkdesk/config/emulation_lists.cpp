// The process's emulation and key-map name lists.
#include "linkdesk/config/emulation_lists.h"

#include <string>

#include "linkdesk/config/global_config.h"
#include "linkdesk/keymap/keymap.h"
#include "linkdesk/values/profile_multi_sz.h"

namespace {

// Builds and serves two process-wide name lists, one of emulations with their keyboard index and
// one of key maps. BuildEmulationLists clears each list and refills it, the emulations from the
// built-in table and then from the selected termcap entries. The getters return references to the
// same static arrays, so a later build changes what earlier callers hold.
struct EmulationListRow {
    const char16_t* name;
    int keyboard;
};

// The built-in emulations in list order; "Orbisk" only for programs other than "Ondrel".
constexpr EmulationListRow kBuiltinEmulations[] = {
    {u"ANSI", 4},  {u"Linux", 2}, {u"SCOANSI", 3}, {u"Orbisk", 9}, {u"VT100", 1},
    {u"VT102", 4}, {u"VT220", 5}, {u"WYSE50", 6},  {u"WYSE60", 7}, {u"Xterm", 8},
};
// Termcap entries use the VT100 keyboard.
constexpr int kTermcapKeyboard = 1;

YArray<EmulationListEntry>& EmulationListStorage() {
    static YArray<EmulationListEntry> list(3, 2, 0);
    return list;
}

YStringArray& KeymapNameListStorage() {
    static YStringArray list;
    return list;
}

void AddEmulation(const YUnicodeString& name, int keyboard) {
    EmulationListEntry entry;
    entry.name = name;
    entry.keyboard = keyboard;
    EmulationListStorage().Add(entry);
}

YStringArray SelectedTermcapEntries() {
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    YLock lock(config.Get());
    // The returned value is built before the lock is released, and the lock goes before the config
    // reference because locals are destroyed in reverse order.
    return config->Get(opt::global::SelectedTermcapEntries);
}

}  // namespace

void BuildEmulationLists(const YUnicodeString& applicationName, bool withTermcapEntries) {
    const bool offersOrbisk = applicationName != u"Ondrel";
    YArray<EmulationListEntry>& emulations = EmulationListStorage();
    emulations.RemoveAll();
    for (const EmulationListRow& row : kBuiltinEmulations) {
        // The view makes this a comparison of characters, not of pointers. For "Ondrel" nine of
        // the ten built-in rows remain.
        if (offersOrbisk || std::u16string_view(row.name) != u"Orbisk") {
            AddEmulation(YUnicodeString(row.name), row.keyboard);
        }
    }
    // Without the flag the global options are not touched at all, which lets a build run before
    // the configuration folder is known.
    const YStringArray termcap = withTermcapEntries ? SelectedTermcapEntries() : YStringArray();
    for (int i = 0; i < termcap.GetSize(); ++i) {
        // Names are not checked against the rows already added, so a termcap entry named like a
        // built-in emulation appears twice.
        AddEmulation(termcap[i], kTermcapKeyboard);
    }

    YStringArray& keymaps = KeymapNameListStorage();
    keymaps.RemoveAll();
    const std::u16string application = ToU16String(applicationName);
    for (const std::u16string& name : GetBuiltinKeymapNames(application)) {
        keymaps.Add(ToYUnicodeString(name));
    }
}

const YArray<EmulationListEntry>& GetEmulationList() {
    return EmulationListStorage();
}

const YStringArray& GetKeymapNameList() {
    return KeymapNameListStorage();
}

bool EmulationListOffers(const char16_t* name) {
    const YArray<EmulationListEntry>& emulations = EmulationListStorage();
    for (int i = 0; i < emulations.GetSize(); ++i) {
        if (emulations[i].name == name) {
            return true;
        }
    }
    return false;
}
