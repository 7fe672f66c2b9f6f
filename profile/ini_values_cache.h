// The values files this process has read, kept so that a key object that reads a file again
// takes its values from memory: on start the global options are read by several key objects
// one after another, and the file is read once.
//
// A kept copy holds while the file is as it was when it was read: the same file (volume and
// index, so a file replaced by a rename is another one), the same size and the same last
// write time, as a status taken before the read shows them. A file last written within a
// moment of being read is not kept, since a change within the same tick of a file system's
// clock would leave its time as it was. A save through any key object of the process
// forgets the file's copy. The last few files read are kept; thread-safe.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

#include "foundation/file.h"
#include "foundation/strings.h"
#include "profile/ini_values_file.h"

class YIniValuesCache {
public:
    // The process's cache.
    static YIniValuesCache& Process();

    // A copy of the values kept for the values file at that path, when the status taken of
    // it now shows the file as it was read; null otherwise.
    std::unique_ptr<YIniFileValues> Find(const YUnicodeString& file, const YFileStatus& status);
    // Keeps a copy of the values read from the file, whose status was taken before the read.
    void Keep(const YUnicodeString& file, const YFileStatus& status, const YIniFileValues& values);
    // Forgets the file's values (it was written).
    void Forget(const YUnicodeString& file);

private:
    // What tells one state of a file from another.
    struct Identity {
        std::uint64_t volume = 0;
        std::uint64_t index = 0;
        std::uint64_t size = 0;
        std::uint64_t lastWrite = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Entry {
        YUnicodeString file;
        Identity identity;
        std::unique_ptr<YIniFileValues> values;
    };

    static Identity IdentityOf(const YFileStatus& status);

    std::mutex lock_;
    std::list<Entry> entries_;  // the most recently kept first
};
