// Shared by the XML DOM's tests: UTF-16 literals from UTF-8, and running xmllint.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/text.h"

namespace xml_test {

inline std::string Narrow(const std::u16string& text) {
    return platform::FromUtf16(text, platform::CP_UTF8);
}

// The exit status of xmllint with these arguments (quoted by the caller), or -1 when it
// could not run.
inline int RunXmllint(const std::string& arguments) {
    const int status = std::system(("xmllint " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace xml_test
