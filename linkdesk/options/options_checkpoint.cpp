// The checkpoint over every record an options dialog edits.
#include "linkdesk/options/options_checkpoint.h"

#include <algorithm>

#include "profile/profile_data.h"

// Keeps the non-null records in the order given, each checkpointed on entry, so IsModified and
// Rollback both measure against the moment of construction; with no records kept, IsModified is
// false and Rollback does nothing.
OptionsCheckpoint::OptionsCheckpoint(std::initializer_list<YProfileData*> records) {
    for (YProfileData* record : records) {
        if (record != nullptr) {
            record->Checkpoint();
            records_.push_back(record);
        }
    }
}

bool OptionsCheckpoint::IsModified() const {
    return std::any_of(records_.begin(), records_.end(),
                       [](const YProfileData* record) { return record->IsModified(); });
}

void OptionsCheckpoint::Rollback() {
    for (YProfileData* record : records_) {
        record->Rollback();
    }
}
