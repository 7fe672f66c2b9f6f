// A binary option of any length ("FRW Custom Toolbar Data"), keeping a private copy of
// itself (the snapshot) as it was at the last load, save or checkpoint.
//
// It has no text and no VARIANT form. Unlike the other kinds, Rollback and ApplyDelta go
// through Assign, which copies the other blob's name and marks this one modified.
//
// Saving: a blob with data is written when forced, flagged or changed. An empty blob is
// never written; when it was emptied since the stored state (flagged, or its snapshot held
// data), Save deletes the stored value instead, so the old data does not come back at the
// next load. Rollback before any snapshot empties the blob. A block that cannot be
// allocated makes the operation fail and leaves the blob empty.
#pragma once

#include <memory>

#include "profile/profile_data.h"

class YProfileBlob : public YProfileData {
public:
    YProfileBlob() = default;
    YProfileBlob(const YProfileBlob& other);
    YProfileBlob& operator=(const YProfileBlob& other) = delete;
    ~YProfileBlob() override;

    bool Save(YProfileKey* key, bool force) override;
    // Without a snapshot: whether the blob holds data; with one: whether it differs from it.
    bool IsModified() const override;
    void Checkpoint() override;
    void Rollback() override;
    // Assign from another blob; other options are ignored.
    void ApplyDelta(const YProfileData* source) override;
    YProfileData* Lookup(int) override { return this; }

    // Loads the value when the key has it; false for a null key or an absent value.
    virtual bool LoadIfPresent(YProfileKey* key);
    // Names the option and loads it: true for a null key (nothing loaded); false, with the
    // blob empty, for an absent or empty value; otherwise the result of the read. The
    // modified flag is not touched.
    virtual bool Init(YProfileKey* key, const char16_t* name);
    virtual platform::DWORD GetLength() const { return length_; }

    const unsigned char* GetData() const { return data_.get(); }
    // A new block of `length` bytes, copied from `source` when given. False when it cannot
    // be allocated.
    bool SetData(platform::DWORD length, const void* source);
    // The other's name, data and snapshot (when it has one); marks this blob modified.
    bool Assign(const YProfileBlob& other);

private:
    void TakeSnapshot();

    platform::DWORD length_ = 0;
    std::unique_ptr<unsigned char[]> data_;
    std::unique_ptr<YProfileBlob> snapshot_;
};
