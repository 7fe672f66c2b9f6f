// The command bars of a frame: its menu bar, toolbars, context menus and status bar, the
// shortcuts, and the menu and toolbar behaviour a user sees.
//
// The owner window receives each chosen command as WM_COMMAND (wParam: the id, posted, so
// that it runs after the menus closed). Before a popup opens, and at idle time for the
// toolbars and the status bar (UpdateCommandUI), each control asks the command route of
// the owner's framework object (its update handlers, see cmd_ui.h) for its state:
// enabled, checked and, when a handler sets one, its caption; a command that nobody
// handles is disabled.
//
// Input: the owner's PreTranslateMessage passes every message to PreTranslateMessage here
// first. Keys: Alt pressed and released alone enters menu mode on the first menu; Alt+letter
// opens the menu with that mnemonic; in menu mode Left and Right move between menus, Down,
// Up and Enter open one, a letter picks the item with that mnemonic, Escape closes a popup
// and then leaves menu mode; in a popup Up and Down move among the visible items, Right
// opens a submenu (or the next menu), Left closes it (or opens the previous menu), Enter
// runs the item. Disabled items are reached but do not run. Outside menu mode the
// shortcuts are translated first, so Alt+letter runs a shortcut before it opens a menu.
// Mouse: a press on a menu opens or closes it; a press on a toolbar's customise button (the
// arrow at the bar's end) opens or closes its drop-down, which the owner fills (below); a release
// over a popup's item runs it; resting on a submenu's item for the menu delay opens the submenu,
// and moving to another item closes it; a click on a toolbar button runs it; resting on a
// button for the tooltip delay shows its tooltip, until the pointer leaves it, a key or a
// click comes or the tooltip's time is up. While menus are open, all keys go to them.
// Edit and combo boxes on toolbars: a press on one gives it the keys (a press on a combo
// box's arrow drops its list down or up again); the keys then move the caret (Left,
// Right, Home, End), erase (Backspace, Delete) and type characters; Enter runs the
// control's command (its handler reads the control's text), Escape brings back the text
// it had before. A combo
// box's Up and Down take the previous or next entry; F4 drops the list; while it is down,
// Up and Down move in it and Enter or a press on an entry picks the entry and runs the
// command. A press elsewhere ends the typing and keeps the text.
// The delays run on the message clock (message_clock.h) through the timers of a hidden
// child window of the owner.
//
// The customise drop-down: before it opens, the owner receives kCustomizeDropDownMessage
// (sent; wParam: the toolbar's id, lParam: the CommandBar* of an empty popup), fills the
// popup and returns nonzero. The popup opens below the button unless the owner returns 0 or
// leaves it without a visible item; a chosen item runs as a menu item does.
//
// A frame hosts them (FrameWnd::SetFrameBars): it lays them out, paints them, passes them
// its messages first and has them update their items at idle time; another owner does
// those itself.
//
// The layout (RecalcLayout) stacks the menu bar and the visible toolbars at the top of the
// client rectangle and the status bar at its bottom, and returns the rectangle left for
// the view.
//
// Open popups, a dropped list and the tooltip show in pop-up windows of their own (caption-
// less tool windows owned by the owner's top-level window), so that none is cut off at the
// owner's edge: a popup opens below its menu or beside its item, a context menu at its
// point, each kept whole on the work area of its monitor (popup_placement.h). Their
// rectangles and those of their controls stay in the owner's client coordinates. While a
// popup is open its window holds the mouse capture, so that every mouse message, over the
// bars or anywhere else, reaches the menus; a click outside them closes them, and so does
// the capture going to another window.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/commandbars/command_bar.h"
#include "platform/commandbars/image_manager.h"
#include "platform/commandbars/menus.h"
#include "platform/commandbars/status_bar_panes.h"
#include "platform/framework/frame_bars.h"
#include "platform/framework/resources.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

class CmdTarget;

