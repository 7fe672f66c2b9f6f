// Shortening long paths with an ellipsis to fit a width (see compact_path.h).
#include "foundation_ui/compact_path.h"

#include <string>
#include <vector>

#include "foundation_ui/window_text_measure.h"

namespace {

// Shortens a path by trying ever shorter candidates until one fits. CompactPath returns a fitting
// path untouched; otherwise it turns slashes into backslashes, has SplitPath cut the text into
// these parts, and joins them again around an ellipsis with fewer and fewer folders. If none of
// those fits, it goes through fixed fallbacks that end with the bare name.
struct PathParts {
    std::u16string lead;   // "\\server\" of a UNC path
    std::u16string drive;  // "C:"
    std::vector<std::u16string> folders;
    bool rooted = false;
    std::u16string name;  // file name with its extension
};

PathParts SplitPath(const std::u16string& path) {
    PathParts parts;
    std::size_t at = 0;
    if (path.compare(0, 2, u"\\\\") == 0) {
        // The search starts after the two leading backslashes: "\\srv\share\f.txt" gives the lead
        // "\\srv\" and the folder "share". With no further backslash the whole text is the lead
        // and the other parts stay empty.
        const std::size_t server = path.find(u'\\', 2);
        at = server == std::u16string::npos ? path.size() : server + 1;
        parts.lead = path.substr(0, at);
    }
    if (path.size() >= at + 2 && path[at + 1] == u':') {
        parts.drive = path.substr(at, 2);
        at += 2;
    }
    const std::size_t lastSlash = path.rfind(u'\\');
    // A last backslash before `at` belongs to the lead, so the name then starts right at `at`.
    // "C:f.txt" has no backslash at all and gives the drive "C:" and the name "f.txt".
    const std::size_t nameStart =
        lastSlash == std::u16string::npos || lastSlash < at ? at : lastSlash + 1;
    parts.name = path.substr(nameStart);
    std::u16string directory = path.substr(at, nameStart - at);
    // The leading backslash is kept as a flag, or it would give an empty first folder: "\a\b\"
    // becomes rooted with the folders "a" and "b". After a UNC lead it has already been consumed.
    if (!directory.empty() && directory[0] == u'\\') {
        parts.rooted = true;
        directory.erase(0, 1);
    }
    std::size_t start = 0;
    while (start < directory.size()) {
        const std::size_t end = directory.find(u'\\', start);
        parts.folders.push_back(directory.substr(start, end - start));
        start = end == std::u16string::npos ? directory.size() : end + 1;
    }
    return parts;
}

}  // namespace

void ReplaceChar(YUnicodeString& text, char16_t newChar, char16_t oldChar) {
    text.Replace(oldChar, newChar);
}

YUnicodeString CompactPath(platform::HWND window, const platform::RECT& rect,
                           const YUnicodeString& path) {
    const WindowTextMeasure measure(window);
    const long limit = rect.right - rect.left;
    std::u16string text = ToU16String(path);
    if (measure.Width(text) <= limit) {
        return path;
    }
    const bool forwardSlashes = text.find(u'/') != std::u16string::npos;
    for (char16_t& unit : text) {
        unit = unit == u'/' ? u'\\' : unit;
    }
    const PathParts parts = SplitPath(text);
    std::u16string head = parts.rooted ? u"\\" : u"";
    std::size_t kept = 0;
    // With a single folder nothing is kept, since the ellipsis has to replace at least one.
    if (parts.folders.size() >= 2) {
        head += parts.folders[0] + u"\\";
        kept = 1;
    }
    head += u"...\\";
    auto fits = [&](const std::u16string& candidate) { return measure.Width(candidate) < limit; };
    std::u16string result;
    // For "C:\a\b\c\f.txt" the first folder is kept and `dropped` starts at 2, which gives
    // "C:\a\...\c\f.txt", then "C:\a\...\f.txt". Without folders the loop does not run and the
    // fallbacks decide.
    for (std::size_t dropped = kept + 1; dropped <= parts.folders.size() && result.empty();
         ++dropped) {
        std::u16string remaining;
        for (std::size_t folder = dropped; folder < parts.folders.size(); ++folder) {
            remaining += parts.folders[folder] + u"\\";
        }
        const std::u16string candidate = parts.lead + parts.drive + head + remaining + parts.name;
        if (fits(candidate)) {
            result = candidate;
        }
    }
    // A leading part ends with its own backslash: no second one before the ellipsis.
    const bool leadEndsSeparated = !parts.lead.empty() && parts.drive.empty();
    const std::u16string fallbacks[] = {
        parts.lead + parts.drive + (leadEndsSeparated ? u"...\\" : u"\\...\\") + parts.name,
        u"...\\" + parts.name, parts.name};
    for (const std::u16string& candidate : fallbacks) {
        // The last fallback, the bare name, is taken even when it is too wide, so the result can
        // exceed the rectangle. The address comparison works because the loop goes by reference.
        if (result.empty() && (fits(candidate) || &candidate == &fallbacks[2])) {
            result = candidate;
        }
    }
    // All backslashes are turned, so a path that mixed both separators comes back with forward
    // slashes only.
    if (forwardSlashes) {
        for (char16_t& unit : result) {
            unit = unit == u'\\' ? u'/' : unit;
        }
    }
    return ToYUnicodeString(result);
}
