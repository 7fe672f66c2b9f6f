// The catalogue of a session's own options: every value a session key holds besides the
// protocol settings and the terminal settings, in the order the session keeps, loads and
// saves them, with its stored name, its kind, its default and the rule that adjusts it.
//
// The catalogue is data: SessionOptions builds one option object per entry and runs the
// few load rules the entries name. The reviewed golden file of a default session in the
// tests guards names, kinds, defaults and order as a whole.
//
// Secrets: "Login Script V2" (the logon list, whose send texts may hold passwords) and
// "Monitor Password" read every stored form but are written only in the form sealed for
// the user (linkdesk/values/profile_capi_string.h); a stored form that cannot be unsealed
// loads empty, is traced, and is never overwritten by that empty value.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/strings.h"

class YProfileData;
class YProfileEncodedString;
class YProfileKey;

enum class SessionOptionKind : std::uint8_t {
    Flag,           // YProfile<bool>
    Number,         // YProfile<int>
    Unsigned,       // YProfile<unsigned int>
    TriState,       // YProfile<YTriState>: 0 off, 1 on, 2 the global setting
    Text,           // YProfileString
    ControlText,    // YProfileControlText: a text with line breaks (session_options_text.h)
    Encoded,        // YProfileEncodedString (written sealed)
    Secret,         // YProfileBlowfishString (written sealed)
    MultiLine,      // YProfileMultiLineString
    Margins,        // YProfileMarginData
    Font,           // YProfileLogFont
    Placement,      // YProfileWindowPlacement
    FrameState,     // YProfileExplorerFrameState
    ListViewState,  // YProfileListViewState
    SerialGroup,    // YSerialDeviceConfig of the printer port ("Printer " + member)
};

// What adjusts an option's default or its loaded value.
enum class SessionOptionRule : std::uint8_t {
    None,
    // Default: the default upload or download folder (GetTransferDirectory).
    UploadFolder,
    DownloadFolder,
    // Default: "%u3doc%" when running from a U3 drive, else empty.
    U3Documents,
    // A loaded number equal to `minimum` is used as the default (XModem's 128 means 0).
    ReplaceStored,
    // A loaded 0 becomes 300; then, as Clamp.
    IdleTimeout,
    // A loaded number outside [minimum, maximum] is used as the nearer bound.
    Clamp,
    // A loaded number outside [minimum, maximum] is used as the default.
    DefaultOutside,
    // Default: whether the key's "Idle Timeout" is above 0, when a key lacks the value.
    IdleCheck,
    // Default: the global option of the same name, when a key lacks the value.
    GlobalDefault,
    // Forced off when "Use Raw Mode" is on.
    OffInRawMode,
    // The logon list: read from the older "Login Script" when absent.
    LogonList,
    // Window and list layouts defaulted from the global options (Default session: fixed).
    RemotePlacement,
    RemoteFrameState,
    RemoteListState,
};

struct SessionOptionEntry {
    const char16_t* name;
    SessionOptionKind kind;
    std::int64_t number;   // the default of numbers, flags and tri-states
    const char16_t* text;  // the default of texts
    SessionOptionRule rule;
    int minimum;
    int maximum;
};

// The whole catalogue (79 entries), in table order.
std::span<const SessionOptionEntry> SessionOptionCatalogue();

// The default upload folder ($HOME) or download folder ($XDG_DOWNLOAD_DIR, else
// $HOME/Downloads); without a home folder "%u3doc%" on a U3 drive, else the program's
// folder, each followed by "/upload" or "/download".
YUnicodeString GetTransferDirectory(bool download);

// What the load rules need besides the key.
struct SessionOptionContext {
    // The session has no key or is named "Default" (without regard to case): its layouts
    // take fixed defaults.
    bool defaultLayouts = false;
};

// The options of one session, loaded from a key with the catalogue's rules. Members are
// in table order; the composite of the session lists them after its other members.
class SessionOptions {
public:
    // Loads every option (null key: every default) in load order.
    SessionOptions(YProfileKey* key, const SessionOptionContext& context);
    SessionOptions(const SessionOptions& other);
    SessionOptions& operator=(const SessionOptions&) = delete;
    ~SessionOptions();

    // The options in table order.
    const std::vector<YProfileData*>& Members() const { return members_; }
    // The option whose stored name equals `name` without regard to case (the printer
    // port's members too); null when none does.
    YProfileData* Find(const char16_t* name) const;
    // The option of that name as the kind expected; null when absent or of another kind.
    template <class Option>
    Option* As(const char16_t* name) const {
        return dynamic_cast<Option*>(Find(name));
    }

    // True when the older "Login Script" was read but could not be decoded here (a form
    // sealed for another user or machine): the logon list then loaded empty.
    bool OlderLogonListUndecodable() const { return olderListUndecodable_; }
    // The older "Login Script" is no option and is never changed, but it is a secret like
    // the others: read in the encoded form, it is rewritten sealed into the key here (the
    // session's save calls this). True when there was nothing to write or it was written.
    bool SaveOlderLogonList(YProfileKey& key);

private:
    void Load(YProfileKey* key, const SessionOptionContext& context);
    void LoadLogonList(YProfileKey* key);
    void ApplyLayoutRule(const SessionOptionEntry& entry, YProfileData& option,
                         const SessionOptionContext& context);
    void ApplyRule(const SessionOptionEntry& entry, YProfileData& option, YProfileKey* key,
                   const SessionOptionContext& context);

    std::vector<std::unique_ptr<YProfileData>> owned_;  // table order
    std::vector<YProfileData*> members_;
    bool olderListUndecodable_ = false;
    // The older "Login Script" when the key holds it in the encoded form.
    std::unique_ptr<YProfileEncodedString> encodedOlderList_;
};
