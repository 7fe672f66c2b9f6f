// YTextFile: byte-order marks, reading lines in the file's encoding, writing text.
#include "foundation/text_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "foundation/messages.h"
#include "foundation/utf8.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/files.h"

using namespace platform;

namespace {

// The length is kept beside the bytes because some marks contain NUL bytes, where a string
// function would stop.
struct Mark {
    const char* bytes;
    DWORD length;
};

// The mark written for each kind, by kind number.
constexpr Mark kMarks[] = {
    {"", 0},              // undefined
    {"", 0},              // ANSI
    {"\xEF\xBB\xBF", 3},  // UTF-8
    {"\xFF\xFE", 2},      // UTF-16LE
    {"\xFE\xFF", 2},      // UTF-16BE
    {"\xFF\xFE\0\0", 4},  // four-byte little-endian mark
    {"\0\0\xFE\xFF", 4},  // four-byte big-endian mark
};

// One write call takes a DWORD count, so WriteBytes splits longer data into parts of at most 1
// GiB.
constexpr ULONGLONG kMaxTextWrite = 1u << 30;

bool IsUtf16(DWORD kind) {
    return kind == YTextFile::BomUtf16LE || kind == YTextFile::BomUtf16BE;
}

// This relies on the readable kinds being numbered in a row, from ANSI to UTF-16BE. The undefined
// kind and the four-byte marks fall outside.
bool IsReadable(DWORD kind) {
    return kind >= YTextFile::BomAnsi && kind <= YTextFile::BomUtf16BE;
}

}  // namespace

// Drops what was read ahead and puts the file's position at the given offset. The buffer's first
// byte lies at bufferPosition_, valid_ bytes are held, and position_ is the next one to read. A
// remembered CR is dropped as well, as it belongs to the old place.
void YTextFile::EmptyBuffer(ULONGLONG position) {
    bufferPosition_ = position;
    valid_ = 0;
    position_ = 0;
    crPending_ = false;
}

bool YTextFile::Open(const YUnicodeString& path, DWORD access, DWORD disposition) {
    EmptyBuffer(0);
    refusal_ = 0;
    linesRead_ = 0;
    // No size limit applies here; OpenToRead sets one.
    readLimit_ = ~0ULL;
    if (!YFile::Open(path, access, disposition)) {
        return false;
    }
    bool existing;
    switch (disposition) {
        case OPEN_EXISTING:
            existing = true;
            break;
        case OPEN_ALWAYS:
            // OPEN_ALWAYS succeeds in both cases and tells them apart only by the last error, so
            // this must be read before another call can change it.
            existing = GetLastError() == ERROR_ALREADY_EXISTS;
            break;
        case CREATE_NEW:
        case CREATE_ALWAYS:
        case TRUNCATE_EXISTING:
            existing = false;
            break;
        default:
            return true;
    }
    if (existing) {
        // Reading the first bytes detects the mark; a file that cannot be read keeps kind 0.
        byteOrderMark_ = BomUndefined;
        // The result is not needed: for an empty file Fill reports the end, yet it has already
        // settled the kind as ANSI.
        Fill();
        return true;
    }
    // A new file takes the kind that was chosen before opening, or UTF-16LE if there was none.
    if (byteOrderMark_ == BomUndefined) {
        byteOrderMark_ = BomUtf16LE;
    }
    if (byteOrderMark_ >= std::size(kMarks)) {
        return true;  // an unknown kind has no mark
    }
    const Mark& mark = kMarks[byteOrderMark_];
    if (mark.length == 0) {
        return true;
    }
    DWORD written = 0;
    const bool result = WriteAt(mark.bytes, mark.length, 0, &written);
    // The position moves past the mark so that the first Write does not overwrite it; for UTF-16LE
    // it starts at offset 2.
    EmptyBuffer(written);
    return result;
}

