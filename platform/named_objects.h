// Named objects of the user: the files behind named mutexes and named shared memory.
//
// A named object is the file "<kind>.<escaped name>" of the runtime folder
// (runtime_folder.h). Names are escaped so that every name maps to one plain file name
// inside the folder: letters, digits, '-', '_' and '.' stay, every other UTF-16 unit
// becomes '%' and four hex digits.
//
// Files are made exclusively with mode 0600 (prepared under a temporary name, then linked
// into place, so nobody sees one half made) and opened only when they are regular files of
// the user with mode exactly 0600, never through a link; anything else is refused with
// ERROR_ACCESS_DENIED.
//
// Lifetime: every process that holds an object keeps a read lock on byte 0 of its file
// (an open-file-description lock). The last holder to close turns it into a write lock,
// which only succeeds when no one else holds the file, and removes the name; an opener waits
// at most a second for a holder that is removing it (ERROR_BUSY after). A file that
// nobody holds (its last holder died) is stale: whoever finds it removes it and carries on
// as if it were not there. Bytes 1 and up are free for the kind's own locks.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/types.h"

namespace platform {

// One process's hold on a named object.
struct NamedObject {
    int descriptor = -1;  // open read-write, with the read lock on byte 0
    std::string path;
};

// The file name for a kind and a caller's name ("mutex", u"Local\\App" gives
// "mutex.Local%005CApp"). ERROR_FILENAME_EXCED_RANGE when it would be too long.
bool NamedObjectFileName(const char* kind, const char16_t* name, std::string* fileName,
                         DWORD* error);

// Opens the object of that kind and name, or (with `create`) makes it when no process holds
// it: `prepare` (may be null) then readies the new file before it becomes visible, and
// returns false with the last error set to abandon the creation. `existed` tells whether
// the object was opened rather than made. Returns ERROR_SUCCESS, ERROR_FILE_NOT_FOUND
// (missing, without `create`), ERROR_ACCESS_DENIED (not the user's own object) or the
// system's error.
DWORD OpenNamedObject(const char* kind, const char16_t* name, bool create,
                      const std::function<bool(int descriptor)>& prepare, NamedObject* object,
                      bool* existed);

// Gives up the hold: the last holder removes the name. Safe on an object never opened.
void CloseNamedObject(NamedObject* object);

// Takes (F_RDLCK, F_WRLCK) or drops (F_UNLCK) an open-file-description lock on one byte;
// with `wait`, waits for it. False (errno set) when it is held elsewhere.
bool LockObjectByte(int descriptor, off_t offset, short type, bool wait);

}  // namespace platform
