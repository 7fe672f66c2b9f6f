// The blob option: its data, its snapshot and its stored value.
#include "linkdesk/values/profile_blob.h"

#include <cstring>
#include <new>

#include "profile/profile_store.h"

// Keeps a binary option beside a snapshot of its last settled state, which serves both to detect
// changes and to roll back. Loading, saving and checkpoints renew the snapshot; Save compares
// against it to choose between writing, deleting and doing nothing.
YProfileBlob::YProfileBlob(const YProfileBlob& other) : YProfileData(other) {
    SetData(other.length_, other.data_.get());
    if (other.snapshot_) {
        snapshot_ = std::make_unique<YProfileBlob>(*other.snapshot_);
    }
}

YProfileBlob::~YProfileBlob() = default;

bool YProfileBlob::SetData(platform::DWORD length, const void* source) {
    // The old block goes first, so the source must not point into it. The length is set only once
    // the new block exists, so a nonzero length implies data.
    data_.reset();
    length_ = 0;
    if (length == 0) {
        return true;
    }
    data_.reset(new (std::nothrow) unsigned char[length]);
    if (!data_) {
        return false;
    }
    length_ = length;
    if (source) {
        std::memcpy(data_.get(), source, length);
    } else {
        std::memset(data_.get(), 0, length);
    }
    return true;
}

bool YProfileBlob::Assign(const YProfileBlob& other) {
    // Without this, SetData would free the block it is about to copy.
    if (&other == this) {
        return true;
    }
    if (other.snapshot_) {
        snapshot_ = std::make_unique<YProfileBlob>(*other.snapshot_);
    }
    YProfileData::operator=(other);
    return SetData(other.length_, other.data_.get());
}

void YProfileBlob::TakeSnapshot() {
    auto copy = std::make_unique<YProfileBlob>(*this);
    // A snapshot holds none of its own. Otherwise the chain would grow with each call, and Assign
    // in Rollback would replace the snapshot while reading from it.
    copy->snapshot_.reset();
    snapshot_ = std::move(copy);
}

bool YProfileBlob::IsModified() const {
    if (!snapshot_) {
        return length_ != 0;
    }
    // Lengths are compared first, so memcmp stays inside both blocks and is skipped for empty
    // ones.
    return length_ != snapshot_->length_ ||
           (length_ != 0 && std::memcmp(data_.get(), snapshot_->data_.get(), length_) != 0);
}

bool YProfileBlob::Save(YProfileKey* key, bool force) {
    const bool changed = IsModifiedFlag() || IsModified();
    if (length_ != 0 && (force || changed)) {
        const bool written =
            key ? FinishSave(key->SetBinary(GetName(), data_.get(), length_)) : FinishSave(false);
        TakeSnapshot();
        return written;
    }
    if (length_ == 0 && changed) {
        // Emptied: the stored value goes, or it would come back at the next load.
        platform::DWORD stored = 0;
        // A value that is already absent counts as deleted; a null key counts as failure.
        const bool deleted =
            key && (!key->GetBinary(GetName(), nullptr, stored) || key->DeleteValue(GetName()));
        FinishSave(deleted);
        TakeSnapshot();
        return deleted;
    }
    return true;
}

void YProfileBlob::Checkpoint() {
    // The new snapshot hides the change from IsModified, so the flag must carry it to the next
    // Save.
    if (IsModified()) {
        SetModified(true);
    }
    TakeSnapshot();
}

void YProfileBlob::Rollback() {
    if (snapshot_) {
        Assign(*snapshot_);
    } else {
        SetData(0, nullptr);
    }
}

void YProfileBlob::ApplyDelta(const YProfileData* source) {
    if (const auto* blob = dynamic_cast<const YProfileBlob*>(source)) {
        Assign(*blob);
    }
}

bool YProfileBlob::LoadIfPresent(YProfileKey* key) {
    platform::DWORD size = 0;
    // Returns before Init, which would empty the blob, so an absent value leaves the current data
    // alone.
    if (!key || !key->GetBinary(GetName(), nullptr, size)) {
        return false;
    }
    return Init(key, GetName());
}

bool YProfileBlob::Init(YProfileKey* key, const char16_t* name) {
    SetName(name);
    if (!key) {
        return true;
    }
    SetData(0, nullptr);
    platform::DWORD size = 0;
    if (!key->GetBinary(GetName(), nullptr, size) || size == 0 || !SetData(size, nullptr)) {
        return false;
    }
    platform::DWORD read = size;
    // A value whose size changed between the two reads is refused: 12 bytes read into a block of
    // 16 would leave 4 stray zeros.
    const bool loaded = key->GetBinary(GetName(), data_.get(), read) && read == size;
    if (!loaded) {
        SetData(0, nullptr);
    }
    TakeSnapshot();
    return loaded;
}
