// A window's definition file: its load, its messages and the bars built from it.
#include "terminal/frame/frame_menu_definitions.h"

#include "platform/commandbars/system_menu.h"
#include "platform/files.h"
#include "platform/framework/app_state.h"
#include "platform/framework/message_box.h"
#include "terminal/frame/menu_toolbar_rep.h"

using namespace platform;

// Loads a custom menu and toolbar definition file and later builds the window's bars from it. Load
// parses the file into customCommands_, and shows fatal errors and warnings in a message box.
// menu_ and toolbar_ are constructed from that same customCommands_, and Build has them fill the
// bars. inUse_ joins the two steps: it turns true only at the end of a load without a fatal error,
// and while it is false Build leaves the bars alone.
FrameMenuDefinitions::FrameMenuDefinitions() : menu_(customCommands_), toolbar_(customCommands_) {}

bool FrameMenuDefinitions::Load(const std::u16string& fileName, HWND owner,
                                const std::u16string& layoutFile) {
    inUse_ = false;
    if (fileName.empty()) {
        return false;
    }
    // The parser is handed this table, so the built-in rows have to be in it before
    // LoadDefinitions runs.
    commandTable_.AddBuiltinRows();
    const int result =
        customCommands_.LoadDefinitions(YUnicodeString(fileName.c_str()), &commandTable_);
    const std::u16string warnings = static_cast<const char16_t*>(customCommands_.GetWarningsText());
    if (result == YMenuToolbarRep::kFatal) {
        std::u16string text =
            u"The following fatal error occurred while parsing the custom menu toolbar file:\n\n";
        text += customCommands_.GetFatalError().GetText();
        // This only chooses the sentence shown to the user. Falling back to the layout file or the
        // defaults is left to the caller, which learns of the failure from the false result.
        if (!layoutFile.empty() &&
            GetFileAttributesW(layoutFile.c_str()) != INVALID_FILE_ATTRIBUTES) {
            text += u"\nMenus and toolbars will be loaded from \"" + layoutFile + u"\".";
        } else {
            text += u"\nThe default menus and toolbars will be used.";
        }
        if (!warnings.empty()) {
            text += u"\n\nThe following warnings also occurred:\n" + warnings;
        }
        MessageBoxW(owner, text.c_str(), AfxGetAppName().c_str(), MB_OK | MB_ICONERROR);
        // Comes after the message is put together, because the text is taken from the fatal error
        // held by customCommands_.
        customCommands_.Reset();
        return false;
    }
    if (result == YMenuToolbarRep::kWarnings) {
        const std::u16string text = u"The following warnings occurred:\n\n" + warnings +
                                    u"\nSome menu or toolbar items may not appear.";
        MessageBoxW(owner, text.c_str(), AfxGetAppName().c_str(), MB_OK | MB_ICONWARNING);
    }
    // A file with warnings still counts as loaded.
    inUse_ = true;
    return true;
}

void FrameMenuDefinitions::Build(CommandBars& bars, CommandBar& contextMenu, CommandBar& toolbar,
                                 HWND window) {
    if (!inUse_) {
        return;
    }
    if (CommandBar* menuBar = bars.GetMenuBar()) {
        menu_.BuildCommandBar(bars, *menuBar, commandTable_, kMainMenu);
    }
    menu_.BuildCommandBar(bars, contextMenu, commandTable_, kContextMenu);
    if (!menu_.BuildWindowsMenu(kSystemMenu, GetSystemMenu(window, FALSE))) {
        // Without a section of its own the window keeps the standard items.
        GetSystemMenu(window, TRUE);
    }
    toolbar_.Build(bars, toolbar, commandTable_, kImageSize, kToolbar);
}
