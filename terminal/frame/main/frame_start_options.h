// FrameStartOptions: what the command line and the application tell a main frame before it
// is made.
#pragma once

#include <string>

struct FrameStartOptions {
    bool noMenu = false;     // "/NOMENU": the menu bar stays hidden
    bool noToolbar = false;  // "/NOTOOLBAR": the main toolbar starts hidden
    // The instance's configuration folder, its variables substituted: where the bars'
    // layout is kept (empty: nowhere), and what a later start that hands over its
    // sessions must use too.
    std::u16string configFolder;
    // "/POS" or "/POS_INTERNAL": the global "X Position" and "Y Position" place the window,
    // measured from the left (top) edge unless the flag says from the right (bottom).
    bool positionGiven = false;
    bool xRelativeLeft = true;
    bool yRelativeTop = true;
    // The program's version as the About box shows it.
    std::u16string versionText;
    // "/MENU_TOOLBAR": the menu and toolbar definition file (empty: the global "Menu
    // Toolbar File" with its path variables expanded; both empty: the default bars).
    std::u16string menuToolbarFile;

    // The file of the bars' layout in the configuration folder (empty: none).
    std::u16string BarLayoutFile() const {
        return configFolder.empty() ? std::u16string() : configFolder + u"/" + kLayoutFileName;
    }
    static constexpr char16_t kLayoutFileName[] = u"OndrelMenuToolbar.xml";
};
