// Toolbars docked in frames.
#include "platform/controls/toolbar_bar.h"

#include <vector>

#include "platform/framework/cmd_ui.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/resource_images.h"

namespace platform {
namespace {

// A command's state applied to a toolbar button.
class ToolCmdUI : public CmdUI {
public:
    ToolCmdUI(UINT commandId, HWND toolbar) : CmdUI(commandId), toolbar_(toolbar) {}
    // Runs when DoUpdate reaches an update handler that sets the state. The message names the
    // button by command id, so its position in the bar does not matter.
    void Enable(bool on) override {
        CmdUI::Enable(on);
        SendMessageW(toolbar_, TB_ENABLEBUTTON, id, MAKELPARAM(on ? 1 : 0, 0));
    }
    void SetCheck(int state) override {
        CmdUI::SetCheck(state);
        // A button is only checked or unchecked here, so any state other than 0, such as 2 for
        // indeterminate, shows as checked.
        SendMessageW(toolbar_, TB_CHECKBUTTON, id, MAKELPARAM(state != 0 ? 1 : 0, 0));
    }

private:
    HWND toolbar_;
};

}  // namespace

bool ToolBar::CreateEx(Wnd* parent, DWORD controlStyle, DWORD style, UINT id) {
    SetBarStyle(style);
    // The CBRS_ bits go to the bar through SetBarStyle and are masked out here, since the control
    // would read the same bits as styles of its own. The CCS_ flags stop the control from aligning
    // and sizing itself, which is the frame's work; until the frame lays it out the rectangle is
    // empty.
    return Wnd::CreateEx(0, TOOLBARCLASSNAME, u"",
                         (style & ~CBRS_ALL) | (controlStyle & 0xFFFF) | CCS_NOPARENTALIGN |
                             CCS_NORESIZE | CCS_NODIVIDER,
                         RECT{0, 0, 0, 0}, parent, id);
}

bool ToolBar::SetButtons(const UINT* ids, int count) {
    if (ids == nullptr || count < 0) {
        return false;
    }
    // Removing the first button until none is left lets SetButtons replace an earlier set.
    while (SendMessage(TB_BUTTONCOUNT) > 0) {
        SendMessage(TB_DELETEBUTTON, 0);
    }
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int index = 0; index < count; ++index) {
        TBBUTTON button{};
        button.idCommand = static_cast<int>(ids[index]);
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = ids[index] == 0 ? BTNS_SEP : BTNS_BUTTON;
        // Only real buttons use up an image: ids {10, 0, 11} get image 0, a separator and image 1.
        // A separator's iBitmap is its width, and 0 asks for the default gap.
        button.iBitmap = ids[index] == 0 ? 0 : image++;
        buttons.push_back(button);
    }
    return SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())) !=
           0;
}

bool ToolBar::LoadBitmap(UINT bitmapId) {
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(bitmapId)));
    if (bitmap == nullptr) {
        return false;
    }
    // With a null hInst, nID is taken as a bitmap handle and not as a resource id.
    TBADDBITMAP added{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
    // The answer is the index of the first new image, so 0 is a success.
    return SendMessage(TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&added)) >= 0;
}

void ToolBar::SetSizes(SIZE button, SIZE image) {
    SendMessage(TB_SETBITMAPSIZE, 0,
                MAKELPARAM(static_cast<WORD>(image.cx), static_cast<WORD>(image.cy)));
    SendMessage(TB_SETBUTTONSIZE, 0,
                MAKELPARAM(static_cast<WORD>(button.cx), static_cast<WORD>(button.cy)));
}

bool ToolBar::SetButtonText(int index, const std::u16string& text) {
    // pszText is not const, so the message gets a writable copy that lives until SendMessage
    // returns.
    std::u16string copy = text;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    info.pszText = copy.data();
    return SendMessage(TB_SETBUTTONINFOW, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&info)) != 0;
}

void ToolBar::SetButtonInfo(int index, UINT id, BYTE style, int image) {
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    // Only the fields named in the mask are changed; the button's state and text stay as they
    // were.
    info.dwMask = TBIF_COMMAND | TBIF_STYLE | TBIF_IMAGE | TBIF_BYINDEX;
    info.idCommand = static_cast<int>(id);
    info.fsStyle = style;
    info.iImage = image;
    SendMessage(TB_SETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

int ToolBar::CommandToIndex(UINT id) const {
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id));
}

UINT ToolBar::GetItemID(int index) const {
    TBBUTTON button{};
    // 0 stands for a failed query and also for a separator made by SetButtons.
    return SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&button)) != 0
               ? static_cast<UINT>(button.idCommand)
               : 0;
}

void ToolBar::GetItemRect(int index, RECT* rect) const {
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

SIZE ToolBar::CalcFixedLayout(bool, bool) {
    const int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    RECT last{0, 0, 0, 0};
    if (count > 0) {
        // The right edge of the last button is the width of the whole row. With that edge at 80
        // and buttons of 24 x 22 the result is 80 x 22; without buttons the width is 0.
        GetItemRect(count - 1, &last);
    }
    const LRESULT size = SendMessage(TB_GETBUTTONSIZE);
    return SIZE{last.right, HIWORD(static_cast<std::uintptr_t>(size))};
}

void ToolBar::OnUpdateCmdUI(FrameWnd* target, bool disableIfNoHandler) {
    if (target == nullptr) {
        return;
    }
    const int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    for (int index = 0; index < count; ++index) {
        TBBUTTON button{};
        SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
        // Separators have no command to ask about.
        if ((button.fsStyle & BTNS_SEP) != 0) {
            continue;
        }
        ToolCmdUI state(static_cast<UINT>(button.idCommand), GetSafeHwnd());
        // The frame's handlers answer through the Enable and SetCheck overrides above, which send
        // the state on to the control.
        state.DoUpdate(*target, disableIfNoHandler);
    }
}

}  // namespace platform
