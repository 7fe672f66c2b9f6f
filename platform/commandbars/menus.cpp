// Menus as handles: the process-wide table of menus, their items, and tracking a menu as a
// command bars' pop-up.
#include "platform/commandbars/menus.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/commandbars/command_bars.h"
#include "platform/errors.h"
#include "platform/window/window.h"

namespace platform {
namespace {

// The flags of an item's state, as stored.
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT;

// An item is a pop-up when its submenu is not null; no flag is stored for it, and GetMenuState
// works MF_POPUP out from the handle.
struct MenuItem {
    UINT id = 0;
    bool separator = false;
    // Holds bits of kStateFlags only: loading, inserting and setting an item mask the caller's
    // flags, and ChangeState works with narrower masks.
    UINT state = 0;
    std::u16string text;
    HMENU submenu = nullptr;
    ULONG_PTR data = 0;
};

// Items name their sub-menus by handle, not by pointer, so each use looks the sub-menu up in the
// table and copes with one that is gone.
struct Menu {
    std::vector<MenuItem> items;
    UINT resourceId = 0;  // the menu resource it was loaded from, 0 when built by calls
};

// One lock guards all menus. It is not recursive, so a function whose name ends in Locked expects
// it held and must not call the public functions, which take it themselves.
struct MenuTable {
    std::mutex lock;
    // A std::map keeps references to its entries valid while others are added or erased;
    // LoadItemsLocked relies on this when it adds sub-menus while filling a parent.
    std::map<std::uintptr_t, Menu> menus;
    std::uintptr_t next = 0x30004;
};

// The table is allocated once and never deleted, so menu calls made while other statics are
// destroyed at exit still find it. The static's initialisation is thread-safe by the language.
MenuTable& Table() {
    static MenuTable* table = new MenuTable;
    return *table;
}

// Sets the last error on failure, so callers can return at once. The pointer holds only while the
// lock is held and the menu is not destroyed.
Menu* FindMenuLocked(HMENU menu) {
    auto found = Table().menus.find(reinterpret_cast<std::uintptr_t>(menu));
    if (found == Table().menus.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return &found->second;
}

// Handles count up by 4 and are not given out twice: the first menu is 0x30004, the next 0x30008,
// even if the first was destroyed between. A stale handle therefore cannot come to mean a newer
// menu.
HMENU NewMenuLocked(UINT resourceId) {
    MenuTable& table = Table();
    const std::uintptr_t handle = table.next;
    table.next += 4;
    table.menus[handle].resourceId = resourceId;
    return reinterpret_cast<HMENU>(handle);
}

// Unlike DestroyMenu it ignores an unknown handle without an error, since an item may still hold a
// sub-menu that was destroyed by its own handle.
void DestroyMenuLocked(HMENU menu) {
    auto found = Table().menus.find(reinterpret_cast<std::uintptr_t>(menu));
    if (found == Table().menus.end()) {
        return;
    }
    // The items are moved out and the entry erased before the recursion, so no reference into the
    // erased entry is used, and a handle leading back to this menu finds nothing and ends there.
    std::vector<MenuItem> items = std::move(found->second.items);
    Table().menus.erase(found);
    for (const MenuItem& item : items) {
        if (item.submenu != nullptr) {
            DestroyMenuLocked(item.submenu);
        }
    }
}

// Where an item is: its menu and position.
struct ItemPlace {
    Menu* menu = nullptr;
    std::size_t index = 0;
};

// By command: the first item with the id, in order, through sub-menus depth first.
bool FindCommandLocked(Menu& menu, UINT id, ItemPlace* place) {
    for (std::size_t at = 0; at < menu.items.size(); ++at) {
        const MenuItem& item = menu.items[at];
        // A pop-up is searched but not matched by its own id, so a command lookup cannot name it;
        // callers reach pop-ups by position. A sub-menu that no longer exists is passed over.
        if (item.submenu != nullptr) {
            if (Menu* sub = FindMenuLocked(item.submenu);
                sub != nullptr && FindCommandLocked(*sub, id, place)) {
                return true;
            }
        } else if (!item.separator && item.id == id) {
            *place = ItemPlace{&menu, at};
            return true;
        }
    }
    return false;
}

// The item `item` names (a position or a command); false with the last error.
bool FindItemLocked(HMENU handle, UINT item, bool byPosition, ItemPlace* place) {
    Menu* menu = FindMenuLocked(handle);
    if (menu == nullptr) {
        return false;
    }
    // The two lookups differ in who fills `place`: FindCommandLocked has already written it when
    // it returns true, while a position is written just below. On failure `place` stays as it was,
    // which SetMenuDefaultItem uses.
    if (byPosition ? item < menu->items.size() : FindCommandLocked(*menu, item, place)) {
        if (byPosition) {
            *place = ItemPlace{menu, item};
        }
        return true;
    }
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return false;
}

// The pointer goes stale when the menu's item list grows or shrinks, so take it anew after an
// insert or erase.
MenuItem* ItemOf(const ItemPlace& place) {
    return &place.menu->items[place.index];
}

// A sub-menu given to a new item: a menu that no other item holds.
bool AdoptableLocked(HMENU submenu) {
    if (FindMenuLocked(submenu) == nullptr) {
        return false;
    }
    // No back link from a sub-menu to its holder is kept, so every item of every menu is compared.
    // A second holder would mean destroying the same sub-menu from two places.
    for (const auto& [handle, menu] : Table().menus) {
        for (const MenuItem& item : menu.items) {
            if (item.submenu == submenu) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return false;
            }
        }
    }
    return true;
}

// The items of a menu resource from `at` that lie at `depth`; returns the index after them.
std::size_t LoadItemsLocked(Menu& into, const MenuTemplate& source, std::size_t at, UINT depth,
                            UINT resourceId) {
    // A shallower entry ends the run and is left to the caller. With depths 0 (pop-up), 1, 1, 0,
    // the inner call starts at index 1, takes two items and returns 3, where the outer loop goes
    // on.
    while (at < source.itemCount && source.items[at].depth >= depth) {
        const MenuItemTemplate& entry = source.items[at];
        ++at;
        if (entry.depth > depth) {
            continue;  // a deeper item without its pop-up
        }
        MenuItem item;
        item.separator = (entry.flags & MF_SEPARATOR) != 0;
        item.state = entry.flags & kStateFlags;
        item.text = entry.text != nullptr ? entry.text : u"";
        item.id = entry.id;
        if ((entry.flags & MF_POPUP) != 0) {
            item.id = 0;
            item.submenu = NewMenuLocked(resourceId);
            // The index comes back past the pop-up's whole content, so those entries are not read
            // again at this level. Each sub-menu carries the same resource id as the top menu.
            at = LoadItemsLocked(*FindMenuLocked(item.submenu), source, at, depth + 1, resourceId);
        }
        into.items.push_back(std::move(item));
    }
    return at;
}

// The menu as a pop-up bar of the command bars, with its sub-menus.
void FillBarLocked(CommandBar& bar, const Menu& menu) {
    bool beginGroup = false;
    for (const MenuItem& item : menu.items) {
        if (item.separator) {
            // A separator becomes a mark on the next control rather than a control itself. For
            // separator, A, separator, separator, B, separator, only B begins a group: the leading
            // one finds an empty bar, the double one counts once and the last has no follower.
            beginGroup = bar.GetCount() > 0;
            continue;
        }
        const bool popup = item.submenu != nullptr;
        CommandBarControl* control =
            bar.Add(popup ? BarControlType::Popup : BarControlType::Button, item.id, item.text);
        control->beginGroup = beginGroup;
        // Either flag disables the control; the bar makes no difference between grayed and
        // disabled.
        control->enabled = (item.state & (MF_GRAYED | MF_DISABLED)) == 0;
        control->checked = (item.state & MF_CHECKED) != 0;
        control->isDefault = (item.state & MF_DEFAULT) != 0;
        beginGroup = false;
        if (popup) {
            if (const Menu* sub = FindMenuLocked(item.submenu)) {
                FillBarLocked(*control->GetCommandBar(), *sub);
            }
        }
    }
}

// Changes an item's state flags within `mask`; returns the previous ones, or -1.
UINT ChangeState(HMENU menu, UINT item, UINT flags, UINT mask) {
    std::lock_guard guard(Table().lock);
    ItemPlace place;
    if (!FindItemLocked(menu, item, (flags & MF_BYPOSITION) != 0, &place)) {
        return static_cast<UINT>(-1);
    }
    MenuItem& found = *ItemOf(place);
    const UINT previous = found.state & mask;
    // Bits outside the mask survive, and other flags passed in, such as MF_BYPOSITION, are
    // dropped. For an item both grayed and checked, CheckMenuItem with MF_UNCHECKED returns
    // MF_CHECKED and leaves it grayed.
    found.state = (found.state & ~mask) | (flags & mask);
    return previous;
}

// Shared by DeleteMenu and RemoveMenu. With `destroy` false the sub-menu stays in the table
// without a holder, so it can be given to another item or must be destroyed by its own handle.
BOOL TakeOut(HMENU menu, UINT item, UINT flags, bool destroy) {
    std::lock_guard guard(Table().lock);
    ItemPlace place;
    if (!FindItemLocked(menu, item, (flags & MF_BYPOSITION) != 0, &place)) {
        return FALSE;
    }
    // Read before the erase, which invalidates the item.
    const HMENU submenu = ItemOf(place)->submenu;
    place.menu->items.erase(place.menu->items.begin() + static_cast<long>(place.index));
    if (destroy && submenu != nullptr) {
        DestroyMenuLocked(submenu);
    }
    return TRUE;
}

}  // namespace

HMENU CreatePopupMenu() {
    std::lock_guard guard(Table().lock);
    return NewMenuLocked(0);
}

BOOL DestroyMenu(HMENU menu) {
    std::lock_guard guard(Table().lock);
    if (FindMenuLocked(menu) == nullptr) {
        return FALSE;
    }
    DestroyMenuLocked(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    std::lock_guard guard(Table().lock);
    // Looks in the table directly instead of through FindMenuLocked, so a FALSE answer leaves the
    // last error alone.
    return Table().menus.count(reinterpret_cast<std::uintptr_t>(menu)) != 0 ? TRUE : FALSE;
}

HMENU LoadMenuW(HINSTANCE instance, const char16_t* name) {
    const auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    // The name counts only as an integer id; a string name ends in the same error as an unknown
    // id. The template is looked up before the lock is taken.
    const MenuTemplate* source = IS_INTRESOURCE(name) ? FindMenuTemplate(instance, id) : nullptr;
    if (source == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard guard(Table().lock);
    const HMENU menu = NewMenuLocked(id);
    LoadItemsLocked(*FindMenuLocked(menu), *source, 0, 0, id);
    return menu;
}

// Translates the flags into a MENUITEMINFOW and leaves the work to InsertMenuItemW, which also
// takes the lock; taking it here as well would lock it twice.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, const char16_t* text) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
    info.fType = flags & MF_SEPARATOR;
    info.fState = flags & kStateFlags;
    const bool popup = (flags & MF_POPUP) != 0;
    // With MF_POPUP the `item` argument is a menu handle, so the id is 0 and the handle goes to
    // hSubMenu instead.
    info.wID = popup ? 0 : static_cast<UINT>(item);
    info.hSubMenu = popup ? reinterpret_cast<HMENU>(item) : nullptr;
    info.dwTypeData = const_cast<char16_t*>(text);
    // As a position, -1 becomes the largest UINT, which lies past the end and so appends.
    return InsertMenuItemW(menu, static_cast<UINT>(-1), TRUE, &info);
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info) {
    if (info == nullptr || info->cbSize != sizeof(MENUITEMINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(Table().lock);
    Menu* target = FindMenuLocked(menu);
    if (target == nullptr) {
        return FALSE;
    }
    std::size_t at = target->items.size();
    if (byPosition == FALSE) {
        ItemPlace place;
        if (!FindItemLocked(menu, item, false, &place)) {
            return FALSE;
        }
        // The command may be found in a sub-menu; the new item then goes in front of it there, not
        // into the menu the caller named.
        target = place.menu;
        at = place.index;
    } else if (item < target->items.size()) {
        at = item;
    }
    MenuItem made;
    if ((info->fMask & MIIM_SUBMENU) != 0 && info->hSubMenu != nullptr) {
        // A menu cannot hold itself, nor take one that has a holder. The check comes before the
        // insert, so a refusal leaves the menu unchanged, and it ends as ERROR_INVALID_PARAMETER
        // even when the sub-menu's handle is unknown.
        if (info->hSubMenu == menu || !AdoptableLocked(info->hSubMenu)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        made.submenu = info->hSubMenu;
    }
    made.separator = (info->fMask & MIIM_FTYPE) != 0 && (info->fType & MFT_SEPARATOR) != 0;
    made.state = (info->fMask & MIIM_STATE) != 0 ? info->fState & kStateFlags : 0;
    made.id = (info->fMask & MIIM_ID) != 0 ? info->wID : 0;
    if ((info->fMask & MIIM_STRING) != 0 && info->dwTypeData != nullptr) {
        made.text = info->dwTypeData;
    }
    target->items.insert(target->items.begin() + static_cast<long>(at), std::move(made));
    return TRUE;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info) {
    if (info == nullptr || info->cbSize != sizeof(MENUITEMINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(Table().lock);
    ItemPlace place;
    if (!FindItemLocked(menu, item, byPosition != FALSE, &place)) {
        return FALSE;
    }
    const MenuItem& found = *ItemOf(place);
    if ((info->fMask & MIIM_FTYPE) != 0) {
        info->fType = found.separator ? MFT_SEPARATOR : MFT_STRING;
    }
    if ((info->fMask & MIIM_STATE) != 0) {
        info->fState = found.state;
    }
    if ((info->fMask & MIIM_ID) != 0) {
        info->wID = found.id;
    }
    if ((info->fMask & MIIM_SUBMENU) != 0) {
        info->hSubMenu = found.submenu;
    }
    if ((info->fMask & MIIM_STRING) != 0) {
        if (info->dwTypeData != nullptr && info->cch > 0) {
            // One unit is kept for the ending 0. With cch 4 and the text "Close", the buffer gets
            // "Clo" and the 0.
            const std::size_t copied = std::min<std::size_t>(found.text.size(), info->cch - 1);
            std::copy_n(found.text.data(), copied, info->dwTypeData);
            info->dwTypeData[copied] = 0;
        }
        // Reports the full length without the 0, here 5 for "Close", even when the copy was cut. A
        // caller can ask with a null buffer first, then pass a buffer of one more unit.
        info->cch = static_cast<UINT>(found.text.size());
    }
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info) {
    if (info == nullptr || info->cbSize != sizeof(MENUITEMINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(Table().lock);
    ItemPlace place;
    if (!FindItemLocked(menu, item, byPosition != FALSE, &place)) {
        return FALSE;
    }
    // The item's present sub-menu may be passed back, as happens when a caller reads the info,
    // edits it and writes it back; AdoptableLocked alone would refuse it as held. All checks
    // precede the first write, so a failed call changes nothing.
    if ((info->fMask & MIIM_SUBMENU) != 0 && info->hSubMenu != nullptr &&
        info->hSubMenu != ItemOf(place)->submenu &&
        (info->hSubMenu == menu || !AdoptableLocked(info->hSubMenu))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuItem& found = *ItemOf(place);
    if ((info->fMask & MIIM_FTYPE) != 0) {
        found.separator = (info->fType & MFT_SEPARATOR) != 0;
    }
    if ((info->fMask & MIIM_STATE) != 0) {
        found.state = info->fState & kStateFlags;
    }
    if ((info->fMask & MIIM_ID) != 0) {
        found.id = info->wID;
    }
    if ((info->fMask & MIIM_SUBMENU) != 0) {
        found.submenu = info->hSubMenu;
    }
    if ((info->fMask & MIIM_STRING) != 0) {
        found.text = info->dwTypeData != nullptr ? info->dwTypeData : u"";
    }
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
    return TakeOut(menu, item, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
    return TakeOut(menu, item, flags, false);
}

int GetMenuItemCount(HMENU menu) {
    std::lock_guard guard(Table().lock);
    const Menu* found = FindMenuLocked(menu);
    return found != nullptr ? static_cast<int>(found->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    std::lock_guard guard(Table().lock);
    ItemPlace place;
    // A negative position is refused before the cast, which would turn it into a large unsigned
    // one.
    if (position < 0 || !FindItemLocked(menu, static_cast<UINT>(position), true, &place) ||
        ItemOf(place)->submenu != nullptr) {
        return static_cast<UINT>(-1);
    }
    return ItemOf(place)->separator ? 0 : ItemOf(place)->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    std::lock_guard guard(Table().lock);
    ItemPlace place;
    if (position < 0 || !FindItemLocked(menu, static_cast<UINT>(position), true, &place)) {
        return nullptr;
    }
    return ItemOf(place)->submenu;
}

int GetMenuStringW(HMENU menu, UINT item, char16_t* text, int count, UINT flags) {
    std::lock_guard guard(Table().lock);
    ItemPlace place;
    if (!FindItemLocked(menu, item, (flags & MF_BYPOSITION) != 0, &place)) {
        return 0;
    }
    const std::u16string& found = ItemOf(place)->text;
    if (text == nullptr || count <= 0) {
        return static_cast<int>(found.size());
    }
    // The count includes the ending 0: with count 4, "Close" gives "Clo" and the result 3. Without
    // a buffer the full length 5 is returned above.
    const std::size_t copied = std::min(found.size(), static_cast<std::size_t>(count) - 1);
    std::copy_n(found.data(), copied, text);
    text[copied] = 0;
    return static_cast<int>(copied);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    return ChangeState(menu, item, flags, MF_CHECKED);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    // A missing item's -1 passes through the cast as -1, which is not FALSE, so callers must
    // compare with -1 and not test for zero.
    return static_cast<BOOL>(ChangeState(menu, item, flags, MF_GRAYED | MF_DISABLED));
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    std::lock_guard guard(Table().lock);
    ItemPlace place;
    if (!FindItemLocked(menu, item, (flags & MF_BYPOSITION) != 0, &place)) {
        return static_cast<UINT>(-1);
    }
    const MenuItem& found = *ItemOf(place);
    return found.state | (found.separator ? MF_SEPARATOR : 0) |
           (found.submenu != nullptr ? MF_POPUP : 0);
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
    std::lock_guard guard(Table().lock);
    Menu* found = FindMenuLocked(menu);
    if (found == nullptr) {
        return FALSE;
    }
    ItemPlace place;
    // For -1 nothing is looked up and `place.menu` stays null, which below means clear without
    // setting a new default.
    if (item != static_cast<UINT>(-1) && !FindItemLocked(menu, item, byPosition != 0, &place)) {
        return FALSE;
    }
    if (place.menu != nullptr && place.menu != found) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);  // the default is one of the menu's own
        return FALSE;
    }
    // Clearing comes after the checks, so a failed call keeps the old default, and before setting,
    // so at most one item carries the flag.
    for (MenuItem& entry : found->items) {
        entry.state &= ~MF_DEFAULT;
    }
    if (place.menu != nullptr) {
        ItemOf(place)->state |= MF_DEFAULT;
    }
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (IsMenu(menu) == FALSE) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if ((flags & TPM_NONOTIFY) == 0) {
        // Sent without the table's lock, since the owner's handler is expected to call the menu
        // functions, which take it.
        SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    }
    std::unique_ptr<CommandBar> bar;
    {
        std::lock_guard guard(Table().lock);
        // Looked up again because the handler may have changed or destroyed the menu;
        // FindMenuLocked sets the error in that case.
        const Menu* found = FindMenuLocked(menu);
        if (found == nullptr) {
            return FALSE;  // destroyed by the owner's notification
        }
        bar = std::make_unique<CommandBar>(CommandBarType::Popup, found->resourceId, u"");
        // The bar is a copy of the items. The lock is released before tracking starts, so other
        // menu calls can go on while the pop-up is open, without altering what it shows.
        FillBarLocked(*bar, *found);
    }
    POINT point{x, y};
    ScreenToClient(owner, &point);
    CommandBars tracker(owner, CommandBars::Updates::Kept);
    return tracker.TrackPopupMenu(bar.get(), flags, point.x, point.y);
}

}  // namespace platform
