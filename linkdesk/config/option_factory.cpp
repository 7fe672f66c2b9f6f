// Making, copying, assigning and reloading the option objects of table rows.
#include "linkdesk/config/option_factory.h"

#include <algorithm>

#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/config/profile_keymap.h"
#include "linkdesk/values/profile_blob.h"
#include "linkdesk/values/random_source.h"
#include "linkdesk/values/serial_device_config.h"

namespace {

// Turns a row of an option table into an option object of the class its kind stands for, and later
// clones, assigns or reloads that object through its base class. MakeRowOption picks the class in
// its own switch, and VisitRowKind repeats the choice for the other operations; their unchecked
// casts hold only while both switches agree, so a new kind has to be added to both. Number rows
// have a second possible class, which remembers the stored number that loading replaced.
// AdjustRowNumber does that replacing, from the row's value map and range.
constexpr platform::WINDOWPLACEMENT kRowPlacement{44, 0, 1, {0, 0}, {-4, -4}, {0, 0, 0, 0}};

// A number whose stored value loading replaced keeps that stored value: every save writes
// it back until the value is changed.
class YProfileKeptNumber : public YProfile<int> {
public:
    // The row is held by address, so it must outlive the option and its copies.
    explicit YProfileKeptNumber(const OptionRow& row) : row_(&row) {}
    YProfileKeptNumber(const YProfileKeptNumber&) = default;

