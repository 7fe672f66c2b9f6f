// The tree view's info tips: a tooltip whose one tool is the row of the item under the
// mouse, and whose text the parent gives through TVN_GETINFOTIPW.
#include "platform/controls/control_window.h"
#include "platform/controls/tooltip.h"
#include "platform/controls/tree_view_control.h"

namespace platform::controls {
namespace {

// The room the parent gets for a tip's text, terminator included.
constexpr int kInfoTipSize = 1024;
constexpr UINT_PTR kRowTool = 1;

}  // namespace

void TreeViewControl::CreateInfoTips() {
    if ((StyleOf(window_) & TVS_INFOTIP) == 0 || (StyleOf(window_) & TVS_NOTOOLTIPS) != 0) {
        return;
    }
    tips_ = CreateWindowExW(WS_EX_TOOLWINDOW, TOOLTIPS_CLASS, u"", WS_POPUP, 0, 0, 0, 0, window_,
                            nullptr, nullptr, nullptr);
    if (tips_ == nullptr) {
        return;
    }
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window_;
    tool.uId = kRowTool;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Moves the tool onto the row under the mouse (an empty rectangle off the items), so that
// the tip starts again on each item, and passes the message on.
void TreeViewControl::RelayToTips(UINT message, WPARAM wParam, LPARAM lParam) {
    if (tips_ == nullptr) {
        return;
    }
    const POINT point = PointOf(lParam);
    UINT where = 0;
    TreeNode* node = HitTest(point, &where);
    const HTREEITEM hovered =
        node != nullptr && (where & TVHT_ONITEM) != 0 && !editor_.Active() ? node->handle : nullptr;
    if (hovered != tipItem_) {
        SendMessageW(tips_, TTM_POP, 0, 0);
        tipItem_ = hovered;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = window_;
        tool.uId = kRowTool;
        if (hovered != nullptr) {
            ItemRect(node, false, &tool.rect);
        }
        SendMessageW(tips_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    MSG relayed{window_, message, wParam, lParam, GetTickCount(), {}};
    SendMessageW(tips_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

LRESULT TreeViewControl::OnTipNotify(NMHDR* header) {
    if (header == nullptr || header->hwndFrom != tips_ || header->code != TTN_GETDISPINFOW) {
        return 0;
    }
    auto* display = reinterpret_cast<NMTTDISPINFOW*>(header);
    display->lpszText = nullptr;
    display->szText[0] = 0;
    const TreeNode* node = items_.Find(tipItem_);
    if (node == nullptr) {
        return 0;
    }
    tipText_.assign(kInfoTipSize, u'\0');
    NMTVGETINFOTIPW ask{};
    ask.pszText = tipText_.data();
    ask.cchTextMax = kInfoTipSize;
    ask.hItem = node->handle;
    ask.lParam = node->param;
    NotifyParent(window_, TVN_GETINFOTIPW, ask.hdr);
    tipText_.resize(std::char_traits<char16_t>::length(tipText_.c_str()));
    display->lpszText = tipText_.data();
    return 0;
}

}  // namespace platform::controls