// Opens only a regular disk file of limited size. On failure the refusal holds either the system's
// error or one of this class's own codes with the path and the limit, and the file is closed.
bool YTextFile::OpenToRead(const YUnicodeString& path, YReportMessageParams& refusal) {
    refusal.Reset(0);
    refusal_ = 0;
    linesRead_ = 0;
    readLimit_ = ~0ULL;
    EmptyBuffer(0);
    if (!YFile::Open(path, GENERIC_READ, OPEN_EXISTING)) {
        refusal.Reset(GetLastError());
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    // The questions go to the open handle, so the answers concern the very file that will be read
    // and not whatever its path names later.
    const bool regular = GetFileType(GetHandle()) == FILE_TYPE_DISK &&
                         GetFileInformationByHandle(GetHandle(), &information) &&
                         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    // The size is asked for only once the file is known to be regular.
    const DWORD refused = !regular                        ? YRK_E_TEXT_FILE_NOT_REGULAR
                          : GetSize() > kMaxReadFileBytes ? YRK_E_TEXT_FILE_TOO_LARGE
                                                          : 0;
    if (refused != 0) {
        Close();
        refusal.Reset(refused);
        refusal.AddInsert(path);
        refusal.AddFormattedInsert(u"%1!d!", static_cast<DWORD>(kMaxReadFileBytes));
        return false;
    }
    // The file may grow after the size check, so Fill checks the limit again against what it has
    // really read.
    readLimit_ = kMaxReadFileBytes;
    byteOrderMark_ = BomUndefined;
    Fill();
    return true;
}

bool YTextFile::GetReadRefusal(YReportMessageParams& refusal) const {
    refusal.Reset(0);
    if (refusal_ == 0) {
        return false;
    }
    refusal.Reset(refusal_);
    refusal.AddInsert(GetPath());
    if (refusal_ == YRK_E_TEXT_LINE_TOO_LONG) {
        refusal.AddFormattedInsert(u"%1!d!", linesRead_ + 1);
        refusal.AddFormattedInsert(u"%1!d!", kMaxLineBytes);
    } else {
        refusal.AddFormattedInsert(u"%1!d!", static_cast<DWORD>(kMaxReadFileBytes));
    }
    return true;
}

bool YTextFile::IsReadRefusal(DWORD code) {
    return code == YRK_E_TEXT_FILE_NOT_REGULAR || code == YRK_E_TEXT_FILE_TOO_LARGE ||
           code == YRK_E_TEXT_LINE_TOO_LONG;
}

bool YTextFile::Seek(LONGLONG distance, DWORD method) {
    // The handle's own position runs ahead of this file's after reading, so a move from
    // the current position is made from this file's.
    if (method == FILE_CURRENT) {
        distance += static_cast<LONGLONG>(GetPosition());
        method = FILE_BEGIN;
    }
    // If the move fails, the buffer and the position stay as they were.
    if (!YFile::Seek(distance, method)) {
        return false;
    }
    // The base class is asked by name because this class's GetPosition still describes the old
    // buffer.
    const ULONGLONG position = YFile::GetPosition();
    if (position == kInvalidSize) {
        return false;
    }
    EmptyBuffer(position);
    return true;
}

ULONGLONG YTextFile::GetPosition() {
    // With a buffer that starts at offset 4096 and 10 bytes of it consumed, the position is 4106,
    // however far the handle has read.
    return bufferPosition_ + position_;
}

// Moves the unread bytes to the front of the buffer and reads more behind them; true means that
// new bytes arrived. Call it only when nearly all is consumed: with a full buffer there is no room
// to read into, and that would look like the end of the file.
bool YTextFile::Fill() {
    if (position_ > 0) {
        std::memmove(buffer_, buffer_ + position_, valid_ - position_);
        bufferPosition_ += position_;
        valid_ -= position_;
        position_ = 0;
    }
    DWORD got = 0;
    if (!ReadAt(buffer_ + valid_, kBufferSize - valid_, bufferPosition_ + valid_, &got)) {
        return false;
    }
    valid_ += got;
    // refusal_ stays set after this, so later reads fail as well.
    if (bufferPosition_ + valid_ > readLimit_) {
        refusal_ = YRK_E_TEXT_FILE_TOO_LARGE;
        SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    // This comes before the test for the end, so that an empty file gets a kind too.
    if (byteOrderMark_ == BomUndefined) {
        DetectMark();
    }
    if (got == 0) {
        // CollectLine tells the end of the file from a read error by this code.
        SetLastError(ERROR_HANDLE_EOF);
        return false;
    }
    return true;
}

// Looks for a mark at the unread bytes and steps over it, so that it does not become part of the
// first line. FF FE 41 00 gives UTF-16LE with the position on the 41. A file without one of these
// marks counts as ANSI.
void YTextFile::DetectMark() {
    const DWORD available = valid_ - position_;
    const unsigned char* at = buffer_ + position_;
    if (available >= 3 && std::memcmp(at, "\xEF\xBB\xBF", 3) == 0) {
        byteOrderMark_ = BomUtf8;
        position_ += 3;
    } else if (available >= 2 && std::memcmp(at, "\xFF\xFE", 2) == 0) {
        byteOrderMark_ = BomUtf16LE;
        position_ += 2;
    } else if (available >= 2 && std::memcmp(at, "\xFE\xFF", 2) == 0) {
        byteOrderMark_ = BomUtf16BE;
        position_ += 2;
    } else {
        byteOrderMark_ = BomAnsi;
    }
}

// Appends the bytes of the next line to raw, undecoded and without the line end. CR, LF and CR LF
// each end a line. At a CR the line is returned at once and crPending_ is set; the next call then
// skips an LF that follows, so the pair may lie across two buffers.
bool YTextFile::CollectLine(std::string& raw) {
    const bool wide = IsUtf16(byteOrderMark_);
    const bool bigEndian = byteOrderMark_ == BomUtf16BE;
    const DWORD unitSize = wide ? 2 : 1;
    auto unitAt = [&](DWORD index) -> char16_t {
        if (!wide) {
            return buffer_[index];
        }
        const unsigned first = buffer_[index];
        const unsigned second = buffer_[index + 1];
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    bool collected = false;
    for (;;) {
        // At most one byte is left here, the first half of a UTF-16 unit, and Fill moves it to the
        // front to join its other half.
        if (valid_ - position_ < unitSize) {
            if (Fill()) {
                continue;
            }
            if (GetLastError() == ERROR_HANDLE_EOF && valid_ > position_) {
                // An odd last byte of a UTF-16 file: kept, to read as U+FFFD.
                raw.append(reinterpret_cast<const char*>(buffer_ + position_), valid_ - position_);
                position_ = valid_;
                crPending_ = false;
                collected = true;
                // The append above may have changed the last error, so it is set again.
                SetLastError(ERROR_HANDLE_EOF);
            }
            // A last line without a line end still counts as a line, but a file that ends in a
            // line end yields no extra empty one.
            return collected;
        }
        // Only an LF directly after the CR is skipped: CR CR LF makes two line ends, not one or
        // three.
        if (crPending_) {
            crPending_ = false;
            if (unitAt(position_) == u'\n') {
                position_ += unitSize;
                continue;
            }
        }
        DWORD index = position_;
        while (index + unitSize <= valid_) {
            const char16_t unit = unitAt(index);
            if (unit == u'\r' || unit == u'\n') {
                raw.append(reinterpret_cast<const char*>(buffer_ + position_), index - position_);
                position_ = index + unitSize;
                crPending_ = unit == u'\r';
                return !RefuseLongLine(raw);
            }
            index += unitSize;
        }
        // The line goes on past the buffer, so this part is saved before Fill overwrites it.
        if (index > position_) {
            raw.append(reinterpret_cast<const char*>(buffer_ + position_), index - position_);
            position_ = index;
            collected = true;
        }
        // Checking after each buffer keeps raw from growing past the limit by more than one
        // buffer, even in a file without line ends.
        if (RefuseLongLine(raw)) {
            return false;
        }
    }
}

// The limit counts bytes as stored, before decoding and without the line end; a line of exactly
// kMaxLineBytes passes.
bool YTextFile::RefuseLongLine(const std::string& raw) {
    if (raw.size() <= kMaxLineBytes) {
        return false;
    }
    refusal_ = YRK_E_TEXT_LINE_TOO_LONG;
    SetLastError(ERROR_INVALID_DATA);
    return true;
}

YUnicodeString YTextFile::Decode(const std::string& raw) const {
    const int length = static_cast<int>(raw.size());
    switch (byteOrderMark_) {
        case BomAnsi:
            return YUnicodeString(raw.data(), length);
        case BomUtf8: {
            int used = 0;
            YUnicodeString text = Utf8ToUnicode(raw.data(), length, &used);
            // A sequence cut off by the line's end: each byte reads as itself, as the codec
            // reads any other byte that starts no valid sequence.
            for (int index = used; index < length; ++index) {
                // Going through unsigned char keeps the sign out: C3 becomes 00C3 and not FFC3.
                text += static_cast<char16_t>(static_cast<unsigned char>(raw[index]));
            }
            return text;
        }
        default: {  // UTF-16LE or UTF-16BE
            const bool bigEndian = byteOrderMark_ == BomUtf16BE;
            YUnicodeString text;
            // An odd length takes one unit more: 5 bytes give two whole units and U+FFFD as the
            // third.
            char16_t* units = text.GetBuffer(length / 2 + length % 2);
            for (int index = 0; index + 1 < length; index += 2) {
                const unsigned first = static_cast<unsigned char>(raw[index]);
                const unsigned second = static_cast<unsigned char>(raw[index + 1]);
                units[index / 2] = static_cast<char16_t>(bigEndian ? (first << 8) | second
                                                                   : (second << 8) | first);
            }
            if (length % 2 != 0) {
                units[length / 2] = u'\xFFFD';
            }
            text.ReleaseBuffer(length / 2 + length % 2);
            return text;
        }
    }
}

bool YTextFile::ReadRawLine(std::string& raw) {
    // A refusal is final until the file is opened again. Reading on would start in the middle of a
    // refused line, so each further call fails with the same error.
    if (refusal_ != 0) {
        SetLastError(refusal_ == YRK_E_TEXT_LINE_TOO_LONG ? ERROR_INVALID_DATA
                                                          : ERROR_FILE_TOO_LARGE);
        return false;
    }
    // The kind is tested again after Fill because Fill also returns false for an empty file, whose
    // kind it has set. Only a kind that is still undefined means that reading failed.
    if (byteOrderMark_ == BomUndefined && !Fill() && byteOrderMark_ == BomUndefined) {
        return false;
    }
    if (!IsReadable(byteOrderMark_)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    // CollectLine can return true with part of a line when Fill has just met the size limit, so
    // refusal_ is tested as well.
    if (!CollectLine(raw) || refusal_ != 0) {
        // A refusal met while the last line was collected refuses that line too.
        if (refusal_ != 0) {
            raw.clear();
            // This goes one level deep: refusal_ is set now, so the call only sets the matching
            // error and returns false.
            return ReadRawLine(raw);
        }
        return false;
    }
    ++linesRead_;
    return true;
}

// An empty line also returns true, so the end shows only in the result. On failure the line is
// left empty.
bool YTextFile::ReadLine(YUnicodeString& line) {
    line.Empty();
    std::string raw;
    if (!ReadRawLine(raw)) {
        return false;
    }
    line = Decode(raw);
    return true;
}

bool YTextFile::ReadLine(YString& line) {
    line.Empty();
    std::string raw;
    if (!ReadRawLine(raw)) {
        return false;
    }
    // ANSI bytes are taken over unchanged; the other kinds are decoded first and then narrowed.
    if (byteOrderMark_ == BomAnsi) {
        line = YString(raw.data(), static_cast<int>(raw.size()));
    } else {
        line = YString(Decode(raw));
    }
    return true;
}

// Appends to bytes and adds no mark. The undefined kind and the four-byte ones are refused, with
// bytes left as they were.
bool YTextFile::EncodeText(DWORD kind, const YUnicodeString& text, std::string& bytes) {
    const int length = text.GetLength();
    switch (kind) {
        case BomAnsi: {
            const YString narrow(text);
            bytes.append(narrow, static_cast<std::size_t>(narrow.GetLength()));
            return true;
        }
        case BomUtf8: {
            const YString utf8 = UnicodeToUtf8(text, length);
            bytes.append(utf8, static_cast<std::size_t>(utf8.GetLength()));
            return true;
        }
        case BomUtf16LE:
        case BomUtf16BE: {
            const bool bigEndian = kind == BomUtf16BE;
            for (int index = 0; index < length; ++index) {
                const char16_t unit = text.GetAt(index);
                const char high = static_cast<char>(unit >> 8);
                const char low = static_cast<char>(unit & 0xFF);
                // U+00E9 is stored as E9 00 in little-endian order and as 00 E9 in big-endian.
                bytes.push_back(bigEndian ? high : low);
                bytes.push_back(bigEndian ? low : high);
            }
            return true;
        }
        default:
            SetLastError(ERROR_NOT_SUPPORTED);
            return false;
    }
}

// Builds a whole file in memory, the mark first. Use bytes only after true: for a four-byte kind
// the mark is already in it when EncodeText refuses.
bool YTextFile::EncodeFile(DWORD kind, const YUnicodeString& text, std::string& bytes) {
    bytes.clear();
    if (kind == BomUndefined) {
        kind = BomUtf16LE;
    }
    if (kind < std::size(kMarks)) {
        bytes.append(kMarks[kind].bytes, kMarks[kind].length);
    }
    return EncodeText(kind, text, bytes);
}

bool YTextFile::Write(const YUnicodeString& text) {
    std::string bytes;
    // The text is encoded in full before the first byte is written, so an unsupported kind leaves
    // the file untouched.
    return EncodeText(byteOrderMark_, text, bytes) && WriteBytes(bytes.data(), bytes.size());
}

bool YTextFile::WriteLine(const YUnicodeString& text) {
    const char16_t* end = u"\r\n";
    if (lineEnd_ == LineEndCr) {
        end = u"\r";
    } else if (lineEnd_ == LineEndLf) {
        end = u"\n";
    }
    YUnicodeString line(text);
    // The line end is added before encoding, so in a UTF-16 file it takes two bytes per character
    // like the rest.
    line.Append(end);
    return Write(line);
}

bool YTextFile::WriteBytes(const char* bytes, std::size_t count) {
    // Writing starts at this file's own position, not the handle's, which may be further on after
    // reading ahead.
    ULONGLONG offset = GetPosition();
    bool result = true;
    for (std::size_t done = 0; done < count;) {
        // 2.5 GiB, for example, go out as parts of 1, 1 and 0.5 GiB.
        const auto part = static_cast<DWORD>(std::min<ULONGLONG>(count - done, kMaxTextWrite));
        DWORD written = 0;
        result = WriteAt(bytes + done, part, offset, &written);
        // Bytes written by a failed call count too, so the position afterwards matches what
        // reached the file.
        offset += written;
        done += written;
        if (!result) {
            break;
        }
        // A short write that WriteAt reports as success is turned into an error here.
        if (written != part) {
            SetLastError(ERROR_WRITE_FAULT);
            result = false;
            break;
        }
    }
    // What was read ahead may be stale now; the next read starts from the file again.
    EmptyBuffer(offset);
    return result;
}
