// Making, copying and loading a session's options with the catalogue's rules.
#include "foundation/path_variables.h"
#include "foundation/paths.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_options.h"
#include "linkdesk/config/session_options_text.h"
#include "linkdesk/values/encoded_string.h"
#include "linkdesk/values/profile_blowfish_string.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/profile_multi_line.h"
#include "linkdesk/values/profile_records.h"
#include "linkdesk/values/random_source.h"
#include "linkdesk/values/serial_device_config.h"
#include "linkdesk/values/text_states.h"
#include "platform/environment.h"
#include "profile/profile_store.h"

namespace {

// The first field is the structure's own length: three 4-byte fields, two 8-byte points and a
// 16-byte rectangle make 44. The show command 1 is a normal window, and the normal rectangle is
// empty.
constexpr platform::WINDOWPLACEMENT kSessionDefaultPlacement{44,     0,        1,
                                                             {0, 0}, {-4, -4}, {0, 0, 0, 0}};

// A value changed by a load rule: unmodified at the new value, but flagged so that the
// next save writes it (as an option that was absent).
template <class Option, class Value>
void SessionNormalise(Option& option, const Value& value) {
    // A value that already meets the rule is not touched, so a load that corrects nothing gives
    // the next save nothing extra to write.
    if (option.GetValue() != value) {
        option.SetValue(value);
        // The checkpoint has to follow the assignment, so that the corrected value and not the
        // stored one becomes the unmodified state.
        option.Checkpoint();
    }
}

// Makes an option in two steps: it is built empty, then Init ties it to the key and name, with the
// given value as its default. Classes that need constructor arguments or another form of Init are
// made separately in MakeSessionOption.
template <class Option, class Value>
std::unique_ptr<YProfileData> SessionLoaded(YProfileKey* key, const char16_t* name,
                                            const Value& value) {
    auto option = std::make_unique<Option>();
    option->Init(key, name, value);
    return option;
}

template <class Option>
std::unique_ptr<YProfileData> SessionCopied(const YProfileData& source) {
    // The cast is to a reference, so a source of another class throws std::bad_cast instead of
    // being copied wrongly. The classes named in CopySessionOption must therefore match those made
    // in MakeSessionOption, kind by kind.
    return std::make_unique<Option>(dynamic_cast<const Option&>(source));
}

// The kind selects the class, and the number or text of the row gives the default. Most rules wait
// for ApplyRule; only the folder rules act here, because they change the default, which must be
// known before Init runs. A new kind needs a case here and in CopySessionOption, since Load uses
// the result without a null test.
std::unique_ptr<YProfileData> MakeSessionOption(const SessionOptionEntry& entry, YProfileKey* key) {
    const char16_t* name = entry.name;
    switch (entry.kind) {
        case SessionOptionKind::Flag:
            return SessionLoaded<YProfile<bool>>(key, name, entry.number != 0);
        case SessionOptionKind::Number:
            return SessionLoaded<YProfile<int>>(key, name, static_cast<int>(entry.number));
        case SessionOptionKind::Unsigned:
            return SessionLoaded<YProfile<unsigned int>>(key, name,
                                                         static_cast<unsigned int>(entry.number));
        case SessionOptionKind::TriState:
            return SessionLoaded<YProfile<YTriState>>(key, name,
                                                      static_cast<YTriState>(entry.number));
        case SessionOptionKind::Text: {
            YUnicodeString text(entry.text);
            if (entry.rule == SessionOptionRule::UploadFolder ||
                entry.rule == SessionOptionRule::DownloadFolder) {
                // The folder is worked out from the environment each time a session is made, and
                // it serves only as the default.
                text = GetTransferDirectory(entry.rule == SessionOptionRule::DownloadFolder);
            } else if (entry.rule == SessionOptionRule::U3Documents && IsU3Environment()) {
                // The variable is kept unexpanded in the value; outside a U3 environment the
                // default stays the text of the row.
                text = u"%u3doc%";
            }
            return SessionLoaded<YProfileString>(key, name, text);
        }
        case SessionOptionKind::ControlText:
            return SessionLoaded<YProfileControlText>(key, name, YUnicodeString(entry.text));
        case SessionOptionKind::Encoded: {
            auto option = std::make_unique<YProfileEncodedString>();
            option->Init(key, name, entry.text);
            return option;
        }
        case SessionOptionKind::Secret: {
            // The random source and the cipher are constructor arguments, which SessionLoaded
            // cannot pass because it builds its option without any.
            auto option =
                std::make_unique<YProfileBlowfishString>(GetLibraryRandomSource(), kCipherBlowfish);
            option->Init(key, name, YUnicodeString(entry.text));
            return option;
        }
        case SessionOptionKind::MultiLine: {
            auto option = std::make_unique<YProfileMultiLineString>();
            option->Init(key, name);
            return option;
        }
        case SessionOptionKind::Margins:
            return SessionLoaded<YProfileMarginData>(key, name, YMarginData(0.5, 0.5, 0.5, 0.5));
        case SessionOptionKind::Font:
            return SessionLoaded<YProfileLogFont>(
                key, name,
                YLogFont(100, -13, 0, 0, 0, 400, 0, 0, 0, 0, 3, 2, 1, 49, u"Courier New"));
        case SessionOptionKind::Placement:
            return SessionLoaded<YProfileWindowPlacement>(key, name, kSessionDefaultPlacement);
        case SessionOptionKind::FrameState:
            return SessionLoaded<YProfileExplorerFrameState>(key, name, YUnicodeString(entry.text));
        case SessionOptionKind::ListViewState:
            return SessionLoaded<YProfileListViewState>(key, name, YUnicodeString(entry.text));
        case SessionOptionKind::SerialGroup:
            // One row stands for a whole group of options. Its name "Printer " is therefore not
            // compared in Find, which asks the group for the name instead.
            return std::make_unique<YSerialDeviceConfig>(key, name, u"Printer Port");
    }
    return nullptr;
}

// Copies through the class's own copy constructor, without a key and without running the load
// rules again.
std::unique_ptr<YProfileData> CopySessionOption(const SessionOptionEntry& entry,
                                                const YProfileData& source) {
    switch (entry.kind) {
        case SessionOptionKind::Flag:
            return SessionCopied<YProfile<bool>>(source);
        case SessionOptionKind::Number:
            return SessionCopied<YProfile<int>>(source);
        case SessionOptionKind::Unsigned:
            return SessionCopied<YProfile<unsigned int>>(source);
        case SessionOptionKind::TriState:
            return SessionCopied<YProfile<YTriState>>(source);
        case SessionOptionKind::Text:
            return SessionCopied<YProfileString>(source);
        case SessionOptionKind::ControlText:
            return SessionCopied<YProfileControlText>(source);
        case SessionOptionKind::Encoded:
            return SessionCopied<YProfileEncodedString>(source);
        case SessionOptionKind::Secret:
            return SessionCopied<YProfileBlowfishString>(source);
        case SessionOptionKind::MultiLine:
            return SessionCopied<YProfileMultiLineString>(source);
        case SessionOptionKind::Margins:
            return SessionCopied<YProfileMarginData>(source);
        case SessionOptionKind::Font:
            return SessionCopied<YProfileLogFont>(source);
        case SessionOptionKind::Placement:
            return SessionCopied<YProfileWindowPlacement>(source);
        case SessionOptionKind::FrameState:
            return SessionCopied<YProfileExplorerFrameState>(source);
        case SessionOptionKind::ListViewState:
            return SessionCopied<YProfileListViewState>(source);
        case SessionOptionKind::SerialGroup:
            return SessionCopied<YSerialDeviceConfig>(source);
    }
    return nullptr;
}

// The table indexes in load order: "Idle Timeout" before "Idle Check", and the last five
// options before the three layouts that precede them.
std::vector<std::size_t> SessionLoadOrder() {
    const auto catalogue = SessionOptionCatalogue();
    std::vector<std::size_t> order;
    std::vector<std::size_t> layouts;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const SessionOptionRule rule = catalogue[i].rule;
        if (rule == SessionOptionRule::RemotePlacement ||
            rule == SessionOptionRule::RemoteFrameState ||
            rule == SessionOptionRule::RemoteListState) {
            // The layouts are set aside here and appended after the loop, keeping their order
            // among themselves.
            layouts.push_back(i);
        } else if (rule == SessionOptionRule::IdleTimeout && !order.empty() &&
                   catalogue[order.back()].rule == SessionOptionRule::IdleCheck) {
            // With "Idle Check" at index 30 as the last entry, "Idle Timeout" at 31 goes in before
            // it, giving 29, 31, 30, 32. If another row stood between the two, the condition would
            // fail and both would keep table order.
            order.insert(order.end() - 1, i);
        } else {
            order.push_back(i);
        }
    }
    // Indexes 71, 72 and 73 end up behind 78, so every other option already exists when the layout
    // rules run.
    order.insert(order.end(), layouts.begin(), layouts.end());
    return order;
}

}  // namespace

