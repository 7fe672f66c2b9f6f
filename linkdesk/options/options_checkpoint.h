// OptionsCheckpoint: what the caller of an options dialog takes before opening it, so that
// Cancel after edits on any page leaves every record the dialog edits as it was (the global
// configuration with its colour schemes, a session with its terminal and transfer settings,
// firewalls, key maps). Each record is checkpointed when the object is made; Rollback
// returns each one to that point, so that saving them afterwards writes nothing new.
#pragma once

#include <initializer_list>
#include <vector>

class YProfileData;

class OptionsCheckpoint {
public:
    // Checkpoints each record; null entries are skipped. The records outlive this object.
    explicit OptionsCheckpoint(std::initializer_list<YProfileData*> records);

    // Whether any record changed since the checkpoint.
    bool IsModified() const;
    // Every record back to the checkpoint.
    void Rollback();

private:
    std::vector<YProfileData*> records_;
};
