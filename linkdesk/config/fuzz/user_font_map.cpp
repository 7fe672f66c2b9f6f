// Fuzzes the reader of user font map files: the bytes as the lines of a file, split as the
// file reader splits them (LF ends a line, CR is dropped). Reading must never crash, must
// stop wanting lines once 256 non-empty ones were taken, and an empty line never uses up
// an entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "linkdesk/config/user_font_map.h"
#include "platform/fuzz/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 14;

using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    UserFontMapReader reader;
    std::size_t taken = 0;
    bool wanted = true;
    std::size_t start = 0;
    while (start < bytes.size() && wanted) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string_view::npos ? bytes.size() : end;
        std::string line;
        for (char c : bytes.substr(start, end - start)) {
            if (c != '\r') {
                line += c;
            }
        }
        const UserFontMap before = reader.GetMap();
        wanted = reader.AddLine(line);
        if (line.empty()) {
            Check(wanted && reader.GetMap() == before);
        } else {
            ++taken;
        }
        Check(wanted == (taken < before.size()));
        start = end + 1;
    }
    return 0;
}
