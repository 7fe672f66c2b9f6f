// The connect dialog's context menu (menu 131), built afresh from the selection each time
// it opens: "PopupSession" for one session, "PopupFolder" for one folder, "PopupMultiple"
// for two items or more, each adjusted to the program, the mode and the options: the
// browse modes lose the Connect commands, the file-transfer program calls Connect in Tabs
// "Connect Sessions", the root cannot be cut, copied, deleted or renamed, the Connect
// commands of a session are enabled when a program can open it, Paste waits for something
// cut or copied, the toggles show their options, and the session filter of the other
// program's side is offered only when the two programs are integrated and filters are not
// hidden.
#pragma once

#include "platform/commandbars/menus.h"

struct ConnectMenuFacts {
    int selectedCount = 0;
    bool folder = false;  // the one selected item is a folder
    bool root = false;    // ... the root
    bool browseMode = false;
    int productId = 1;
    bool terminalProgramPresent = false;  // a terminal program of the family is installed
    bool canConnectTerminal = false;      // the session has a terminal side that can connect
    bool fileTransferPresent = false;     // the file-transfer program can be started
    bool canConnectTransfer = false;      // the session has a transfer side that can connect
    bool pasteReady = false;
    bool sortAlphabetical = true;
    bool showDetails = true;
    bool hideFilters = false;
    bool integrated = false;
    bool terminalApplication = true;  // the running program is a terminal program
    bool showTerminalOnlySessions = true;
    bool showTransferOnlySessions = true;
};

// The pop-up menu to show, which the caller destroys; null when nothing is selected.
platform::HMENU BuildConnectContextMenu(const ConnectMenuFacts& facts);
