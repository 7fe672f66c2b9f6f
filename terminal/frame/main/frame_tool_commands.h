// FrameToolCommands: the frame's key tools, its termcap emulations and the commands that give
// the bars their defaults back. The frame offers every command to it after FrameCommands.
//
// Key wizards: Create Public Key (32943), Convert Private Key to OpenSSH Format (32995) and
// Export Public Key from Certificate (32996) run the SSH2 plug-in's wizards that the frame
// bound when it was made (GetSpecialFunctions); a wizard the plug-in does not offer leaves
// its command disabled and doing nothing. Public-Key Assistant (32944) shows the active
// connection's assistant, enabled only while there is one. The menu bar never shows the
// four (their items are hidden whenever the menu updates); toolbars, definition files and
// shortcuts reach them.
//
// Termcap Emulations (32974) shows the termcap emulations dialog; the entry chosen joins the
// global "Selected Termcap Entries" (once: an entry already listed, by another window while
// the dialog was open say, is not listed twice), and the global options are saved when
// "Auto Save Options" is on. The menu bar shows the item only while "Enable Termcap
// Editing" is on.
//
// The defaults of the bars: the menu bar (32939, only while a definition file makes the
// bars), the system menu's items (32940), the main toolbar (32942) and the terminal's
// context menu (32106), see FrameMenus::LoadDefaultMenuBar and the others.
#pragma once

#include "foundation/strings.h"
#include "platform/framework/cmd_target.h"
#include "platform/window/window_types.h"

namespace platform {
class FrameWnd;
}  // namespace platform

class FrameMenus;
class IFrameToolsDocument;

class FrameToolCommands : public platform::CmdTarget {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    FrameToolCommands(platform::FrameWnd& frame, FrameMenus& menus)
        : frame_(frame), menus_(menus) {}

    // The window's document as the tools use it (null: none).
    void SetDocument(IFrameToolsDocument* document) { document_ = document; }

    // The termcap file the termcap emulations dialog lists (empty: the program folder's).
    void SetTermcapFile(const YUnicodeString& path) { termcapFile_ = path; }

    // Adds the entry to the global "Selected Termcap Entries" unless it is listed already;
    // true when it was added.
    static bool AddSelectedTermcapEntry(const YUnicodeString& name);

private:
    void OnKeyWizard(platform::UINT id);
    void OnUpdateKeyWizard(platform::CmdUI* ui);
    void OnPublicKeyAssistant();
    void OnUpdatePublicKeyAssistant(platform::CmdUI* ui);
    void OnTermcapEmulations();
    void OnUpdateTermcapEmulations(platform::CmdUI* ui);
    void OnLoadDefaultMenuBar();
    void OnLoadDefaultSystemMenu();
    void OnLoadDefaultToolbar();
    void OnLoadDefaultContextMenu();

    // Shows or hides the menu bar's item of the command.
    void ShowInMenuBar(platform::UINT id, bool shown);

    platform::FrameWnd& frame_;
    FrameMenus& menus_;
    IFrameToolsDocument* document_ = nullptr;
    YUnicodeString termcapFile_;
};
