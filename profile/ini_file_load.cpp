// Reading an INI values file: only a regular file, and a read that fails part-way is a
// failure, never a shorter file.
#include "profile/ini_file_load.h"

#include <string>
#include <string_view>

#include "foundation/text_file.h"
#include "foundation/utf8.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/files.h"

using namespace platform;

namespace {

// The lines of an open values file; keeps the error that ended them early.
class ValuesFileLines final : public IIniLineSource {
public:
    explicit ValuesFileLines(YTextFile& file) : file_(file) {}
    bool ReadLine(YUnicodeString& line) override {
        if (file_.ReadLine(line)) {
            return true;
        }
        if (GetLastError() != ERROR_HANDLE_EOF) {
            error_ = GetLastError();
        }
        return false;
    }
    DWORD GetError() const { return error_; }

private:
    YTextFile& file_;
    DWORD error_ = ERROR_SUCCESS;
};

// A file that holds data: not a device, pipe or socket (a device such as /dev/zero never
// ends). Folders do not open as files at all.
bool IsDataFile(const YFile& file) {
    return GetFileType(file.GetHandle()) == FILE_TYPE_DISK;
}

// True when the file's bytes hold characters beyond ASCII and every one of them is a UTF-8
// sequence: a file another tool wrote in UTF-8 without a mark, which the ANSI code page
// would garble (and the next save would store garbled). Text in the ANSI code page with
// characters beyond ASCII is not valid UTF-8 but in rare contrived cases.
bool HoldsUtf8Text(YFile& file) {
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (file.ReadAt(chunk, sizeof chunk, bytes.size(), &got) && got > 0) {
        bytes.append(chunk, got);
    }
    bool beyondAscii = false;
    std::string_view rest(bytes);
    while (!rest.empty()) {
        if (static_cast<unsigned char>(rest.front()) < 0x80) {
            rest.remove_prefix(1);
            continue;
        }
        const Utf8Decoded decoded = DecodeUtf8Char(rest);
        if (decoded.bytesUsed < 2) {
            return false;  // a byte that starts no sequence, or one cut off at the end
        }
        beyondAscii = true;
        rest.remove_prefix(static_cast<std::size_t>(decoded.bytesUsed));
    }
    return beyondAscii;
}

}  // namespace

DWORD ReadIniValuesFile(const YUnicodeString& path, YIniFileValues& values) {
    YTextFile file;
    file.SetShareMode(FILE_SHARE_READ);
    // The open never waits, also not for the writer of a pipe; a pipe or a folder fails it.
    if (!file.Open(path, GENERIC_READ, OPEN_EXISTING)) {
        return GetLastError();
    }
    if (!IsDataFile(file)) {
        return ERROR_ACCESS_DENIED;
    }
    if (file.GetByteOrderMark() == YTextFile::BomAnsi && HoldsUtf8Text(file)) {
        file.SetByteOrderMark(YTextFile::BomUtf8);
    }
    ValuesFileLines lines(file);
    ReadIniValues(lines, values);
    return lines.GetError();
}

bool IsMissingIniValuesFile(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
