// The session database's small stores beside the session tree: the user button bars
// (values of "ButtonBar") and the synchronisation configurations (keys of
// "SynchronizeDB"), and the protocol test of a stored session.
#include "linkdesk/config/connect_config_ptr.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/synchronize_config.h"
#include "linkdesk/config/user_button_map.h"
#include "profile/profile_members.h"
#include "profile/profile_store.h"

namespace {

// Both are keys directly under the store's root, beside the session tree. A button bar is one
// value of its key; a synchronisation configuration is a subkey of its own.
constexpr char16_t kSessionDbButtonBars[] = u"ButtonBar";
constexpr char16_t kSessionDbSyncRoot[] = u"SynchronizeDB";

// True when the synchronisation key of that name exists and holds a configuration.
bool SessionDbSyncKeyExists(const YUnicodeString& name) {
    // A name that fails the check is not looked up. For one that passes, the presence of the
    // subkey is the whole test; its contents are not read.
    if (!SessionDatabase::CheckName(name, nullptr)) {
        return false;
    }
    YProfileStore store;
    YProfileKey root(store.GetRootKey(), kSessionDbSyncRoot);
    return root.SubKeyExists(name);
}

}  // namespace

// Tells whether a stored session has a usable protocol for the side that the product selects: 3
// reads "Protocol Name", every other number "Transfer Protocol Name". An empty, invalid or unknown
// path gives false, and nothing is reported.
bool SessionDatabase::HasMatchingProtocol(unsigned product, const YUnicodeString& path) {
    if (path.IsEmpty() || !CheckPath(path, false, nullptr) || !Exists(path)) {
        return false;
    }
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), KeyPath(path));
    const bool terminalSide = product == 3;
    YUnicodeString protocol;
    // A session that does not store the value counts as no match; no default protocol is assumed.
    if (!key.GetString(terminalSide ? u"Protocol Name" : u"Transfer Protocol Name", protocol)) {
        return false;
    }
    // "None" is refused separately, in any case of letters, even if it passes as a valid protocol
    // name.
    return ConnectConfigPtr::ValidateProtocolName(terminalSide, protocol) &&
           protocol.CompareNoCase(u"None") != 0;
}

// --- User button bars -----------------------------------------------------------------------

ProfileUserButtonMap* SessionDatabase::GetButtonMap(const YUnicodeString& name) {
    YProfileStore store;
    YProfileKey bars(store.GetRootKey(), kSessionDbButtonBars);
    // The caller owns the new map. Whether a bar of that name is stored is not tested here.
    return new ProfileUserButtonMap(&bars, name);
}

bool SessionDatabase::SaveButtonMap(ProfileUserButtonMap* map) {
    if (map == nullptr) {
        return false;
    }
    YProfileStore store;
    YProfileKey bars(store.GetRootKey(), kSessionDbButtonBars);
    return FinishProfileSave(bars, map->Save(&bars, true));
}

bool SessionDatabase::DeleteButtonMap(const YUnicodeString& name) {
    YProfileStore store;
    YProfileKey bars(store.GetRootKey(), kSessionDbButtonBars);
    return FinishProfileSave(bars, bars.DeleteValue(name));
}

YStringArray SessionDatabase::GetButtonBarNames() {
    YStringArray names;
    YProfileStore store;
    YProfileKey bars(store.GetRootKey(), kSessionDbButtonBars);
    YProfileKeyIterator values(bars, true);
    YUnicodeString name;
    YProfileValueKind kind = YProfileValueOther;
    while (values.Next(name, kind)) {
        // Values of other kinds under the key are not taken for button bars.
        if (kind == YProfileValueMultiString) {
            names.Add(name);
        }
    }
    // The list is thus never empty: with no bars stored it holds "Default" alone, and otherwise a
    // missing "Default" comes last.
    if (names.Find(u"Default") < 0) {
        names.Add(u"Default");
    }
    return names;
}

// --- Synchronisation configurations ---------------------------------------------------------

YUnicodeString SessionDatabase::GetSynchronizeDBPath(const YUnicodeString& name) {
    YUnicodeString path(kSessionDbSyncRoot);
    // "Home" gives "SynchronizeDB\Home"; an empty name gives the root key itself.
    if (!name.IsEmpty()) {
        path += u'\\';
        path += name;
    }
    return path;
}

SynchronizeConfig* SessionDatabase::LookupSyncConfig(const YUnicodeString& name) {
    // An unknown name gives null instead of a configuration made from a key that is not there.
    // Otherwise the caller owns the result.
    if (!SessionDbSyncKeyExists(name)) {
        return nullptr;
    }
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), GetSynchronizeDBPath(name));
    return new SynchronizeConfig(name, &key);
}

bool SessionDatabase::SynchronizeConfigExists(const YUnicodeString& name) {
    return SessionDbSyncKeyExists(name);
}

bool SessionDatabase::SaveSynchronizeConfig(SynchronizeConfig* config, bool force) {
    // The configuration's own name decides the key it is saved under, so it is checked before the
    // path is built.
    if (config == nullptr || !CheckName(config->GetName(), nullptr)) {
        return false;
    }
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), GetSynchronizeDBPath(config->GetName()));
    return config->Save(&key, force);
}

bool SessionDatabase::DeleteSynchronizeConfig(const YUnicodeString& name) {
    // An invalid or unknown name gives false before any deletion is tried.
    if (!SessionDbSyncKeyExists(name)) {
        return false;
    }
    YProfileStore store;
    YProfileKey root(store.GetRootKey(), kSessionDbSyncRoot);
    return root.DeleteSubKey(name);
}