    bool Save(YProfileKey* key, bool force) override {
        // Example: a row clamped to 1..100 with 500 stored loads as 100. While the value is 100, a
        // forced save writes 500 again and an unforced save of an unmodified option writes
        // nothing; once the value is 50, 50 is written. A value changed and set back to 100 before
        // a save still counts as unchanged.
        if (outOfRange_ && value_ == adjusted_) {
            if (!force && !IsModifiedFlag()) {
                previous_ = value_;
                return true;
            }
            // The base class writes whatever value_ holds, so the stored number is put there for
            // the length of the write and nothing may read the option meanwhile. Both fields
            // return to the adjusted number even when the write fails.
            value_ = stored_;
            const bool written = YProfile<int>::Save(key, true);
            value_ = adjusted_;
            previous_ = adjusted_;
            return written;
        }
        // Forgets the stored number for good, so that a later return to the adjusted value is
        // saved as that value and not as the old number.
        outOfRange_ = false;
        return YProfile<int>::Save(key, force);
    }

protected:
    bool LoadBinaryData(YProfileKey* key) override {
        if (!YProfile<int>::LoadBinaryData(key)) {
            return false;
        }
        // The base class has just put the raw stored number into value_; it must be kept before
        // the adjusted one takes its place. The flag is set for a number replaced through the
        // value map as well as for one outside the range.
        stored_ = value_;
        adjusted_ = static_cast<int>(AdjustRowNumber(*row_, stored_));
        outOfRange_ = adjusted_ != stored_;
        value_ = adjusted_;
        return true;
    }

private:
    const OptionRow* row_;
    bool outOfRange_ = false;
    int stored_ = 0;
    int adjusted_ = 0;
};

template <class Option, class Value>
std::unique_ptr<YProfileData> LoadedRow(YProfileKey* key, const char16_t* name,
                                        const Value& value) {
    // Serves the classes that can be made without arguments; the value passed on is the row's
    // default. The result of Init is not looked at, so the caller gets an option in each case.
    auto option = std::make_unique<Option>();
    option->Init(key, name, value);
    return option;
}

template <class Record>
const Record& RowRecord(const OptionRow& row, const Record& fallback) {
    // The record pointer is untyped: the row must point at exactly the type its kind calls for, as
    // nothing checks it here.
    return row.record ? *static_cast<const Record*>(row.record) : fallback;
}

CustomColors WhiteColors() {
    CustomColors colors;
    std::fill(std::begin(colors.colors), std::end(colors.colors), 0xFFFFFF);
    return colors;
}

// The printer's font: Courier New, 10 points.
YLogFont RowPrinterFont() {
    return YLogFont(100, -13, 0, 0, 0, 400, 0, 0, 0, 0, 3, 2, 1, 49, u"Courier New");
}

template <class Option>
std::unique_ptr<YProfileData> CopiedRow(const YProfileData& source) {
    return std::make_unique<Option>(static_cast<const Option&>(source));
}

template <class Option>
bool AssignedRow(YProfileData& target, const YProfileData& source) {
    // Decided at compile time, so a class without copy assignment still compiles; for it the
    // target stays as it was and the answer is false.
    if constexpr (std::is_copy_assignable_v<Option>) {
        static_cast<Option&>(target) = static_cast<const Option&>(source);
        return true;
    } else {
        return false;
    }
}

template <class Option>
bool ReloadedRow(YProfileData& option, YProfileKey& key) {
    return static_cast<Option&>(option).Init(&key);
}

// Runs `visit.template operator()<Option>()` with the option class of the kind.
template <class Visitor>
decltype(auto) VisitRowKind(OptionKind kind, Visitor&& visit) {
    // The return type is deduced once for all cases, so a visitor must return the same type for
    // each class. Its body is also compiled for each class, even for kinds a caller has already
    // dealt with.
    switch (kind) {
        case OptionKind::Flag:
            return visit.template operator()<YProfile<bool>>();
        case OptionKind::Number:
            return visit.template operator()<YProfile<int>>();
        case OptionKind::Unsigned:
            return visit.template operator()<YProfile<unsigned int>>();
        case OptionKind::UnsignedLong:
            return visit.template operator()<YProfile<unsigned long>>();
        case OptionKind::TriState:
            return visit.template operator()<YProfile<YTriState>>();
        case OptionKind::Text:
            return visit.template operator()<YProfileString>();
        case OptionKind::SecureText:
            return visit.template operator()<YProfileSecureString>();
        case OptionKind::ControlText:
            return visit.template operator()<YProfileControlText>();
        case OptionKind::Encoded:
            return visit.template operator()<YProfileEncodedString>();
        case OptionKind::Secret:
            return visit.template operator()<YProfileBlowfishString>();
        case OptionKind::MultiLine:
            return visit.template operator()<YProfileMultiLineString>();
        case OptionKind::TextList:
            return visit.template operator()<YProfileStringList>();
        case OptionKind::Placement:
            return visit.template operator()<YProfileWindowPlacement>();
        case OptionKind::Font:
            return visit.template operator()<YProfileLogFont>();
        case OptionKind::Margins:
            return visit.template operator()<YProfileMarginData>();
        case OptionKind::Colors:
            return visit.template operator()<YProfileCustomColors>();
        case OptionKind::ListViewState:
            return visit.template operator()<YProfileListViewState>();
        case OptionKind::FrameState:
            return visit.template operator()<YProfileExplorerFrameState>();
        case OptionKind::Blob:
            return visit.template operator()<YProfileBlob>();
        case OptionKind::SerialGroup:
            return visit.template operator()<YSerialDeviceConfig>();
        case OptionKind::ColorSchemes:
            return visit.template operator()<ProfileColorSchemeList>();
        case OptionKind::Keymap:
            return visit.template operator()<ProfileKeymap>();
    }
    // Reached only with a number that is none of the kinds above; MakeRowOption answers null for
    // such a row.
    return visit.template operator()<YProfile<bool>>();
}

}  // namespace

// The value map comes before the range, so a mapped number is range-checked too. With an entry 7
// to 3 and a range of 0..5, a stored 7 gives 3, and a stored 9 gives 5 under Clamp, otherwise the
// row's default.
std::int64_t AdjustRowNumber(const OptionRow& row, std::int64_t stored) {
    std::int64_t value = stored;
    for (const OptionValueMap& entry : row.values) {
        // Entries with a stored text belong to AdjustRowText and are passed over. The search ends
        // at the first match, so results are not mapped again: with 7 to 3 and 3 to 1, a stored 7
        // gives 3.
        if (entry.storedText == nullptr && entry.storedNumber == value) {
            value = entry.number;
            break;
        }
    }
    if (row.ranged && (value < row.minimum || value > row.maximum)) {
        // std::clamp requires that the row's minimum does not exceed its maximum. The default used
        // otherwise is not checked against the range.
        value = row.outOfRange == OptionOutOfRange::Clamp
                    ? std::clamp(value, row.minimum, row.maximum)
                    : row.number;
    }
    return value;
}

