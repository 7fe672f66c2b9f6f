// Folder-synchronisation settings as the file-transfer program keeps them: tasks that name
// source and target folders (each on a stored session, or on the local machine when the
// session is empty), the time of the last synchronisation, and two numbers of that
// program's own. The QuickSync settings of the global configuration and every named
// synchronisation configuration are one SynchronizeProfile each.
//
// Stored form, in the profile's own key, for task i and list index j counted from 0:
//   "Last Sync Time V2"            text  the last synchronisation time (UTC)
//   Task[i].Name / .Type           text / DWORD
//   Task[i].MasterOverwrites       DWORD 1 or 0
//   Task[i].Source[j].Session / .Path / .Recurse   text / text / DWORD 1 or 0
//   Task[i].Target[j].Session / .Path              text / text
// An older configuration holds "Last Sync Time" instead: a SYSTEMTIME in local time, which
// a load converts (in memory only; the next save writes "Last Sync Time V2" and removes it).
//
// Loading reads tasks from index 0 while a task's name and type are present; its lists end
// at the first entry that lacks a value. A task without any source or target ends the load
// with failure: the tasks before it are kept, and the profile then refuses to save, so the
// stored tasks it could not read are never overwritten. Saving removes the stored task
// values and the older time value, then writes the profile whole; values of other names
// stay in the key.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/array.h"
#include "foundation/strings.h"
#include "linkdesk/values/profile_time.h"

struct SynchronizeSource {
    YUnicodeString session;  // empty: the local machine
    YUnicodeString path;
    bool recurse = true;

    friend bool operator==(const SynchronizeSource&, const SynchronizeSource&) = default;
};

struct SynchronizeTarget {
    YUnicodeString session;
    YUnicodeString path;

    friend bool operator==(const SynchronizeTarget&, const SynchronizeTarget&) = default;
};

class SynchronizeTask {
public:
    SynchronizeTask() = default;
    SynchronizeTask(const SynchronizeTask& other);
    SynchronizeTask& operator=(const SynchronizeTask& other);

    // Name (compared with case), type, master overwrites and both lists element by element.
    friend bool operator==(const SynchronizeTask& a, const SynchronizeTask& b);

    YUnicodeString name;
    std::int32_t type = 0;
    bool masterOverwrites = false;
    YArray<SynchronizeSource> sources{3, 2, 0};
    YArray<SynchronizeTarget> targets{3, 2, 0};
};

class SynchronizeProfile : public YProfileData {
public:
    SynchronizeProfile();
    SynchronizeProfile(const SynchronizeProfile& other);
    // Copies the program's numbers, the time and the tasks; when both profiles have a
    // checkpoint, this one's checkpoint becomes a copy of the other's.
    SynchronizeProfile& operator=(const SynchronizeProfile& other);
    ~SynchronizeProfile() override;

    // Reads the profile from the values of `key`, named `name`; see the file comment. True
    // when at least one task was read and every task was complete. A key without tasks
    // loads an empty profile (false) that still saves.
    bool Load(YProfileKey* key, const YUnicodeString& name);

    // Replaces the stored profile in `key` (force makes no difference: the whole profile
    // is written). Then the checkpoint, when there is one, takes the profile's state, also
    // when no key is given. False when a value could not be written or removed, without a
    // key, or when the last load was incomplete (nothing is written then).
    bool Save(YProfileKey* key, bool force) override;
    // No checkpoint; another count of tasks or program numbers than the checkpoint's; or a
    // task that differs from the checkpoint's task at its index. The time is not compared.
    bool IsModified() const override;
    void Checkpoint() override;
    void Rollback() override;
    void ApplyDelta(const YProfileData* source) override;
    YProfileData* Lookup(int) override { return this; }

    // The first task's direction code: 2 when its type is not 0; else 3 (master
    // overwrites) or 0 when its first source is on the local machine, 4 or 1 otherwise.
    // 0 when there is no task or the first task has no source.
    int GetSyncDirection() const;

    const platform::FILETIME& GetLastSyncTime() const { return lastSyncTime_.GetValue(); }
    void SetLastSyncTime(const platform::FILETIME& time) { lastSyncTime_.SetValue(time); }
    // The file-transfer program's two numbers, -1 after construction and after a load.
    std::int32_t GetProgramValue(int index) const { return programValues_.at(index); }
    void SetProgramValue(int index, std::int32_t value) { programValues_.at(index) = value; }
    bool HasCheckpoint() const { return checkpoint_ != nullptr; }
    // True when the last load stopped at a task without sources or targets.
    bool IsIncomplete() const { return incomplete_; }

    YArray<SynchronizeTask> tasks{3, 2, 0};

private:
    // Copies what a profile holds, not its checkpoint.
    void CopyState(const SynchronizeProfile& other);
    void ReadLastSyncTime(YProfileKey& key);
    // Reads task `index` into `task`: false when its name or type is missing.
    static bool ReadTask(YProfileKey& key, int index, SynchronizeTask& task);
    bool WriteTask(YProfileKey& key, int index, const SynchronizeTask& task);

    YProfileTime lastSyncTime_;
    std::array<std::int32_t, 2> programValues_{-1, -1};
    bool incomplete_ = false;
    std::unique_ptr<SynchronizeProfile> checkpoint_;
};
