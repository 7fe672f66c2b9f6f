// The connect dialog's context menu (see connect_context_menu.h).
#include "linkdesk/connect/connect_context_menu.h"

#include <string>

#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/connect_resources_setup.h"
#include "platform/framework/resource_images.h"

using namespace platform;

namespace {

// Builds the pop-up for the current selection: one of three submenus is picked by its position in
// the loaded resource, detached from it, then grayed, checked, renamed or thinned out according to
// the facts passed in. These values are those positions, so they must keep the order of the
// pop-ups in the resource. The helpers hold no state; everything they need comes in the menu
// handle and the facts.
enum ConnectPopup { kSessionPopup = 0, kFolderPopup = 1, kMultiplePopup = 2 };

// Position 0 is deleted each time because the remaining items move up. Separators take a position
// too and count.
void RemoveFirstItems(HMENU menu, int count) {
    for (int i = 0; i < count; ++i) {
        DeleteMenu(menu, 0, MF_BYPOSITION);
    }
}

void EnableCommand(HMENU menu, UINT command, bool enabled) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void CheckCommand(HMENU menu, UINT command, bool checked) {
    CheckMenuItem(menu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// The file-transfer program connects the sessions of a folder rather than opening tabs.
void RenameConnectInTabs(HMENU menu, int productId) {
    if (productId != kProductFerrowin) {
        return;
    }
    // The buffer is writable because dwTypeData is not const; the menu copies the text, so a local
    // is enough.
    std::u16string text = u"&Connect Sessions\tAlt+C";
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = text.data();
    SetMenuItemInfoW(menu, ID_CONNECT_IN_TABS, FALSE, &info);
}

void ShowOptionToggles(HMENU menu, const ConnectMenuFacts& facts) {
    CheckCommand(menu, ID_CONNECT_USER_ARRANGED, !facts.sortAlphabetical);
    CheckCommand(menu, ID_CONNECT_SHOW_DESCRIPTIONS, facts.showDetails);
}

// At most one of the two toggles survives, and the deleted one leaves no gray entry behind.
void ShowSessionFilter(HMENU menu, const ConnectMenuFacts& facts) {
    if (facts.hideFilters || !facts.integrated) {
        DeleteMenu(menu, ID_CONNECT_SHOW_TRANSFER_SESSIONS, MF_BYCOMMAND);
        DeleteMenu(menu, ID_CONNECT_SHOW_TERMINAL_SESSIONS, MF_BYCOMMAND);
    } else if (facts.terminalApplication) {
        CheckCommand(menu, ID_CONNECT_SHOW_TRANSFER_SESSIONS, facts.showTransferOnlySessions);
        DeleteMenu(menu, ID_CONNECT_SHOW_TERMINAL_SESSIONS, MF_BYCOMMAND);
    } else {
        CheckCommand(menu, ID_CONNECT_SHOW_TERMINAL_SESSIONS, facts.showTerminalOnlySessions);
        DeleteMenu(menu, ID_CONNECT_SHOW_TRANSFER_SESSIONS, MF_BYCOMMAND);
    }
}

}  // namespace

HMENU BuildConnectContextMenu(const ConnectMenuFacts& facts) {
    if (facts.selectedCount <= 0) {
        return nullptr;
    }
    RegisterConnectResources();
    const HMENU menus = LoadMenuW(GetLinkdeskModule(), MAKEINTRESOURCEW(IDR_CONNECT_CONTEXT));
    if (menus == nullptr) {
        return nullptr;
    }
    // The count goes before the folder flag: three items give 2, one folder 1, one session 0.
    const int which = facts.selectedCount >= 2 ? kMultiplePopup
                      : facts.folder           ? kFolderPopup
                                               : kSessionPopup;
    const HMENU menu = GetSubMenu(menus, which);
    // RemoveMenu detaches the pop-up without destroying it. DestroyMenu works through submenus, so
    // without this step the returned handle would be dead.
    RemoveMenu(menus, static_cast<UINT>(which), MF_BYPOSITION);
    DestroyMenu(menus);
    if (menu == nullptr) {
        return nullptr;
    }
    if (which == kMultiplePopup) {
        ShowOptionToggles(menu, facts);
        RenameConnectInTabs(menu, facts.productId);
        return menu;
    }
    if (which == kFolderPopup) {
        RenameConnectInTabs(menu, facts.productId);
        for (const UINT command :
             {ID_CONNECT_DELETE, ID_CONNECT_RENAME, ID_CONNECT_CUT, ID_CONNECT_COPY}) {
            EnableCommand(menu, command, !facts.root);
        }
        if (facts.browseMode) {
            // The count relies on the Connect entries coming first in the resource's folder
            // pop-up; the session pop-up below has four.
            RemoveFirstItems(menu, 2);
        }
    } else {
        if (facts.browseMode) {
            RemoveFirstItems(menu, 4);
        } else {
            // Each side needs a program to run it and a session that can use it; Connect Both
            // needs both sides.
            const bool terminal = facts.terminalProgramPresent && facts.canConnectTerminal;
            const bool transfer = facts.fileTransferPresent && facts.canConnectTransfer;
            EnableCommand(menu, ID_CONNECT_TERMINAL, terminal);
            EnableCommand(menu, ID_CONNECT_FILE_TRANSFER, transfer);
            EnableCommand(menu, ID_CONNECT_BOTH, terminal && transfer);
        }
    }
    EnableCommand(menu, ID_CONNECT_PASTE, facts.pasteReady);
    ShowOptionToggles(menu, facts);
    ShowSessionFilter(menu, facts);
    return menu;
}
