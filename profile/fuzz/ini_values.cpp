// Fuzzes the reader of INI values files: the bytes are read as a values file's text and
// written back. Reading must never crash or take memory beyond what the text holds, each
// value read must be found by its name, every value read must still be there when the
// written text is read again, and a text whose every line read as a value must read back
// to exactly the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/text.h"
#include "profile/ini_values_file.h"

namespace {

// Longer inputs show nothing new and slow the run.
constexpr std::size_t kMaxInput = 1 << 16;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::unique_ptr<YIniFileValues> Read(const YUnicodeString& text) {
    auto values = std::make_unique<YIniFileValues>();
    YIniTextLines lines(text);
    ReadIniValues(lines, *values);
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
        bytes.erase(0, 3);
    }
    const std::u16string decoded = platform::ToUtf16(bytes, platform::CP_UTF8);
    const auto first = Read(YUnicodeString(decoded.data(), static_cast<int>(decoded.size())));
    const YUnicodeString written = first->Format();
    auto second = Read(written);

    bool allRead = true;
    for (const YIniFileEntry& entry : first->GetEntries()) {
        if (entry.data->GetKind() == YProfileValueOther) {
            allRead = false;
            continue;
        }
        Check(first->Find(entry.name) == &entry);
        const YIniFileEntry* again = second->Find(entry.name);
        Check(again != nullptr && again->data != nullptr);
    }
    if (allRead) {
        Check(second->Format() == written);
    }
    return 0;
}
