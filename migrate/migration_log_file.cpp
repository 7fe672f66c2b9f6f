// The migration log file.
#include "migrate/migration_log_file.h"

#include "foundation/interfaces.h"
#include "foundation/report_router.h"
#include "migrate/simple_router.h"
#include "platform/files.h"
#include "platform/security.h"

// Appends the reports that arrive through the router to a text file. Open prepares the file and
// only then registers the destination; from then on OnReport writes the reports whose topic was
// added here. The destructor unregisters first and closes afterwards, under the same mutex as the
// writes, so a write and the closing cannot overlap. The router is held as a plain pointer and
// must outlive a registered destination.
LogFileDestination::LogFileDestination(YReportMessageRouter* router)
    : YReportMessageDestination(u"MigrateLog"), router_(router) {
    AddTopic(kTopicCritical, u"CRITICAL");
    AddTopic(kTopicWarning, u"WARNING");
    AddTopic(kTopicInformation, u"INFORMATION");
}

LogFileDestination::~LogFileDestination() {
    if (registered_) {
        router_->RemoveDestination(this);
    }
    const std::lock_guard<std::mutex> guard(lock_);
    if (file_.IsOpen()) {
        file_.Write(YUnicodeString(u"\r\n\r\n"));
        file_.Close();
    }
}

bool LogFileDestination::Open(const YUnicodeString& folder) {
    path_ = CombinePath(folder, kFileName);
    const platform::DWORD access = platform::GENERIC_READ | platform::GENERIC_WRITE;
    file_.SetByteOrderMark(YTextFile::BomUtf8);
    // The first open, without sharing, fails while anybody else holds the file.
    file_.SetShareMode(0);
    if (!file_.Open(path_, access, platform::OPEN_ALWAYS)) {
        return false;
    }
    file_.Close();
    file_.SetShareMode(platform::FILE_SHARE_READ);
    // OPEN_ALWAYS keeps an existing file's content; the seek to the end makes this run append
    // instead of overwriting from the start.
    if (!file_.Open(path_, access, platform::OPEN_ALWAYS) || !file_.Seek(0, platform::FILE_END)) {
        file_.Close();
        return false;
    }
    router_->AddDestination(this);
    registered_ = true;
    return true;
}

void LogFileDestination::OnReport(IReportMessageParams* report) {
    if (report == nullptr || !HasTopic(report->GetTopic())) {
        return;
    }
    const std::lock_guard<std::mutex> guard(lock_);
    if (file_.IsOpen()) {
        file_.Write(YUnicodeString(report->GetText()));
    }
}
