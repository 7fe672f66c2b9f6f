// A frame for the customisation sheet's tests: a plain window with the test menu as its
// menu bar, "Main Toolbar" and "Tools" toolbars, the toggles of the menu bar and the main
// toolbar as commands, and a record of what the sheet asked of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/commandbars/command_bars.h"
#include "platform/framework/message_map.h"
#include "platform/framework/wnd.h"
#include "terminal/frame/customize/customization_dialog.h"

constexpr platform::UINT kTestMainMenu = 9128;
constexpr platform::UINT kTestMainToolbar = 133;
constexpr platform::UINT kTestToolsToolbar = 140;

class CustomizeTestFrame : public platform::Wnd, public ICustomizeFrame {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // `style` adds WS_VISIBLE for a frame a person (or the X server) sees.
    explicit CustomizeTestFrame(platform::DWORD style = 0);
    ~CustomizeTestFrame() override;

    // Builds the default bars into `bars` (a frame's, or fresh ones to load a layout into).
    static void BuildDefaultBars(platform::CommandBars& bars);

    platform::CommandBars& GetCommandBars() override { return *bars_; }
    void ResetCommandBar(platform::CommandBar& bar) override;
    void OnCommandBarsCustomized() override { ++customized; }

    std::vector<platform::UINT> commands;
    std::vector<std::u16string> resets;
    int customized = 0;

private:
    void OnToggleMenuBar();
    void OnToggleToolbar();

    std::unique_ptr<platform::CommandBars> bars_;
};

// The bars in one line each: "menu" for the menu bar; a toolbar's id, and its controls' ids
// with their popups' in brackets; "hidden" for a bar not shown.
std::string BarsOutline(const platform::CommandBars& bars);

// A control of the sheet: its controls are on its pages, child dialogs of the sheet.
platform::HWND FindSheetItem(platform::HWND sheet, platform::UINT id);
// Selects the bar of that name on the sheet's toolbars page and presses "Reset to Default".
void ResetSheetBar(platform::HWND sheet, const std::u16string& name);
