// Synchronisation tasks and profiles: copying, comparing, the stored form and the
// checkpoint.
#include "linkdesk/config/synchronize_profile.h"

#include <algorithm>
#include <vector>

#include "linkdesk/values/time_zone_list.h"
#include "platform/time_zone.h"
#include "profile/profile_store.h"

namespace {

// Maps a profile of synchronisation tasks to flat, indexed value names in a key and back, and
// keeps one earlier state to detect changes and to roll back to. Load fills the profile task by
// task and ends with a checkpoint; Save removes the stored task values, writes everything again
// and refreshes the checkpoint. CopyState is the step shared by copying, Checkpoint, Rollback and
// Save, and it never touches checkpoint_. A load that meets an incomplete task sets incomplete_,
// which keeps Save from writing.
constexpr char16_t kSyncTimeName[] = u"Last Sync Time V2";
constexpr char16_t kSyncOlderTimeName[] = u"Last Sync Time";

YUnicodeString SyncTaskPrefix(int task) {
    YUnicodeString prefix;
    // The !d! makes the insert a number, so task 2 gives "Task[2]"; reading and writing both build
    // their names here and so agree.
    prefix.Format(u"Task[%1!d!]", task);
    return prefix;
}

// Extends a task's prefix: "Task[0]" and source 1 give "Task[0].Source[1]", to which the caller
// adds ".Path" and the like.
YUnicodeString SyncSourcePrefix(const YUnicodeString& task, int source) {
    YUnicodeString prefix;
    prefix.Format(u"%1.Source[%2!d!]", task, source);
    return prefix;
}

YUnicodeString SyncTargetPrefix(const YUnicodeString& task, int target) {
    YUnicodeString prefix;
    prefix.Format(u"%1.Target[%2!d!]", task, target);
    return prefix;
}

// The values a save replaces: those of the tasks and the older time.
bool IsSyncProfileValue(const YUnicodeString& name) {
    // Only the start of a task name is tested, so values of tasks beyond the current count match
    // too. The time is compared as a whole name, which leaves "Last Sync Time V2" out.
    return name.Left(5).CompareNoCase(u"Task[") == 0 || name.CompareNoCase(kSyncOlderTimeName) == 0;
}

// On a missing value `value` keeps what it held, so the caller chooses between a default and
// giving up.
bool ReadSyncFlag(YProfileKey& key, const YUnicodeString& name, bool& value) {
    platform::DWORD stored = 0;
    if (!key.GetDword(name, stored)) {
        return false;
    }
    value = stored != 0;
    return true;
}

template <class T>
void CopySyncList(YArray<T>& to, const YArray<T>& from) {
    // Without this test, copying a list onto itself would empty it before the loop reads it.
    if (&to == &from) {
        return;
    }
    to.RemoveAll();
    for (int i = 0; i < from.GetSize(); ++i) {
        to.Add(from[i]);
    }
}

template <class T>
bool SyncListsEqual(const YArray<T>& a, const YArray<T>& b) {
    // The form of std::equal with both ends also compares the lengths, so lists of different size
    // are unequal and neither is read past its end.
    return std::equal(a.GetData(), a.GetData() + a.GetSize(), b.GetData(),
                      b.GetData() + b.GetSize());
}

}  // namespace

// --- Tasks ----------------------------------------------------------------------------------

SynchronizeTask::SynchronizeTask(const SynchronizeTask& other) {
    *this = other;
}

// Needs no test for self-assignment, since CopySyncList returns early when both lists are the
// same.
SynchronizeTask& SynchronizeTask::operator=(const SynchronizeTask& other) {
    name = other.name;
    type = other.type;
    masterOverwrites = other.masterOverwrites;
    CopySyncList(sources, other.sources);
    CopySyncList(targets, other.targets);
    return *this;
}

bool operator==(const SynchronizeTask& a, const SynchronizeTask& b) {
    return a.name == b.name && a.type == b.type && a.masterOverwrites == b.masterOverwrites &&
           SyncListsEqual(a.sources, b.sources) && SyncListsEqual(a.targets, b.targets);
}

// --- The profile ----------------------------------------------------------------------------

SynchronizeProfile::SynchronizeProfile() {
    lastSyncTime_.SetName(kSyncTimeName);
}

