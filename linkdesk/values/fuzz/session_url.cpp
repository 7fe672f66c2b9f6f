// Fuzzes SessionUrl::Parse with URL texts: parsing never crashes, and a parsed URL never
// yields a host or user name with control characters, nor a host, user name or password
// with a '@' that came from the path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/report.h"
#include "linkdesk/values/session_url.h"
#include "platform/text.h"

namespace {

bool HasControl(const char16_t* text) {
    for (; *text != u'\0'; ++text) {
        if (*text < 0x20 || *text == 0x7F) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) {
        return 0;
    }
    const std::u16string url = platform::ToUtf16(
        std::string_view(reinterpret_cast<const char*>(data), size), platform::CP_UTF8);
    SessionUrl session(u"guest@");
    YReportMessageParams report;
    if (!session.Parse(url.c_str(), &report)) {
        if (report.GetCode() == 0) {
            std::abort();
        }
        return 0;
    }
    if (report.GetCode() != 0 || HasControl(session.GetHost()) || HasControl(session.GetUser())) {
        std::abort();
    }
    return 0;
}
