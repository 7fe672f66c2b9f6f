// ReceivedFile: the file a transfer receives into, kept safe from the remote.
//
// The bytes go into a partial file and the file takes its final name only when it is
// complete, so a transfer that fails or is cancelled never leaves a partial file under
// the final name.
// - A name the remote chose (Zmodem and Ymodem headers) is reduced to its last part (for
//   '/' and '\') and refused when it is empty, "." or ".." or holds control characters,
//   or when it is longer than a file name may be (kMaxNameBytes). The download folder is
//   made (with the folders above it) when it does not exist yet.
//   The partial file is "NAME.part" inside the download folder, made new (never through a
//   link; "NAME-1.part" and on when the name is taken); a resumed Zmodem file continues
//   the partial file an earlier attempt left, when it is a plain file of the folder. The
//   complete file takes the first free name of "NAME", "NAME-1", "NAME-2"... (the number
//   goes before the last extension: "data.tar-1.gz"), so an existing file is never
//   replaced. Where a suffix or a number would make a name too long, its stem is cut
//   short (FittingName).
// - A path the user chose (Xmodem) is replaced when the file is complete; its partial file
//   is a new "NAME.part" beside it.
// Written bytes are gathered and go to the file kWriteGather at a time (and before the
// file's time is set, it is completed or kept for a resume), so a transfer that hands
// over small blocks makes few writes. A write that fails shows in the Write that flushed
// or in Complete; the bytes written after it are refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file.h"
#include "platform/types.h"

class ReceivedFile {
public:
    // How many numbered names are tried before a name counts as taken for good.
    static constexpr int kNumberedNames = 1000;
    // The longest file name, in bytes of the UTF-8 form the system is given, that the file
    // systems of this platform take.
    static constexpr std::size_t kMaxNameBytes = 255;
    // How many written bytes are gathered before they go to the file.
    static constexpr std::size_t kWriteGather = 65536;

    ReceivedFile() = default;
    ReceivedFile(const ReceivedFile&) = delete;
    ReceivedFile& operator=(const ReceivedFile&) = delete;
    // A partial file still open is left as it is (Abandon decides what happens to it).
    ~ReceivedFile();

    // Opens the partial file for a name the remote chose inside the folder; with resume an
    // earlier partial file of that name is continued. ERROR_SUCCESS, ERROR_INVALID_NAME for a
    // refused name, ERROR_FILENAME_EXCED_RANGE for one too long, or the system's error.
    platform::DWORD OpenInFolder(std::u16string_view folder, std::u16string_view remoteName,
                                 bool resume);
    // Opens a new partial file for a path the user chose.
    platform::DWORD OpenAtPath(std::u16string_view path);

    bool IsOpen() const { return file_.IsOpen(); }
    // The bytes written to the partial file (where a resumed file goes on).
    std::uint64_t GetSize() { return size_; }
    // Appends; false (with the last error) when a write failed.
    bool Write(const void* bytes, std::size_t count);
    // Gives the file this modification time (seconds since 1970); 0 leaves it.
    void SetModificationTime(std::int64_t unixSeconds);
    // The file is complete: it takes its final name. ERROR_SUCCESS or the error (the partial
    // file then stays).
    platform::DWORD Complete();
    // The transfer of this file ended before it was complete: the partial file is kept
    // (for a later resume) or deleted.
    void Abandon(bool keepPartial);

    // The name as the remote gave it, reduced (or the chosen path's last part).
    const std::u16string& GetName() const { return name_; }
    // Where the complete file went (empty before Complete succeeded).
    const std::u16string& GetFinalPath() const { return finalPath_; }

private:
    platform::DWORD OpenPartial(bool resume);
    // Writes the gathered bytes; false (with the last error, kept in writeError_) when
    // that failed.
    bool Flush();

    YFile file_;
    std::vector<std::uint8_t> gathered_;
    std::u16string folder_;  // the folder's final path
    std::u16string name_;
    std::u16string partialPath_;
    std::u16string finalPath_;
    std::u16string chosenPath_;  // a path the user chose, or empty
    std::uint64_t size_ = 0;
    platform::DWORD writeError_ = 0;  // of a failed write, 0 while none failed
};

// The name with "-number" before its last extension: NumberedName("a.txt", 2) is "a-2.txt";
// number 0 gives the name itself.
std::u16string NumberedName(std::u16string_view name, int number);
// NumberedName with the suffix after it, the end of the name's stem (before its last
// extension; the extension's end once no stem is left) cut off, whole characters at a
// time, until the whole fits kMaxNameBytes.
std::u16string FittingName(std::u16string_view name, int number, std::u16string_view suffix);
