// The connect dialog's toolbar (see connect_toolbar.h).
#include "linkdesk/connect/connect_toolbar.h"

#include <algorithm>

#include "foundation_ui/framework_strings.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/connect_resources_setup.h"
#include "linkdesk/values/application_name.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/toolbar.h"
#include "platform/framework/resources.h"

using namespace platform;

namespace {

// The buttons in order; 0 is a separator.
constexpr UINT kConnectToolbarButtons[] = {
    ID_CONNECT_TOOLBAR_CONNECT,
    ID_CONNECT_TOOLBAR_QUICK_CONNECT,
    0,
    ID_CONNECT_TOOLBAR_NEW_SESSION,
    0,
    ID_CONNECT_EDIT_CUT,
    ID_CONNECT_EDIT_COPY,
    ID_CONNECT_EDIT_PASTE,
    0,
    ID_CONNECT_TOOLBAR_DELETE,
    ID_CONNECT_PROPERTIES,
    ID_CONNECT_EDIT_FIND,
    0,
    ID_CONNECT_TOOLBAR_NEW_FOLDER,
    0,
    ID_CONNECT_TOOLBAR_SHORTCUT,
    0,
    ID_CONNECT_HELP,
};
// One image for each nonzero entry of the button table; a new button needs this count and both
// bitmaps extended.
constexpr int kConnectToolbarImageCount = 12;
constexpr int kConnectButtonWidth = 26;
constexpr int kConnectButtonHeight = 22;
// Counts only towards width_: six separators add 60 pixels. The separator's TBBUTTON itself
// carries no width.
constexpr int kConnectSeparatorWidth = 10;

}  // namespace

ConnectToolbar::ConnectToolbar()
    : bitmapId_(GetLibraryApplicationName().Find(u"Ondrel") >= 0 ? IDB_CONNECT_TOOLBAR_TERMINAL
                                                                 : IDB_CONNECT_TOOLBAR_TRANSFER) {
    // Registers the control classes and the bitmaps before Create needs them.
    RegisterConnectResources();
}

bool ConnectToolbar::Create(DWORD style, const RECT& rect, Wnd* parent, UINT id) {
    if (!CreateEx(0, TOOLBARCLASSNAME, nullptr, style, rect, parent, id)) {
        return false;
    }
    // The control must know the structure's size before the first TB_ADDBUTTONSW, or it could
    // misread the entries.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Set before any button is added, because the loop measures the rectangles the buttons really
    // get.
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(kConnectButtonWidth, kConnectButtonHeight));
    width_ = 0;
    // Advances for buttons only, so separators use up no image: New Session is the fourth entry of
    // the table but takes image 2.
    int image = 0;
    for (const UINT command : kConnectToolbarButtons) {
        TBBUTTON button{};
        if (command == 0) {
            button.fsStyle = BTNS_SEP;
            width_ += kConnectSeparatorWidth;
        } else {
            button.iBitmap = image++;
            button.idCommand = static_cast<int>(command);
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_BUTTON;
        }
        SendMessage(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
        if (command != 0) {
            RECT item{};
            // The button just added is the last one, and the control's count includes separators,
            // so count minus one is its index.
            SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(GetButtonCount() - 1),
                        reinterpret_cast<LPARAM>(&item));
            width_ += item.right - item.left;
        }
    }
    // With a module handle in the first field, the second is read as a resource id in that module.
    TBADDBITMAP bitmap{GetLinkdeskModule(), bitmapId_};
    SendMessage(TB_ADDBITMAP, kConnectToolbarImageCount, reinterpret_cast<LPARAM>(&bitmap));
    return true;
}

// The index counts separators and shifts after each deletion: once button 0 is gone, the former
// button 1 is at 0. width_ stays as Create summed it.
void ConnectToolbar::DeleteButton(int index) {
    SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index), 0);
}

// Addresses the button by command, not position, so earlier deletions do not matter.
void ConnectToolbar::EnableButton(UINT command, bool enabled) {
    SendMessage(TB_ENABLEBUTTON, command, enabled ? TRUE : FALSE);
}

bool ConnectToolbar::IsButtonEnabled(UINT command) const {
    return SendMessage(TB_ISBUTTONENABLED, command, 0) != 0;
}

int ConnectToolbar::GetButtonCount() const {
    return static_cast<int>(SendMessage(TB_BUTTONCOUNT, 0, 0));
}

YUnicodeString ConnectToolbar::ToolTipText(UINT command) {
    RegisterConnectResources();
    const char16_t* text = FindResourceString(GetLinkdeskModule(), command);
    if (text == nullptr) {
        return YUnicodeString();
    }
    const std::u16string_view whole(text);
    // Searching from the end picks the last part: "Open a session\nConnect" gives "Connect", and a
    // string ending in a line feed gives an empty tip.
    const std::size_t lineFeed = whole.rfind(u'\n');
    const std::u16string_view tip =
        lineFeed == std::u16string_view::npos ? whole : whole.substr(lineFeed + 1);
    return ToYUnicodeString(tip);
}

void ConnectToolbar::FillToolTip(NMTTDISPINFOW* request) {
    // The request's idFrom is taken as the command id, which is also the id of the string to show.
    const YUnicodeString tip = ToolTipText(static_cast<UINT>(request->hdr.idFrom));
    // The buffer holds its terminator too.
    constexpr int room = static_cast<int>(std::size(NMTTDISPINFOW{}.szText)) - 1;
    // The buffer has 80 characters, so a tip of 100 is cut to 79 and the terminator goes at index
    // 79.
    const int length = std::min(tip.GetLength(), room);
    std::copy_n(static_cast<const char16_t*>(tip), length, request->szText);
    request->szText[length] = u'\0';
    // Pointing at the request's own buffer keeps the text valid after the local `tip` is gone.
    request->lpszText = request->szText;
}
