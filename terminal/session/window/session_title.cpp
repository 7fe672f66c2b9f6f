// The session's title and window title.
#include "terminal/session/window/session_title.h"

namespace {

// Builds the window title from the stored title and adapts it to the connection. SetTitle checks
// the lock and stores both strings; GetWindowTitle needs the same application name, as it searches
// the stored window title for the separator and that name.
constexpr std::u16string_view kTitleSeparator = u" - ";
constexpr std::u16string_view kTitleNotConnected = u" - not connected";

}  // namespace

void SessionTitle::SetTitle(std::u16string_view text, bool decorate, bool lock, bool useTitleBar,
                            std::u16string_view applicationName) {
    // A call with lock replaces even a locked title and leaves it locked.
    if (lock || !locked_) {
        locked_ = locked_ || lock;
        title_ = text;
    }
    windowTitle_ = title_;
    if (decorate && !useTitleBar) {
        windowTitle_ += kTitleSeparator;
        windowTitle_ += applicationName;
    }
}

std::u16string SessionTitle::GetWindowTitle(bool connected,
                                            std::u16string_view applicationName) const {
    if (connected) {
        return windowTitle_;
    }
    std::u16string suffix(kTitleSeparator);
    suffix += applicationName;
    // In "host - Ondrel" the suffix is found at 4, which gives "host - not connected - Ondrel".
    const auto at = windowTitle_.find(suffix);
    if (at == std::u16string::npos) {
        return windowTitle_ + std::u16string(kTitleNotConnected);
    }
    return windowTitle_.substr(0, at) + std::u16string(kTitleNotConnected) + suffix;
}
