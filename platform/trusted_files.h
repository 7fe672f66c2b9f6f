// The files and folders that the user's own data is kept in (the registry's hives, the
// machine SID, the runtime folder, private files): checked before use, so that another
// user can neither have planted them nor change them, and opened without blocking, so that
// a FIFO planted at a name cannot hold the program.
//
// A trusted file or folder is of the kind expected (a regular file or a folder; a link is
// never followed at the checked name), belongs to the effective user (or to root, where a
// rule allows it: root may change anything of the user's anyway), and has none of the
// rule's forbidden mode bits, by default the bits that let group or others write it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "platform/types.h"

namespace platform {

struct TrustRule {
    mode_t type = S_IFREG;           // S_IFREG or S_IFDIR
    mode_t forbiddenModeBits = 022;  // none of these may be set
    bool rootMayOwn = false;         // root's as well as the effective user's
};

// A file or folder that only the user may have made or change.
inline constexpr TrustRule kUsersOwnFile{S_IFREG, 022, false};
inline constexpr TrustRule kUsersOwnFolder{S_IFDIR, 022, false};

// Whether `path` is an absolute path of an existing folder (links followed) that the
// effective user owns or may write: the test a folder named by settings or by another
// program must pass before the user's configuration is kept there.
bool IsFolderOfUser(const std::string& path);

// Whether a file's status meets the rule.
bool MeetsTrustRule(const struct stat& status, const TrustRule& rule);

// Checks the file or folder at `path` itself (a link there is refused, not followed):
// ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when a folder above is missing
// too), ERROR_ACCESS_DENIED when it breaks the rule, or the system's error.
DWORD CheckTrustedPath(const std::string& path, const TrustRule& rule);

// Opens the file at `path` with `flags` (O_RDONLY, O_RDWR | O_CREAT, ...; O_NOFOLLOW,
// O_NONBLOCK and O_CLOEXEC are added, a created file gets mode 0600) and keeps it only when
// it meets the rule; `status` (may be null) gets its status. The open does not block and
// the descriptor returned is a blocking one. -1 with `error` on failure: a missing file as
// for CheckTrustedPath, ERROR_ACCESS_DENIED for a link, a FIFO, a socket or a device at the
// name (which the open itself may refuse) or a file that breaks the rule, else the
// system's error.
int OpenTrustedFile(const std::string& path, int flags, const TrustRule& rule, DWORD& error,
                    struct stat* status = nullptr);

// Makes a descriptor opened with O_NONBLOCK block again, keeping its other status flags;
// false with errno set when it fails.
bool ClearNonBlocking(int descriptor);

}  // namespace platform