YUnicodeString GetTransferDirectory(bool download) {
    const char16_t* leaf = download ? u"/download" : u"/upload";
    if (download) {
        // A variable that is set but empty counts as unset, here and for HOME below.
        if (auto folder = platform::GetEnvironmentValue(u"XDG_DOWNLOAD_DIR");
            folder && !folder->empty()) {
            // The variable already names the download folder itself, so nothing is appended.
            return YUnicodeString(folder->c_str());
        }
    }
    // With HOME set to /home/user, downloads go to /home/user/Downloads and uploads to /home/user
    // itself. Nothing here tests whether the folder exists or creates it.
    if (auto home = platform::GetEnvironmentValue(u"HOME"); home && !home->empty()) {
        YUnicodeString folder(home->c_str());
        if (download) {
            folder += u"/Downloads";
        }
        return folder;
    }
    YUnicodeString folder = IsU3Environment() ? YUnicodeString(u"%u3doc%") : GetModuleDirectory();
    folder += leaf;
    return folder;
}

SessionOptions::SessionOptions(YProfileKey* key, const SessionOptionContext& context) {
    Load(key, context);
}

// The raw pointers in members_ point into the object's own options, so they are rebuilt and not
// copied; otherwise the copy would refer to options owned by the source. The source must be fully
// loaded, because each of its options is dereferenced. The older list may be absent and then stays
// absent.
SessionOptions::SessionOptions(const SessionOptions& other)
    : olderListUndecodable_(other.olderListUndecodable_) {
    if (other.encodedOlderList_) {
        encodedOlderList_ = std::make_unique<YProfileEncodedString>(*other.encodedOlderList_);
    }
    const auto catalogue = SessionOptionCatalogue();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        owned_.push_back(CopySessionOption(catalogue[i], *other.owned_[i]));
        // The pointer stays valid while owned_ grows: the vector moves its unique_ptrs, not the
        // options they own.
        members_.push_back(owned_.back().get());
    }
}

