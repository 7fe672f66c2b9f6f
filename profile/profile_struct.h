// YProfileStruct: a plain structure of options that acts as one option.
//
// T derives from YProfileStruct<T> and lists its option members in a static table,
// T::Members: each entry gives the member (a function returning it from the structure)
// and its value name. Save, IsModified, Checkpoint and Rollback apply to every member in
// table order; the other operations keep the base's behaviour (no text form, no VARIANT
// form, Lookup finds nothing, ApplyDelta does nothing).
#pragma once

#include "profile/profile_data.h"

template <class T>
class YProfileStruct : public YProfileData {
public:
    // One entry of T::Members.
    struct Member {
        YProfileData& (*get)(T& structure);
        const char16_t* name;
    };

    // True when every member saved.
    bool Save(YProfileKey* key, bool force) override {
        bool saved = true;
        for (const Member& member : T::Members) {
            saved = member.get(Self()).Save(key, force) && saved;
        }
        return saved;
    }
    bool IsModified() const override {
        for (const Member& member : T::Members) {
            if (member.get(const_cast<T&>(static_cast<const T&>(*this))).IsModified()) {
                return true;
            }
        }
        return false;
    }
    void Checkpoint() override {
        for (const Member& member : T::Members) {
            member.get(Self()).Checkpoint();
        }
    }
    void Rollback() override {
        for (const Member& member : T::Members) {
            member.get(Self()).Rollback();
        }
    }
    void ApplyDelta(const YProfileData*) override {}
    YProfileData* Lookup(int) override { return nullptr; }

    // Gives every member its value name.
    void SetMemberNames() {
        for (const Member& member : T::Members) {
            member.get(Self()).SetName(member.name);
        }
    }

private:
    T& Self() { return static_cast<T&>(*this); }
};
