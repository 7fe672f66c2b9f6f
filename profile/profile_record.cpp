// The life cycle of a configuration value over its members.
#include "profile/profile_record.h"

#include <typeinfo>

#include "profile/profile_members.h"

// Carries out the life cycle of a record by passing its member table to the shared member
// functions. The way of saving fixed at construction decides whether Save flushes the key or
// leaves that to the owner.
bool YProfileRecord::Save(YProfileKey* key, bool force) {
    SaveHook(key, force);
    return save_ == ProfileRecordSave::Whole ? SaveProfileConfiguration(*this, members_, key, force)
                                             : SaveProfileMembers(members_, key, force);
}

bool YProfileRecord::IsModified() const {
    return AnyProfileMemberModified(members_);
}

void YProfileRecord::Checkpoint() {
    CheckpointProfileMembers(members_);
}

void YProfileRecord::Rollback() {
    RollbackProfileMembers(members_);
}

void YProfileRecord::ApplyDelta(const YProfileData* source) {
    const auto* other = dynamic_cast<const YProfileRecord*>(source);
    // Members are paired by position, so both records must be of exactly the same class; a derived
    // class could list others. A null source fails the cast and is ignored.
    if (other != nullptr && other != this && typeid(*other) == typeid(*this)) {
        ApplyModifiedProfileMembers(members_, other->members_);
    }
}

YProfileData* YProfileRecord::Lookup(int index) {
    return ProfileMemberAt(members_, index);
}
