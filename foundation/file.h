// YFile, the library's synchronous file; YFileStatus, what a path is; CombinePath.
//
// YFile opens with an explicit access, share mode, creation disposition, attributes and
// optionally a security descriptor (which decides the mode of a file it creates), reads
// and writes at the current position or at an absolute 64-bit offset, reads narrow lines,
// maps a whole file read-only, copies a file with its access list, and deletes a
// half-written file without losing the error that caused it. Failures are false (or an
// all-ones 64-bit value) with the system's last error in place; nothing is thrown.
// Paths are native POSIX paths.
#pragma once

#include <memory>

#include "foundation/strings.h"
#include "platform/files.h"
#include "platform/types.h"

class YSecurityDescriptor;

class YFile {
public:
    // The offset at which WriteAt writes at the end of the file (0xFFFFFFFF:0xFFFFFFFF).
    static constexpr platform::ULONGLONG kEndOfFile = ~platform::ULONGLONG{0};
    // What GetPosition and GetSize return when the system reports an error.
    static constexpr platform::ULONGLONG kInvalidSize = ~platform::ULONGLONG{0};

    // Closed; share mode 0 (exclusive), attributes FILE_ATTRIBUTE_NORMAL, no descriptor.
    YFile();
    // Closes the file and frees the security descriptor.
    virtual ~YFile();
    YFile(const YFile&) = delete;
    YFile& operator=(const YFile&) = delete;

    // The share mode and the flags-and-attributes value used by the three-argument Open.
    void SetShareMode(platform::DWORD shareMode) { shareMode_ = shareMode; }
    platform::DWORD GetShareMode() const { return shareMode_; }
    void SetAttributes(platform::DWORD attributes) { attributes_ = attributes; }
    platform::DWORD GetAttributes() const { return attributes_; }

    // Keeps a copy of the descriptor (replacing an earlier one) for the next Open.
    void SetSecurityDescriptor(const YSecurityDescriptor& descriptor);

    // Opens with the object's share mode, attributes and security descriptor (attributes
    // not inherited). On success remembers the path; on failure the handle stays invalid
    // and the last error is the system's (an open file is closed first either way).
    virtual bool Open(const YUnicodeString& path, platform::DWORD access,
                      platform::DWORD disposition);
    // The same with an explicit share mode and attributes (the object's are left as they
    // are).
    bool Open(const YUnicodeString& path, platform::DWORD access, platform::DWORD shareMode,
              platform::DWORD disposition, platform::DWORD attributes);

    // True when the handle is valid or a view is mapped.
    bool IsOpen() const;

    // At the current position; true on success. `done` (may be null) gets the bytes moved.
    bool Read(void* buffer, platform::DWORD count, platform::DWORD* done);
    bool Write(const void* buffer, platform::DWORD count, platform::DWORD* done);
    // At an absolute offset. A read at or past the end succeeds with 0 bytes; a write at
    // kEndOfFile appends. The file's position ends up after the bytes moved.
    bool ReadAt(void* buffer, platform::DWORD count, platform::ULONGLONG offset,
                platform::DWORD* done);
    bool WriteAt(const void* buffer, platform::DWORD count, platform::ULONGLONG offset,
                 platform::DWORD* done);

    // Moves the position (FILE_BEGIN, FILE_CURRENT or FILE_END).
    virtual bool Seek(platform::LONGLONG distance, platform::DWORD method);
    virtual platform::ULONGLONG GetPosition();
    platform::ULONGLONG GetSize();

    // Sets the file's times; a null time is left unchanged (the creation time cannot be set
    // on this system).
    bool SetTime(const platform::FILETIME* creation, const platform::FILETIME* lastAccess,
                 const platform::FILETIME* lastWrite);

    // Reads the next line of raw bytes at the current position: LF ends it (not stored), CR
    // is dropped wherever it occurs. At the end of the file the last error becomes
    // ERROR_HANDLE_EOF and the result is true only when bytes were collected. The position
    // ends just after the line's LF (or at the end of the file).
    bool ReadLine(YString& line);

