// Files: the platform's file calls over POSIX descriptors.
//
// Paths are native POSIX paths given as UTF-16 and passed to the system as UTF-8. A file
// handle names a kernel object that holds the open descriptor (opened close-on-exec), so a
// mapping can be made of it (platform/file_mapping.h) and CloseHandle closes it.
//
// Share modes. Within the process they are enforced as the platform does: an open that
// reads or writes the file's data, or asks DELETE, fails with ERROR_SHARING_VIOLATION when
// another open of the same file (same device and inode) does not share that access, or
// when this open does not share an access that another open holds. Opens without data
// access (0, for a query) take part in no check. Between processes the share mode is an
// advisory lock taken without waiting: an open that shares neither reading nor writing
// holds an exclusive flock, any other open with data access a shared one; a conflict is
// ERROR_SHARING_VIOLATION too. Another program that takes no locks is not held back.
//
// Creation dispositions: CREATE_NEW fails with ERROR_FILE_EXISTS when the file exists;
// CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file with the last error
// ERROR_ALREADY_EXISTS (else 0); OPEN_EXISTING and TRUNCATE_EXISTING fail with
// ERROR_FILE_NOT_FOUND, or ERROR_PATH_NOT_FOUND when a folder of the path is missing. The
// share check comes before any truncation, so a refused open changes nothing.
//
// Security: a file or folder created with a security descriptor gets the mode that
// FileModeFromSecurityAttributes gives, set after the creation so that the umask cannot
// change it; without a descriptor the default mode under the umask applies. Opening an
// existing file ignores the descriptor. FILE_ATTRIBUTE_READONLY on a created file clears
// its write bits (the handle itself stays writable).
//
// Folders open only with FILE_FLAG_BACKUP_SEMANTICS (ERROR_ACCESS_DENIED otherwise).
// A folder opened for writing opens when the effective user may create and delete entries
// in it (ERROR_ACCESS_DENIED otherwise); its handle reads, it writes no data.
// FIFOs and sockets never open (ERROR_ACCESS_DENIED), and no open waits: neither for a
// FIFO's other end nor for a device (a serial line's carrier); a device's handle then
// reads and writes blocking, as a file's does.
// FILE_FLAG_DELETE_ON_CLOSE removes the file when its last handle closes.
//
// Transfers on a handle are synchronous and serialised. ReadFile and WriteFile move all
// the bytes asked for unless the end of the file or an error comes first. With an
// OVERLAPPED they work at its offset and then leave the file pointer after the bytes
// moved, as a synchronous handle does on the platform; a read at or past the end then
// fails with ERROR_HANDLE_EOF, where a read at the file pointer succeeds with 0 bytes.
// The offset 0xFFFFFFFF:0xFFFFFFFF writes at the end of the file. A handle opened with
// FILE_APPEND_DATA as its only kind of writing writes every byte at the end.
#pragma once

#include "platform/handles.h"
#include "platform/security.h"
#include "platform/security_attributes.h"
#include "platform/types.h"

namespace platform {

// The access rights of CreateFileW (GENERIC_READ, GENERIC_WRITE, FILE_APPEND_DATA, DELETE,
// ...) are those of platform/security.h. Reading is GENERIC_READ, GENERIC_ALL or
// FILE_READ_DATA; writing GENERIC_WRITE, GENERIC_ALL, FILE_WRITE_DATA or FILE_APPEND_DATA.

// Share modes.
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

// Creation dispositions.
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

// File attributes and flags.
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
constexpr DWORD FILE_FLAG_BACKUP_SEMANTICS = 0x02000000;
constexpr DWORD FILE_FLAG_DELETE_ON_CLOSE = 0x04000000;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Move methods of SetFilePointerEx.
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;

// A signed 64-bit value that can also be taken as two 32-bit halves.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};
static_assert(sizeof(LARGE_INTEGER) == 8);

// The position of a transfer; only Offset and OffsetHigh are read by the file calls.
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};

// What GetFileInformationByHandle tells of an open file. Attributes: DIRECTORY for a
// folder, READONLY when the mode has no write bit, HIDDEN when the name starts with '.',
// NORMAL when none of these applies. The creation time is the birth time where the file
// system keeps one, else the time of the last status change. The volume serial number is
// the low half of the device number, the file index the inode.
struct BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
};
static_assert(sizeof(BY_HANDLE_FILE_INFORMATION) == 52);

// Opens or creates a file (see above). INVALID_HANDLE_VALUE on failure, with the last
// error. The template handle is not supported and must be null.
HANDLE CreateFileW(const char16_t* path, DWORD desiredAccess, DWORD shareMode,
                   const SECURITY_ATTRIBUTES* securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);

BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead,
              OVERLAPPED* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten,
               OVERLAPPED* overlapped);

// Moves the file pointer; newPosition may be null. A position before the start fails with
// ERROR_NEGATIVE_SEEK and leaves the pointer where it was.
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition,
                      DWORD moveMethod);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);

// Sets the last access and last write times (null leaves one unchanged). The creation
// time cannot be set here and is ignored.
BOOL SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime);

BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* information);

// Writes the file's data and metadata to the device.
BOOL FlushFileBuffers(HANDLE file);

// Removes a file. A folder gives ERROR_ACCESS_DENIED; a file that an open of this process
// does not share for deletion gives ERROR_SHARING_VIOLATION.
BOOL DeleteFileW(const char16_t* path);

// Removes an empty folder. A path that does not exist gives ERROR_FILE_NOT_FOUND
// (ERROR_PATH_NOT_FOUND when its folder is missing too), a file or a link ERROR_DIRECTORY
// (a link is never followed), a folder with entries ERROR_DIR_NOT_EMPTY.
BOOL RemoveDirectoryW(const char16_t* path);

// Creates a folder (ERROR_ALREADY_EXISTS when the path exists); a descriptor in the
// attributes decides its mode as for files.
BOOL CreateDirectoryW(const char16_t* path, const SECURITY_ATTRIBUTES* securityAttributes);

// The attributes of a path as GetFileInformationByHandle forms them, or
// INVALID_FILE_ATTRIBUTES with the last error.
DWORD GetFileAttributesW(const char16_t* path);

}  // namespace platform
