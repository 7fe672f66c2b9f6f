// Operations over the member options of a configuration class.
#include "profile/profile_members.h"

#include "profile/profile_store.h"

// Runs each operation of a configuration over a table of member pointers that it neither owns nor
// checks for null. A full save passes through three steps: SaveProfileMembers hands the values to
// the key, FinishProfileSave flushes or discards them, and SaveProfileConfiguration records the
// outcome in the configuration's own flag. That flag is needed because members clear theirs before
// the flush is known to have worked.
bool SaveProfileMembers(std::span<YProfileData* const> members, YProfileKey* key, bool force) {
    bool saved = true;
    for (YProfileData* member : members) {
        // Save stands left of the && so that it still runs after an earlier member has failed.
        saved = member->Save(key, force) && saved;
    }
    return saved;
}

bool FinishProfileSave(YProfileKey& key, bool saved) {
    // After a failed member the flush is skipped, and both kinds of failure reach the discard
    // below.
    if (saved && key.Flush()) {
        return true;
    }
    key.DiscardChanges();
    return false;
}

bool SaveProfileConfiguration(YProfileData& configuration, std::span<YProfileData* const> members,
                              YProfileKey* key, bool force) {
    const bool all = force || configuration.IsModifiedFlag();
    // The null test comes first because the key is dereferenced next; a null key counts as a
    // failed save.
    const bool saved =
        key != nullptr && FinishProfileSave(*key, SaveProfileMembers(members, key, all));
    configuration.SetModified(!saved);
    return saved;
}

bool AnyProfileMemberModified(std::span<const YProfileData* const> members) {
    for (const YProfileData* member : members) {
        if (member->IsModified()) {
            return true;
        }
    }
    return false;
}

void CheckpointProfileMembers(std::span<YProfileData* const> members) {
    for (YProfileData* member : members) {
        member->Checkpoint();
    }
}

void RollbackProfileMembers(std::span<YProfileData* const> members) {
    for (YProfileData* member : members) {
        member->Rollback();
    }
}

void ApplyModifiedProfileMembers(std::span<YProfileData* const> members,
                                 std::span<const YProfileData* const> sources) {
    if (members.size() != sources.size()) {
        return;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Unmodified sources are skipped, so the target keeps its own value at those places.
        if (sources[i]->IsModified()) {
            members[i]->ApplyDelta(sources[i]);
        }
    }
}

YProfileData* ProfileMemberAt(std::span<YProfileData* const> members, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= members.size()) {
        return nullptr;
    }
    return members[static_cast<std::size_t>(index)];
}

YProfileData* FindProfileMember(std::span<YProfileData* const> members, const char16_t* name) {
    const YUnicodeString wanted(name);
    for (YProfileData* member : members) {
        if (member->GetName().CompareNoCase(wanted) == 0) {
            return member;
        }
    }
    return nullptr;
}
