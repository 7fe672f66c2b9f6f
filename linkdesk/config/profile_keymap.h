// ProfileKeymap: a session's own key assignments, asked before the emulation's key map
// when a key is looked up. It is at once a stored option (the binary value "Keymap v2" of
// the session) and a Keymap.
//
// Stored form, at most 32000 bytes: a 4-byte big-endian count, then per entry a 4-byte
// big-endian key index, the function name and the text, each a string of the UTF-8
// byte-order mark EF BB BF, the UTF-8 text and a 0 byte. Entries are every index with a
// code, in ascending order. Reading takes strings without the mark in the ANSI code page
// (older versions wrote them so, under the value "Keymap"), skips indexes outside 0-4095,
// unknown function names and "NONE", and stops at a value that ends early.
//
// A map whose stored form would pass 32000 bytes is not saved: Save fails and the stored
// value stays as it was, so nothing is cut silently.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "linkdesk/keymap/keymap.h"
#include "profile/profile_data.h"

class ProfileKeymap : public YProfileData, public Keymap {
public:
    static constexpr std::size_t kMaxStoredSize = 32000;

    // An empty map without a name and without a checkpoint.
    ProfileKeymap();
    // The option's name and the codes and texts; no checkpoint and no parent.
    ProfileKeymap(const ProfileKeymap& other);
    // The option's name and the codes and texts; marks this option modified. Rollback and
    // ApplyDelta assign so.
    ProfileKeymap& operator=(const ProfileKeymap& other);
    ~ProfileKeymap() override;

    // Names the option and, with a key, reads the stored value: "Keymap v2", or when that
    // cannot be read the older "Keymap". Every code is cleared first. A value that ends
    // early (before its count, or where an entry's index should be) keeps the entries read
    // so far and leaves the map without a checkpoint, so that it counts as modified; the
    // result is false only for a value too short for its count. Otherwise the checkpoint is
    // the state read and the modified flag is clear.
    virtual bool Init(YProfileKey* key, const char16_t* name);

    // Writes the stored form under the option's name when forced, flagged or changed.
    // False when the write fails or the form would pass kMaxStoredSize. Changes neither the
    // checkpoint nor the modified flag.
    bool Save(YProfileKey* key, bool force) override;
    using Keymap::Save;
    // True when some index differs in code or text from the checkpoint (or there is none).
    bool IsModified() const override;
    // When the map differs from its checkpoint: sets the modified flag and takes a new one.
    void Checkpoint() override;
    // The checkpoint's codes and texts (nothing without a checkpoint).
    void Rollback() override;
    // The codes and texts of another ProfileKeymap; other options are ignored.
    void ApplyDelta(const YProfileData* source) override;
    YProfileData* Lookup(int) override { return this; }

    // A session key map is never read from a ".key" file: does nothing and answers true.
    bool Load(const std::u16string& path, IReportMessageParams* report) override;

    // The stored form of a map.
    static std::string Encode(const Keymap& map);
    // Reads a stored form into this map's codes and texts (codes are not cleared first);
    // false when it ends early (see Init). Entries with an index outside 0-4095, an unknown
    // function name or "NONE" are skipped.
    bool Decode(const unsigned char* data, std::size_t size);

private:
    bool DiffersFromCheckpoint() const;

    std::unique_ptr<ProfileKeymap> checkpoint_;
};
