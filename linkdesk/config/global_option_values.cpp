// Making and reloading the option objects of the global configuration.
#include "linkdesk/config/global_option_values.h"

#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/values/profile_blob.h"
#include "linkdesk/values/profile_multi_sz.h"
#include "linkdesk/values/profile_records.h"
#include "linkdesk/values/serial_device_config.h"
#include "linkdesk/values/text_states.h"

namespace {

// The fields are length (44 bytes, the size of the structure), flags, show command (1, shown
// normally), minimized and maximized positions, and an empty normal rectangle.
const platform::WINDOWPLACEMENT kDefaultPlacement{44, 0, 1, {0, 0}, {-4, -4}, {0, 0, 0, 0}};

// A COLORREF keeps red in its low byte, so 0x0000A0 at index 1 is dark red and 0xA00000 at index 4
// is dark blue. Without the AnsiColors rule all 16 entries are white.
CustomColors ColorsDefault(const GlobalOptionEntry& entry) {
    static constexpr platform::COLORREF kAnsi[16] = {
        0x000000, 0x0000A0, 0x00A000, 0x00A0A0, 0xA00000, 0xA000A0, 0xA0A000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    CustomColors colors;
    for (int i = 0; i < 16; ++i) {
        colors.colors[i] = entry.rule == GlobalOptionRule::AnsiColors ? kAnsi[i] : 0xFFFFFF;
    }
    return colors;
}

YLogFont PrinterFontDefault() {
    return YLogFont(100, -13, 0, 0, 0, 400, 0, 0, 0, 0, 3, 2, 1, 49, u"Courier New");
}

// Init's result is not needed: when the key is null or lacks the value, the option stands at
// `value` and is still returned.
template <class Option, class Value>
std::unique_ptr<YProfileData> Loaded(YProfileKey* key, const char16_t* name, const Value& value) {
    auto option = std::make_unique<Option>();
    option->Init(key, name, value);
    return option;
}

// Init with the key alone relies on the name given when the option was made. The pointer cast
// turns a wrong type into false instead of an exception, and it also accepts a GlobalRangedNumber
// as YProfile<int>, so both sorts of number reload through here.
template <class Option>
bool ReloadAs(YProfileData& option, YProfileKey& key) {
    auto* typed = dynamic_cast<Option*>(&option);
    return typed && typed->Init(&key);
}

}  // namespace

// Transfer types are a set, not a range: 0 and 7 both become 3, where clamping would turn 0 into
// 1. For the other rule the nearer bound wins: with 20 as the minimum, a stored 5 gives 20.
int GlobalRangedNumber::Adjust(int stored) const {
    if (entry_.rule == GlobalOptionRule::TransferType) {
        return stored >= 1 && stored <= 3 ? stored : 3;
    }
    return stored < entry_.minimum ? entry_.minimum
                                   : (stored > entry_.maximum ? entry_.maximum : stored);
}

// Example with the range 0 to 9: a stored 15 leaves stored_ 15, adjusted_ 9, keepsStored_ true and
// value_ 9. When the base reads nothing, these fields stay as they were and the default is not
// adjusted.
bool GlobalRangedNumber::LoadBinaryData(YProfileKey* key) {
    if (!YProfile<int>::LoadBinaryData(key)) {
        return false;
    }
    // Taken before value_ is overwritten below, because this is the sole copy of the number as the
    // store holds it.
    stored_ = value_;
    adjusted_ = Adjust(stored_);
    keepsStored_ = adjusted_ != stored_;
    value_ = adjusted_;
    return true;
}

// The kept number is recognised by value_ still being equal to adjusted_. With 15 stored and 9 in
// use, changing to 5 and back to 9 before a save therefore still writes 15.
bool GlobalRangedNumber::Save(YProfileKey* key, bool force) {
    if (keepsStored_ && value_ == adjusted_) {
        if (!force && !IsModifiedFlag()) {
            previous_ = value_;
            return true;
        }
        // The base class writes value_, so the stored number stands in for it during the call.
        // Both fields are put back even when the write fails; otherwise the program would go on
        // with the number outside the range.
        value_ = stored_;
        const bool written = YProfile<int>::Save(key, true);
        value_ = adjusted_;
        previous_ = adjusted_;
        return written;
    }
    // The value was changed, so the old stored number is given up for good: after 5 has been
    // saved, a later 9 is written as 9.
    keepsStored_ = false;
    return YProfile<int>::Save(key, force);
}

std::unique_ptr<YProfileData> MakeGlobalOption(const GlobalOptionEntry& entry, const char16_t* name,
                                               YProfileKey* key,
                                               const GlobalOptionContext& context) {
    switch (entry.kind) {
        case GlobalOptionKind::Flag: {
            // For this rule the row's own number is ignored: a store that already held "Version"
            // starts with the flag on, a new one with it off.
            const bool value = entry.rule == GlobalOptionRule::ShownWhenVersionExisted
                                   ? context.versionExisted
                                   : entry.number != 0;
            return Loaded<YProfile<bool>>(key, name, value);
        }
        case GlobalOptionKind::Number: {
            if (entry.rule == GlobalOptionRule::Clamp ||
                entry.rule == GlobalOptionRule::TransferType) {
                // The option keeps a reference to `entry`, not a copy, so the entry must outlive
                // it. Rows of the catalogue do, having static storage.
                auto option = std::make_unique<GlobalRangedNumber>(entry);
                option->Init(key, name, static_cast<int>(entry.number));
                return option;
            }
            return Loaded<YProfile<int>>(key, name, static_cast<int>(entry.number));
        }
        case GlobalOptionKind::Unsigned:
            return Loaded<YProfile<unsigned int>>(key, name,
                                                  static_cast<unsigned int>(entry.number));
        case GlobalOptionKind::UnsignedLong: {
            const unsigned long value = entry.rule == GlobalOptionRule::CurrentTime
                                            ? context.now
                                            : static_cast<unsigned long>(entry.number);
            return Loaded<YProfile<unsigned long>>(key, name, value);
        }
        case GlobalOptionKind::Text:
            return Loaded<YProfileString>(key, name, YUnicodeString(entry.text));
        case GlobalOptionKind::Placement:
            return Loaded<YProfileWindowPlacement>(key, name, kDefaultPlacement);
        case GlobalOptionKind::ListViewState:
            return Loaded<YProfileListViewState>(key, name, YUnicodeString(entry.text));
        case GlobalOptionKind::FrameState:
            return Loaded<YProfileExplorerFrameState>(key, name, YUnicodeString(entry.text));
        case GlobalOptionKind::TextList:
            return Loaded<YProfileStringList>(key, name, YStringArray());
        case GlobalOptionKind::Font:
            return Loaded<YProfileLogFont>(key, name, PrinterFontDefault());
        case GlobalOptionKind::Margins:
            return Loaded<YProfileMarginData>(key, name, YMarginData(0.5, 0.5, 0.5, 0.5));
        case GlobalOptionKind::Colors:
            return Loaded<YProfileCustomColors>(key, name, ColorsDefault(entry));
        case GlobalOptionKind::Blob: {
            auto option = std::make_unique<YProfileBlob>();
            option->Init(key, name);
            return option;
        }
        case GlobalOptionKind::SerialGroup:
            return std::make_unique<YSerialDeviceConfig>(key, name, u"Printer Port");
        // Neither `key` nor `name` is used: the colour schemes have their own top-level key and
        // load themselves from it.
        case GlobalOptionKind::ColorSchemes: {
            auto option = std::make_unique<ProfileColorSchemeList>();
            option->Load();
            return option;
        }
    }
    return nullptr;
}

// The option must have been made from the same entry. The kinds handled by ReloadAs answer a
// mismatch with false, but the reference casts for the list view, frame, blob and serial kinds
// throw std::bad_cast.
bool ReloadGlobalOption(const GlobalOptionEntry& entry, YProfileData& option, YProfileKey& key) {
    switch (entry.kind) {
        case GlobalOptionKind::Flag:
            return ReloadAs<YProfile<bool>>(option, key);
        case GlobalOptionKind::Number:
            return ReloadAs<YProfile<int>>(option, key);
        case GlobalOptionKind::Unsigned:
            return ReloadAs<YProfile<unsigned int>>(option, key);
        case GlobalOptionKind::UnsignedLong:
            return ReloadAs<YProfile<unsigned long>>(option, key);
        case GlobalOptionKind::Text:
            return ReloadAs<YProfileString>(option, key);
        case GlobalOptionKind::Placement:
            return ReloadAs<YProfileWindowPlacement>(option, key);
        case GlobalOptionKind::ListViewState:
            return dynamic_cast<YProfileListViewState&>(option).Load(&key);
        case GlobalOptionKind::FrameState:
            return dynamic_cast<YProfileExplorerFrameState&>(option).Load(&key);
        case GlobalOptionKind::TextList:
            return ReloadAs<YProfileStringList>(option, key);
        case GlobalOptionKind::Font:
            return ReloadAs<YProfileLogFont>(option, key);
        case GlobalOptionKind::Margins:
            return ReloadAs<YProfileMarginData>(option, key);
        case GlobalOptionKind::Colors:
            return ReloadAs<YProfileCustomColors>(option, key);
        case GlobalOptionKind::Blob:
            return dynamic_cast<YProfileBlob&>(option).LoadIfPresent(&key);
        // Reload's outcome is not passed on: the group counts as read even when the key holds none
        // of its values.
        case GlobalOptionKind::SerialGroup:
            dynamic_cast<YSerialDeviceConfig&>(option).Reload(&key);
            return true;
        // `key` is not the place where the colour schemes are stored, so a merge leaves the
        // current ones as they are.
        case GlobalOptionKind::ColorSchemes:
            return false;
    }
    return false;
}
