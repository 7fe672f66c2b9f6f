// Dialog control helpers (see control_helpers.h).
#include "foundation_ui/control_helpers.h"

#include <string>

#include "foundation_ui/compact_path.h"
#include "foundation_ui/framework_strings.h"
#include "foundation_ui/window_text_measure.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace {

// The window's rectangle in the client coordinates of its parent.
platform::RECT RectInParent(platform::HWND window) {
    platform::RECT rect{};
    platform::GetWindowRect(window, &rect);
    platform::POINT corner{rect.left, rect.top};
    platform::ScreenToClient(platform::GetParent(window), &corner);
    return platform::RECT{corner.x, corner.y, corner.x + (rect.right - rect.left),
                          corner.y + (rect.bottom - rect.top)};
}

}  // namespace

int FitStaticText(platform::HWND dialog, int staticId, const std::vector<int>& belowIds,
                  const YUnicodeString& text) {
    const platform::HWND label = platform::GetDlgItem(dialog, staticId);
    // Without the label nothing is changed, and 0 tells the caller that nothing moved.
    if (label == nullptr) {
        return 0;
    }
    const std::u16string content = ToFrameworkString(text);
    platform::SetWindowTextW(label, content.c_str());
    const platform::RECT rect = RectInParent(label);
    const long needed = WindowTextMeasure(label).WrappedHeight(content, rect.right - rect.left);
    // This is the needed height less the old one: with top 10, bottom 26 and 48 pixels needed, 10
    // + 48 - 26 = 32. It is negative when the text needs less room.
    const int growth = static_cast<int>(rect.top + needed - rect.bottom);
    platform::MoveWindow(label, rect.left, rect.top, rect.right - rect.left, needed,
                         platform::TRUE);
    for (const int id : belowIds) {
        // Ids without a control are skipped. Each move starts from the control's current place, so
        // an id listed twice would move twice.
        if (const platform::HWND control = platform::GetDlgItem(dialog, id)) {
            const platform::RECT below = RectInParent(control);
            platform::MoveWindow(control, below.left, below.top + growth, below.right - below.left,
                                 below.bottom - below.top, platform::TRUE);
        }
    }
    platform::RECT window{};
    platform::GetWindowRect(dialog, &window);
    // Only the size changes: SWP_NOMOVE makes the two zeros for the position count for nothing.
    // The outer height grows by the same pixels as the contents, so the margin below the last
    // control stays.
    platform::SetWindowPos(
        dialog, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + growth,
        platform::SWP_NOMOVE | platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
    return growth;
}

YUnicodeString EscapeAmpersands(const YUnicodeString& text) {
    std::u16string escaped;
    // "A&B" becomes "A&&B". Applying this to text that is already escaped doubles the marks again,
    // so it belongs just before the text is shown.
    for (const char16_t c : ToFrameworkString(text)) {
        escaped += c;
        if (c == u'&') {
            escaped += u'&';
        }
    }
    return ToYUnicodeString(escaped);
}

YUnicodeString CompactPathToControl(platform::HWND control, const YUnicodeString& path) {
    platform::RECT client{};
    // The client area leaves out the control's borders, so the path is fitted to the room that
    // text can really use.
    platform::GetClientRect(control, &client);
    return CompactPath(control, client, path);
}
