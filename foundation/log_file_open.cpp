// Opening the file of a log destination: today's daily file or one given file, with the
// exclusive first open that tells a new file, the shared reopen and its retries.
#include "foundation/file.h"
#include "foundation/log_file_destination.h"
#include "foundation/messages.h"
#include "foundation/report.h"
#include "platform/errors.h"
#include "platform/security.h"
#include "platform/synch.h"

using namespace platform;

namespace {

// Retries of a shared open that another holder refuses, and the pause between them.
constexpr int kSharingRetries = 20;
constexpr DWORD kSharingRetryPauseMs = 50;

// Read access lets the text file detect the byte-order mark of an existing file; writing
// only appends.
constexpr DWORD kLogAccess = GENERIC_READ | FILE_APPEND_DATA;

}  // namespace

bool YW3CFileDestination::OpenCurrentFile(bool& created) {
    created = false;
    if (file_.IsOpen()) {
        file_.Close();
    }
    const SYSTEMTIME local = LocalTimeOf(Now());
    day_ = local.wDay;
    YUnicodeString name;
    name.Format(u"%1!04u!%2!02u!%3!02u!.log", local.wYear, local.wMonth, local.wDay);
    if (folder_.GetLength() + prefix_.GetLength() + name.GetLength() + 1 >= kMaxLogPath) {
        ReportFailure(YRK_E_LOG_PATH_TOO_LONG, CombinePath(folder_, name), ERROR_SUCCESS);
        return false;
    }
    return OpenLogFile(CombinePath(folder_, prefix_ + name), created);
}

bool YW3CFileDestination::OpenLogFile(const YUnicodeString& path, bool& created) {
    created = false;
    file_.SetByteOrderMark(YTextFile::BomUtf8);
    file_.SetShareMode(0);
    if (file_.Open(path, kLogAccess, CREATE_NEW)) {
        created = true;
        if (observer_ != nullptr) {
            observer_->OnLogFileCreated();
        }
        file_.Close();
    } else if (GetLastError() != ERROR_FILE_EXISTS) {
        ReportFailure(YRK_E_LOG_OPEN_FAILED, path, GetLastError());
        return false;
    }
    file_.SetShareMode(FILE_SHARE_READ | FILE_SHARE_WRITE);
    bool opened = file_.Open(path, kLogAccess, OPEN_ALWAYS);
    for (int retry = 0;
         !opened && GetLastError() == ERROR_SHARING_VIOLATION && retry < kSharingRetries; ++retry) {
        Sleep(kSharingRetryPauseMs);
        opened = file_.Open(path, kLogAccess, OPEN_ALWAYS);
    }
    if (!opened || !file_.Seek(0, FILE_END)) {
        const DWORD error = GetLastError();
        file_.Close();
        ReportFailure(YRK_E_LOG_OPEN_FAILED, path, error);
        return false;
    }
    if (file_.GetSize() == 0 || file_.GetByteOrderMark() == YTextFile::BomUndefined) {
        // An existing empty file (made by someone else) becomes a UTF-8 log like a new one,
        // so that no line is refused or written in another encoding for want of a mark.
        file_.SetByteOrderMark(YTextFile::BomUtf8);
        if (file_.GetSize() == 0) {
            file_.Write(YUnicodeString(u"\uFEFF"));
        }
    }
    failed_ = false;
    return true;
}

void YW3CFileDestination::ReportFailure(DWORD code, const YUnicodeString& path, DWORD error) {
    failed_ = true;
    if (errorDestination_ == nullptr) {
        return;
    }
    YReportMessageParams report(code);
    report.AddInsert(static_cast<const char16_t*>(path));
    if (code == YRK_E_LOG_OPEN_FAILED) {
        const YReportMessageParams system(error);
        report.AddInsert(system.GetSingleLineText());
    }
    report.SetTopic(0);
    errorDestination_->OnReport(&report);
}