// The delays, in milliseconds of the message clock.
constexpr UINT kTooltipInitialDelay = 500;
constexpr UINT kTooltipAutoPopDelay = 5000;
constexpr UINT kMenuShowDelay = 400;

// Sent to the owner to fill a toolbar's customise drop-down.
constexpr UINT kCustomizeDropDownMessage = 10332;

class CommandBars : public FrameBars {
public:
    // Whether the controls take their state from the update handlers of the owner's
    // command route (bars of a frame), or keep the state they are given (a menu handle's
    // items, see menus.h).
    enum class Updates { FromCommandRoute, Kept };

    explicit CommandBars(HWND owner, Updates updates = Updates::FromCommandRoute);
    ~CommandBars() override;
    CommandBars(const CommandBars&) = delete;
    CommandBars& operator=(const CommandBars&) = delete;

    HWND GetOwner() const { return owner_; }

    // --- Bars -------------------------------------------------------------------------

    // The menu bar, made from the menu resource (popups become popup controls); replaces
    // an earlier one. Null when the resource is missing.
    CommandBar* SetMenu(const std::u16string& title, UINT menuId);
    CommandBar* GetMenuBar() const { return menuBar_; }
    // An empty toolbar at the end.
    CommandBar* AddToolbar(const std::u16string& title, UINT barId);
    // Fills a toolbar with buttons for the ids (0: the next button begins a group); each
    // button's icon is the icon resource of its id, its tooltip the text after the last
    // line feed of the string resource of its id.
    bool LoadToolbar(CommandBar* toolbar, const UINT* ids, int count);
    // A context menu made from the first popup of the menu resource, kept under the id.
    CommandBar* AddContextMenu(UINT menuId);
    CommandBar* FindContextMenu(UINT menuId) const;
    // The menu bar and the toolbars, in their order.
    int GetCount() const { return static_cast<int>(bars_.size()); }
    CommandBar* GetAt(int index) const;
    CommandBar* FindCommandBar(UINT barId) const;
    // Moves a bar to another place in the order; false out of range.
    bool MoveBar(int from, int to);
    bool RemoveBar(CommandBar* bar);
    StatusBarPanes& GetStatusBar() { return statusBar_; }
    const StatusBarPanes& GetStatusBar() const { return statusBar_; }
    // The first control with the id in the menu bar, the toolbars and the context menus,
    // popups included.
    CommandBarControl* FindControl(UINT id) const;
    // The pictures of the commands that the toolbar buttons show.
    ImageManager& GetImageManager() { return images_; }
    const ImageManager& GetImageManager() const { return images_; }

    // --- Shortcuts --------------------------------------------------------------------

    // Replaces the shortcuts with a copy of the table (null: none).
    void SetAccelerators(const AcceleratorTable* table);
    void AddAccelerator(BYTE flags, WORD key, WORD command);
    const std::vector<ACCEL>& GetAccelerators() const { return accelerators_; }

    // --- Updates, commands, input -------------------------------------------------------

    // Asks the update handlers for every toolbar control and status pane.
    void UpdateCommandUI() override;
    // Asks the update handlers for the controls of one bar (not those of its popups); true
    // when that changed what a control shows.
    bool UpdateBar(CommandBar& bar);
    // Posts the control's command to the owner and closes the menus; false when it cannot
    // run (a popup, disabled or hidden).
    bool Execute(const CommandBarControl& control);
    // True when the message was taken.
    bool PreTranslateMessage(MSG* message) override;
    // Shows a popup at the point (client coordinates of the owner) until a user picks an
    // item or cancels: the responder is asked first (a ModalPrompt of kind PopupMenu whose
    // text lists the items as "ID caption" lines; its answer is the command id, 0 to
    // cancel; an id that is no runnable item of the popup cancels). Without an answer it
    // takes the thread's input as a menu does. With TPM_RETURNCMD the result is the
    // command (0: cancelled) and nothing is sent; otherwise the command is posted to the
    // owner and the result is TRUE, FALSE when cancelled.
    int TrackPopupMenu(CommandBar* popup, UINT flags, int x, int y);

