// Copying a configuration folder without following links.
#include "migrate/folder_copy.h"

#include <filesystem>
#include <string>

#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

// Copies a folder tree entry by entry into a destination that may already hold files, then adds
// the owner's write permission to what lies below it, links excepted. CopyTree recurses into real
// folders, takes an unused name for each entry from FreeName and records renames in the one result
// passed down. CopyFolderContents runs the permission pass even after a failed copy and reports
// success only if both passes succeed, so renames can be returned with a failure.
YUnicodeString Wide(const fs::path& path) {
    return YUnicodeString(platform::ToUtf16(path.string(), platform::CP_UTF8).c_str());
}

fs::path FreeName(const fs::path& wanted) {
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as a
    // taken name.
    if (!fs::exists(fs::symlink_status(wanted, error))) {
        return wanted;
    }
    for (int number = 2;; ++number) {
        fs::path candidate = wanted;
        // The number follows the whole file name, extension included: "a.ini" becomes "a.ini (2)",
        // then "a.ini (3)".
        candidate.replace_filename(wanted.filename().string() + " (" + std::to_string(number) +
                                   ")");
        if (!fs::exists(fs::symlink_status(candidate, error))) {
            return candidate;
        }
    }
}

bool CopyTree(const fs::path& from, const fs::path& to, FolderCopyResult& result) {
    std::error_code error;
    fs::directory_iterator entries(from, error);
    if (error) {
        return false;
    }
    for (const fs::directory_entry& entry : entries) {
        const fs::path wanted = to / entry.path().filename();
        const fs::path target = FreeName(wanted);
        if (target != wanted) {
            result.renamed.emplace_back(Wide(entry.path()), Wide(target));
        }
        const fs::file_status status = entry.symlink_status(error);
        if (error) {
            return false;
        }
        if (fs::is_symlink(status)) {
            fs::copy_symlink(entry.path(), target, error);
        } else if (fs::is_directory(status)) {
            // create_directory also returns false, without an error, for a folder that already
            // exists; FreeName has just picked an unused name, so false counts as failure.
            if (!fs::create_directory(target, error) || !CopyTree(entry.path(), target, result)) {
                return false;
            }
        } else if (fs::is_regular_file(status)) {
            fs::copy_file(entry.path(), target, error);
        }
        if (error) {
            return false;
        }
    }
    return true;
}

bool MakeWritable(const fs::path& folder) {
    std::error_code error;
    fs::recursive_directory_iterator entries(folder, error);
    if (error) {
        return false;
    }
    for (auto it = fs::begin(entries); it != fs::end(entries); it.increment(error)) {
        if (error) {
            return false;
        }
        if (!it->is_symlink(error)) {
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, error);
        }
        if (error) {
            return false;
        }
    }
    // A failed increment turns the iterator into the end, so the loop stops before its own check
    // and the error is seen only here.
    return !error;
}

}  // namespace

FolderCopyResult CopyFolderContents(const YUnicodeString& source,
                                    const YUnicodeString& destination) {
    FolderCopyResult result;
    if (source.GetLength() >= kMaxCopyPath || destination.GetLength() >= kMaxCopyPath) {
        return result;
    }
    const fs::path from(platform::FromUtf16(ToU16View(source), platform::CP_UTF8));
    const fs::path to(platform::FromUtf16(ToU16View(destination), platform::CP_UTF8));
    const bool copied = CopyTree(from, to, result);
    const bool writable = MakeWritable(to);
    result.succeeded = copied && writable;
    return result;
}
