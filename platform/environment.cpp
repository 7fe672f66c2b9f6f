// The process environment: variable look-up without regard to case, and the expansion of
// %NAME% references.
#include "platform/environment.h"

#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "platform/errors.h"
#include "platform/text.h"

namespace platform {

namespace {

// The value of the first variable whose name equals `name` without regard to case.
std::optional<std::u16string> FindVariable(std::u16string_view name) {
    // An empty name has to be turned away here, or it would match an entry that begins with '='.
    // This is also why "%%" finds no value.
    if (name.empty()) {
        return std::nullopt;
    }
    const std::string narrowName = FromUtf16(name, CP_UTF8);
    // The list ends with a null entry, and environ itself can be null once the environment has
    // been cleared.
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        // Only the first '=' separates, so "A=b=c" is the variable A with the value "b=c".
        const std::size_t equals = variable.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        if (CompareNoCase(variable.substr(0, equals), narrowName) == 0) {
            return ToUtf16(variable.substr(equals + 1), CP_UTF8);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::u16string> GetEnvironmentValue(const char16_t* name) {
    if (name == nullptr) {
        return std::nullopt;
    }
    return FindVariable(name);
}

DWORD GetEnvironmentVariableW(const char16_t* name, char16_t* buffer, DWORD size) {
    const std::optional<std::u16string> value = GetEnvironmentValue(name);
    if (!value) {
        // A variable set to an empty value can return 0 as well, but leaves the last error
        // untouched; only this path sets the code.
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const auto length = static_cast<DWORD>(value->size());
    // Room equal to the length is still too small, as the terminator needs a place: a value of 5
    // characters needs a size of 6.
    if (buffer == nullptr || size <= length) {
        return length + 1;
    }
    std::copy(value->begin(), value->end(), buffer);
    buffer[length] = u'\0';
    return length;
}

// Makes a single pass over the source. Inserted values are not scanned again, so a %NAME% inside a
// value stays as written and expansion can't loop.
std::u16string ExpandEnvironmentStrings(const char16_t* source) {
    std::u16string result;
    if (source == nullptr) {
        return result;
    }
    const std::u16string_view text(source);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find(u'%', at);
        if (open == std::u16string_view::npos) {
            result.append(text.substr(at));
            break;
        }
        result.append(text.substr(at, open - at));
        const std::size_t close = text.find(u'%', open + 1);
        if (close != std::u16string_view::npos) {
            if (auto value = FindVariable(text.substr(open + 1, close - open - 1))) {
                result.append(*value);
                at = close + 1;
                continue;
            }
        }
        // Not a reference: the '%' stays and scanning resumes just after it.
        result.push_back(u'%');
        // Only the opening '%' is consumed. With "no" unset and TEMP as "/tmp", "%no%TEMP%"
        // becomes "%no/tmp", because the second '%' opens the next reference.
        at = open + 1;
    }
    return result;
}

DWORD ExpandEnvironmentStringsW(const char16_t* source, char16_t* destination, DWORD size) {
    if (source == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string result = ExpandEnvironmentStrings(source);
    // The count includes the terminator and is returned whether or not the text was copied, so a
    // caller learns of a short buffer by comparing it with the size passed.
    const auto needed = static_cast<DWORD>(result.size() + 1);
    if (destination != nullptr && needed <= size) {
        std::copy(result.begin(), result.end(), destination);
        destination[result.size()] = u'\0';
    }
    return needed;
}

}  // namespace platform
