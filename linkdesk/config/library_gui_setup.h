// What the program that loads the library hands over for its dialogs: the three callbacks
// through which the connect dialog reaches back into the program (quick connect, session
// options, help), the icon the connect dialog shows, and the command-line text the
// connect dialog gives the other program of the family before "/S" and a session path.
// Set once on the program's main thread while it sets the library up (the library's GUI
// and command-line set-up calls store them here), read afterwards by the dialogs.
#pragma once

#include <vector>

#include "foundation/strings.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

class ISessionConfig;

// Quick connect for a folder path: 1 when the user made a session, handed back with one
// reference in `result`.
using QuickConnectCallback = int (*)(const char16_t* folderPath, ISessionConfig** result);
// The program's Session Options dialog for a session (isNew: a session being created):
// 1 when the user confirmed.
using SessionOptionsCallback = int (*)(ISessionConfig* session, int isNew);
// Help for a window, a command and its data.
using HelpCallback = void (*)(platform::HWND window, unsigned int command, unsigned long data);

struct LibraryGuiCallbacks {
    QuickConnectCallback quickConnect = nullptr;
    SessionOptionsCallback sessionOptions = nullptr;
    HelpCallback help = nullptr;
};

void SetLibraryGuiCallbacks(const LibraryGuiCallbacks& callbacks);
const LibraryGuiCallbacks& GetLibraryGuiCallbacks();

// The program's icon, which the connect dialog shows as its window's icon (null: none).
void SetConnectDialogIcon(platform::HICON icon);
platform::HICON GetConnectDialogIcon();

// The program's command-line text for the other program of the family (" /F \"folder\""
// from the terminal program), and the same split into arguments as the platform splits a
// command line.
void SetApplicationCommandLine(const YUnicodeString& text);
YUnicodeString GetApplicationCommandLine();
std::vector<std::u16string> GetApplicationCommandLineArguments();
