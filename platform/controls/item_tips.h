// The tooltip a control keeps for its items (the tabs of a tab control, the buttons of a
// toolbar): one tool per item, over the item's rectangle, whose text is asked from the
// control (TTN_GETDISPINFOW, idFrom the item's id) when the tip shows. The control passes
// its mouse messages on (Relay) and gives the items' places after each layout (SetItems).
#pragma once

#include <utility>
#include <vector>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform::controls {

class ItemTips {
public:
    explicit ItemTips(HWND control) : control_(control) {}
    ~ItemTips();
    ItemTips(const ItemTips&) = delete;
    ItemTips& operator=(const ItemTips&) = delete;

    // Makes the tooltip control (once); false when it cannot be made.
    bool Create();
    HWND Window() const { return tips_; }
    // The items now: their ids and rectangles (client coordinates of the control).
    void SetItems(const std::vector<std::pair<UINT_PTR, RECT>>& items);
    void Relay(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND control_;
    HWND tips_ = nullptr;
    std::vector<UINT_PTR> ids_;
};

}  // namespace platform::controls
