// Older configurations of the maker's programs: which registry root holds them
// (FindLegacyMakerRoot), and how a stored path is re-pointed into the new configuration
// (PathMigration, MigratePath).
#pragma once

#include "foundation/strings.h"
#include "platform/registry/registry.h"

// The first of HKCU and HKLM "SOFTWARE\Yorlith", then HKCU and HKLM
// "SOFTWARE\Yorlith Systems", that opens for reading; HKCU "SOFTWARE\Yorlith" when none
// does.
void FindLegacyMakerRoot(platform::HKEY& hive, YUnicodeString& path);

// Paths under firstOld are re-pointed to firstNew; paths under secondOld are re-pointed to
// secondNew and the file or folder they name is copied there.
struct PathMigration {
    YUnicodeString firstOld;
    YUnicodeString firstNew;
    YUnicodeString secondOld;
    YUnicodeString secondNew;
};

// An old folder matches only as a whole leading part of the path ("/old" matches "/old"
// and "/old/x", not "/older/x"), without regard to case, and is replaced once.
//   - Under the first old folder: the re-pointed path, or empty when the path does not
//     exist. Nothing is copied.
//   - Under the second old folder: empty when the path does not exist. Otherwise the new
//     path N is made: an existing N is moved aside to N + ".bak" (replacing an older one),
//     a folder is copied as a tree (no file overwritten), a file is copied over N. When
//     the copy fails the result is the old path, which exists, and a moved-aside N is put
//     back when nothing took its place.
//   - Otherwise the path unchanged.
YUnicodeString MigratePath(const PathMigration& migration, const YUnicodeString& path);