    // Opens the file for reading and maps a read-only view of all of it; an empty file
    // succeeds without a view. The handle stays open until Close.
    bool OpenMapped(const YUnicodeString& path);
    const void* GetMappedData() const { return view_; }

    // Closes the handle and unmaps the view; the result of the unmapping (0 when nothing
    // was mapped).
    platform::BOOL Close();

    // Copies the whole file, from its start whatever the current position, into a new file
    // with the source's access list: CREATE_ALWAYS when overwriting, else CREATE_NEW (an
    // existing target then fails with ERROR_FILE_EXISTS and stays untouched). A copy that
    // fails part-way is deleted; the first error stays the last error. A file that is not
    // open copies nothing and fails with ERROR_INVALID_HANDLE, leaving the target alone.
    bool CopyTo(const YUnicodeString& destination, bool overwrite);

    // Creates and opens a new file "folder/prefix" + hexadecimal counter + ".tmp" for
    // reading and writing with CREATE_NEW (and the object's share mode and attributes,
    // FILE_FLAG_DELETE_ON_CLOSE among them), counting up from the start (0: from 1) while
    // the name exists. `name` holds the last name tried. False on any other failure, or
    // when every counter value is taken, with the last error set (temp_files.cpp).
    bool CreateUniqueFile(const YUnicodeString& folder, const YUnicodeString& prefix,
                          platform::DWORD start, YUnicodeString& name);
    // The same in the folder (null: the temporary folder); a number other than 0 tries
    // that one name only.
    bool CreateTempFile(const YUnicodeString* folder, const YUnicodeString& prefix,
                        platform::DWORD number, YUnicodeString& path);

    // Keeps the last error, closes the file and deletes the path, then restores the error.
    static void DeleteAfterFailure(const YUnicodeString& path, YFile& file);

    platform::HANDLE GetHandle() const { return handle_; }
    const YUnicodeString& GetPath() const { return path_; }

private:
    bool OpenHandle(const YUnicodeString& path, platform::DWORD access, platform::DWORD shareMode,
                    platform::DWORD disposition, platform::DWORD attributes);
    bool CopyContents(YFile& target);

    platform::HANDLE handle_ = platform::INVALID_HANDLE_VALUE;
    YUnicodeString path_;
    platform::DWORD shareMode_ = 0;
    std::unique_ptr<YSecurityDescriptor> securityDescriptor_;
    const void* view_ = nullptr;
    platform::ULONGLONG viewSize_ = 0;
    platform::DWORD attributes_ = platform::FILE_ATTRIBUTE_NORMAL;
};

// What a path is, from one query that opens it with no access rights, sharing everything,
// folders included. When the query fails every test reads from zeroed information (so
// IsFile and IsWritable are then true).
class YFileStatus {
public:
    explicit YFileStatus(const YUnicodeString& path);

    bool Exists() const { return !failed_; }
    bool IsDirectory() const { return Has(platform::FILE_ATTRIBUTE_DIRECTORY); }
    bool IsFile() const { return !IsDirectory(); }
    bool IsWritable() const { return !Has(platform::FILE_ATTRIBUTE_READONLY); }
    bool IsHidden() const { return Has(platform::FILE_ATTRIBUTE_HIDDEN); }
    platform::FILETIME GetLastWriteTime() const { return information_.ftLastWriteTime; }
    const platform::BY_HANDLE_FILE_INFORMATION& GetInformation() const { return information_; }

private:
    bool Has(platform::DWORD attribute) const {
        return (information_.dwFileAttributes & attribute) != 0;
    }

    platform::BY_HANDLE_FILE_INFORMATION information_{};
    bool failed_ = true;
};

// Joins a folder and a name with one '/':
// 1. when the folder ends with '/' and the name begins with one, the folder's last
//    character is dropped;
// 2. then, when the folder ends with '/' or the name begins with one, the result is
//    folder + name; otherwise folder + '/' + name.
// So "/a/" + "/b", "/a" + "b" and "/a/" + "b" all give "/a/b", and an empty folder with
// "b" gives "/b". Nothing else is normalised: doubled separators inside either part,
// backslashes and "." or ".." segments stay as they are.
YUnicodeString CombinePath(const YUnicodeString& folder, const YUnicodeString& name);
