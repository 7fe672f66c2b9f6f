// The operations of a configuration class that forward to its member options: a class
// lists its members in a fixed order (a table of pointers) and runs each operation of its
// YProfileData face over that table with these.
#pragma once

#include <span>

#include "profile/profile_data.h"

// Saves every member (a failure does not stop the others); true when all saved. For a
// configuration nested in another: the changes stay in the key until its owner flushes it.
bool SaveProfileMembers(std::span<YProfileData* const> members, YProfileKey* key, bool force);
// Ends a save into `key`: flushes the key when everything was handed to it (`saved`), else
// drops the key's unwritten changes, so that the store keeps what it held. True when the
// changes reached the store.
bool FinishProfileSave(YProfileKey& key, bool saved);
// Saves a configuration into its key and flushes the key, so that the result tells whether
// the values reached the store. A save fails as a whole: when a member cannot be saved (a
// secret that cannot be sealed, a refused write) or the flush fails, the key's unwritten
// changes are dropped, so the store keeps what it held, and the configuration stays marked
// (its own modified flag): its next save writes every member again, also those this one
// had already handed to the key.
bool SaveProfileConfiguration(YProfileData& configuration, std::span<YProfileData* const> members,
                              YProfileKey* key, bool force);
bool AnyProfileMemberModified(std::span<const YProfileData* const> members);
void CheckpointProfileMembers(std::span<YProfileData* const> members);
void RollbackProfileMembers(std::span<YProfileData* const> members);
// Each member takes the value of the source's member at its place when that one is
// modified; tables of different sizes change nothing.
void ApplyModifiedProfileMembers(std::span<YProfileData* const> members,
                                 std::span<const YProfileData* const> sources);
// The member at `index`; null outside the table.
YProfileData* ProfileMemberAt(std::span<YProfileData* const> members, int index);
// The member whose value name equals `name` without regard to case; null when none.
YProfileData* FindProfileMember(std::span<YProfileData* const> members, const char16_t* name);
