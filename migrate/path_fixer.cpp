// The path fixer.
#include "migrate/path_fixer.h"

#include <filesystem>
#include <string>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "foundation/report.h"
#include "migrate/folder_paths.h"
#include "migrate/messages.h"
#include "migrate/migrate_module.h"
#include "migrate/simple_router.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace {

void ReportChange(const YUnicodeString& label, const YUnicodeString& from,
                  const YUnicodeString& to) {
    YReportMessageParams report(MIG_I_PATH_CHANGED, GetMigrateModule());
    report.AddInsert(label);
    report.AddInsert(from);
    report.AddInsert(to);
    ReportMessage(kTopicInformation, report);
}

// A free name "ylt_<name>" beside the file for its backup.
std::filesystem::path BackupName(const std::filesystem::path& file) {
    std::filesystem::path backup = file.parent_path() / ("ylt_" + file.filename().string());
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link also counts as a taken name.
    // Each number is added to the plain name, not to the previous attempt.
    for (int number = 1; std::filesystem::exists(std::filesystem::symlink_status(backup, error));
         ++number) {
        backup =
            file.parent_path() / ("ylt_" + file.filename().string() + "." + std::to_string(number));
    }
    return backup;
}

// Copies the file to the target, moving an existing target aside first; the system's
// error, or 0.
int CopyIntoPlace(const YUnicodeString& from, const YUnicodeString& target) {
    namespace fs = std::filesystem;
    const fs::path source(NativePath(from));
    const fs::path destination(NativePath(target));
    std::error_code error;
    // Checked before the target is touched, so a missing source leaves the existing file in place.
    // A folder sets no system error and is answered with ENOENT.
    if (!fs::is_regular_file(source, error)) {
        return error ? error.value() : ENOENT;
    }
    // A link at the target is moved aside as a link; otherwise copy_file would follow it and
    // overwrite the file it points to.
    if (fs::exists(fs::symlink_status(destination, error))) {
        fs::rename(destination, BackupName(destination), error);
        if (error) {
            return error.value();
        }
    }
    // Existing folders are no error here, and the call resets what the query of a missing target
    // may have left in the error.
    fs::create_directories(destination.parent_path(), error);
    if (!error) {
        fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error);
    }
    return error.value();
}

}  // namespace

PathFixer::PathFixer(const YUnicodeString& oldFolder, const YUnicodeString& newFolder)
    : oldFolder_(NormaliseFolder(oldFolder)), newFolder_(NormaliseFolder(newFolder)) {}

void PathFixer::FixPath(const YUnicodeString& label, YUnicodeString& value) const {
    // With equal folders a rewrite would change nothing yet still be reported.
    if (oldFolder_ == newFolder_) {
        return;
    }
    const YUnicodeString normalised = NormaliseFolder(value);
    if (!StartsWithFolder(normalised, oldFolder_)) {
        return;
    }
    // With old folder /old and new folder /new, the value /old/keys/a keeps /keys/a from position
    // 4 and becomes /new/keys/a.
    const YUnicodeString changed = newFolder_ + normalised.Mid(oldFolder_.GetLength());
    ReportChange(label, value, changed);
    value = changed;
}

void PathFixer::FixPathWithCopy(const YUnicodeString& label, YUnicodeString& value, bool copyFile,
                                const YUnicodeString& baseFolder,
                                const YUnicodeString& subfolder) const {
    const YUnicodeString normalised = NormaliseFolder(value);
    // The lower-case copy serves the search only; the file is copied under the case of the
    // normalised value. The text may stand anywhere in the path.
    YUnicodeString lower = normalised;
    lower.MakeLower();
    if (lower.Find(u"program files") < 0) {
        FixPath(label, value);
        return;
    }
    YUnicodeString target = CombinePath(baseFolder, subfolder);
    if (copyFile) {
        YUnicodeString folder;
        YUnicodeString name;
        SplitFolderAndName(normalised, folder, name);
        // With base /prog and subfolder Tools, a copied a.txt gives /prog/Tools/a.txt. Without a
        // copy the value becomes the folder /prog/Tools and its own last part is dropped.
        target = CombinePath(target, name);
    }
    target = NormaliseFolder(target);
    // A value already at its target must stop here: CopyIntoPlace would move that very file aside
    // as the old target and then find no source to copy.
    if (platform::CompareNoCase(ToU16View(target), ToU16View(normalised)) == 0) {
        return;
    }
    if (copyFile) {
        if (const int error = CopyIntoPlace(normalised, target); error != 0) {
            YReportMessageParams report(MIG_I_COPY_FAILED, GetMigrateModule());
            report.AddInsert(label);
            report.AddInsert(value);
            report.AddInsert(target);
            report.AddInsert(
                platform::ToUtf16(std::generic_category().message(error), platform::CP_UTF8)
                    .c_str());
            ReportMessage(kTopicInformation, report);
            // The value stays as it was, so it does not name a file that was not copied.
            return;
        }
    }
    // Reported before the assignment, while the value still holds the old path in its original
    // spelling.
    ReportChange(label, value, target);
    value = target;
}