SynchronizeProfile::SynchronizeProfile(const SynchronizeProfile& other) : YProfileData(other) {
    // CopyState carries over only the value of the time, so its stored name must be set here as
    // well.
    lastSyncTime_.SetName(kSyncTimeName);
    CopyState(other);
    if (other.checkpoint_) {
        // The checkpoint is copied by its state alone, so a copy never shares it with its source
        // and a checkpoint holds none of its own.
        checkpoint_ = std::make_unique<SynchronizeProfile>();
        checkpoint_->CopyState(*other.checkpoint_);
    }
}

SynchronizeProfile& SynchronizeProfile::operator=(const SynchronizeProfile& other) {
    if (&other == this) {
        return *this;
    }
    CopyState(other);
    if (checkpoint_ && other.checkpoint_) {
        checkpoint_->CopyState(*other.checkpoint_);
    }
    return *this;
}

SynchronizeProfile::~SynchronizeProfile() = default;

void SynchronizeProfile::CopyState(const SynchronizeProfile& other) {
    SetName(other.GetName());
    lastSyncTime_.SetValue(other.lastSyncTime_.GetValue());
    programValues_ = other.programValues_;
    incomplete_ = other.incomplete_;
    CopySyncList(tasks, other.tasks);
}

bool SynchronizeProfile::Load(YProfileKey* key, const YUnicodeString& name) {
    SetName(name);
    // Everything is reset before the first read, so loading again into a used profile mixes in no
    // old tasks and lifts an earlier block on saving.
    programValues_ = {-1, -1};
    incomplete_ = false;
    tasks.RemoveAll();
    // Zero is the default and stands for "no time stored"; ReadLastSyncTime relies on it to decide
    // whether to look for the older value.
    lastSyncTime_.Init(key, platform::FILETIME{0, 0});
    if (key) {
        ReadLastSyncTime(*key);
    }
    // A null key skips the loop, yet the checkpoint below is still taken of the empty profile.
    for (int index = 0; key; ++index) {
        SynchronizeTask task;
        if (!ReadTask(*key, index, task)) {
            break;
        }
        if (task.sources.IsEmpty() || task.targets.IsEmpty()) {
            // The tasks from here on stay unread; Save refuses to write over them.
            incomplete_ = true;
            // Returns before Checkpoint, so a checkpoint from earlier stays as it was. With tasks
            // 0 and 1 complete and task 2 lacking a target, tasks holds two entries here.
            return false;
        }
        tasks.Add(task);
    }
    Checkpoint();
    return !tasks.IsEmpty();
}

void SynchronizeProfile::ReadLastSyncTime(YProfileKey& key) {
    // A time already loaded under the newer name wins over the older one.
    if (platform::FileTimeValue(lastSyncTime_.GetValue()) != 0) {
        return;
    }
    platform::SYSTEMTIME local{};
    platform::DWORD size = sizeof(local);
    platform::FILETIME localTime{};
    platform::FILETIME utc{};
    // The conversion runs from SYSTEMTIME to local FILETIME to UTC; when any step fails, the time
    // stays zero.
    if (key.GetBinary(kSyncOlderTimeName, &local, size) &&
        platform::SystemTimeToFileTime(&local, &localTime) &&
        LocalTimeToUtc(nullptr, localTime, utc, -1)) {
        lastSyncTime_.SetValue(utc);
    }
}

bool SynchronizeProfile::ReadTask(YProfileKey& key, int index, SynchronizeTask& task) {
    const YUnicodeString prefix = SyncTaskPrefix(index);
    platform::DWORD type = 0;
    // A missing name or type ends the loop in Load, so with Task[0] and Task[2] but no Task[1]
    // only task 0 is read.
    if (!key.GetString(prefix + u".Name", task.name) || !key.GetDword(prefix + u".Type", type)) {
        return false;
    }
    task.type = static_cast<std::int32_t>(type);
    // The result is ignored on purpose: a missing flag leaves the default, false, whereas a
    // missing ".Recurse" below ends the source list.
    ReadSyncFlag(key, prefix + u".MasterOverwrites", task.masterOverwrites);
    for (int j = 0;; ++j) {
        const YUnicodeString source = SyncSourcePrefix(prefix, j);
        // A fresh entry for each pass means that a partly read one is dropped. If Source[1] lacks
        // its path, the list ends with Source[0], even when Source[2] is stored.
        SynchronizeSource read;
        if (!key.GetString(source + u".Session", read.session) ||
            !key.GetString(source + u".Path", read.path) ||
            !ReadSyncFlag(key, source + u".Recurse", read.recurse)) {
            break;
        }
        task.sources.Add(read);
    }
    for (int j = 0;; ++j) {
        const YUnicodeString target = SyncTargetPrefix(prefix, j);
        SynchronizeTarget read;
        if (!key.GetString(target + u".Session", read.session) ||
            !key.GetString(target + u".Path", read.path)) {
            break;
        }
        task.targets.Add(read);
    }
    return true;
}

