// A window's definition file: its load, its messages and the bars built from it.
#include "terminal/frame/bars/frame_menu_definitions.h"

#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/commandbars/system_menu.h"
#include "platform/files.h"
#include "platform/framework/app_state.h"
#include "platform/framework/message_box.h"
#include "profile/policies.h"
#include "terminal/frame/bars/menu_toolbar_rep.h"
#include "terminal/frame/program_launch.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

void Tell(HWND owner, const std::u16string& text) {
    MessageBoxW(owner, text.c_str(), AfxGetAppName().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// A new instance of the program for "path | options".
void StartInstance(const std::u16string& argument, std::size_t bar, HWND owner) {
    // `bar` must be the index of a '|' in the argument. Only that one splits the text: in "lab |
    // x" it is 4, which gives "lab" and "x" once trimmed, and a later '|' stays in the options.
    // With '|' as the last character, bar + 1 equals the length and the options are empty.
    const std::u16string_view text = argument;
    const DWORD error = LaunchNewInstance(ToU16String(TrimmedDefinitionText(text.substr(0, bar))),
                                          ToU16String(TrimmedDefinitionText(text.substr(bar + 1))));
    if (error != ERROR_SUCCESS) {
        Tell(owner, NewInstanceFailureText(error));
    }
}

}  // namespace

// Both builders keep a reference to customCommands_, so they draw ids from one counter and must
// not outlive it; the member order in the class sees to that.
FrameMenuDefinitions::FrameMenuDefinitions() : menu_(customCommands_), toolbar_(customCommands_) {}

namespace {

// Tells the user of a load's fatal error, with what the window uses instead (`instead`).
void ReportFatalError(const YCustomMenuToolbar& loaded, const std::u16string& instead, HWND owner) {
    std::u16string text =
        u"The following fatal error occurred while parsing the custom menu toolbar file:\n\n";
    text += loaded.GetFatalError().GetText();
    text += u"\n" + instead;
    // Warnings met before the fatal error are shown in the same box, so the user gets one message
    // for the load.
    const std::u16string warnings = static_cast<const char16_t*>(loaded.GetWarningsText());
    if (!warnings.empty()) {
        text += u"\n\nThe following warnings also occurred:\n" + warnings;
    }
    MessageBoxW(owner, text.c_str(), AfxGetAppName().c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

bool FrameMenuDefinitions::CanLoad(const std::u16string& fileName, HWND owner) {
    commandTable_.AddBuiltinRows();
    YCustomMenuToolbar scratch;
    // The scratch registry has its own ids, items and definitions, so this parse cannot disturb
    // the commands of the bars on screen; only the command table is shared. A file with mere
    // warnings passes, and they are not shown here, as Load shows them when it reads the file
    // again.
    if (scratch.LoadDefinitions(ToYUnicodeString(fileName), &commandTable_) !=
        YMenuToolbarRep::kFatal) {
        return true;
    }
    ReportFatalError(scratch, u"The menus and toolbars in use are kept.", owner);
    return false;
}

bool FrameMenuDefinitions::Load(const std::u16string& fileName, HWND owner,
                                const std::u16string& layoutFile) {
    // Cleared first, so that every early return below leaves Build with nothing to do.
    inUse_ = false;
    if (fileName.empty()) {
        return false;
    }
    commandTable_.AddBuiltinRows();
    const int result = customCommands_.LoadDefinitions(ToYUnicodeString(fileName), &commandTable_);
    const std::u16string warnings = static_cast<const char16_t*>(customCommands_.GetWarningsText());
    if (result == YMenuToolbarRep::kFatal) {
        // This only picks the sentence shown to the user; falling back to the layout is left to
        // the caller, which learns of the failure from the false result.
        const bool layoutSaved = !layoutFile.empty() &&
                                 GetFileAttributesW(layoutFile.c_str()) != INVALID_FILE_ATTRIBUTES;
        ReportFatalError(customCommands_,
                         layoutSaved
                             ? u"Menus and toolbars will be loaded from \"" + layoutFile + u"\"."
                             : u"The default menus and toolbars will be used.",
                         owner);
        // Without this, items could stay registered for a file that is not in use. The fatal error
        // stays readable, since Reset does not touch the definitions.
        customCommands_.Reset();
        return false;
    }
    if (result == YMenuToolbarRep::kWarnings) {
        const std::u16string text = u"The following warnings occurred:\n\n" + warnings +
                                    u"\nSome menu or toolbar items may not appear.";
        MessageBoxW(owner, text.c_str(), AfxGetAppName().c_str(), MB_OK | MB_ICONWARNING);
    }
    inUse_ = true;
    return true;
}

void FrameMenuDefinitions::Unload() {
    inUse_ = false;
    customCommands_.Reset();
}

// The build order fixes the custom ids: if the menu bar takes 10000 to 10002, the context menu
// starts at 10003. Nothing here resets the counter, so a second Build without a new Load goes on
// from the last id.
void FrameMenuDefinitions::Build(CommandBars& bars, CommandBar& contextMenu, CommandBar& toolbar,
                                 HWND window) {
    if (!inUse_) {
        return;
    }
    if (CommandBar* menuBar = bars.GetMenuBar()) {
        menu_.BuildCommandBar(bars, *menuBar, commandTable_, kMainMenu);
    }
    menu_.BuildCommandBar(bars, contextMenu, commandTable_, kContextMenu);
    // FALSE yields the window's own copy of the system menu, which the build changes in place. A
    // failed build has already emptied that copy, so it has to be reverted.
    if (!menu_.BuildWindowsMenu(kSystemMenu, GetSystemMenu(window, FALSE))) {
        // Without a section of its own the window keeps the standard items.
        GetSystemMenu(window, TRUE);
    }
    toolbar_.Build(bars, toolbar, commandTable_, kImageSize, kToolbar);
}

// True means that the id was dealt with, even if the user was only told of an error; false leaves
// the command to the caller.
bool FrameMenuDefinitions::RunCustomCommand(UINT id, IFrameToolsDocument* document, HWND owner) {
    YMenuToolbarItem item;
    // LookupItem fills a local copy, so the item stays intact whatever the action does to the
    // registry. A null document gives false even for a registered id.
    if (document == nullptr || !customCommands_.LookupItem(static_cast<int>(id), item)) {
        return false;
    }
    const std::u16string argument = static_cast<const char16_t*>(item.GetArgument());
    // The action is told by the base command, because the id on screen is merely a number from the
    // registry.
    switch (item.GetBaseCommand()) {
        case IDM_FRAME_CUSTOM_SEND:
            document->RunButtonFunction(IKeymap::kFunctionSend, argument);
            return true;
        case IDM_FRAME_CUSTOM_RUN:
            document->RunButtonFunction(
                IKeymap::kFunctionRun,
                static_cast<const char16_t*>(ExpandConfigRelativePath(item.GetArgument())));
            return true;
        case IDM_FRAME_CUSTOM_OPEN_SESSION:
        case IDM_FRAME_CUSTOM_OPEN_SESSION_IN_TAB: {
            const std::size_t bar = argument.find(u'|');
            // Only OPEN_SESSION gives '|' a meaning; for the tab action the whole argument, bar
            // included, is looked up as a session path.
            if (item.GetBaseCommand() == IDM_FRAME_CUSTOM_OPEN_SESSION &&
                bar != std::u16string::npos) {
                StartInstance(argument, bar, owner);
                return true;
            }
            SessionDatabase database;
            YUnknownPointer<ISessionConfig> config(database.Lookup(item.GetArgument()), true);
            if (!config.IsValid()) {
                Tell(owner, argument + u" session is not a valid session path");
                return true;
            }
            // The second argument is true for the tab action alone, which asks for a new tab
            // instead of the active one.
            document->ConnectInTab(*config.Get(),
                                   item.GetBaseCommand() == IDM_FRAME_CUSTOM_OPEN_SESSION_IN_TAB,
                                   std::u16string());
            return true;
        }
        default:
            return false;
    }
}
