// The framework's current objects: the process's application, the calling thread's
// user-interface thread object and main window, and the module that resources are looked
// up in. This is the bottom of the framework: windows, resources and message boxes ask
// here, without the application and thread classes.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

class WinApp;
class WinThread;
class Wnd;

// The process's application, or null.
WinApp* AfxGetApp();
// The application's name; empty without an application.
std::u16string AfxGetAppName();
// The calling thread's object (null on a thread without one), and its main window (the
// application's when the thread has no object).
WinThread* AfxGetThread();
Wnd* AfxGetMainWnd();
// A window object's window has ended: when it was its thread's main window, the thread
// forgets it and its message loop ends (WM_QUIT with 0).
void AfxMainWindowEnded(Wnd* window);

// The module that resources are looked up in (the application's resource module).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

}  // namespace platform
