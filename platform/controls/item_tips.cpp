// A control's tooltip with a tool per item.
#include "platform/controls/item_tips.h"

#include "platform/controls/tooltip.h"
#include "platform/window/window.h"

namespace platform::controls {

// Keeps one tooltip window in step with a changing set of item rectangles. Create has to succeed
// first, since SetItems and Relay return at once while tips_ is null. SetItems replaces the
// previous tools, which it knows from ids_, and Relay wraps a mouse message for the tooltip to
// judge.
ItemTips::~ItemTips() {
    if (tips_ != nullptr && IsWindow(tips_)) {
        DestroyWindow(tips_);
    }
}

bool ItemTips::Create() {
    if (tips_ == nullptr) {
        tips_ = CreateWindowExW(0, TOOLTIPS_CLASS, u"", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                control_, nullptr, nullptr, nullptr);
    }
    return tips_ != nullptr;
}

void ItemTips::SetItems(const std::vector<std::pair<UINT_PTR, RECT>>& items) {
    if (tips_ == nullptr) {
        return;
    }
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = control_;
    // A tool is found by its window and id, so the old ids are removed before ids_ is refilled;
    // otherwise items that vanished would keep their tools.
    for (UINT_PTR id : ids_) {
        info.uId = id;
        SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    ids_.clear();
    for (const auto& [id, rect] : items) {
        info.uId = id;
        info.rect = rect;
        info.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        ids_.push_back(id);
    }
}

void ItemTips::Relay(UINT message, WPARAM wParam, LPARAM lParam) {
    if (tips_ == nullptr) {
        return;
    }
    MSG relayed{control_, message, wParam, lParam, 0, POINT{}};
    SendMessageW(tips_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

}  // namespace platform::controls
