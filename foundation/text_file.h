// YTextFile: a YFile of text lines in ANSI, UTF-8, UTF-16LE or UTF-16BE.
//
// Opening an existing file recognises its byte-order mark (EF BB BF UTF-8, FF FE UTF-16LE,
// FE FF UTF-16BE, compared in that order; no mark: the ANSI code page); creating a file
// writes the mark of the kind set before (kind 0 becomes UTF-16LE). Lines end at CR, LF or
// CR LF, also when CR and LF arrive in different reads, and are returned without their end.
//
// UTF-8 is decoded with the library's codec (foundation/utf8.h): a byte that starts no
// valid sequence, and a sequence cut off by the end of a line or of the file, reads as the
// character of the byte's value, so no byte stops the reader or goes missing. In a UTF-16
// file an odd last byte reads as U+FFFD.
//
// The file's position for reading and writing is its own (GetPosition): reading advances
// it to just after the line end taken; writing goes there, advances it by the bytes
// written and drops whatever was read ahead, so a read after a write sees what was written.
#pragma once

#include <string>

#include "foundation/file.h"
#include "foundation/report.h"
#include "foundation/strings.h"

class YTextFile : public YFile {
public:
    // The encoding of the text, named after its byte-order mark. Kinds 5 and 6 exist only
    // as marks to write: no text is read or written in them.
    enum ByteOrderMark : platform::DWORD {
        BomUndefined = 0,
        BomAnsi = 1,     // "ansi": no mark
        BomUtf8 = 2,     // "utf-8": EF BB BF
        BomUtf16LE = 3,  // "utf-16le": FF FE
        BomUtf16BE = 4,  // "utf-16be": FE FF
        BomUtf32LE = 5,  // FF FE 00 00 (read back as UTF-16LE)
        BomUtf32BE = 6,  // 00 00 FE FF
    };
    // The line end WriteLine adds: 0 and 3 CR LF, 1 CR, 2 LF (other values: CR LF).
    enum LineEnd : platform::DWORD {
        LineEndCrLf = 0,
        LineEndCr = 1,
        LineEndLf = 2,
        LineEndCrLf2 = 3,
    };

    // Limits of reading. A line is collected whole before it is decoded, so one without an
    // end would grow without bound: a line longer than kMaxLineBytes ends the reading, far
    // above any line written by hand. A file opened with OpenToRead is held in memory whole by
    // its reader (a script, a menu and toolbar definition): kMaxReadFileBytes is many times
    // the largest such file people keep, and reading stops there even should the file grow.
    static constexpr platform::DWORD kMaxLineBytes = 1024 * 1024;
    static constexpr platform::ULONGLONG kMaxReadFileBytes = 32ULL * 1024 * 1024;

    YTextFile() = default;

    void SetByteOrderMark(platform::DWORD kind) { byteOrderMark_ = kind; }
    platform::DWORD GetByteOrderMark() const { return byteOrderMark_; }
    void SetLineEnd(platform::DWORD lineEnd) { lineEnd_ = lineEnd; }

    // Opens the file (YFile::Open) and handles its mark: OPEN_EXISTING, and OPEN_ALWAYS on
    // a file that existed, detect it; CREATE_NEW, CREATE_ALWAYS, TRUNCATE_EXISTING and
    // OPEN_ALWAYS on a new file write the kind's mark (kind 0 becomes 3). False when the
    // open fails or the mark cannot be written.
    bool Open(const YUnicodeString& path, platform::DWORD access,
              platform::DWORD disposition) override;
    // Opens an existing file that is to be read whole: only a regular file (a device such as
    // /dev/zero, a pipe or a folder may never end) of at most kMaxReadFileBytes. False with
    // `refusal` filled: the system's reason, 0xE1040078 (not a regular file) or 0xE1040079
    // (too large), naming the path.
    bool OpenToRead(const YUnicodeString& path, YReportMessageParams& refusal);
    // After ReadLine returned false: true with `refusal` filled when the reading was
    // refused rather than ended: 0xE104007A for a line beyond kMaxLineBytes (the file and the
    // line's number), 0xE1040079 for a file of OpenToRead that grew beyond its bound. Every
    // later ReadLine fails the same way.
    bool GetReadRefusal(YReportMessageParams& refusal) const;
    // Whether a report's code is one of the refusals above.
    static bool IsReadRefusal(platform::DWORD code);

    // Moves the position; what was read ahead is dropped.
    bool Seek(platform::LONGLONG distance, platform::DWORD method) override;
    platform::ULONGLONG GetPosition() override;

    // The next line without its end: true when a line was read (also an empty one), false
    // at the end of the file (last error ERROR_HANDLE_EOF) or on a failure. The narrow form
    // gets an ANSI file's bytes as they are and other text converted to the ANSI code page.
    bool ReadLine(YUnicodeString& line);
    bool ReadLine(YString& line);

    // Writes the text in the file's encoding at the position; nothing is added. Kinds 0, 5
    // and 6 write nothing and fail with ERROR_NOT_SUPPORTED.
    bool Write(const YUnicodeString& text);
    // The text and the line end, as one write.
    bool WriteLine(const YUnicodeString& text);

    // The bytes of a whole new file of this kind holding the text, as creating the file and
    // writing the text would leave them: the kind's mark (kind 0 becomes 3), then the text.
    // False with ERROR_NOT_SUPPORTED for the kinds that hold no text.
    static bool EncodeFile(platform::DWORD kind, const YUnicodeString& text, std::string& bytes);

private:
    static constexpr platform::DWORD kBufferSize = 4096;

    void EmptyBuffer(platform::ULONGLONG position);
    // Keeps the unread bytes and reads behind them; detects the mark while the kind is 0.
    // False at the end of the file (last error ERROR_HANDLE_EOF) or on a failure.
    bool Fill();
    void DetectMark();
    // The raw bytes of the next line, after the mark is known and checked readable.
    bool ReadRawLine(std::string& raw);
    // Collects the bytes of the next line, without its end, for the file's kind.
    bool CollectLine(std::string& raw);
    // True, with the reading refused, when the line collected so far is beyond the bound.
    bool RefuseLongLine(const std::string& raw);
    // The line of `raw` as UTF-16, by the file's kind.
    YUnicodeString Decode(const std::string& raw) const;
    bool WriteBytes(const char* bytes, std::size_t count);
    // Appends the text in the encoding of `kind` to `bytes`; false with ERROR_NOT_SUPPORTED
    // for the kinds that hold no text.
    static bool EncodeText(platform::DWORD kind, const YUnicodeString& text, std::string& bytes);

    unsigned char buffer_[kBufferSize];
    platform::DWORD byteOrderMark_ = BomUndefined;
    platform::DWORD lineEnd_ = LineEndCrLf;
    platform::ULONGLONG bufferPosition_ = 0;  // file offset of buffer_[0]
    platform::DWORD valid_ = 0;               // bytes held in the buffer
    platform::DWORD position_ = 0;            // the next byte of the buffer to take
    bool crPending_ = false;                  // the last line ended with CR
    // The bound of the bytes read (OpenToRead), else none.
    platform::ULONGLONG readLimit_ = ~0ULL;
    platform::DWORD refusal_ = 0;  // the code of a refused reading, else 0
    platform::DWORD linesRead_ = 0;
};
