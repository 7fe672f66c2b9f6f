// The record base of the configuration classes: rows made and loaded from a key, the life
// cycle over the members, and lookups by name.
#include "linkdesk/config/option_record.h"

#include "foundation/report.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/option_factory.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/serial_device_config.h"

// Keeps one option object per table row, in table order, so an index names the same row in rows_
// and options_. The constructor makes no options: LoadRows must run before a row is accessed. It
// creates each option from the key, ApplyRow then applies older names, maps and ranges, and
// SetMembers gives the base class the pointers its life cycle walks. A derived class runs its own
// rules after that and may end with SettleLoadedValues.
OptionRecord::OptionRecord(std::span<const OptionRow> rows, OptionCorrection correction,
                           ProfileRecordSave save)
    : YProfileRecord(save), rows_(rows), correction_(correction) {}

OptionRecord::OptionRecord(const OptionRecord& other)
    : YProfileRecord(other),
      rows_(other.rows_),
      correction_(other.correction_),
      rowsAreMembers_(other.rowsAreMembers_) {
    options_.reserve(other.options_.size());
    for (std::size_t i = 0; i < other.options_.size(); ++i) {
        options_.push_back(CloneRowOption(rows_[i], *other.options_[i]));
    }
    // The clones are new objects, so the list is rebuilt over them; a class with its own list must
    // call SetMembers again after copying.
    if (rowsAreMembers_) {
        SetMembers({});
        rowsAreMembers_ = true;
    }
}

OptionRecord::~OptionRecord() = default;

// Destroys the options of an earlier load, so pointers and references obtained from RowOption or
// FindOption before this call dangle afterwards.
void OptionRecord::LoadRows(YProfileKey* key) {
    options_.clear();
    options_.reserve(rows_.size());
    for (const OptionRow& row : rows_) {
        options_.push_back(MakeRowOption(row, StoredName(row), key, correction_));
        ApplyRow(row, *options_.back(), key);
    }
    SetMembers({});
    rowsAreMembers_ = true;
}

void OptionRecord::ApplyRow(const OptionRow& row, YProfileData& option, YProfileKey* key) const {
    if (key != nullptr) {
        // Comes first so that the map and range below also apply to a value taken from the older
        // name.
        TakeLegacyDefault(row, option, *key);
    }
    if (correction_ == OptionCorrection::KeepStored) {
        return;  // the option keeps its stored value itself
    }
    // With a row clamped to 10 through 9999999, a stored 5 becomes 10: Modify leaves that as a
    // change, Normalise checkpoints it at 10. Kinds other than Number and Text pass through
    // uncorrected.
    if (row.kind == OptionKind::Number && (row.ranged || !row.values.empty())) {
        auto& number = static_cast<YProfile<int>&>(option);
        Correct(number, static_cast<int>(AdjustRowNumber(row, number.GetValue())));
    } else if (row.kind == OptionKind::Text && !row.values.empty()) {
        auto& text = static_cast<YProfileString&>(option);
        if (const char16_t* mapped = AdjustRowText(row, text.GetValue())) {
            Correct(text, YUnicodeString(mapped));
        }
    }
}

namespace {

// Marks a value, and each member of a composite, unmodified at its current value.
void SettleValue(YProfileData& value) {
    // A leaf returns null or itself as its first member; testing for itself keeps the recursion
    // from running forever.
    YProfileData* first = value.Lookup(0);
    if (first != nullptr && first != &value) {
        for (int i = 0; YProfileData* member = value.Lookup(i); ++i) {
            SettleValue(*member);
        }
    } else {
        value.Checkpoint();
    }
    value.SetModified(false);
}

}  // namespace

void OptionRecord::SettleLoadedValues() {
    for (YProfileData* member : Members()) {
        SettleValue(*member);
    }
    SetModified(false);
}

void OptionRecord::SetMembers(std::vector<YProfileData*> members) {
    // An empty list stands for the rows themselves, so a class cannot ask for no members at all.
    rowsAreMembers_ = members.empty();
    if (rowsAreMembers_) {
        for (std::size_t i = 0; i < options_.size(); ++i) {
            if ((rows_[i].flags & kOptionNotInTable) == 0) {
                members.push_back(options_[i].get());
            }
        }
    }
    ListMembers(std::move(members));
}

void OptionRecord::AssignRows(const OptionRecord& other) {
    // Options are paired by index, so both records must use the same table, compared by address;
    // otherwise nothing is assigned.
    if (rows_.data() != other.rows_.data() || options_.size() != other.options_.size()) {
        return;
    }
    YProfileData::operator=(other);
    for (std::size_t i = 0; i < options_.size(); ++i) {
        AssignRowOption(rows_[i], *options_[i], *other.options_[i]);
    }
}

// --- Lookups --------------------------------------------------------------------------------

YProfileData* OptionRecord::FindOption(const char16_t* name, IReportMessageParams* report) const {
    if (name != nullptr) {
        const YUnicodeString wanted(name);
        // Plain rows win over serial members of the same name. A serial row is passed over here
        // because its name is only a prefix.
        for (std::size_t i = 0; i < options_.size(); ++i) {
            const OptionRow& row = rows_[i];
            if ((row.flags & kOptionNotInTable) == 0 && row.kind != OptionKind::SerialGroup &&
                options_[i]->GetName().CompareNoCase(wanted) == 0) {
                return options_[i].get();
            }
        }
        for (std::size_t i = 0; i < options_.size(); ++i) {
            if (rows_[i].kind == OptionKind::SerialGroup) {
                auto& group = static_cast<YSerialDeviceConfig&>(*options_[i]);
                if (YProfileData* member = group.GetOption(name)) {
                    return member;
                }
            }
        }
    }
    if (report != nullptr) {
        YReportMessageParams unknown(LDK_E_UNKNOWN_OPTION, GetLinkdeskModule());
        unknown.AddInsert(name != nullptr ? name : u"");
        report->Assign(&unknown);
    }
    return nullptr;
}

bool OptionRecord::ResolveTriState(int index, const OptionRecord& global) const {
    const YTriState state = static_cast<const YProfile<YTriState>&>(RowOption(index)).GetValue();
    const int link = rows_[static_cast<std::size_t>(index)].globalLink;
    // State 2 with a link goes on to the global row; state 2 with link -1 returns false, as it is
    // not YTriStateOn.
    if (state != YTriStateUseGlobal || link < 0) {
        return state == YTriStateOn;
    }
    const YProfileData& option = global.RowOption(link);
    if (global.Rows()[static_cast<std::size_t>(link)].kind == OptionKind::Flag) {
        return static_cast<const YProfile<bool>&>(option).GetValue();
    }
    // The cast is unchecked, so a linked row that is not a Flag must be a Number.
    return static_cast<const YProfile<int>&>(option).GetValue() != 0;
}
