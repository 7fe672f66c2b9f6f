// Variables in user-entered paths, such as log file names ("/logs/%Y%M%D-%h%m%s.%t.log").
//
// Substitution runs in three steps:
//   1. environment variables written %NAME% (any case; an unknown one stays as written);
//   2. the folders of a U3 portable-application device, when one is present: "%u3data%"
//      becomes $U3_APP_DATA_PATH and "%u3doc%" $U3_DEVICE_DOCUMENT_PATH;
//   3. the tokens, case-sensitive: %Y year (4 digits), %M month, %D day, %h hour,
//      %m minute, %s second (2 digits each), %t milliseconds (3 digits), %S the session
//      name and %H the host name (each only when given), %% one '%'.
// Because the environment comes first, a value holding '%' is read as tokens in step 3,
// and an unknown %NAME% whose first letter is a token letter is taken as that token.
//
// The host and session names may come from outside (a URL, another instance's command
// line), so before they enter a path every '/', '\\', ':', the other characters that no
// file name may hold (< > " | ? * and controls) and every '.' of a run of two or more
// become '_': "fe80::1" gives "fe80__1", and "../x" can no longer leave the folder.
//
// Errors (set with SetCode on the caller's report, whose module stays): 0xE1040066 for a
// '%' that ends the text; 0xE1040065 for any other unknown token, with the insert "%"
// followed by the text up to and including the next '%' (or only the next character when
// no '%' follows). On an error the result is empty.
#pragma once

#include "foundation/interfaces.h"
#include "foundation/strings.h"
#include "platform/types.h"

// The path with its variables replaced; the time fields come from `time`, or from the
// current UTC time when it is null. False (and an empty result) with the error in the
// report.
bool SubstituteVariables(YUnicodeString& result, const YUnicodeString& path,
                         IReportMessageParams& report, const char16_t* host = nullptr,
                         const char16_t* session = nullptr,
                         const platform::SYSTEMTIME* time = nullptr);
// The same with errors dropped: empty on an error.
YUnicodeString SubstituteVariables(const YUnicodeString& path, const char16_t* host = nullptr,
                                   const char16_t* session = nullptr,
                                   const platform::SYSTEMTIME* time = nullptr);

// True when the path, substituted (errors dropped), equals `other` without regard to case.
bool PathMatches(const YUnicodeString& path, const YUnicodeString& other,
                 const char16_t* host = nullptr, const char16_t* session = nullptr,
                 const platform::SYSTEMTIME* time = nullptr);

// The names other parts of the system call these by.
inline bool ExpandPathFields(YUnicodeString& result, const YUnicodeString& path,
                             IReportMessageParams& report, const char16_t* host = nullptr,
                             const char16_t* session = nullptr,
                             const platform::SYSTEMTIME* time = nullptr) {
    return SubstituteVariables(result, path, report, host, session, time);
}
inline void ExpandPath(YUnicodeString& result, const YUnicodeString& path,
                       const char16_t* host = nullptr, const char16_t* session = nullptr,
                       const platform::SYSTEMTIME* time = nullptr) {
    result = SubstituteVariables(path, host, session, time);
}
inline YUnicodeString ExpandPath(const YUnicodeString& path, const char16_t* host = nullptr,
                                 const char16_t* session = nullptr,
                                 const platform::SYSTEMTIME* time = nullptr) {
    return SubstituteVariables(path, host, session, time);
}
inline YUnicodeString SubstitutePathVariables(const YUnicodeString& path) {
    return SubstituteVariables(path);
}
inline bool IsExpandedPathEqual(const YUnicodeString& path, const YUnicodeString& other,
                                const char16_t* host = nullptr, const char16_t* session = nullptr,
                                const platform::SYSTEMTIME* time = nullptr) {
    return PathMatches(path, other, host, session, time);
}

// True when the environment variable U3_APP_DATA_PATH exists; asked once per process.
bool IsU3Environment();
// Replaces every "%u3data%" by $U3_APP_DATA_PATH and then every "%u3doc%" by
// $U3_DEVICE_DOCUMENT_PATH, each only when that variable is set and not empty.
YUnicodeString SubstituteU3Variables(const YUnicodeString& path);
// The value of U3_APP_DATA_PATH or U3_DEVICE_DOCUMENT_PATH; false when it is not set.
bool GetU3AppDataPath(YUnicodeString& path);
bool GetU3DeviceDocumentPath(YUnicodeString& path);
