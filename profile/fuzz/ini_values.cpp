// Fuzzes the reader of INI values files: the bytes are read as a values file's text and
// written back. Reading must never crash or take memory beyond what the text holds, each
// value read must be found by its name, every value read must still be there when the
// written text is read again, and a text whose every line read as a value must read back
// to exactly the same text. The bytes are also read as a values file from disk: when they
// are UTF-8 (with or without the mark) that reads the same values as the text.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/utf8.h"
#include "platform/errors.h"
#include "platform/fuzz/fuzz_support.h"
#include "platform/text.h"
#include "profile/ini_file_load.h"
#include "profile/ini_values_file.h"

namespace {

// Longer inputs show nothing new and slow the run.
constexpr std::size_t kMaxInput = 1 << 16;

using fuzz::Check;

// The values file of this process, in a folder made once.
const std::string& ValuesFile() {
    static const std::string file = fuzz::TemporaryFolder("ini_values_fuzz") + "/Values.ini";
    return file;
}

// True when the library's codec reads the bytes as UTF-8 without a byte that starts no
// sequence (such a byte would come back encoded differently).
bool IsUtf8(const std::string& bytes) {
    const YUnicodeString text = Utf8ToUnicode(bytes.data(), static_cast<int>(bytes.size()));
    const YString again = UnicodeToUtf8(text, text.GetLength());
    return std::string(again, static_cast<std::size_t>(again.GetLength())) == bytes;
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
    std::ofstream(ValuesFile(), std::ios::binary | std::ios::trunc) << bytes;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
        bytes.erase(0, 3);
    }
    // Decoded as the values file decodes UTF-8, which keeps an encoded lone surrogate.
    const auto first = Read(Utf8ToUnicode(bytes.data(), static_cast<int>(bytes.size())));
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

    YIniFileValues fromFile;
    Check(ReadIniValuesFile(platform::ToUtf16(ValuesFile(), platform::CP_UTF8).c_str(), fromFile) ==
          platform::ERROR_SUCCESS);
    // A file of UTF-16 marks reads otherwise; one whose bytes are not UTF-8 as ANSI.
    const bool utf16 = bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0;
    if (!utf16 && IsUtf8(bytes)) {
        Check(fromFile.Format() == written);
    }
    return 0;
}