    // --- Menu state -------------------------------------------------------------------

    bool IsInMenuMode() const { return menuMode_; }
    // The open popups, outermost first, each with its selected item (-1: none).
    struct PopupLevel {
        CommandBar* bar;
        int selected;
    };
    const std::vector<PopupLevel>& GetOpenPopups() const { return open_; }
    // The menu bar item shown as hot (-1: none).
    int GetHotIndex() const { return hot_; }
    void CloseMenus();
    // The edit or combo box that takes the keys (null: none), and its caret.
    const CommandBarControl* GetFocusedField() const { return field_; }
    std::size_t GetCaret() const { return caret_; }
    // Whether the focused combo box's list is down, where, and its entry under the
    // pointer or the keys (-1: none).
    bool IsListDropped() const { return listDropped_; }
    RECT GetListRect() const;
    int GetListHot() const { return listHot_; }
    // The tooltip shown now (empty: none) and where.
    const std::u16string& GetTooltipText() const { return tooltip_; }
    const RECT& GetTooltipRect() const { return tooltipRect_; }

    // --- Layout and painting ----------------------------------------------------------

    // Places the bars in the client rectangle; the rest is the view's rectangle.
    RECT RecalcLayout(const RECT& client) override;
    // The control under a point of the owner's client area (open popups first), or null.
    CommandBarControl* HitTest(POINT point) const;
    // Paints the bars and the status bar (the pop-up windows paint themselves).
    void Paint(HDC dc) const override;
    // The pop-up windows shown now (open popups outermost first, then a dropped list, then
    // the tooltip), and the painting of one of them in its own client coordinates.
    std::vector<HWND> GetPopupWindows() const;
    void PaintPopupWindow(HWND window, HDC dc) const;
    // The look of the bars and menus (see command_bars_paint.cpp): 4 (the default) shaded,
    // 0 raised, 2 framed highlights, 5 framed highlights on gradient bars. The caller repaints.
    void SetTheme(int theme) { theme_ = theme; }
    int GetTheme() const { return theme_; }
    // The owner is sent WM_MENUSELECT whenever the highlighted item of the open menus
    // changes: wParam holds the item's id (0 for a popup or none) and 0 as flags, lParam the
    // CommandBarControl (null for none); when the menus close, wParam's high word is 0xFFFF
    // and lParam 0.

private:
    // How many open popups are still in the bars: controls may be removed while a menu is
    // open (by an update handler, say), and a popup whose control went is closed.
    std::size_t ValidOpenDepth() const;
    // Sends WM_MENUSELECT when the highlighted item changed since it was last sent.
    void ReportMenuSelection();
    void DropRemovedPopups();
    bool HandleKey(const MSG& message);
    // Whether a key other than Alt went down since Alt did, seen here or not: a window
    // before the bars (a view that runs Alt+digit itself) may have taken it.
    bool OtherKeyPressedSinceAlt() const;
    bool HandleMenuKey(int key);
    bool HandleMouse(const MSG& message);
    void OpenMenu(int index, bool selectFirst);
    void OpenPopup(CommandBar* bar, bool selectFirst);
    bool PickMnemonic(CommandBar& bar, char16_t mnemonic);
    void MoveSelection(int step);
    // Lays a popup out at the point (aligned by the TPM_ flags) and keeps it on the screen,
    // mirrored across `anchor` when need be (owner client coordinates).
    void LayoutPopup(CommandBar& bar, POINT origin, UINT flags, const RECT& anchor);
    // A rectangle of the owner's client area moved onto the screen's work area.
    RECT KeepOnScreen(const RECT& wanted, const RECT& anchor) const;
    // Shows, places and repaints the pop-up windows of what is open now, hides the others,
    // and gives the capture to the menus' window while menus are open.
    void SyncPopupWindows();
    void DestroyPopupWindows();
    static LRESULT PopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A mouse message of a pop-up window, in the owner's client coordinates.
    void OnPopupMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Closes the menus and ends a TrackPopupMenu in progress, as a cancel.
    void CancelMenus();
    void ShowTooltip(const CommandBarControl* control);
    // The pointer rests on a control (null: on none): starts or stops the tooltip delay.
    void HoverControl(const CommandBarControl* control);
    // The pointer rests on a popup's item: a submenu item opens after the menu delay.
    void HoverMenuItem(const CommandBarControl* item);
    void HideTooltip();
    bool TooltipMayShow() const;
    // Whether the control is still in a toolbar (pointers are compared, never followed).
    bool IsToolbarControl(const CommandBarControl* control) const;
    bool HandleFieldKey(const MSG& message);
    // A press outside menus: true when a field or a dropped list took it.
    bool HandleFieldPress(POINT point, CommandBarControl* hit);
    void FocusField(CommandBarControl* control);
    // Ends the typing; the text stays unless `restore`.
    void EndField(bool restore);
    void PickListEntry(int index);
    // The entry of the dropped list at the point, -1 outside it.
    int ListEntryAt(POINT point) const;
    // Drops the field when it was removed from the bars.
    void DropRemovedField();
    void CreateHelperWindow();
    static LRESULT HelperProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnHelperTimer(UINT_PTR id);
    bool Choose(const CommandBarControl& control);
    // The visible toolbar whose customise button lies at the point, or null.
    CommandBar* CustomizeButtonAt(POINT point) const;
    // Has the owner fill the toolbar's drop-down and opens it below the button.
    void OpenCustomizeDropDown(CommandBar& toolbar);
    // The toolbar whose drop-down is open (compared, never followed), or null.
    const CommandBar* OpenCustomizeToolbar() const;

