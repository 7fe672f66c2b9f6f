// The data exchange of YUnicodeString with edit controls.
#include "foundation_ui/framework_strings.h"

#include <algorithm>
#include <vector>

#include "platform/framework/dialog.h"

void DDX_Text(platform::DataExchange* exchange, platform::UINT id, YUnicodeString& value) {
    if (exchange->failed) {
        return;
    }
    platform::HWND control = exchange->PrepareCtrl(id);
    if (!exchange->saveAndValidate) {
        platform::SetWindowTextW(control, value);
        return;
    }
    const int length = platform::GetWindowTextLengthW(control);
    std::vector<char16_t> text(static_cast<std::size_t>(length) + 1, u'\0');
    const int copied = platform::GetWindowTextW(control, text.data(), length + 1);
    value = YUnicodeString(text.data(), copied, value.IsSecure());
    // The text may be a password: no copy stays behind in freed memory.
    std::fill(text.begin(), text.end(), u'\0');
}
