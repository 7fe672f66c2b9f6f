// The hyperlink control: colours, clicks, opening and copying its address.
#include "foundation_ui/static_url.h"

#include "platform/commandbars/menus.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/cursor.h"
#include "platform/framework/device_context.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/message_box.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/shell_execute.h"
#include "platform/text.h"

namespace {

// Turns a static control into a link by handling messages that come to it directly or are
// reflected from its parent. Subclassing prepares the style and the cursor, which the later
// handlers depend on. A click and the menu's open command both end in Open, where the address is
// checked before the shell sees it.
constexpr platform::WORD HTCLIENT = 1;
// A COLORREF is laid out as 0x00BBGGRR, so EE is the blue part.
constexpr platform::COLORREF kLinkColor = 0x00EE0000;

// http, https and mailto only: an address from elsewhere must never start a program.
bool IsAllowedAddress(const std::u16string& url) {
    const std::u16string_view address = url;
    for (std::u16string_view scheme : {u"http://", u"https://", u"mailto:"}) {
        if (address.size() > scheme.size() &&
            platform::CompareNoCase(address.substr(0, scheme.size()), scheme) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The entries and the map are static because the function hands out a pointer to them, and they
// are built once, on the first call.
const platform::MessageMap* YStaticURL::ThisMessageMap() {
    static const platform::MessageMapEntry entries[] = {
        platform::MapReflectedMessage<&YStaticURL::OnControlColor>(platform::WM_CTLCOLORSTATIC),
        platform::MapReflectedCommand<&YStaticURL::Open>(platform::STN_CLICKED),
        platform::MapMessage<&YStaticURL::OnSetCursor>(platform::WM_SETCURSOR),
        platform::MapMessage<&YStaticURL::OnContextMenu>(platform::WM_CONTEXTMENU),
        platform::MapCommand<&YStaticURL::Open>(kOpenCommand),
        platform::MapCommand<&YStaticURL::CopyShortcut>(kCopyCommand),
    };
    static const platform::MessageMap map = platform::MessageMap::Of<platform::Wnd>(entries);
    return &map;
}

YStaticURL::YStaticURL(std::u16string url, platform::UINT cursorId)
    : url_(std::move(url)), cursorId_(cursorId) {}

void YStaticURL::PreSubclassWindow() {
    const platform::LONG_PTR style = platform::GetWindowLongPtrW(hwnd_, platform::GWL_STYLE);
    // The new bit is added to the existing style, so the alignment and other settings from the
    // dialog template survive.
    platform::SetWindowLongPtrW(hwnd_, platform::GWL_STYLE,
                                style | static_cast<platform::LONG_PTR>(platform::SS_NOTIFY));
    // Loaded once and kept for later subclassing. The id is narrowed to a WORD, so it has to fit
    // in 16 bits. If loading fails, cursor_ stays null and OnSetCursor uses the default.
    if (cursor_ == nullptr) {
        cursor_ = platform::LoadCursorW(
            nullptr, platform::MAKEINTRESOURCEW(static_cast<platform::WORD>(cursorId_)));
    }
}

platform::LRESULT YStaticURL::OnControlColor(platform::WPARAM dc, platform::LPARAM) {
    const auto context = reinterpret_cast<platform::HDC>(dc);
    platform::SetTextColor(context, kLinkColor);
    platform::SetBkMode(context, platform::TRANSPARENT);
    // The returned brush paints the control's background. The null brush paints nothing, so what
    // the parent drew shows through, and as a stock object it needs no deletion.
    return reinterpret_cast<platform::LRESULT>(platform::GetStockObject(platform::NULL_BRUSH));
}

platform::LRESULT YStaticURL::OnSetCursor(platform::WPARAM, platform::LPARAM hitTest) {
    // The low word of the parameter holds the hit-test code. Returning TRUE ends the processing;
    // otherwise the default handling could replace the cursor just set.
    if (platform::LOWORD(static_cast<std::uintptr_t>(hitTest)) == HTCLIENT && cursor_ != nullptr) {
        platform::SetCursor(cursor_);
        return platform::TRUE;
    }
    return Default();
}

platform::LRESULT YStaticURL::OnContextMenu(platform::WPARAM, platform::LPARAM) {
    platform::HMENU menu = platform::CreatePopupMenu();
    if (menu == nullptr) {
        return 0;
    }
    platform::AppendMenuW(menu, platform::MF_STRING, kOpenCommand, u"&Open");
    platform::AppendMenuW(menu, platform::MF_SEPARATOR, 0, nullptr);
    platform::AppendMenuW(menu, platform::MF_STRING, kCopyCommand, u"Copy Shor&tcut");
    // FALSE means that the item is named by its command id and not by its position.
    platform::SetMenuDefaultItem(menu, kOpenCommand, platform::FALSE);
    platform::POINT cursor{};
    platform::GetCursorPos(&cursor);
    // The chosen command comes back to this control as WM_COMMAND.
    platform::TrackPopupMenu(menu, platform::TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, hwnd_,
                             nullptr);
    // The menu belongs to no window, so nothing else would free it.
    platform::DestroyMenu(menu);
    return 0;
}

void YStaticURL::Open() {
    // The check comes first, so a refused address never reaches ShellExecuteW. That call reports
    // success with a value above 32, and both kinds of failure end in the same beep.
    if (!IsAllowedAddress(url_) ||
        platform::ShellExecuteW(nullptr, u"open", url_.c_str(), nullptr, nullptr,
                                platform::SW_SHOWNORMAL) <= 32) {
        platform::MessageBeep(platform::MB_ICONWARNING);
    }
}

void YStaticURL::CopyShortcut() {
    platform::SetClipboardText(url_);
}
