// Registered clipboard formats: numbers from 0xC000 up, one per name in the process.
#include <mutex>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/framework/clipboard.h"
#include "platform/text.h"

namespace platform {
namespace {

// Numbers format names by their place in a process-wide list guarded by a mutex: the index plus
// 0xC000 is the format. Registration searches the list before appending, and the name lookup
// subtracts the base again. Names are not removed or reordered, since that would change the
// meaning of numbers already given out.
constexpr UINT kFirstRegisteredFormat = 0xC000;
constexpr UINT kLastRegisteredFormat = 0xFFFF;
constexpr std::size_t kMaxFormatNameLength = 255;

struct RegisteredFormats {
    std::mutex lock;
    std::vector<std::u16string> names;  // the name of format kFirstRegisteredFormat + index
};

RegisteredFormats& TheRegisteredFormats() {
    static RegisteredFormats* formats = new RegisteredFormats;
    return *formats;
}

}  // namespace

UINT RegisterClipboardFormatW(const char16_t* name) {
    const std::size_t length = name != nullptr ? wcslen(name) : 0;
    if (length == 0 || length > kMaxFormatNameLength) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string_view wanted(name, length);
    RegisteredFormats& formats = TheRegisteredFormats();
    std::lock_guard guard(formats.lock);
    for (std::size_t index = 0; index < formats.names.size(); ++index) {
        // A name differing only in case gets the existing number, and the first spelling stays the
        // one reported.
        if (CompareNoCase(formats.names[index], wanted) == 0) {
            return kFirstRegisteredFormat + static_cast<UINT>(index);
        }
    }
    // The difference is 16383, so 16384 names fit; one more would get 0x10000, beyond the range.
    if (formats.names.size() > kLastRegisteredFormat - kFirstRegisteredFormat) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    formats.names.emplace_back(wanted);
    return kFirstRegisteredFormat + static_cast<UINT>(formats.names.size() - 1);
}

int GetClipboardFormatNameW(UINT format, char16_t* name, int size) {
    RegisteredFormats& formats = TheRegisteredFormats();
    std::lock_guard guard(formats.lock);
    // Wraps to a huge value for a format below 0xC000, so index is used only after the checks.
    const std::size_t index = format - kFirstRegisteredFormat;
    if (name == nullptr || size < 1 || format < kFirstRegisteredFormat ||
        index >= formats.names.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string& registered = formats.names[index];
    // One unit is kept for the terminator: size 5 and a ten-unit name copy 4 units, with the 0 at
    // index 4.
    const std::size_t copied = std::min(registered.size(), static_cast<std::size_t>(size - 1));
    registered.copy(name, copied);
    name[copied] = u'\0';
    return static_cast<int>(copied);
}

}  // namespace platform
