// How the terminal view decides, before a key message is dispatched, where the key goes:
// to the terminal (delivered as WM_KEYDOWN now, its character following), to the
// framework's own pre-translation (the menu accelerators), as a command posted to the
// frame (the built-in Alt shortcuts), or nowhere (the release of Alt in Emacs mode).
//
// Every key is looked up in the session's key map under its key index: the virtual key in
// bits 0-7, 0x100 for an extended key, 0x200 Ctrl, 0x400 Shift, 0x800 Alt. The entry found
// goes with the decision, for the session's key handling to use instead of reading the map
// again.
#pragma once

#include "linkdesk/keymap/keymap.h"
#include "platform/types.h"
#include "platform/window/window_types.h"
#include "terminal/session/send/key_input_interface.h"

// What the decision reads of the message's moment.
struct KeyContext {
    bool emacsMode = false;     // the session's "Emacs Mode"
    bool cuaCopyPaste = false;  // the session's "CUA Copy Paste"
    // Only Emacs mode asks these three, so a key outside it need not read them.
    bool connected = false;      // the session is connected
    bool sftpTab = false;        // the session is an SFTP tab
    bool altSelectsMenu = true;  // the global "Alt Selects Menu"
    bool ctrl = false;           // the keys held as the message is pre-translated
    bool shift = false;
    bool alt = false;
};

enum class KeyRoute {
    Framework,  // the framework's pre-translation (accelerators, then dispatch)
    Deliver,    // sent to the view as WM_KEYDOWN now, then translated to its character
    Post,       // `command` posted to the frame
    Consume,    // dropped
};

struct KeyDecision {
    KeyRoute route = KeyRoute::Framework;
    // The message as rewritten (Ctrl+Break as Pause, Alt+F6 as a plain key down, the
    // keypad's plus of some keyboards as VK_ADD): what Deliver sends.
    platform::UINT message = 0;
    int virtualKey = 0;
    platform::LPARAM keyData = 0;
    KeymapEntry entry;  // its keyIndex -1 when the key was not looked up
    platform::UINT command = 0;
};

// The key data of Pause as Ctrl+Break becomes it: repeat 1, scan code 0x45.
inline constexpr platform::LPARAM kPauseKeyData = 0x00450001;

KeyDecision DecideKey(platform::UINT message, int virtualKey, platform::LPARAM keyData,
                      const KeyContext& context, const IKeymap& keymap);

// Whether DecideKey may route a message elsewhere than to the framework: key presses and
// the release of a system key (Alt). Characters, other key releases and every other
// message go to the framework whatever the context, so their context is never read.
bool MayDecideKey(platform::UINT message);

// The key index of a key with the modifiers held.
int KeyIndexOf(int virtualKey, platform::LPARAM keyData, const KeyContext& context);
