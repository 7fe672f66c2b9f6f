// What the command-bar tests share: a frame whose message map records the commands it
// receives and whose update handlers answer from a table, input injected as a user gives
// it, and a pump that passes every message to the frame's command bars first.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/commandbars/command_bars.h"
#include "platform/commandbars/tests/test_bars.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/resources.h"
#include "platform/framework/wnd.h"
#include "platform/threads.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"

namespace platform::test {

// What an update handler says about a command.
struct BarsCommandState {
    bool enabled = true;
    int check = 0;
    std::u16string text;  // empty: leaves the caption
};

// Handles the commands 32800-32999 and 57600-57699 (59100 has no handler). A frame that a
// fixture owns (it does not delete itself).
class BarsFrame : public FrameWnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    void PostNcDestroy() override {}
    void OnBarCommand(UINT id) { commands.push_back(id); }
    void OnUpdateBarCommand(CmdUI* ui) {
        const auto state = states.find(ui->id);
        if (state == states.end()) {
            return;
        }
        ui->Enable(state->second.enabled);
        ui->SetCheck(state->second.check);
        if (!state->second.text.empty()) {
            ui->SetText(state->second.text);
        }
    }

    // Fills a toolbar's customise drop-down with `dropDownItems` (none: declines).
    LRESULT OnCustomizeDropDown(WPARAM toolbarId, LPARAM popup) {
        dropDownRequests.push_back(static_cast<UINT>(toolbarId));
        for (const auto& [id, caption] : dropDownItems) {
            reinterpret_cast<CommandBar*>(popup)->Add(BarControlType::Button, id, caption);
        }
        return dropDownItems.empty() ? 0 : 1;
    }

    std::vector<UINT> commands;
    std::map<UINT, BarsCommandState> states;
    std::vector<std::pair<UINT, std::u16string>> dropDownItems;
    std::vector<UINT> dropDownRequests;  // the toolbar ids asked for
};

inline const MessageMap* BarsFrame::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommandRange<&BarsFrame::OnBarCommand>(32800, 32999),
        MapCommandRange<&BarsFrame::OnBarCommand>(57600, 57699),
        MapUpdateCommandRange<&BarsFrame::OnUpdateBarCommand>(32800, 32999),
        MapUpdateCommandRange<&BarsFrame::OnUpdateBarCommand>(57600, 57699),
        MapUpdateCommandRange<&BarsFrame::OnUpdateBarCommand>(59137, 59142),
        MapMessage<&BarsFrame::OnCustomizeDropDown>(kCustomizeDropDownMessage),
    };
    static const MessageMap map = MessageMap::Of<FrameWnd>(entries);
    return &map;
}

inline const UINT kBarsToolbarButtons[] = {
    ID_CONNECT, ID_QUICK_CONNECT, 0, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_UNHANDLED};
inline const UINT kBarsStatusPanes[] = {0, ID_PANE_EMULATION, ID_PANE_CAPS, ID_PANE_NUM};

// A frame with the test menu as its menu bar, the main toolbar (id 133), the context menu
// and the status bar, laid out over a 480 by 300 client area.
class BarsFixture {
public:
    BarsFixture() {
        static const bool registered = [] {
            RegisterResources(nullptr, &kBarsTestResources);
            return true;
        }();
        (void)registered;
        frame.CreateEx(0, nullptr, u"bars", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 480, 300},
                       nullptr, 0);
        bars = std::make_unique<CommandBars>(frame.GetSafeHwnd());
        bars->SetMenu(u"Menu Bar", IDR_BARS);
        bars->LoadToolbar(bars->AddToolbar(u"Main Toolbar", 133), kBarsToolbarButtons,
                          static_cast<int>(std::size(kBarsToolbarButtons)));
        bars->AddContextMenu(IDR_TERMINAL_CONTEXT);
        bars->GetStatusBar().SetIndicators(kBarsStatusPanes,
                                           static_cast<int>(std::size(kBarsStatusPanes)));
        bars->SetAccelerators(FindAcceleratorTable(nullptr, IDR_BARS));
        bars->RecalcLayout(RECT{0, 0, 480, 300});
        SetFocus(frame.GetSafeHwnd());
    }
    ~BarsFixture() {
        bars.reset();
        frame.DestroyWindow();
    }
    BarsFixture(const BarsFixture&) = delete;
    BarsFixture& operator=(const BarsFixture&) = delete;

    // Dispatches what is queued, the command bars first.
    void Pump() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            if (!bars->PreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
    void Key(int key, bool down) {
        InjectKeyInput(GetCurrentThreadId(), key, down);
        Pump();
    }
    void Press(int key) {
        Key(key, true);
        Key(key, false);
    }
    void Mouse(UINT message, const RECT& place) {
        InjectMouseInput(frame.GetSafeHwnd(), message, (place.left + place.right) / 2,
                         (place.top + place.bottom) / 2);
        Pump();
    }
    void Click(const RECT& place) {
        Mouse(WM_LBUTTONDOWN, place);
        Mouse(WM_LBUTTONUP, place);
    }
    std::vector<UINT> TakeCommands() {
        Pump();
        std::vector<UINT> taken;
        taken.swap(frame.commands);
        return taken;
    }

    BarsFrame frame;
    std::unique_ptr<CommandBars> bars;
};

}  // namespace platform::test
