// OptionRecord: the base of the configuration classes (global options, sessions, terminal
// settings, firewalls, remote hosts). It makes one option object per row of the class's
// table, loads each from a key as its row says, and lists the class's members, over which
// the life cycle of a configuration value runs (YProfileRecord: save, modified test,
// checkpoint, roll-back, apply-delta and lookup by index). The members are the rows in table
// order unless the class lists them itself (a session puts its protocol holders and
// terminal settings among its rows).
//
// Loading a row: the stored value, else the row's default; an absent value whose older
// name holds one takes that as its default; then a stored value of the row's map is
// replaced, and a number outside the row's range is brought in. How a replaced value
// counts is the class's choice (OptionCorrection). Rules over several options are the
// class's own and run after. A class whose load must not count as a change (a session and
// its terminal settings, which several instances save) settles its values at the end.
//
// Options are found by their typed keys (option_key.h) through ScopedOptionRecord, and by
// stored name (without regard to case) for scripts, imports and migration, where an
// unknown name is reported. Used by one thread at a time, like every configuration object.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "foundation/interfaces.h"
#include "linkdesk/config/option_key.h"
#include "profile/profile_record.h"

// How a value that loading replaced (a mapped stored value, a number brought into range)
// counts.
enum class OptionCorrection {
    // The option keeps the stored value and writes it back until the value is changed.
    KeepStored,
    // The option is unmodified at the new value but written by the next save.
    Normalise,
    // The option is modified: the new value differs from the loaded one.
    Modify,
};

class OptionRecord : public YProfileRecord {
public:
    OptionRecord& operator=(const OptionRecord&) = delete;
    ~OptionRecord() override;

    // The row option stored under `name` without regard to case, or a member of a serial
    // settings row of that name; rows outside the members' table are not found. Null when
    // none is: the report (when given) then holds LDK_E_UNKNOWN_OPTION with the name.
    YProfileData* FindOption(const char16_t* name, IReportMessageParams* report = nullptr) const;

    // The table the record was made from, and the option of a row.
    std::span<const OptionRow> Rows() const { return rows_; }
    YProfileData& RowOption(int index) const { return *options_[static_cast<std::size_t>(index)]; }

    // The value of a tri-state row: on or off, or for "use the global setting" the option of
    // `global` (the global record, locked by the caller) it is linked to (a flag or a number,
    // on when not 0).
    bool ResolveTriState(int index, const OptionRecord& global) const;

protected:
    OptionRecord(std::span<const OptionRow> rows, OptionCorrection correction,
                 ProfileRecordSave save);
    // Copies every row option (value, checkpoint and flag); the members are the rows when
    // they are in the source, else the class lists them again.
    OptionRecord(const OptionRecord& other);

    // Makes and loads every row from `key` (null: every default) under StoredName; the
    // members become the rows not flagged kOptionNotInTable.
    void LoadRows(YProfileKey* key);
    // Ends a load: what the load filled in (defaults of absent values) or corrected (mapped
    // values, numbers brought into range, the class's rules) is not a change. Every member
    // is left unmodified at its loaded value, so that an unforced save writes only what
    // changes after the load, and values another instance stored meanwhile survive it.
    void SettleLoadedValues();
    // The name a row is stored under (its own unless the class says otherwise).
    virtual const char16_t* StoredName(const OptionRow& row) const { return row.name; }
    // Lists the members in place of the rows.
    void SetMembers(std::vector<YProfileData*> members);
    // Each row option takes the value of the other record's (an assignment: the option
    // counts as modified); rows of a kind that cannot be assigned are left alone.
    void AssignRows(const OptionRecord& other);

    // A load rule's new value for an option, counted as the class's OptionCorrection says.
    template <class Option, class Value>
    void Correct(Option& option, const Value& value) const {
        if (correction_ == OptionCorrection::Modify) {
            option.SetValue(value);
        } else if (option.GetValue() != value) {
            option.SetValue(value);
            option.Checkpoint();
        }
    }
    // A default that depends on more than the row: an option for which `key` holds no
    // value it can read is loaded again with `value` as its default (so it is written by the
    // next save when absent, and a stored value it cannot read stays as stored).
    template <class Option, class Value>
    static void TakeDefault(Option& option, YProfileKey* key, const Value& value) {
        Option stored;
        stored.SetName(option.GetName());
        if (!stored.Init(key)) {
            option.Init(key, value);
        }
    }

private:
    void ApplyRow(const OptionRow& row, YProfileData& option, YProfileKey* key) const;

    std::span<const OptionRow> rows_;
    OptionCorrection correction_;
    std::vector<std::unique_ptr<YProfileData>> options_;  // one per row, in table order
    bool rowsAreMembers_ = true;
};

// The typed access of a record whose rows are the table of one scope.
template <class Scope>
class ScopedOptionRecord : public OptionRecord {
public:
    template <OptionKind K>
    using OptionOf = typename OptionKindTraits<K>::Option;

    template <OptionKind K>
    OptionOf<K>& Option(OptionKey<Scope, K> key) {
        return static_cast<OptionOf<K>&>(RowOption(key.index));
    }
    template <OptionKind K>
    const OptionOf<K>& Option(OptionKey<Scope, K> key) const {
        return static_cast<const OptionOf<K>&>(RowOption(key.index));
    }
    template <OptionKind K>
    requires OptionKindWithValue<K>
    typename OptionKindTraits<K>::Value Get(OptionKey<Scope, K> key) const {
        return OptionKindTraits<K>::Read(Option(key));
    }
    // Changes the current value only; Save writes it.
    template <OptionKind K>
    requires OptionKindWithValue<K>
    void Set(OptionKey<Scope, K> key, const typename OptionKindTraits<K>::Value& value) {
        OptionKindTraits<K>::Write(Option(key), value);
    }

protected:
    using OptionRecord::OptionRecord;
};
