// The Session Options pages of a session's emulation: Emulation (the emulation, its colours
// and keyboard, the screen size, resizing and the scrollback) with its children Modes
// (initial and current modes, mode switching), Emacs (Alt as the meta key) and Advanced
// (answerback, terminal type, tab display, data switches and the send delays).
//
// The keyboard shown is the chosen emulation's own unless an alternate keyboard is chosen;
// choosing an emulation sets "ANSI Color" by its name. A stored emulation that the list no
// longer offers stays, shown as an extra entry. The current modes are the running session's,
// held beside the options (TerminalConfig::CurrentModes) and editable only when the dialog
// was opened to edit them.
#pragma once

#include <string>
#include <vector>

#include "linkdesk/options/page_descriptor.h"

extern const PageDescriptor kSessionEmulationPage;
extern const PageDescriptor kSessionModesPage;
extern const PageDescriptor kSessionEmacsPage;
extern const PageDescriptor kSessionEmulationAdvancedPage;

// Whether choosing the emulation turns "ANSI Color" on: its name holds "ANSI" (in that
// case) or is "Linux".
bool EmulationUsesAnsiColor(const std::u16string& emulation);

// The keyboard shown for an emulation: the index of its default keyboard, or with an
// alternate keyboard chosen and named, the index of the keyboard of exactly that name
// (when the list holds it).
int ChooseKeyboard(int emulationDefault, bool useAlternate, const std::u16string& keymapName,
                   const std::vector<std::u16string>& keyboards);
