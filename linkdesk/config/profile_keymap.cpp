// ProfileKeymap: the session key map as a stored option.
#include "linkdesk/config/profile_keymap.h"

#include <algorithm>
#include <cstdint>

#include "platform/text.h"
#include "profile/profile_store.h"

namespace {

// Converts a key map to and from one binary value and tracks whether it has changed since it was
// last read or checkpointed. Init reads the value and hands it to Decode, which walks the bytes
// with the reader class; Save does the reverse through Encode. The checkpoint is a second map of
// the same type, and comparing against it, together with the inherited modified flag, decides
// whether Save writes. The writing helpers and the reader have to agree on byte order, mark and
// terminator, so a change to one needs the same change in the other.
constexpr unsigned char kProfileKeymapUtf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr std::u16string_view kProfileKeymapVersionSuffix = u" v2";

// Shifts out the highest byte first, so 258 becomes 00 00 01 02 whatever the byte order of the
// machine.
void ProfileKeymapPutNumber(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// The mark is written even for an empty text, which therefore takes 4 bytes: EF BB BF 00. String()
// needs it to tell UTF-8 from the ANSI code page.
void ProfileKeymapPutString(std::string& out, std::u16string_view text) {
    out.append(reinterpret_cast<const char*>(kProfileKeymapUtf8Mark),
               sizeof(kProfileKeymapUtf8Mark));
    out += platform::FromUtf16(text, platform::CP_UTF8);
    out.push_back('\0');
}

// Reads the stored form from the front of a byte range.
class ProfileKeymapReader {
public:
    // Borrows the bytes, which have to outlive the reader.
    ProfileKeymapReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    // Cannot wrap below zero as long as position_ stays at or below size_, which Number() leaves
    // to its caller.
    std::size_t Remaining() const { return size_ - position_; }

    // Does not check the range: the caller first makes sure that Remaining() is at least 4.
    std::uint32_t Number() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = (value << 8) | data_[position_++];
        }
        return value;
    }

