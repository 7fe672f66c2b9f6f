// The log of renamed sessions and folders.
#include "linkdesk/connect/session_renames.h"

#include <mutex>

#include "foundation/strings.h"

namespace {

// Holds the renames in a list that only grows, under one mutex, and rewrites paths from it. A
// reader keeps the number from LatestSessionRename, passes it to SessionRenamesSince later and
// gives the result to RenamedSessionPath.
struct RenameLog {
    std::mutex lock;
    std::vector<SessionRename> entries;  // entry i has sequence number i + 1
};

RenameLog& Log() {
    static RenameLog log;
    return log;
}

// Whether `path` is `prefix` or lies below it, without regard to case.
bool StartsWithPath(const std::u16string& path, const std::u16string& prefix) {
    if (path.size() < prefix.size()) {
        return false;
    }
    const std::u16string_view start(path.data(), prefix.size());
    if (ToYUnicodeString(start).CompareNoCase(ToYUnicodeString(prefix)) != 0) {
        return false;
    }
    // The prefix must end at a separator: "Work" covers "Work\\A" but not "Work2".
    return path.size() == prefix.size() || path[prefix.size()] == u'\\';
}

}  // namespace

void RecordSessionRename(const std::u16string& oldPath, const std::u16string& newPath) {
    RenameLog& log = Log();
    const std::lock_guard guard(log.lock);
    log.entries.push_back(SessionRename{oldPath, newPath});
}

std::uint64_t LatestSessionRename() {
    RenameLog& log = Log();
    const std::lock_guard guard(log.lock);
    return log.entries.size();
}

std::vector<SessionRename> SessionRenamesSince(std::uint64_t seen) {
    RenameLog& log = Log();
    const std::lock_guard guard(log.lock);
    if (seen >= log.entries.size()) {
        return {};
    }
    // With 5 entries and 3 seen, this copies indexes 3 and 4, numbers 4 and 5. The copy stays
    // valid when the log grows.
    return std::vector<SessionRename>(log.entries.begin() + static_cast<std::ptrdiff_t>(seen),
                                      log.entries.end());
}

std::u16string RenamedSessionPath(std::u16string path, const std::vector<SessionRename>& renames) {
    for (const SessionRename& rename : renames) {
        if (!rename.oldPath.empty() && StartsWithPath(path, rename.oldPath)) {
            // Later renames see the result of earlier ones: A to B, then B to C, takes "A\\x" to
            // "C\\x".
            path = rename.newPath + path.substr(rename.oldPath.size());
        }
    }
    return path;
}
