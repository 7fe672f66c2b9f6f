// Substitution of environment variables, U3 folders and date, time, host and session
// tokens in user-entered paths.
#include "foundation/path_variables.h"

#include <optional>
#include <string>

#include "foundation/messages.h"
#include "foundation/report.h"
#include "platform/environment.h"
#include "platform/time.h"

using namespace platform;

namespace {

// Turns a user-entered path into a concrete one by running the whole text through the environment,
// then the U3 folders, and then one left-to-right scan for '%' tokens. The scan builds its output
// in a local string and hands it over only after the last character, so an error part way leaves
// the caller with an empty result. The overload without a report and PathMatches are wrappers
// around that scan. Environment values are read afresh on each call, except the presence of a U3
// device, which is remembered.
bool GetVariable(const char16_t* name, YUnicodeString& value) {
    const std::optional<std::u16string> found = GetEnvironmentValue(name);
    if (!found) {
        return false;
    }
    value = YUnicodeString(found->c_str(), static_cast<int>(found->size()));
    return true;
}

bool IsUnsafeInFileName(char16_t c) {
    switch (c) {
        case u'/':
        case u'\\':
        case u':':
        case u'<':
        case u'>':
        case u'"':
        case u'|':
        case u'?':
        case u'*':
            return true;
        default:
            return c < 0x20 || c == 0x7F;
    }
}

// A host or session name made fit to be one segment of a file name (see the header).
void AppendAsFileNameText(YUnicodeString& result, const char16_t* text) {
    const std::u16string_view name(text);
    for (std::size_t index = 0; index < name.size(); ++index) {
        const char16_t c = name[index];
        // The neighbours are looked up in the source name, not in the output, so the first dot of
        // a run is caught as well: "a..b" gives "a__b", while "v1.2" keeps its dot.
        const bool inDotRun = c == u'.' && ((index > 0 && name[index - 1] == u'.') ||
                                            (index + 1 < name.size() && name[index + 1] == u'.'));
        result += (inDotRun || IsUnsafeInFileName(c)) ? u'_' : c;
    }
}

// The date and time tokens and how their numbers are written.
struct TimeToken {
    char16_t token;
    WORD SYSTEMTIME::*field;
    // FormatMessage notation: %1 is the first argument and the part between the '!' is its printf
    // format, so month 7 is written "07".
    const char16_t* format;
};
constexpr TimeToken kTimeTokens[] = {
    {u'Y', &SYSTEMTIME::wYear, u"%1!04u!"},         {u'M', &SYSTEMTIME::wMonth, u"%1!02u!"},
    {u'D', &SYSTEMTIME::wDay, u"%1!02u!"},          {u'h', &SYSTEMTIME::wHour, u"%1!02u!"},
    {u'm', &SYSTEMTIME::wMinute, u"%1!02u!"},       {u's', &SYSTEMTIME::wSecond, u"%1!02u!"},
    {u't', &SYSTEMTIME::wMilliseconds, u"%1!03u!"},
};

const TimeToken* FindTimeToken(char16_t token) {
    for (const TimeToken& candidate : kTimeTokens) {
        if (candidate.token == token) {
            return &candidate;
        }
    }
    return nullptr;
}

}  // namespace

bool SubstituteVariables(YUnicodeString& result, const YUnicodeString& path,
                         IReportMessageParams& report, const char16_t* host,
                         const char16_t* session, const SYSTEMTIME* time) {
    // Emptied before `path` is read, so that each error return leaves it empty; `result` and
    // `path` must therefore be different objects.
    result.Empty();
    SYSTEMTIME now{};
    if (time != nullptr) {
        now = *time;
    } else {
        // Read once, ahead of the scan, so that all time tokens of one path show the same moment.
        GetSystemTime(&now);
    }
    const std::u16string environment = ExpandEnvironmentStrings(path);
    YUnicodeString text(environment.c_str(), static_cast<int>(environment.size()));
    if (IsU3Environment()) {
        text = SubstituteU3Variables(text);
    }
    YUnicodeString substituted;
    const int length = text.GetLength();
    for (int index = 0; index < length; ++index) {
        const char16_t c = text.GetAt(index);
        if (c != u'%') {
            substituted += c;
            continue;
        }
        // A '%' in last place has no token to read: "100%" fails here, while "100%%" gives "100%".
        if (index + 1 == length) {
            report.SetCode(YRK_E_UNMATCHED_PERCENT);
            return false;
        }
        // Steps onto the token character, so the loop's own increment then continues behind it.
        const char16_t token = text.GetAt(++index);
        if (const TimeToken* timeToken = FindTimeToken(token)) {
            YUnicodeString number;
            number.Format(timeToken->format, static_cast<unsigned>(now.*(timeToken->field)));
            substituted += number;
            continue;
        }
        if (token == u'%') {
            // The output is not scanned again, so a '%' written here cannot start a token.
            substituted += u'%';
            continue;
        }
        // %S and %H only when the name is given.
        const char16_t* given = token == u'S' ? session : token == u'H' ? host : nullptr;
        // Without a name, %S and %H fall through to the unknown-token error; a name that is given
        // but empty adds nothing.
        if (given != nullptr) {
            AppendAsFileNameText(substituted, given);
            continue;
        }
        // An unknown token: name it up to the next '%', or by its one character.
        const int close = text.Find(u'%', index);
        // `index` stands on the token, one past its '%'. In "a%foo%b" index is 2 and close is 5,
        // so Mid(1, 5) gives "%foo%"; in "a%foo" there is no close and Mid(1, 2) gives "%f".
        const YUnicodeString name =
            close < 0 ? text.Mid(index - 1, 2) : text.Mid(index - 1, close - index + 2);
        report.SetCode(YRK_E_INVALID_PATH_VARIABLE);
        report.AddInsert(static_cast<const char16_t*>(name));
        return false;
    }
    result = substituted;
    return true;
}

YUnicodeString SubstituteVariables(const YUnicodeString& path, const char16_t* host,
                                   const char16_t* session, const SYSTEMTIME* time) {
    YReportMessageParams report;
    YUnicodeString result;
    // The return value can be dropped because a failure leaves `result` empty; callers cannot tell
    // that from a path that is itself empty.
    SubstituteVariables(result, path, report, host, session, time);
    return result;
}

bool PathMatches(const YUnicodeString& path, const YUnicodeString& other, const char16_t* host,
                 const char16_t* session, const SYSTEMTIME* time) {
    return SubstituteVariables(path, host, session, time).CompareNoCase(other) == 0;
}

bool IsU3Environment() {
    // The static is set on the first call and kept, so a variable set or removed later in the
    // process does not change the answer.
    static const bool present = GetEnvironmentValue(u"U3_APP_DATA_PATH").has_value();
    return present;
}

YUnicodeString SubstituteU3Variables(const YUnicodeString& path) {
    YUnicodeString result(path);
    YUnicodeString value;
    // `value` is shared by both lookups and stays unchanged when a variable is missing, so it may
    // be used only after its own lookup succeeded. A name left in place here later fails in
    // SubstituteVariables, as 'u' is no token.
    if (GetU3AppDataPath(value) && !value.IsEmpty()) {
        result.Replace(u"%u3data%", value);
    }
    if (GetU3DeviceDocumentPath(value) && !value.IsEmpty()) {
        result.Replace(u"%u3doc%", value);
    }
    return result;
}

bool GetU3AppDataPath(YUnicodeString& path) {
    return GetVariable(u"U3_APP_DATA_PATH", path);
}

bool GetU3DeviceDocumentPath(YUnicodeString& path) {
    return GetVariable(u"U3_DEVICE_DOCUMENT_PATH", path);
}
