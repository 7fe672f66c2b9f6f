// Reading an INI values file: only a regular file, and a read that fails part-way is a
// failure, never a shorter file.
#include "profile/ini_file_load.h"

#include "foundation/text_file.h"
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
    ValuesFileLines lines(file);
    ReadIniValues(lines, values);
    return lines.GetError();
}

bool IsMissingIniValuesFile(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