// The answer points at the matching entry's own text and is not a copy; null when no entry
// matches.
const char16_t* AdjustRowText(const OptionRow& row, const YUnicodeString& stored) {
    for (const OptionValueMap& entry : row.values) {
        if (entry.storedText != nullptr && stored == entry.storedText) {
            return entry.text;
        }
    }
    return nullptr;
}

std::unique_ptr<YProfileData> MakeRowOption(const OptionRow& row, const char16_t* name,
                                            YProfileKey* key, OptionCorrection correction) {
    // A row without a text gets an empty default; the serial group below is handed the row's
    // pointer itself, which may be null.
    const YUnicodeString text(row.text ? row.text : u"");
    switch (row.kind) {
        case OptionKind::Flag:
            return LoadedRow<YProfile<bool>>(key, name, row.number != 0);
        case OptionKind::Number:
            // Only a row with a range or a value map can have its stored number replaced, so other
            // Number rows get the plain class. The requested correction has no effect on the other
            // kinds here.
            if (correction == OptionCorrection::KeepStored && (row.ranged || !row.values.empty())) {
                auto option = std::make_unique<YProfileKeptNumber>(row);
                option->Init(key, name, static_cast<int>(row.number));
                return option;
            }
            return LoadedRow<YProfile<int>>(key, name, static_cast<int>(row.number));
        case OptionKind::Unsigned:
            return LoadedRow<YProfile<unsigned int>>(key, name,
                                                     static_cast<unsigned int>(row.number));
        case OptionKind::UnsignedLong:
            return LoadedRow<YProfile<unsigned long>>(key, name,
                                                      static_cast<unsigned long>(row.number));
        case OptionKind::TriState:
            return LoadedRow<YProfile<YTriState>>(key, name, static_cast<YTriState>(row.number));
        case OptionKind::Text:
            return LoadedRow<YProfileString>(key, name, text);
        case OptionKind::SecureText:
            return LoadedRow<YProfileSecureString>(key, name, text);
        case OptionKind::ControlText:
            return LoadedRow<YProfileControlText>(key, name, text);
        case OptionKind::Encoded: {
            auto option = std::make_unique<YProfileEncodedString>();
            option->Init(key, name, static_cast<const char16_t*>(text));
            return option;
        }
        case OptionKind::Secret: {
            // The random source and the cipher are constructor arguments, which LoadedRow has no
            // way to pass.
            auto option =
                std::make_unique<YProfileBlowfishString>(GetLibraryRandomSource(), kCipherBlowfish);
            option->Init(key, name, text);
            return option;
        }
        case OptionKind::MultiLine: {
            // Init takes no default for this kind, so a text in the row is ignored.
            auto option = std::make_unique<YProfileMultiLineString>();
            option->Init(key, name);
            return option;
        }
        case OptionKind::TextList:
            return LoadedRow<YProfileStringList>(key, name, YStringArray());
        case OptionKind::Placement:
            return LoadedRow<YProfileWindowPlacement>(key, name, RowRecord(row, kRowPlacement));
        case OptionKind::Font:
            // The row has no say in the default font; likewise the margins below start from fixed
            // values.
            return LoadedRow<YProfileLogFont>(key, name, RowPrinterFont());
        case OptionKind::Margins:
            return LoadedRow<YProfileMarginData>(key, name, YMarginData(0.5, 0.5, 0.5, 0.5));
        case OptionKind::Colors:
            return LoadedRow<YProfileCustomColors>(key, name, RowRecord(row, WhiteColors()));
        case OptionKind::ListViewState:
            return LoadedRow<YProfileListViewState>(key, name, text);
        case OptionKind::FrameState:
            return LoadedRow<YProfileExplorerFrameState>(key, name, text);
        case OptionKind::Blob: {
            auto option = std::make_unique<YProfileBlob>();
            option->Init(key, name);
            return option;
        }
        case OptionKind::SerialGroup:
            return std::make_unique<YSerialDeviceConfig>(key, name, row.text);
        case OptionKind::ColorSchemes: {
            // Loads without the key and the name given to this function; both are ignored for this
            // kind.
            auto option = std::make_unique<ProfileColorSchemeList>();
            option->Load();
            return option;
        }
        case OptionKind::Keymap: {
            auto option = std::make_unique<ProfileKeymap>();
            option->Init(key, name);
            return option;
        }
    }
    return nullptr;
}

