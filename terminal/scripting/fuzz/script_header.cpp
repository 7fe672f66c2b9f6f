// Fuzzes the script header reader with arbitrary file text: the input, as UTF-8, is split
// into lines at LF (a CR before it is dropped, as the text file does). The first byte
// chooses whether a language is known from the file's extension. Checks: the reader ends,
// nothing is read out of bounds (the sanitizers), a success names a language and the
// interface "1.0", a failure reports one of the header's codes, and the line counter counts
// no more lines than the input holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "terminal/scripting/script_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool knownLanguage = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::u16string wide = platform::ToUtf16(text, platform::CP_UTF8);
    std::size_t position = 0;
    int linesGiven = 0;
    const ScriptLineSource lines = [&](std::u16string& line) {
        if (position >= wide.size()) {
            return false;
        }
        std::size_t end = wide.find(u'\n', position);
        if (end == std::u16string::npos) {
            end = wide.size();
        }
        line.assign(wide, position, end - position);
        if (!line.empty() && line.back() == u'\r') {
            line.pop_back();
        }
        position = end + 1;
        ++linesGiven;
        return true;
    };
    ScriptHeader header;
    if (knownLanguage) {
        header.language = u"VBScript";
    }
    YReportMessageParams report;
    if (ReadScriptHeader(lines, header, report)) {
        if (header.language.empty() || header.interfaceVersion != u"1.0") {
            std::abort();
        }
    } else if (report.GetCode() < 0xE1000025 || report.GetCode() > 0xE100002A) {
        std::abort();
    }
    if (header.lineCounter < 1 || header.lineCounter > linesGiven + 1) {
        std::abort();
    }
    return 0;
}
