// Looking up a script file's engine in the classes hive.
#include "terminal/scripting/script_engine_lookup.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/registry/registry.h"

namespace {

// The default value of a key of the classes hive as text; empty when missing.
std::u16string ClassesDefaultText(const std::u16string& subKey) {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyExW(platform::HKEY_CLASSES_ROOT, subKey.c_str(), 0, platform::KEY_READ,
                                &key) != platform::ERROR_SUCCESS) {
        return {};
    }
    platform::DWORD type = 0;
    platform::DWORD size = 0;
    std::u16string text;
    // The first query passes no buffer and only obtains the type and the size in bytes; a value
    // that is not REG_SZ or holds less than one character gives empty text.
    if (platform::RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) ==
            platform::ERROR_SUCCESS &&
        type == platform::REG_SZ && size >= sizeof(char16_t)) {
        // The extra zeroed element ends the text even when the stored value has no terminator: 8
        // bytes give 5 elements, of which the query fills at most 4.
        std::vector<char16_t> buffer(size / sizeof(char16_t) + 1, u'\0');
        if (platform::RegQueryValueExW(key, nullptr, nullptr, &type,
                                       reinterpret_cast<platform::BYTE*>(buffer.data()),
                                       &size) == platform::ERROR_SUCCESS) {
            text = buffer.data();
        }
    }
    // Reached whether or not the queries succeed, so the opened key is closed on each path.
    platform::RegCloseKey(key);
    return text;
}

}  // namespace

std::u16string ScriptEngineForFile(std::u16string_view path) {
    // The folder part is cut off before the search for the dot, so "a.b/run" has no extension.
    const std::size_t slash = path.find_last_of(u'/');
    const std::u16string_view name =
        slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(u'.');
    if (dot == std::u16string_view::npos) {
        return {};
    }
    // The key name includes the dot: "run.test.js" looks up ".js".
    const std::u16string fileType = ClassesDefaultText(std::u16string(name.substr(dot)));
    if (fileType.empty()) {
        return {};
    }
    return ClassesDefaultText(fileType + u"\\ScriptEngine");
}

std::vector<std::u16string> ScriptFilePatterns() {
    std::vector<std::u16string> patterns;
    // Only ERROR_NO_MORE_ITEMS ends the loop. Any other failure yields an empty extension, which
    // the test below rejects, and the next index is tried.
    for (platform::DWORD index = 0;; ++index) {
        char16_t name[256];
        // Set anew on each pass, because RegEnumKeyExW takes the buffer's capacity here and
        // replaces it with the length of the name.
        platform::DWORD length = std::size(name);
        const platform::LONG result = platform::RegEnumKeyExW(
            platform::HKEY_CLASSES_ROOT, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == platform::ERROR_NO_MORE_ITEMS) {
            break;
        }
        const std::u16string extension(name, result == platform::ERROR_SUCCESS ? length : 0);
        // The hive also holds keys that are not extensions; the leading dot sorts them out, and
        // the size test drops a lone ".". The made-up name "file.js" sends the extension through
        // the same lookup a real script gets.
        if (extension.size() > 1 && extension[0] == u'.' &&
            !ScriptEngineForFile(u"file" + extension).empty()) {
            patterns.push_back(u"*" + extension);
        }
    }
    // Registry enumeration promises no order. The comparison is by character code, so upper case
    // sorts before lower case.
    std::sort(patterns.begin(), patterns.end());
    return patterns;
}

namespace {

std::u16string JoinedPatterns(const std::u16string& separator) {
    std::u16string joined;
    for (const std::u16string& pattern : ScriptFilePatterns()) {
        // joined is empty only on the first pass, so the separator stands between patterns and not
        // in front: "*.js", then "*.js;*.vbs".
        joined += (joined.empty() ? u"" : separator) + pattern;
    }
    return joined;
}

}  // namespace

std::u16string ScriptFileFilter() {
    const std::u16string patterns = JoinedPatterns(u";");
    // The filter is made of pairs of label and pattern divided by '|', and "||" ends the list; the
    // patterns appear twice, once to be read and once to be applied.
    return u"Script Files (" + patterns + u")|" + patterns + u"|All Files (*.*)|*.*||";
}

std::u16string ScriptFileDefaultPattern() {
    return JoinedPatterns(u"; ");
}
