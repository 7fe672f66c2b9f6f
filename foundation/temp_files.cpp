// Temporary files: GetTempFolder, MakeTempFileName, YFile::CreateTempFile and
// YFile::CreateUniqueFile (see temp_files.h and file.h).
#include "foundation/temp_files.h"

#include "foundation/file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/temp_path.h"

YUnicodeString GetTempFolder() {
    // Asked for its size first, so that a long $TMPDIR is not cut.
    const platform::DWORD needed = platform::GetTempPathW(0, nullptr);
    YUnicodeString folder;
    char16_t* buffer = folder.GetBuffer(static_cast<int>(needed));
    const platform::DWORD length = platform::GetTempPathW(needed, buffer);
    folder.ReleaseBuffer(length < needed ? static_cast<int>(length) : 0);
    return folder;
}

YUnicodeString MakeTempFileName(const YUnicodeString& base, platform::DWORD number) {
    YUnicodeString name;
    name.Format(u"%1%2!X!.tmp", base, number);
    return name;
}

bool YFile::CreateUniqueFile(const YUnicodeString& folder, const YUnicodeString& prefix,
                             platform::DWORD start, YUnicodeString& name) {
    const YUnicodeString base = CombinePath(folder, prefix);
    // The counter runs until a name is free; wrapping round to the start means every
    // name is taken.
    platform::DWORD number = start == 0 ? 1 : start;
    do {
        name = MakeTempFileName(base, number);
        if (Open(name, platform::GENERIC_READ | platform::GENERIC_WRITE, platform::CREATE_NEW)) {
            return true;
        }
        if (platform::GetLastError() != platform::ERROR_FILE_EXISTS) {
            return false;
        }
        ++number;
        if (number == 0) {
            number = 1;
        }
    } while (number != (start == 0 ? 1 : start));
    return false;
}

bool YFile::CreateTempFile(const YUnicodeString* folder, const YUnicodeString& prefix,
                           platform::DWORD number, YUnicodeString& path) {
    const YUnicodeString place = folder != nullptr ? *folder : GetTempFolder();
    if (number == 0) {
        return CreateUniqueFile(place, prefix, 0, path);
    }
    path = MakeTempFileName(CombinePath(place, prefix), number);
    return Open(path, platform::GENERIC_READ | platform::GENERIC_WRITE, platform::CREATE_NEW);
}
