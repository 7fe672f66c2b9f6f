// Monitor queries and the folder picker.
#include "foundation_ui/monitor_helpers.h"

#include "foundation_ui/framework_strings.h"
#include "platform/framework/message_box.h"

namespace {

// Wraps platform calls for the placing of windows and the picking of a folder. This callback gets
// the address of a bool through its LPARAM and stops the enumeration at the first hit. The two
// monitor queries share no state, and both folder overloads end in the one that takes flags.
platform::BOOL NoteNegativeOrigin(platform::HMONITOR, platform::HDC, platform::RECT* rect,
                                  platform::LPARAM data) {
    if (rect->left < 0 || rect->top < 0) {
        *reinterpret_cast<bool*>(data) = true;
        return platform::FALSE;
    }
    return platform::TRUE;
}

}  // namespace

bool HasMonitorAtNegativeOrigin() {
    bool found = false;
    platform::EnumDisplayMonitors(nullptr, nullptr, &NoteNegativeOrigin,
                                  reinterpret_cast<platform::LPARAM>(&found));
    return found;
}

void GetWindowMonitorWorkArea(platform::HWND window, platform::RECT& area) {
    // The structure's size must be filled in before the call, since GetMonitorInfoW fails without
    // it.
    platform::MONITORINFO info{sizeof info, {}, {}, 0};
    if (platform::GetMonitorInfoW(
            platform::MonitorFromWindow(window, platform::MONITOR_DEFAULTTONEAREST), &info)) {
        area = info.rcWork;
        return;
    }
    area = platform::RECT{0, 0, platform::GetSystemMetrics(platform::SM_CXSCREEN),
                          platform::GetSystemMetrics(platform::SM_CYSCREEN)};
}

bool BrowseForFolder(platform::HWND owner, const YUnicodeString& title, YUnicodeString& path,
                     platform::UINT flags) {
    // The pick goes into a copy, so a cancelled dialog leaves the caller's path as it was.
    std::u16string chosen = ToU16String(path);
    if (!platform::BrowseForFolderDialog(owner, ToU16String(title), chosen, flags)) {
        return false;
    }
    // An empty pick still counts as accepted: after the warning the path is emptied and the result
    // is true.
    if (chosen.empty()) {
        platform::MessageBoxW(owner, u"Failed to retrieve a valid path.", nullptr,
                              platform::MB_ICONWARNING);
    }
    path = ToYUnicodeString(chosen);
    return true;
}

bool BrowseForFolder(platform::HWND owner, const YUnicodeString& title, YUnicodeString& path) {
    return BrowseForFolder(owner, title, path, platform::BIF_RETURNONLYFSDIRS);
}