    // Up to its 0 byte or the end; UTF-8 after the mark, else the ANSI code page.
    std::u16string String() {
        // At the end of the data the loop does not run and the result is an empty string. A string
        // without its 0 byte is taken as far as it goes.
        const std::size_t start = position_;
        while (position_ < size_ && data_[position_] != 0) {
            ++position_;
        }
        std::string_view bytes(reinterpret_cast<const char*>(data_ + start), position_ - start);
        if (position_ < size_) {
            ++position_;  // the 0 byte
        }
        const std::string_view mark(reinterpret_cast<const char*>(kProfileKeymapUtf8Mark),
                                    sizeof(kProfileKeymapUtf8Mark));
        if (bytes.starts_with(mark)) {
            bytes.remove_prefix(mark.size());
            return platform::ToUtf16(bytes, platform::CP_UTF8);
        }
        return platform::ToUtf16(bytes, platform::CP_ACP);
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace

ProfileKeymap::ProfileKeymap() = default;

// The checkpoint is not copied, so a checkpoint never holds a further checkpoint.
ProfileKeymap::ProfileKeymap(const ProfileKeymap& other) : YProfileData(other), Keymap(other) {}

ProfileKeymap& ProfileKeymap::operator=(const ProfileKeymap& other) {
    if (this != &other) {
        // Leaves checkpoint_ alone, so after an assignment the map is still compared with its own
        // earlier state.
        YProfileData::operator=(other);
        Keymap::operator=(other);
    }
    return *this;
}

ProfileKeymap::~ProfileKeymap() = default;

bool ProfileKeymap::Init(YProfileKey* key, const char16_t* name) {
    SetName(name);
    for (int keyIndex = 0; keyIndex < kKeyCount; ++keyIndex) {
        SetKeyCode(keyIndex, kFunctionNone);
    }
    if (key != nullptr) {
        std::string buffer(kMaxStoredSize, '\0');
        platform::DWORD size = kMaxStoredSize;
        bool read = key->GetBinary(GetName(), buffer.data(), size);
        const std::u16string_view fullName(name != nullptr ? name : u"");
        // The older name is the part before the suffix: "Keymap v2" has it at position 6, which
        // gives "Keymap". A name without the suffix gets no second attempt.
        const std::size_t suffix = fullName.find(kProfileKeymapVersionSuffix);
        if (!read && suffix != std::u16string_view::npos) {
            const std::u16string olderName(fullName.substr(0, suffix));
            // The size is passed by reference and the first call may have changed it, so the full
            // capacity is set again.
            size = kMaxStoredSize;
            read = key->GetBinary(olderName.c_str(), buffer.data(), size);
        }
        if (read) {
            // Keeps Decode inside the buffer even if the reported size is larger than the buffer.
            const std::size_t length = std::min<std::size_t>(size, kMaxStoredSize);
            if (!Decode(reinterpret_cast<const unsigned char*>(buffer.data()), length)) {
                // Cut short: what was read stays, without a checkpoint (so it counts as
                // modified). Only a value too short for its count is a failure.
                checkpoint_.reset();
                return length >= 4;
            }
        }
    }
    // Reached for a complete value, for no stored value and for a null key; in the last two cases
    // the checkpoint is an empty map, and an unforced Save writes nothing until something changes.
    SetModified(false);
    checkpoint_ = std::make_unique<ProfileKeymap>(*this);
    return true;
}

bool ProfileKeymap::Decode(const unsigned char* data, std::size_t size) {
    ProfileKeymapReader reader(data, size);
    if (reader.Remaining() < 4) {
        return false;
    }
    const std::uint32_t count = reader.Number();
    // The count is only an upper limit. If it says 5 but the data ends cleanly after 2 entries,
    // the loop stops and the result is true; 1 to 3 leftover bytes make it false.
    for (std::uint32_t entry = 0; entry < count && reader.Remaining() > 0; ++entry) {
        if (reader.Remaining() < 4) {
            return false;
        }
        const std::uint32_t keyIndex = reader.Number();
        // A value cut inside these strings still yields an entry, with a shortened or empty text.
        const std::u16string function = reader.String();
        const std::u16string text = reader.String();
        const int code = LookupCodeByName(function);
        // An index outside the map (a damaged or hand-made value) is skipped.
        if (code > kFunctionNone && keyIndex < static_cast<std::uint32_t>(kKeyCount)) {
            SetKeyCode(static_cast<int>(keyIndex), code);
            SetKeyValue(static_cast<int>(keyIndex), text);
        }
    }
    return true;
}

std::string ProfileKeymap::Encode(const Keymap& map) {
    // Entries are collected apart because the count that precedes them is known only after the
    // loop. A map without codes gives just the 4 bytes of a zero count.
    std::string entries;
    std::uint32_t count = 0;
    for (int keyIndex = 0; keyIndex < kKeyCount; ++keyIndex) {
        const int code = map.GetKeyCode(keyIndex);
        if (code == kFunctionNone) {
            continue;
        }
        ProfileKeymapPutNumber(entries, static_cast<std::uint32_t>(keyIndex));
        ProfileKeymapPutString(entries, LookupNameByCode(code));
        ProfileKeymapPutString(entries, map.GetKeyValue(keyIndex));
        ++count;
    }
    std::string stored;
    ProfileKeymapPutNumber(stored, count);
    return stored + entries;
}

bool ProfileKeymap::Save(YProfileKey* key, bool force) {
    if (key == nullptr) {
        return false;
    }
    // The flag matters beside the comparison: after Checkpoint() the map equals its checkpoint,
    // and only the flag still tells that there is something to write.
    if (!force && !IsModifiedFlag() && !DiffersFromCheckpoint()) {
        return true;
    }
    const std::string stored = Encode(*this);
    // Exactly 32000 bytes still pass, which matches the buffer that Init reads into.
    if (stored.size() > kMaxStoredSize) {
        return false;
    }
    return key->SetBinary(GetName(), stored.data(), static_cast<platform::DWORD>(stored.size()));
}

bool ProfileKeymap::DiffersFromCheckpoint() const {
    if (checkpoint_ == nullptr) {
        return true;
    }
    for (int keyIndex = 0; keyIndex < kKeyCount; ++keyIndex) {
        // Texts are compared even at indexes without a code, although Encode leaves those out.
        if (GetKeyCode(keyIndex) != checkpoint_->GetKeyCode(keyIndex) ||
            GetKeyValue(keyIndex) != checkpoint_->GetKeyValue(keyIndex)) {
            return true;
        }
    }
    return false;
}

bool ProfileKeymap::IsModified() const {
    return DiffersFromCheckpoint();
}

void ProfileKeymap::Checkpoint() {
    // Without a checkpoint this holds too, so the first call after a cut-short read creates one.
    if (DiffersFromCheckpoint()) {
        SetModified(true);
        checkpoint_ = std::make_unique<ProfileKeymap>(*this);
    }
}

void ProfileKeymap::Rollback() {
    if (checkpoint_ != nullptr) {
        *this = *checkpoint_;
    }
}

void ProfileKeymap::ApplyDelta(const YProfileData* source) {
    // The cast also gives null for a null source, which is then ignored.
    const auto* other = dynamic_cast<const ProfileKeymap*>(source);
    if (other != nullptr) {
        *this = *other;
    }
}

bool ProfileKeymap::Load(const std::u16string&, IReportMessageParams*) {
    return true;
}
