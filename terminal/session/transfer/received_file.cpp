// The file a transfer receives into: a partial file that takes its final name when complete.
#include "terminal/session/transfer/received_file.h"

#include "foundation/paths.h"
#include "platform/errors.h"
#include "platform/final_path.h"
#include "platform/handles.h"
#include "platform/path_calls.h"
#include "platform/text.h"
#include "platform/time.h"
#include "terminal/emulation/download_folder.h"
#include "terminal/session/transfer/transfer_names.h"

using platform::DWORD;

namespace {

// Collects incoming bytes in a partial file and renames that file at the end. Both ways of opening
// first flush and close what was open, then settle folder_ and name_ and meet in OpenPartial,
// which creates or continues the partial file. Write gathers bytes until Flush hands them on, and
// Complete or Abandon ends the file. chosenPath_, empty or not, tells Complete whether to replace
// that path or look for a free numbered name. The first failed write stays in writeError_ until
// the next partial file is opened.
constexpr char16_t kPartialSuffix[] = u".part";

// The root already ends in its slash. A doubled one would also make the path differ from the final
// path that OpenPartial compares it with.
std::u16string InFolder(const std::u16string& folder, std::u16string_view name) {
    return (folder == u"/" ? folder : folder + u"/") + std::u16string(name);
}

std::size_t NameBytes(std::u16string_view name) {
    return platform::FromUtf16(name, platform::CP_UTF8).size();
}

// Takes the last character off (both halves of a surrogate pair).
void RemoveLastCharacter(std::u16string& text) {
    // The text must not be empty here; FittingName returns before both of its parts are used up.
    text.pop_back();
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
        text.pop_back();
    }
}

}  // namespace

std::u16string NumberedName(std::u16string_view name, int number) {
    if (number == 0) {
        return std::u16string(name);
    }
    const std::string digits = std::to_string(number);
    const std::u16string suffix = u"-" + std::u16string(digits.begin(), digits.end());
    const std::size_t dot = name.find_last_of(u'.');
    // A dot at the very start begins no extension, so ".profile" with number 1 becomes
    // ".profile-1".
    if (dot == std::u16string_view::npos || dot == 0) {
        return std::u16string(name) + suffix;
    }
    return std::u16string(name.substr(0, dot)) + suffix + std::u16string(name.substr(dot));
}

std::u16string FittingName(std::u16string_view name, int number, std::u16string_view suffix) {
    std::u16string stem(name);
    std::u16string extension;
    const std::size_t dot = name.find_last_of(u'.');
    if (dot != std::u16string_view::npos && dot != 0) {
        stem.resize(dot);
        extension = name.substr(dot);
    }
    for (;;) {
        // Number and suffix are put on afresh in each pass, so the cutting spares them. With 251
        // letters, ".txt" and the suffix ".part" the name has 260 bytes; five passes later the
        // stem has 246 letters and the whole fits in 255.
        std::u16string fitted = NumberedName(stem + extension, number) + std::u16string(suffix);
        if (NameBytes(fitted) <= ReceivedFile::kMaxNameBytes ||
            (stem.empty() && extension.empty())) {
            return fitted;
        }
        RemoveLastCharacter(stem.empty() ? extension : stem);
    }
}

ReceivedFile::~ReceivedFile() {
    Flush();
    file_.Close();
}

DWORD ReceivedFile::OpenInFolder(std::u16string_view folder, std::u16string_view remoteName,
                                 bool resume) {
    // Gathered bytes belong to the file that was open before; left in place they would end up in
    // the new one.
    Flush();
    file_.Close();
    chosenPath_.clear();
    finalPath_.clear();
    name_ = std::u16string(LastPathPart(remoteName));
    if (!IsAcceptableRemoteName(name_)) {
        return platform::ERROR_INVALID_NAME;
    }
    if (NameBytes(name_) > kMaxNameBytes) {
        // Refused now, not after the whole file came to a partial file of a shorter name.
        return platform::ERROR_FILENAME_EXCED_RANGE;
    }
    if (folder.empty()) {
        return platform::ERROR_PATH_NOT_FOUND;
    }
    const std::u16string folderPath(folder);
    // The folder is resolved to its final path, links included, because a resume compares the
    // partial file's final path with one built from folder_.
    folder_ = FinalPathOf(folderPath, platform::FILE_FLAG_BACKUP_SEMANTICS);
    // Just a missing folder is created; another error, such as denied access, is returned below.
    if (folder_.empty() && (platform::GetLastError() == platform::ERROR_FILE_NOT_FOUND ||
                            platform::GetLastError() == platform::ERROR_PATH_NOT_FOUND)) {
        // A download folder that does not exist yet is made on its first use.
        if (!CreateFolderRecursive(ToYUnicodeString(folderPath))) {
            return platform::GetLastError();
        }
        folder_ = FinalPathOf(folderPath, platform::FILE_FLAG_BACKUP_SEMANTICS);
    }
    if (folder_.empty()) {
        return platform::GetLastError();
    }
    return OpenPartial(resume);
}

DWORD ReceivedFile::OpenAtPath(std::u16string_view path) {
    Flush();
    file_.Close();
    finalPath_.clear();
    chosenPath_ = std::u16string(path);
    name_ = std::u16string(LastPathPart(path));
    if (name_.empty() || name_ == u"." || name_ == u"..") {
        return platform::ERROR_INVALID_NAME;
    }
    const std::u16string_view folder = path.substr(0, path.size() - name_.size());
    // The folder part still ends in its separator, which is cut off here: "/home/x.bin" gives
    // "/home" and a bare "x.bin" gives ".". For "/x.bin" nothing remains, so the root is put back
    // below.
    folder_ = folder.empty() ? u"." : std::u16string(folder.substr(0, folder.size() - 1));
    if (folder_.empty()) {
        folder_ = u"/";
    }
    return OpenPartial(false);
}