std::unique_ptr<YProfileData> CloneRowOption(const OptionRow& row, const YProfileData& source) {
    if (row.kind == OptionKind::Number) {
        // Copying by kind alone would make a plain YProfile<int> and lose the remembered stored
        // number, so the next forced save would overwrite it with the adjusted one.
        if (const auto* kept = dynamic_cast<const YProfileKeptNumber*>(&source)) {
            return std::make_unique<YProfileKeptNumber>(*kept);
        }
    }
    return VisitRowKind(row.kind, [&source]<class Option>() -> std::unique_ptr<YProfileData> {
        // A class that cannot be copied gives null, which the caller has to expect.
        if constexpr (std::is_copy_constructible_v<Option>) {
            return CopiedRow<Option>(source);
        } else {
            return nullptr;
        }
    });
}

bool AssignRowOption(const OptionRow& row, YProfileData& target, const YProfileData& source) {
    // Both options must have been made for this row's kind; the casts behind this call do not
    // check it.
    return VisitRowKind(row.kind,
                        [&]<class Option>() { return AssignedRow<Option>(target, source); });
}

bool ReloadRowOption(const OptionRow& row, YProfileData& option, YProfileKey& key) {
    // The first kinds have loaders of their own under other names, so they are handled before the
    // general path through Init.
    switch (row.kind) {
        case OptionKind::ListViewState:
            return static_cast<YProfileListViewState&>(option).Load(&key);
        case OptionKind::FrameState:
            return static_cast<YProfileExplorerFrameState&>(option).Load(&key);
        case OptionKind::Blob:
            return static_cast<YProfileBlob&>(option).LoadIfPresent(&key);
        case OptionKind::SerialGroup:
            // Reload's outcome is not passed on, so this kind reports true in each case.
            static_cast<YSerialDeviceConfig&>(option).Reload(&key);
            return true;
        case OptionKind::ColorSchemes:
        case OptionKind::Keymap:
        case OptionKind::Encoded:
        case OptionKind::Secret:
        case OptionKind::MultiLine:
            // False tells the caller that nothing was read; the option keeps its value.
            return false;
        default:
            break;
    }
    return VisitRowKind(row.kind, [&]<class Option>() {
        // The test has to be made at compile time because the visitor is compiled for all the
        // classes, including those without an Init that takes only a key.
        if constexpr (requires(Option & typed) { typed.Init(&key); }) {
            return ReloadedRow<Option>(option, key);
        } else {
            return false;
        }
    });
}

void TakeLegacyDefault(const OptionRow& row, YProfileData& option, YProfileKey& key) {
    // Without a legacy name there is nothing to look up, and an option whose modified flag is
    // clear keeps its value.
    if (row.legacyName == nullptr || !option.IsModifiedFlag()) {
        return;
    }
    VisitRowKind(row.kind, [&]<class Option>() {
        // Kinds whose class lacks a default constructor, an Init from a key alone or a value that
        // can be read and set pass through here unchanged, without notice.
        if constexpr (std::is_default_constructible_v<Option> && requires(Option & typed) {
                          typed.Init(&key);
                          typed.SetValue(typed.GetValue());
                      }) {
            // A temporary option of the same class reads the entry under the legacy name, so the
            // old value is read in the same way as the current one. If Init fails, the real option
            // is not touched.
            Option older;
            older.SetName(row.legacyName);
            if (older.Init(&key)) {
                auto& typed = static_cast<Option&>(option);
                typed.SetValue(older.GetValue());
                // Has to follow SetValue, so that the checkpoint includes the value just taken
                // over.
                typed.Checkpoint();
            }
        }
    });
}