SessionOptions::~SessionOptions() = default;

void SessionOptions::Load(YProfileKey* key, const SessionOptionContext& context) {
    const auto catalogue = SessionOptionCatalogue();
    // The full size is set first, with null entries, so that options can be made in load order and
    // still land at their table index.
    owned_.resize(catalogue.size());
    for (std::size_t index : SessionLoadOrder()) {
        const SessionOptionEntry& entry = catalogue[index];
        owned_[index] = MakeSessionOption(entry, key);
        // The rule runs directly after its option is made, so it can look up only options that
        // come earlier in the load order.
        ApplyRule(entry, *owned_[index], key, context);
    }
    // members_ is filled after the loop to get table order, not load order. It is only appended to
    // here, so a second load of the same object would list the options twice.
    for (const auto& option : owned_) {
        members_.push_back(option.get());
    }
}

// Names are compared without regard to case. The printer group is remembered during the walk and
// asked last, so a table row wins over a group option of the same name.
YProfileData* SessionOptions::Find(const char16_t* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    // During the load the table is filled in load order: an option not made yet is null.
    const auto catalogue = SessionOptionCatalogue();
    YSerialDeviceConfig* printerPort = nullptr;
    for (std::size_t i = 0; i < catalogue.size() && i < owned_.size(); ++i) {
        if (catalogue[i].kind == SessionOptionKind::SerialGroup) {
            // Before the group has been made, the cast of a null pointer gives null, and the name
            // simply is not found.
            printerPort = dynamic_cast<YSerialDeviceConfig*>(owned_[i].get());
        } else if (YUnicodeString(catalogue[i].name).CompareNoCase(name) == 0) {
            return owned_[i].get();
        }
    }
    return printerPort != nullptr ? printerPort->GetOption(name) : nullptr;
}

