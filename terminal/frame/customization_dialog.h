// The customisation sheet ("Customize"): the user shows and hides the frame's bars, resets
// one to its default controls, and adds commands to toolbars or takes buttons off them.
// Everything changes the frame's command bars at once, so that the change shows while the
// sheet is open and lands in the bars' saved layout when the frame writes it.
//
// Pages, in order: "Toolbars" (CustomizeToolBarPage) lists the menu bar and the toolbars
// with check marks: the mark of "Menu Bar" runs the frame's menu-bar toggle (command
// 32911), that of "Main Toolbar" its toolbar toggle (32912), which also keep the options
// behind them; any other toolbar is shown or hidden. "Reset to Default" gives the selected
// bar back its default controls (the frame knows them). "Commands"
// (CustomizeCommandsPage) lists the command categories (customize_commands.h) and their
// commands; "&Add to Toolbar" puts the selected command (or popup, with its items) at the
// end of the toolbar chosen beside, "&Remove" takes the selected button off it.
#pragma once

#include <memory>
#include <string>

#include "platform/framework/property_sheet.h"
#include "terminal/frame/check_list_box.h"
#include "terminal/frame/customize_commands.h"

namespace platform {
class CommandBar;
class CommandBars;
}  // namespace platform

// What the sheet asks of the frame whose bars it customises.
class ICustomizeFrame {
public:
    virtual ~ICustomizeFrame() = default;
    // The frame's bars; their owner is the frame's window, which runs the toggles.
    virtual platform::CommandBars& GetCommandBars() = 0;
    // Gives the bar its default controls again; after the menu bar, the frame binds its
    // recent-session and recent-script lists to the new menus.
    virtual void ResetCommandBar(platform::CommandBar& bar) = 0;
    // The bars were rearranged: the frame lays itself out again and keeps the layout.
    virtual void OnCommandBarsCustomized() = 0;
};

class CustomizeToolBarPage : public platform::PropertyPage {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 9301;
    static constexpr platform::UINT kToggleMenuBar = 32911;
    static constexpr platform::UINT kToggleToolbar = 32912;

    explicit CustomizeToolBarPage(ICustomizeFrame& frame);
    bool OnInitDialog() override;

private:
    void FillList();
    void OnCheckChange();
    void OnReset();
    platform::CommandBar* BarAt(int index) const;

    ICustomizeFrame& frame_;
    CheckListBox list_;
};

class CustomizeCommandsPage : public platform::PropertyPage {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 9302;

    CustomizeCommandsPage(ICustomizeFrame& frame, bool scriptingDisabled, bool termcapEditing);

    // The categories offered (before the page shows).
    void AddMenuCategories(platform::UINT menuId) { categories_.AddMenuCategories(menuId); }
    void AddBuiltInMenusCategory(platform::UINT menuId, platform::UINT nameStringId, int position) {
        categories_.AddBuiltInMenusCategory(menuId, nameStringId, position);
    }
    void AddAllCommandsCategory(platform::UINT nameStringId) {
        categories_.AddAllCommandsCategory(nameStringId);
    }
    void AddNewMenuCategory(platform::UINT nameStringId) {
        categories_.AddNewMenuCategory(nameStringId);
    }
    const CommandCategories& GetCategories() const { return categories_; }

    bool OnInitDialog() override;

private:
    void OnCategoryChange();
    void OnToolbarChange();
    void OnAdd();
    void OnRemove();
    void FillButtons();
    platform::CommandBar* SelectedToolbar() const;
    const CommandCategory* SelectedCategory() const;

    ICustomizeFrame& frame_;
    CommandCategories categories_;
};

// The sheet with its two pages, and a row of tabs above them to go from one to the other.
class CustomizationDialog : public platform::PropertySheet {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTabsId = 9320;

    CustomizationDialog(ICustomizeFrame& frame, bool scriptingDisabled, bool termcapEditing,
                        platform::Wnd* parent = nullptr);

    CustomizeToolBarPage& GetToolBarPage() { return toolbars_; }
    CustomizeCommandsPage& GetCommandsPage() { return commands_; }

protected:
    bool OnInitDialog() override;

private:
    void OnTabChange(platform::NMHDR* header, platform::LRESULT* result);
    // Where the sheet puts its pages (before the tabs move them down).
    platform::RECT PageMargin() const;
    // Puts the active page below the tabs.
    void PlaceActivePage();

    CustomizeToolBarPage toolbars_;
    CustomizeCommandsPage commands_;
    platform::HWND tabs_ = nullptr;
    int tabHeight_ = 0;
};

// Shows the sheet for the frame's bars with the categories of its main menu ("All
// Commands", "Built-in Menus" and "New Menu" after those of its popups), the way the
// frame's "&Customize..." command does; returns the sheet's result.
platform::LONG_PTR ShowCustomizationSheet(ICustomizeFrame& frame, platform::UINT mainMenuId,
                                          bool scriptingDisabled, bool termcapEditing,
                                          platform::Wnd* parent = nullptr);
