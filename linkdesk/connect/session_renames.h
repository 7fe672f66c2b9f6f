// The sessions and folders renamed in the session database by this process's connect
// dialogs, as a log that the program's windows read: a window whose tab shows a renamed
// session moves the tab to the new path, so that its next save does not bring the old name
// back. Each entry has a sequence number; a reader keeps the number it has seen and asks for
// what came after it. Paths are logical session paths ("Folder\\Session"); a folder's rename
// moves every path below it. Safe to use from every window thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SessionRename {
    std::u16string oldPath;
    std::u16string newPath;

    bool operator==(const SessionRename&) const = default;
};

// Notes a rename that the database has made.
void RecordSessionRename(const std::u16string& oldPath, const std::u16string& newPath);
// The sequence number of the latest rename (0: none yet).
std::uint64_t LatestSessionRename();
// The renames after sequence number `seen`, oldest first.
std::vector<SessionRename> SessionRenamesSince(std::uint64_t seen);
// The path after the renames, in order (names compare without regard to case); the path
// itself when none touches it.
std::u16string RenamedSessionPath(std::u16string path, const std::vector<SessionRename>& renames);