// The option must be of the class that the row's kind selects: the casts are to references, so a
// rule placed on a row of the wrong kind throws std::bad_cast during the load.
void SessionOptions::ApplyRule(const SessionOptionEntry& entry, YProfileData& option,
                               YProfileKey* key, const SessionOptionContext& context) {
    switch (entry.rule) {
        case SessionOptionRule::ReplaceStored: {
            auto& number = dynamic_cast<YProfile<int>&>(option);
            // The minimum holds the value to replace, not a lower limit: 128 becomes 0, while a
            // stored 1024 stays.
            if (number.GetValue() == entry.minimum) {
                SessionNormalise(number, static_cast<int>(entry.number));
            }
            break;
        }
        case SessionOptionRule::IdleTimeout:
        case SessionOptionRule::Clamp: {
            auto& number = dynamic_cast<YProfile<int>&>(option);
            int value = number.GetValue();
            // Zero is tested before the limits are applied, or it would come out as 10 instead of
            // 300. A stored 5 becomes 10 under either rule.
            if (entry.rule == SessionOptionRule::IdleTimeout && value == 0) {
                value = 300;
            }
            value = value < entry.minimum ? entry.minimum
                                          : (value > entry.maximum ? entry.maximum : value);
            SessionNormalise(number, value);
            break;
        }
        case SessionOptionRule::DefaultOutside: {
            auto& number = dynamic_cast<YProfile<int>&>(option);
            // A value outside the range falls back to the default, not to the nearest limit: for
            // "Max Transfer Buffers" both 0 and 9 become 4, while 8 stays.
            if (number.GetValue() < entry.minimum || number.GetValue() > entry.maximum) {
                SessionNormalise(number, static_cast<int>(entry.number));
            }
            break;
        }
        case SessionOptionRule::IdleCheck: {
            // Absent from an existing key: on when the stored "Idle Timeout" is above 0.
            platform::DWORD timeout = 0;
            // The modified flag directly after loading marks an option that the key did not hold.
            // A stored "Idle Check" is therefore never overruled by the timeout.
            if (key != nullptr && option.IsModifiedFlag() &&
                key->GetDword(u"Idle Timeout", timeout)) {
                // The number comes straight from the key, not from the corrected option: a stored
                // 0 gives an "Idle Timeout" of 300 yet leaves the check off. The cast to int makes
                // values from 0x80000000 up negative, so they also mean off.
                SessionNormalise(dynamic_cast<YProfile<bool>&>(option),
                                 static_cast<int>(timeout) > 0);
            }
            break;
        }
        case SessionOptionRule::GlobalDefault: {
            // Only an existing key that lacks the value takes the global number of the same name.
            // Without a key the defaults of the table remain, 5 for the line delay and 0 for the
            // character delay.
            if (key != nullptr && option.IsModifiedFlag()) {
                YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
                // Declared after the pointer, the lock is released before the pointer lets go of
                // the configuration.
                YLock lock(global.Get());
                SessionNormalise(dynamic_cast<YProfile<int>&>(option),
                                 global->GetNumber(entry.name));
            }
            break;
        }
        case SessionOptionRule::OffInRawMode:
            // The result is used without a null test, so "Use Raw Mode" must have been made
            // already, which its earlier row ensures.
            if (As<YProfile<bool>>(u"Use Raw Mode")->GetValue()) {
                SessionNormalise(dynamic_cast<YProfile<bool>&>(option), false);
            }
            break;
        case SessionOptionRule::LogonList:
            LoadLogonList(key);
            break;
        case SessionOptionRule::RemotePlacement:
        case SessionOptionRule::RemoteFrameState:
        case SessionOptionRule::RemoteListState:
            // These three are the only rules that use the context.
            ApplyLayoutRule(entry, option, context);
            break;
        // The folder rules end up here as well: they have already done their work on the default
        // in MakeSessionOption.
        default:
            break;
    }
}
