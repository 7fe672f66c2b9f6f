// System metrics, the user's settings and their change notice.
#include "platform/framework/system_metrics.h"

#include <algorithm>
#include <atomic>

#include "platform/errors.h"
#include "platform/framework/monitors.h"
#include "platform/text.h"
#include "platform/window/window.h"

namespace platform {
namespace {

// The classic sizes of a 3D edge, the menu bar and icons.
constexpr int kEdge = 2;
constexpr int kMenuBarHeight = 19;
constexpr int kIconSize = 32;
constexpr int kSmallIconSize = 16;

constexpr UINT kDefaultWheelLines = 3;
// Atomic because the setting is shared by the whole process and is read and written without a
// lock.
std::atomic<UINT> wheelLines{kDefaultWheelLines};
// Text is drawn anti-aliased (the raster canvas smooths its fonts).
std::atomic<BOOL> fontSmoothing{TRUE};

// Every monitor's rectangle together, and how many there are.
struct Desktop {
    // Meaningful only once count is above 0; with no monitor it stays all zero.
    RECT all{};
    int count = 0;
};

// EnumDisplayMonitors calls this once per monitor, with the Desktop's address in `data`. Monitors
// {0, 0, 1920, 1080} and {-1280, 0, 0, 1024} grow `all` to {-1280, 0, 1920, 1080}, a virtual
// screen 3200 wide.
BOOL AddMonitor(HMONITOR, HDC, RECT* rect, LPARAM data) {
    auto* desktop = reinterpret_cast<Desktop*>(data);
    RECT& all = desktop->all;
    // The first rectangle is taken whole: joining it to the zeroed `all` would pull the point (0,
    // 0) into the result even if no monitor covers it.
    all = desktop->count == 0
              ? *rect
              : RECT{std::min(all.left, rect->left), std::min(all.top, rect->top),
                     std::max(all.right, rect->right), std::max(all.bottom, rect->bottom)};
    ++desktop->count;
    // TRUE keeps the enumeration going; FALSE would stop it at this monitor.
    return TRUE;
}

MONITORINFO PrimaryMonitor() {
    MONITORINFO info{};
    // GetMonitorInfoW tells by cbSize which structure it was given, so it must be set before the
    // call.
    info.cbSize = sizeof info;
    // The primary monitor has its top left corner at (0, 0), so that point finds it.
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info;
}

int ScreenMetric(int index) {
    const RECT primary = PrimaryMonitor().rcMonitor;
    Desktop desktop;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&desktop));
    const RECT& all = desktop.all;
    switch (index) {
        case SM_CXSCREEN:
            return primary.right - primary.left;
        case SM_CYSCREEN:
            return primary.bottom - primary.top;
        case SM_XVIRTUALSCREEN:
            return all.left;
        case SM_YVIRTUALSCREEN:
            return all.top;
        case SM_CXVIRTUALSCREEN:
            return all.right - all.left;
        case SM_CYVIRTUALSCREEN:
            return all.bottom - all.top;
        // Only SM_CMONITORS gets here, as GetSystemMetrics passes on just the screen indexes.
        default:
            return desktop.count;
    }
}

}  // namespace

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN:
        case SM_XVIRTUALSCREEN:
        case SM_YVIRTUALSCREEN:
        case SM_CXVIRTUALSCREEN:
        case SM_CYVIRTUALSCREEN:
        case SM_CMONITORS:
            return ScreenMetric(index);
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return kScrollBarSize;
        case SM_CYCAPTION:
            return kCaptionHeight;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return kBorderWidth;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return kDialogFrameWidth;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return kSizingFrameWidth;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return kEdge;
        case SM_CYMENU:
            return kMenuBarHeight;
        case SM_CXICON:
        case SM_CYICON:
            return kIconSize;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return kSmallIconSize;
        default:
            return 0;
    }
}

// A case that succeeds returns at once; a null `value` or an unknown action breaks out to the
// shared error exit at the end.
BOOL SystemParametersInfoW(UINT action, UINT number, void* value, UINT fWinIni) {
    switch (action) {
        case SPI_GETWORKAREA:
            if (value == nullptr) {
                break;
            }
            *static_cast<RECT*>(value) = PrimaryMonitor().rcWork;
            return TRUE;
        case SPI_GETWHEELSCROLLLINES:
            if (value == nullptr) {
                break;
            }
            *static_cast<UINT*>(value) = wheelLines.load();
            return TRUE;
        case SPI_SETWHEELSCROLLLINES:
            // Stored before the notice goes out, so a window that reads the setting in answer to
            // WM_SETTINGCHANGE gets the new value.
            wheelLines.store(number);
            // SPIF_UPDATEINIFILE alone sends no notice.
            if ((fWinIni & SPIF_SENDCHANGE) != 0) {
                NotifySettingChange(action, nullptr);
            }
            return TRUE;
        case SPI_GETFONTSMOOTHING:
            if (value == nullptr) {
                break;
            }
            *static_cast<BOOL*>(value) = fontSmoothing.load();
            return TRUE;
        case SPI_SETFONTSMOOTHING:
            // Any nonzero number is stored as TRUE, so readers get exactly TRUE or FALSE.
            fontSmoothing.store(number != 0 ? TRUE : FALSE);
            if ((fWinIni & SPIF_SENDCHANGE) != 0) {
                NotifySettingChange(action, nullptr);
            }
            return TRUE;
        default:
            break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

UINT GetProfileIntW(const char16_t* section, const char16_t* key, int fallback) {
    // The null tests come first so that both names are real text when compared; case does not
    // matter.
    if (section != nullptr && key != nullptr && CompareNoCase(section, u"windows") == 0 &&
        CompareNoCase(key, u"CursorBlinkRate") == 0) {
        return GetCaretBlinkTime();
    }
    // A negative fallback wraps: -1 comes back as 0xFFFFFFFF.
    return static_cast<UINT>(fallback);
}

void NotifySettingChange(UINT action, const char16_t* section) {
    // Posted, not sent: the call returns before the windows read lParam, so `section` must outlive
    // it. A string literal does, a local buffer does not.
    PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, action, reinterpret_cast<LPARAM>(section));
}

}  // namespace platform
