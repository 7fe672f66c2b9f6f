// Fuzzes the library's UTF-8 decoder with arbitrary bytes, as files and hosts send them.
//
// Checks: only an incomplete sequence at the very end is left unconsumed; what was
// decoded encodes and decodes back to the same units; nothing reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    const char* bytes = reinterpret_cast<const char*>(data);
    int used = -1;
    const YUnicodeString decoded = Utf8ToUnicode(bytes, static_cast<int>(size), &used);
    if (used < 0 || static_cast<std::size_t>(used) > size || size - used > 3) {
        std::abort();
    }

    const YString encoded = UnicodeToUtf8(decoded, decoded.GetLength());
    int reusedBytes = -1;
    const YUnicodeString again = Utf8ToUnicode(encoded, encoded.GetLength(), &reusedBytes);
    if (reusedBytes != encoded.GetLength() || !(again == decoded)) {
        std::abort();
    }
    return 0;
}