DWORD ReceivedFile::OpenPartial(bool resume) {
    size_ = 0;
    writeError_ = 0;
    if (resume) {
        // An earlier attempt's partial file, when it is a plain file of the folder (not a
        // link to anything).
        const std::u16string path = InFolder(folder_, FittingName(name_, 0, kPartialSuffix));
        if (file_.Open(ToYUnicodeString(path), platform::GENERIC_WRITE, platform::OPEN_EXISTING)) {
            // If the name is a link, the opened file's final path differs from the path asked for,
            // and the file is closed again; a new numbered partial file is made instead. The seek
            // to the end makes later writes append.
            if (platform::GetFinalPathName(file_.GetHandle()) == path &&
                file_.Seek(0, platform::FILE_END)) {
                size_ = file_.GetSize();
                partialPath_ = path;
                return platform::ERROR_SUCCESS;
            }
            file_.Close();
        } else if (platform::GetLastError() != platform::ERROR_FILE_NOT_FOUND) {
            return platform::GetLastError();
        }
    }
    for (int number = 0; number < kNumberedNames; ++number) {
        const std::u16string path = InFolder(folder_, FittingName(name_, number, kPartialSuffix));
        // CREATE_NEW checks and creates in one step, so an existing file is not opened or emptied.
        // Another error than a taken name ends the search, as a different number would not help.
        if (file_.Open(ToYUnicodeString(path), platform::GENERIC_WRITE, platform::CREATE_NEW)) {
            partialPath_ = path;
            return platform::ERROR_SUCCESS;
        }
        if (platform::GetLastError() != platform::ERROR_FILE_EXISTS) {
            return platform::GetLastError();
        }
    }
    return platform::ERROR_FILE_EXISTS;
}

bool ReceivedFile::Write(const void* bytes, std::size_t count) {
    if (writeError_ != 0 || !file_.IsOpen()) {
        platform::SetLastError(writeError_ != 0 ? writeError_ : platform::ERROR_INVALID_HANDLE);
        return false;
    }
    // A block that would overfill the buffer pushes out the older bytes first: with 60000 gathered
    // and 8192 arriving, the 60000 are written and the 8192 start a new batch. A block of
    // kWriteGather or more is itself flushed at the end of this call.
    if (gathered_.size() + count > kWriteGather && !Flush()) {
        return false;
    }
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    gathered_.insert(gathered_.end(), first, first + count);
    // Counts bytes still in the buffer too; Flush takes back those that did not reach the file.
    size_ += count;
    return gathered_.size() < kWriteGather || Flush();
}

bool ReceivedFile::Flush() {
    if (gathered_.empty() || writeError_ != 0) {
        gathered_.clear();
        return writeError_ == 0;
    }
    platform::DWORD written = 0;
    const bool ok =
        file_.Write(gathered_.data(), static_cast<platform::DWORD>(gathered_.size()), &written);
    if (!ok || written != gathered_.size()) {
        // If 40000 of 65536 gathered bytes were written, size_ drops by 25536 and again matches
        // the file. A short write that reports no error counts as a full disk.
        size_ -= gathered_.size() - written;
        writeError_ = ok ? platform::ERROR_DISK_FULL : platform::GetLastError();
        platform::SetLastError(writeError_);
    }
    gathered_.clear();
    return writeError_ == 0;
}

void ReceivedFile::SetModificationTime(std::int64_t unixSeconds) {
    if (unixSeconds <= 0 || !file_.IsOpen()) {
        return;
    }
    // A write after the time would move it again.
    Flush();
    const platform::FILETIME time = platform::FileTimeFromUnixTime(unixSeconds, 0);
    file_.SetTime(nullptr, &time, &time);
}

DWORD ReceivedFile::Complete() {
    if (!file_.IsOpen()) {
        return platform::ERROR_INVALID_HANDLE;
    }
    Flush();
    file_.Close();
    // Tested after the Flush above, which may be the write that fails. The file is closed by then,
    // so a later Abandon does nothing and the partial file stays.
    if (writeError_ != 0) {
        return writeError_;
    }
    if (!chosenPath_.empty()) {
        if (!platform::MoveFileExW(partialPath_.c_str(), chosenPath_.c_str(),
                                   platform::MOVEFILE_REPLACE_EXISTING)) {
            return platform::GetLastError();
        }
        finalPath_ = chosenPath_;
        return platform::ERROR_SUCCESS;
    }
    for (int number = 0; number < kNumberedNames; ++number) {
        const std::u16string path = InFolder(folder_, FittingName(name_, number, u""));
        // Without the replace flag the move itself finds out whether the name is taken: with
        // "a.txt" and "a-1.txt" present, the file becomes "a-2.txt". This number does not depend
        // on the one in the partial file's name.
        if (platform::MoveFileExW(partialPath_.c_str(), path.c_str(), 0)) {
            finalPath_ = path;
            return platform::ERROR_SUCCESS;
        }
        if (platform::GetLastError() != platform::ERROR_ALREADY_EXISTS) {
            return platform::GetLastError();
        }
    }
    return platform::ERROR_ALREADY_EXISTS;
}

void ReceivedFile::Abandon(bool keepPartial) {
    // After Complete the file is closed, so a late call deletes nothing.
    if (!file_.IsOpen()) {
        return;
    }
    if (keepPartial) {
        Flush();
    }
    gathered_.clear();
    file_.Close();
    if (!keepPartial) {
        platform::DeleteFileW(partialPath_.c_str());
    }
}
