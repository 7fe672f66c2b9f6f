// Folder entries, filters and paths for the file and folder dialogs.
#include "platform/dialogs/folder_listing.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/shell_folders.h"
#include "platform/text.h"

namespace platform::dialogs {
namespace {

// Lists folders, parses filter strings and handles slash-separated paths for the dialogs, with no
// state kept between calls. ListFolder returns sub-folders ahead of files, each group sorted by
// this case-insensitive order. ResolvePath reduces typed text to an absolute path by editing the
// text alone, and HomeFolder passes its result through it as well. FolderChain climbs with
// ParentFolder, relying on the root being its own parent to know where to stop.
bool EntryBefore(const FolderEntry& a, const FolderEntry& b) {
    return CompareNoCase(a.name, b.name) < 0;
}

// Strips spaces but not tabs. Text made of spaces alone gives an empty string, and "  *.log " has
// first 2 and last 6, so five characters remain.
std::u16string Trimmed(std::u16string_view text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(u' ');
    return std::u16string(text.substr(first, last - first + 1));
}

}  // namespace

// A folder that cannot be searched gives an empty list, the same as one with nothing to show. The
// patterns apply to files alone, so sub-folders are listed whatever the filter.
std::vector<FolderEntry> ListFolder(const std::u16string& folder,
                                    const std::vector<std::u16string>& patterns) {
    std::vector<FolderEntry> folders;
    std::vector<FolderEntry> files;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(JoinPath(folder, u"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return folders;
    }
    do {
        const std::u16string name = found.cFileName;
        // Skips "." and ".." along with hidden names. In a do-while loop, continue still evaluates
        // the condition, so the search moves on to the next entry.
        if (name.empty() || name[0] == u'.') {
            continue;
        }
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            folders.push_back(FolderEntry{name, true});
        } else if (std::any_of(patterns.begin(), patterns.end(), [&](const std::u16string& p) {
                       return MatchesFilePattern(name, p, true);
                   })) {
            files.push_back(FolderEntry{name, false});
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(folders.begin(), folders.end(), EntryBefore);
    std::sort(files.begin(), files.end(), EntryBefore);
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

// Fields alternate between a name and its patterns: "Logs|*.log; *.txt|All|*|" gives Logs with two
// patterns and All with one.
std::vector<FileFilter> ParseFilter(std::u16string_view filter) {
    std::vector<std::u16string_view> fields;
    std::size_t start = 0;
    while (start < filter.size()) {
        // Taking the minimum turns "not found" into the end of the text, so a last field without a
        // closing bar is still read.
        const std::size_t bar = std::min(filter.find(u'|', start), filter.size());
        fields.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    // Testing i + 1 drops a name that has no pattern field after it.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].empty()) {
            break;  // the closing "||"
        }
        FileFilter entry{std::u16string(fields[i]), {}};
        std::u16string_view patterns = fields[i + 1];
        std::size_t from = 0;
        // The position may equal the size, as after the final semicolon of "*.log;". That yields
        // an empty piece, which is discarded, and the next position ends the loop.
        while (from <= patterns.size()) {
            const std::size_t semicolon = std::min(patterns.find(u';', from), patterns.size());
            std::u16string pattern = Trimmed(patterns.substr(from, semicolon - from));
            if (!pattern.empty()) {
                entry.patterns.push_back(std::move(pattern));
            }
            from = semicolon + 1;
        }
        // A filter whose patterns are all blank is still kept, and ListFolder then shows no files
        // for it.
        filters.push_back(std::move(entry));
    }
    return filters;
}

bool HasWildcard(std::u16string_view text) {
    return text.find_first_of(u"*?") != std::u16string_view::npos;
}

bool IsFolder(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so the directory test alone would accept a missing
    // path.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool PathExists(const std::u16string& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// "/srv/logs" gives "/srv", while "/srv", "/" and a name without a slash all give "/".
std::u16string ParentFolder(const std::u16string& folder) {
    const std::size_t slash = folder.find_last_of(u'/');
    if (slash == std::u16string::npos || slash == 0) {
        return u"/";
    }
    return folder.substr(0, slash);
}

// The check on the last character keeps the root from giving "//srv". An empty folder returns the
// name unchanged.
std::u16string JoinPath(const std::u16string& folder, std::u16string_view name) {
    if (folder.empty() || folder.back() == u'/') {
        return folder + std::u16string(name);
    }
    return folder + u"/" + std::u16string(name);
}

// Each parent goes in at the front, so the root comes first. An empty path gives an empty chain.
std::vector<std::u16string> FolderChain(const std::u16string& folder) {
    std::vector<std::u16string> chain;
    for (std::u16string at = folder; !at.empty(); at = ParentFolder(at)) {
        chain.insert(chain.begin(), at);
        // ParentFolder returns "/" for "/", so without this break the loop would never end.
        if (at == u"/") {
            break;
        }
    }
    return chain;
}

// From "/srv/data", typing "../logs/./a.txt" pushes srv and data, drops data at "..", skips "."
// and gives "/srv/logs/a.txt". The path need not exist.
std::u16string ResolvePath(const std::u16string& folder, const std::u16string& typed) {
    std::u16string full;
    // Just "~" or a leading "~/" means the home folder; "~name" is treated as an ordinary name in
    // the current folder.
    if (typed == u"~" || typed.rfind(u"~/", 0) == 0) {
        full = HomeFolder() + u"/" + typed.substr(1);
    } else if (!typed.empty() && typed[0] == u'/') {
        full = typed;
    } else {
        full = JoinPath(folder, typed);
    }
    std::vector<std::u16string> segments;
    std::size_t start = 0;
    while (start <= full.size()) {
        const std::size_t slash = std::min(full.find(u'/', start), full.size());
        const std::u16string segment = full.substr(start, slash - start);
        if (segment == u"..") {
            // A ".." at the root is ignored, so the result cannot climb above "/".
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != u".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::u16string resolved;
    for (const std::u16string& segment : segments) {
        resolved += u"/" + segment;
    }
    // No segments left means the root itself, which the loop above would leave as an empty string.
    return resolved.empty() ? u"/" : resolved;
}

// Falls back to the root when no home folder is known. For an absolute home path, ResolvePath
// removes a trailing slash, which keeps it comparable with paths built by JoinPath.
std::u16string HomeFolder() {
    const std::string home = UserHomeFolder();
    return home.empty() ? u"/" : ResolvePath(u"/", ToUtf16(home, CP_UTF8));
}

}  // namespace platform::dialogs
