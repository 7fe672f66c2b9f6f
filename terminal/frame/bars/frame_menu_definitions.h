// FrameMenuDefinitions: a window's menu and toolbar definition file and what it makes of
// the window's bars. The frame loads the file once its default bars stand; with the file in
// use, "[main]" replaces the menu bar, "[context]" the terminal's context menu (132),
// "[system]" the system menu and "[toolbar]" the main toolbar, built in that order (so the
// custom command ids follow it), each with 17 by 16 pixel images. A section the file lacks
// leaves the default in place (the system menu gets its standard items back).
//
// A load with a fatal error shows "The following fatal error occurred while parsing the
// custom menu toolbar file:" with the error, what is used instead (the default bars, or the
// saved layout when "OndrelMenuToolbar.xml" exists) and any warnings too; the window then
// keeps its default bars. A reload (CanLoad first) whose file has a fatal error keeps the
// bars the window has. A load with warnings shows "The following warnings occurred:"
// and the warnings, and the file's bars are used.
//
// The window's custom commands (ids 10000 to 11999, their items and accelerators) live in
// its own registry here, so another window's file never changes what this one runs; the
// frame runs them through RunCustomCommand.
#pragma once

#include <string>

#include "platform/commandbars/command_bars.h"
#include "platform/window/window_types.h"
#include "terminal/frame/bars/custom_menu.h"
#include "terminal/frame/bars/custom_menu_toolbar.h"
#include "terminal/frame/bars/menu_resource_data.h"
#include "terminal/session/host/frame_tools_document.h"

class FrameMenuDefinitions {
public:
    // The definition names of the bars.
    static constexpr char16_t kMainMenu[] = u"[main]";
    static constexpr char16_t kContextMenu[] = u"[context]";
    static constexpr char16_t kSystemMenu[] = u"[system]";
    static constexpr char16_t kToolbar[] = u"[toolbar]";
    static constexpr platform::SIZE kImageSize{17, 16};

    FrameMenuDefinitions();
    FrameMenuDefinitions(const FrameMenuDefinitions&) = delete;
    FrameMenuDefinitions& operator=(const FrameMenuDefinitions&) = delete;

    // Loads the file (an empty name: none, the default bars) and tells the user of its
    // errors and warnings in message boxes owned by `owner`; `layoutFile` is the saved
    // layout the frame falls back to. True when the file's definitions are in use.
    bool Load(const std::u16string& fileName, platform::HWND owner,
              const std::u16string& layoutFile);
    // Parses the file aside, leaving the definitions in use alone: false, after telling the
    // user of the fatal error (the bars in use are kept), when the file cannot be used.
    bool CanLoad(const std::u16string& fileName, platform::HWND owner);
    // True while a loaded file's definitions make the bars.
    bool InUse() const { return inUse_; }
    // The window goes back to its default bars: the file's custom commands are forgotten.
    void Unload();

    // Builds the four sections into the menu bar, the context menu, the window's system
    // menu and the toolbar.
    void Build(platform::CommandBars& bars, platform::CommandBar& contextMenu,
               platform::CommandBar& toolbar, platform::HWND window);

    // What the file's items added: their custom ids, copies and accelerators.
    YCustomMenuToolbar& GetCustomCommands() { return customCommands_; }

    // Runs the item of a custom command id (10000 to 11999) by its action: SEND sends its
    // text to the active session, RUN runs its script there (a path beginning with "." taken
    // from the folder the program started in), OPEN_SESSION opens the session of its path
    // in this window's active tab and OPEN_SESSION_TAB in a new tab. An OPEN_SESSION
    // argument "path | options" starts a new instance of the program with "/S path" and the
    // options instead. A path that names no session, or a new instance that cannot start,
    // is told in a message box owned by `owner`. False for an id without an item.
    bool RunCustomCommand(platform::UINT id, IFrameToolsDocument* document, platform::HWND owner);

private:
    YMenuResourceData commandTable_;
    YCustomMenuToolbar customCommands_;
    YCustomMenu menu_;
    YCustomToolbar toolbar_;
    bool inUse_ = false;
};
