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
// "Keyboard" (CustomizeKeyboardPage) shows the shortcuts of the command chosen by category;
// "Press &New Key..." waits for a key press (the "Map Key" dialog) and makes it the
// command's shortcut, taking it from any command that had it; "&Remove" takes the selected
// shortcut away.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/property_sheet.h"
#include "platform/framework/resources.h"
#include "terminal/frame/customize/check_list_box.h"
#include "terminal/frame/customize/customize_commands.h"

namespace platform {
class CommandBar;
class CommandBars;
}  // namespace platform

// What a page reports after each change it made to the bars: the sheet notes that something
// changed and tells the frame.
class ICustomizeChanges {
public:
    // The bars were rearranged: the frame lays itself out again and keeps the layout.
    virtual void OnCommandBarsCustomized() = 0;

protected:
    ~ICustomizeChanges() = default;
};

// What the sheet asks of the frame whose bars it customises.
class ICustomizeFrame : public ICustomizeChanges {
public:
    virtual ~ICustomizeFrame() = default;
    // The frame's bars; their owner is the frame's window, which runs the toggles.
    virtual platform::CommandBars& GetCommandBars() = 0;
    // Gives the bar its default controls again; after the menu bar, the frame binds its
    // recent-session and recent-script lists to the new menus.
    virtual void ResetCommandBar(platform::CommandBar& bar) = 0;
};

class CustomizeToolBarPage : public platform::PropertyPage {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 9301;

    CustomizeToolBarPage(ICustomizeFrame& frame, ICustomizeChanges& changes);
    bool OnInitDialog() override;
    // The frame's toggles this page ran (32911, 32912), in order: each changes an option
    // besides its bar, and runs again to take its change back.
    const std::vector<platform::UINT>& GetTogglesRun() const { return togglesRun_; }

private:
    void FillList();
    void OnCheckChange();
    void OnReset();
    platform::CommandBar* BarAt(int index) const;

    ICustomizeFrame& frame_;
    ICustomizeChanges& changes_;
    CheckListBox list_;
    std::vector<platform::UINT> togglesRun_;
};

class CustomizeCommandsPage : public platform::PropertyPage {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 9302;

    // The categories offered, made before the page shows; they outlive it.
    CustomizeCommandsPage(ICustomizeFrame& frame, ICustomizeChanges& changes,
                          const CommandCategories& categories);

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
    ICustomizeChanges& changes_;
    const CommandCategories& categories_;
};

// The sheet with its two pages, and a row of tabs above them to go from one to the other.
// A shortcut as a menu shows it: "Ctrl+Shift+F5".
std::u16string AcceleratorText(const platform::ACCEL& accelerator);
// The shortcut of a key pressed in the "Map Key" dialog (scan code and its modifier bits:
// Ctrl 0x200, Shift 0x400, Alt 0x800) for the command.
platform::ACCEL AcceleratorOfKey(int scanCode, int modifiers, platform::UINT command);
// Makes the shortcut the command's, taking its key from any other command; and takes a
// shortcut away.
void AssignShortcut(platform::CommandBars& bars, const platform::ACCEL& accelerator);
void RemoveShortcut(platform::CommandBars& bars, const platform::ACCEL& accelerator);

class CustomizeKeyboardPage : public platform::PropertyPage {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 9303;

    CustomizeKeyboardPage(ICustomizeFrame& frame, ICustomizeChanges& changes,
                          const CommandCategories& categories);
    bool OnInitDialog() override;

private:
    void OnCategoryChange();
    void OnCommandChange();
    void OnNewKey();
    void OnRemove();
    // The selected command (0: none).
    platform::UINT SelectedCommand() const;

    ICustomizeFrame& frame_;
    ICustomizeChanges& changes_;
    const CommandCategories& categories_;
    // The commands listed, in their list's order, and the current keys.
    std::vector<CustomizeCommand> commands_;
    std::vector<platform::ACCEL> keys_;
};

// The pages report their changes to the sheet, which notes them and tells the frame.
class CustomizationDialog : public platform::PropertySheet, private ICustomizeChanges {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTabsId = 9320;

    // The categories of the commands and keyboard pages outlive the sheet.
    CustomizationDialog(ICustomizeFrame& frame, const CommandCategories& categories,
                        platform::Wnd* parent = nullptr);

    CustomizeToolBarPage& GetToolBarPage() { return toolbars_; }
    CustomizeCommandsPage& GetCommandsPage() { return commands_; }
    CustomizeKeyboardPage& GetKeyboardPage() { return keyboard_; }
    // True once a page changed the bars or ran a toggle.
    bool HasChanged() const { return changed_; }

protected:
    bool OnInitDialog() override;

private:
    void OnTabChange(platform::NMHDR* header, platform::LRESULT* result);
    // Where the sheet puts its pages (before the tabs move them down).
    platform::RECT PageMargin() const;
    // Puts the active page below the tabs.
    void PlaceActivePage();
    void OnCommandBarsCustomized() override;

    ICustomizeFrame& frame_;
    bool changed_ = false;
    CustomizeToolBarPage toolbars_;
    CustomizeCommandsPage commands_;
    CustomizeKeyboardPage keyboard_;
    platform::HWND tabs_ = nullptr;
    int tabHeight_ = 0;
};

// Shows the sheet for the frame's bars with the categories of its main menu ("All
// Commands", "Built-in Menus" and "New Menu" after those of its popups), the way the
// frame's "&Customize..." command does; returns the sheet's result. A sheet that ends
// with Cancel gives the bars, their shortcuts and the options the toggles changed back as
// they were when it opened.
platform::LONG_PTR ShowCustomizationSheet(ICustomizeFrame& frame, platform::UINT mainMenuId,
                                          bool scriptingDisabled, bool termcapEditing,
                                          platform::Wnd* parent = nullptr);
