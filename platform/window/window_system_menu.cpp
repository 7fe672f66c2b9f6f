// How DefWindowProc asks for a window's system menu: Alt+Space and the caption's icon.
#include "platform/window/window_system_menu.h"

#include <atomic>

#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"

namespace platform {
namespace {

// Passes Alt+Space on to the root window as a system command and opens the menu through one
// process-wide callback. The callback is atomic, so it can be replaced while another thread reads
// it.
std::atomic<SystemMenuShower> installedShower{nullptr};

}  // namespace

void SetSystemMenuShower(SystemMenuShower shower) {
    installedShower.store(shower);
}

namespace windowing {

LRESULT DefaultSystemChar(HWND window, WPARAM character) {
    if (character != u' ') {
        return 0;
    }
    const HWND root = GetAncestor(window, GA_ROOT);
    return SendMessageW(root != nullptr ? root : window, WM_SYSCOMMAND, SC_KEYMENU, u' ');
}

void ShowSystemMenuOf(HWND window) {
    // Loaded once, so the null test and the call use the same pointer.
    const SystemMenuShower shower = installedShower.load();
    if (shower == nullptr || (GetWindowLongW(window, GWL_STYLE) & WS_SYSMENU) == 0) {
        return;
    }
    POINT at{0, 0};
    ClientToScreen(window, &at);
    shower(window, at);
}

}  // namespace windowing
}  // namespace platform