bool SynchronizeProfile::WriteTask(YProfileKey& key, int index, const SynchronizeTask& task) {
    const YUnicodeString prefix = SyncTaskPrefix(index);
    bool written = key.SetString(prefix + u".Name", task.name);
    // The write stands before "&& written", so an earlier failure never skips it; the remaining
    // values are still written and the result stays false.
    written = key.SetDword(prefix + u".Type", static_cast<platform::DWORD>(task.type)) && written;
    written = key.SetDword(prefix + u".MasterOverwrites", task.masterOverwrites ? 1 : 0) && written;
    for (int j = 0; j < task.sources.GetSize(); ++j) {
        const YUnicodeString source = SyncSourcePrefix(prefix, j);
        const SynchronizeSource& item = task.sources[j];
        written = key.SetString(source + u".Session", item.session) && written;
        written = key.SetString(source + u".Path", item.path) && written;
        written = key.SetDword(source + u".Recurse", item.recurse ? 1 : 0) && written;
    }
    for (int j = 0; j < task.targets.GetSize(); ++j) {
        const YUnicodeString target = SyncTargetPrefix(prefix, j);
        written = key.SetString(target + u".Session", task.targets[j].session) && written;
        written = key.SetString(target + u".Path", task.targets[j].path) && written;
    }
    return written;
}

bool SynchronizeProfile::Save(YProfileKey* key, bool) {
    bool saved = false;
    if (key && !incomplete_) {
        // The names are gathered first and deleted afterwards, so the key does not change under
        // the iterator. Without the deletion, a profile cut from three tasks to one would leave
        // Task[1] and Task[2] stored, and the next load would bring them back.
        std::vector<YUnicodeString> stale;
        YProfileKeyIterator values(*key, true);
        YUnicodeString name;
        while (values.Next(name)) {
            if (IsSyncProfileValue(name)) {
                stale.push_back(name);
            }
        }
        saved = true;
        for (const YUnicodeString& value : stale) {
            saved = key->DeleteValue(value) && saved;
        }
        // Forced, because a time converted from the older value must now be stored under the new
        // name: the older value was deleted just above.
        saved = lastSyncTime_.Save(key, true) && saved;
        for (int i = 0; i < tasks.GetSize(); ++i) {
            saved = WriteTask(*key, i, tasks[i]) && saved;
        }
    }
    // Refreshes an existing checkpoint only; Save does not create one.
    if (checkpoint_) {
        checkpoint_->CopyState(*this);
    }
    return saved;
}

bool SynchronizeProfile::IsModified() const {
    if (!checkpoint_) {
        return true;
    }
    // The arrays and lists are compared by content, so a change that is later undone by hand
    // counts as unmodified again.
    return programValues_ != checkpoint_->programValues_ ||
           !SyncListsEqual(tasks, checkpoint_->tasks);
}

void SynchronizeProfile::Checkpoint() {
    // The copy is completed before it replaces the old checkpoint, which therefore survives if
    // copying throws.
    auto copy = std::make_unique<SynchronizeProfile>();
    copy->CopyState(*this);
    checkpoint_ = std::move(copy);
}

// The checkpoint stays in place, so a second rollback returns to the same state; without one
// nothing changes.
void SynchronizeProfile::Rollback() {
    if (checkpoint_) {
        CopyState(*checkpoint_);
    }
}

void SynchronizeProfile::ApplyDelta(const YProfileData* source) {
    // The cast gives null both for a null source and for another type of profile data, and either
    // is ignored.
    if (const auto* other = dynamic_cast<const SynchronizeProfile*>(source)) {
        *this = *other;
    }
}

int SynchronizeProfile::GetSyncDirection() const {
    if (tasks.IsEmpty() || tasks[0].sources.IsEmpty()) {
        return 0;
    }
    const SynchronizeTask& first = tasks[0];
    // The type is tested first and overrides the rest. With type 0, an empty session and
    // masterOverwrites set, the result is 3; with a named session and the flag off it is 1.
    if (first.type != 0) {
        return 2;
    }
    if (first.sources[0].session.IsEmpty()) {
        return first.masterOverwrites ? 3 : 0;
    }
    return first.masterOverwrites ? 4 : 1;
}
