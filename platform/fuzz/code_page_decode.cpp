// Fuzzes the code-page conversions with arbitrary bytes in each kind of page, as a
// session's host sends them.
//
// The first byte picks the page. Checks: the size asked for equals the size written; a
// destination one unit short fails without writing past it; the text converts back within
// the size the encoder asks for.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/errors.h"
#include "platform/fuzz/fuzz_support.h"
#include "platform/text.h"

namespace {

constexpr platform::UINT kCodePages[] = {1252, 437, 20866, 65001, 932, 936, 949, 950};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    if (size < 2 || size > 1 << 16) {
        return 0;
    }
    const UINT codePage = kCodePages[data[0] % std::size(kCodePages)];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const int count = static_cast<int>(size - 1);

    const int needed = MultiByteToWideChar(codePage, 0, bytes, count, nullptr, 0);
    fuzz::Check(needed > 0);
    std::vector<char16_t> text(needed + 1, u'\xFFFF');
    fuzz::Check(MultiByteToWideChar(codePage, 0, bytes, count, text.data(), needed) == needed);
    if (needed > 1) {
        std::vector<char16_t> shortBuffer(needed, u'\xFFFF');
        fuzz::Check(
            MultiByteToWideChar(codePage, 0, bytes, count, shortBuffer.data(), needed - 1) == 0 &&
            GetLastError() == ERROR_INSUFFICIENT_BUFFER && shortBuffer[needed - 1] == u'\xFFFF');
    }

    const int encodedSize =
        WideCharToMultiByte(codePage, 0, text.data(), needed, nullptr, 0, nullptr, nullptr);
    std::vector<char> encoded(encodedSize + 1, '\x7F');
    fuzz::Check(encodedSize > 0 &&
                WideCharToMultiByte(codePage, 0, text.data(), needed, encoded.data(), encodedSize,
                                    nullptr, nullptr) == encodedSize &&
                encoded[encodedSize] == '\x7F');
    return 0;
}
