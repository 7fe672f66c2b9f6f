// The options the migration passes through the path fixer: the global ones and each
// session's.
#include <string>

#include "foundation/report.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "migrate/messages.h"
#include "migrate/migrate_module.h"
#include "migrate/path_fixer.h"
#include "migrate/simple_router.h"
#include "platform/text.h"
#include "profile/profile_store.h"

namespace {

// Fixes a string value of a key, only when the key holds it, and writes it back.
void FixStoredValue(const PathFixer& fixer, YProfileKey& key, const char16_t* name,
                    const YUnicodeString& label) {
    // FixStoredValue returns early for an absent value, so the migration does not create one that
    // the key never held.
    YUnicodeString value;
    if (!key.ValueExists(name) || !key.GetString(name, value)) {
        return;
    }
    // The copy taken before the fix is what decides the write: SetString runs only when FixPath
    // really altered the text, so a path outside the old folder leaves the key untouched.
    const YUnicodeString before = value;
    fixer.FixPath(label, value);
    if (!(value == before)) {
        key.SetString(name, value);
    }
}

// Works on any option key that GlobalConfig can Get and Set as text. Unlike FixStoredValue it sets
// the value back even when nothing changed. It takes no lock itself; FixGlobalPaths holds the
// configuration's lock around the call.
template <class Key>
void FixTextOption(const PathFixer& fixer, GlobalConfig& global, const Key& option,
                   const char16_t* label) {
    YUnicodeString value = global.Get(option);
    fixer.FixPath(label, value);
    global.Set(option, value);
}

// Looks the name up without regard to case among the entries of one product. The first match
// decides: an entry with a null createConfig counts as not migratable, and so does a name that is
// not in the table, such as the empty one of a session without a protocol.
bool IsMigratableProtocol(const YUnicodeString& protocol) {
    ConnectProtocolTable& table = GetConnectProtocolTable();
    for (int i = 0; i < table.GetSize(); ++i) {
        if (table[i].productId == kProductQuelltern &&
            platform::CompareNoCase(ToU16View(table[i].protocolName), ToU16View(protocol)) == 0) {
            return table[i].createConfig != nullptr;
        }
    }
    return false;
}

}  // namespace

// Works in two stages: first the values kept under their own keys in the store, then the options
// of the global configuration object. Only the menu/toolbar file goes through FixPathWithCopy; the
// other paths are just rewritten.
void FixGlobalPaths(const PathFixer& fixer, const YUnicodeString& programFolder) {
    {
        // The inner block ends the life of the keys and the store before the global configuration
        // is fetched below.
        YProfileStore store;
        for (const char16_t* keyName : {u"SSH1", u"SSH2"}) {
            YProfileKey key(store.GetRootKey(), keyName);
            const YUnicodeString label = YUnicodeString(keyName) + u" identity file path";
            FixStoredValue(fixer, key, u"Identity Filename", label);
            key.Flush();
        }
        YProfileKey recent(store.GetRootKey(), u"Recent Script List");
        // The value names count from 1, Script1 to Script10. FixStoredValue passes over an absent
        // number, so gaps in the list do no harm. The value name also serves as the label in the
        // report.
        for (int i = 1; i <= 10; ++i) {
            const std::u16string name = u"Script" + platform::ToUtf16(std::to_string(i));
            FixStoredValue(fixer, recent, name.c_str(), YUnicodeString(name.c_str()));
        }
        recent.Flush();
    }
    YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // Held to the end of the function, so each option's read, fix and write happens under one
    // lock. It is declared after the pointer and therefore released before it.
    YLock lock(global.Get());
    YUnicodeString menuFile = global->Get(opt::global::MenuToolbarFile);
    fixer.FixPathWithCopy(u"menu/toolbar file path", menuFile, true, programFolder, u"menus");
    global->Set(opt::global::MenuToolbarFile, menuFile);
    FixTextOption(fixer, *global.Get(), opt::global::HttpBrowserApplication, u"Web browser path");
    FixTextOption(fixer, *global.Get(), opt::global::LastScriptRun, u"last script run path");
}

// The step run for one session key. The context must point to a SessionStepContext, since the cast
// is unchecked; it supplies the old, new and program folders.
void FixSessionPaths(YProfileKey& key, const YUnicodeString& path, const YUnicodeString&,
                     void* context) {
    const SessionStepContext& step = *static_cast<const SessionStepContext*>(context);
    YUnicodeString protocol;
    key.GetString(u"Protocol Name", protocol);
    // A session without a protocol name arrives here with an empty string, is reported as skipped
    // and returns before any value is changed.
    if (!IsMigratableProtocol(protocol)) {
        YReportMessageParams report(MIG_I_SESSION_SKIPPED, GetMigrateModule());
        report.AddInsert(path);
        report.AddInsert(protocol);
        ReportMessage(kTopicInformation, report);
        return;
    }
    const PathFixer fixer(step.oldFolder, step.newFolder);
    ReportMessage(kTopicInformation, MIG_I_MIGRATING_SESSION, path);
    struct Option {
        const char16_t* name;
        const char16_t* label;
        // Picks FixPathWithCopy over FixPath. The copyFile and subfolder fields are read only when
        // this is true, which is why the log and identity entries leave them false and empty.
        bool withCopy;
        // True for values that name a single file to bring along, false for the directories, where
        // only the stored path is set.
        bool copyFile;
        const char16_t* subfolder;
    };
    static constexpr Option kOptions[] = {
        {u"Script Filename", u"script file path", true, true, u"scripts"},
        {u"Upload Directory", u"upload directory", true, false, u"upload"},
        {u"Download Directory", u"download directory", true, false, u"download"},
        {u"Log Filename", u"log file path", false, false, u""},
        {u"Keymap Filename", u"keymap file path", true, true, u"keymaps"},
        {u"Identity Filename", u"identity file path", false, false, u""},
    };
    for (const Option& option : kOptions) {
        YUnicodeString value;
        // An option the session does not hold is skipped, so it is not written into the session.
        if (!key.ValueExists(option.name) || !key.GetString(option.name, value)) {
            continue;
        }
        const YUnicodeString before = value;
        if (option.withCopy) {
            fixer.FixPathWithCopy(option.label, value, option.copyFile, step.programFolder,
                                  option.subfolder);
        } else {
            fixer.FixPath(option.label, value);
        }
        if (!(value == before)) {
            key.SetString(option.name, value);
        }
    }
    key.Flush();
}