    HWND owner_;
    Updates updates_;
    std::vector<std::unique_ptr<CommandBar>> bars_;
    std::vector<std::unique_ptr<CommandBar>> contextMenus_;
    CommandBar* menuBar_ = nullptr;
    StatusBarPanes statusBar_;
    std::vector<ACCEL> accelerators_;
    ImageManager images_;
    // The customise drop-down (one at a time) and the toolbar it was opened for.
    std::unique_ptr<CommandBar> customizePopup_;
    const CommandBar* customizeToolbar_ = nullptr;

    int theme_ = 4;
    bool menuMode_ = false;
    bool altAlone_ = false;  // Alt is down and no other key came since
    // The thread's key state when Alt went down.
    std::array<BYTE, 256> keysAtAlt_{};
    int hot_ = -1;
    std::vector<PopupLevel> open_;
    // What WM_MENUSELECT last told the owner: whether menus were open, and their item.
    bool menuReported_ = false;
    const CommandBarControl* reportedItem_ = nullptr;
    // TrackPopupMenu in progress: the command chosen (0 while none), whether it ended.
    bool tracking_ = false;
    bool trackEnded_ = false;
    UINT trackChoice_ = 0;
    UINT trackFlags_ = 0;
    const CommandBarControl* pressed_ = nullptr;
    std::u16string tooltip_;
    RECT tooltipRect_{};
    CommandBarControl* field_ = nullptr;
    std::size_t caret_ = 0;
    std::u16string fieldUndo_;
    bool listDropped_ = false;
    int listHot_ = -1;
    HWND helper_ = nullptr;
    // A tooltip timer of the helper may run: hiding the tooltip stops them only then, since
    // every key press hides it.
    bool tooltipTimed_ = false;
    // The toolbar control under the pointer, and the submenu item waiting for the delay.
    const CommandBarControl* hover_ = nullptr;
    const CommandBarControl* pendingSubmenu_ = nullptr;
    // The pop-up windows: what each shows (a menu of a level, the list, the tooltip), where
    // (owner client coordinates) and the selection it shows, to repaint on a change only.
    struct PopupWindow {
        enum class Kind { Menu, List, Tooltip };
        Kind kind;
        std::size_t level;
        HWND window;
        RECT rect;
        std::size_t look;
    };
    std::vector<PopupWindow> popupWindows_;
};

}  // namespace platform
