// YProfileRecord: a configuration value made of member values in a fixed order (a
// configuration class's options, a serial port's settings group, a synchronisation's
// profile). The life cycle of its YProfileData face runs over the members
// (profile_members.h): save, the modified test, checkpoint, roll-back, apply-delta and
// lookup by index. The class lists its members, and lists them again in a copy: a copy's
// members are its own, never the source's.
#pragma once

#include <span>
#include <vector>

#include "profile/profile_data.h"

// How a record saves: a record of its own key flushes the key and fails as a whole
// (SaveProfileConfiguration); a record nested in another's key hands its values to the key
// and leaves the flush to its owner.
enum class ProfileRecordSave {
    Whole,
    Nested,
};

class YProfileRecord : public YProfileData {
public:
    YProfileRecord& operator=(const YProfileRecord&) = delete;

    // The save hook, then every member (a failure does not stop the others). A record saved
    // as a whole then flushes the key: true when every value reached the store; after a
    // failure nothing was written and the next save writes every member. A nested record is
    // true when every member was handed to the key.
    bool Save(YProfileKey* key, bool force) override;
    bool IsModified() const override;
    void Checkpoint() override;
    void Rollback() override;
    // Member by member, the other record's members that are modified; a record of another
    // class (or this one) changes nothing.
    void ApplyDelta(const YProfileData* source) override;
    // Member `index`; null outside.
    YProfileData* Lookup(int index) override;
    int GetMemberCount() const { return static_cast<int>(members_.size()); }

protected:
    explicit YProfileRecord(ProfileRecordSave save) : save_(save) {}
    // Copies the name, the modified flag and the way of saving; the copy has no members
    // until it lists its own.
    YProfileRecord(const YProfileRecord& other) : YProfileData(other), save_(other.save_) {}
    ~YProfileRecord() override = default;

    void ListMembers(std::vector<YProfileData*> members) { members_ = std::move(members); }
    std::span<YProfileData* const> Members() const { return members_; }

private:
    std::vector<YProfileData*> members_;
    ProfileRecordSave save_;
};
