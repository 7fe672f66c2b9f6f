// Windows as objects: a Wnd is bound to one window of the message core, which it either
// creates (CreateEx) or takes over (Attach: bound only; SubclassWindow: bound and its
// messages come through the object). Every bound object is found again from its handle,
// from any thread (FromHandle).
//
// Messages reach the object's WindowProc, which gives them to OnWndMsg and, when nothing
// handled them, to DefWindowProc (the class's procedure for a subclassed window, else the
// core's default). OnWndMsg:
//   - WM_COMMAND: a control's notification is first reflected to the control's own object
//     (its reflected-command entries); then the command is routed (OnCmdMsg). A command
//     from a menu or an accelerator runs only when its update handler leaves it enabled.
//   - WM_NOTIFY: reflected to the control first, then routed as a notification.
//   - WM_CTLCOLOR... about a control: reflected to the control first.
//   - anything else: the map's message entries.
//
// The window's end: after WM_NCDESTROY the object is unbound and PostNcDestroy runs, in
// which objects that own themselves (frames, views) delete themselves.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/cmd_target.h"
#include "platform/window/window.h"

namespace platform {

class FrameWnd;

class Wnd : public CmdTarget {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    Wnd() = default;
    ~Wnd() override;

    HWND GetSafeHwnd() const { return hwnd_; }
    // The object bound to a window, or null.
    static Wnd* FromHandle(HWND window);

    // Creates the window; a rectangle whose left is CW_USEDEFAULT lets the system place it.
    // A failed creation always ends with PostNcDestroy, once: an object that deletes itself
    // there is gone when CreateEx returns false.
    // A class whose procedure is not the framework's is subclassed
    // once created (its creation messages then reach the class's procedure only). A null
    // class name takes the framework's own class. False with the core's last error.
    bool CreateEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style,
                  const RECT& rect, Wnd* parent, UINT id, void* param = nullptr);
    bool Attach(HWND window);
    HWND Detach();
    bool SubclassWindow(HWND window);
    bool SubclassDlgItem(UINT id, Wnd* parent);
    HWND UnsubclassWindow();
    virtual bool DestroyWindow();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Sends to every child window (every descendant when `deep`), parent before child.
    void SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, bool deep) const;

    HWND GetDlgItem(UINT id) const;
    UINT GetDlgCtrlID() const;
    std::u16string GetWindowText() const;
    void SetWindowText(const std::u16string& text) const;
    Wnd* GetParent() const;
    // The nearest frame among the ancestors, and the outermost.
    FrameWnd* GetParentFrame() const;
    FrameWnd* GetTopLevelFrame() const;
    virtual bool IsFrameWnd() const { return false; }

    virtual bool PreCreateWindow(CREATESTRUCTW& create);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A message about this control that its parent hands back (see the file comment).
    virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Called by the message loop for messages to this window or its descendants before
    // they are dispatched; true when the message was consumed.
    virtual bool PreTranslateMessage(MSG* message);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message being handled now.
    LRESULT Default();
    virtual void PostNcDestroy() {}
    // Called by SubclassWindow once the object is bound, before its messages come here
    // (the place to adjust the window's styles).
    virtual void PreSubclassWindow() {}

    // The framework's window procedure and class name.
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static const char16_t* FrameworkClassName();

protected:
    HWND hwnd_ = nullptr;

private:
    bool Bind(HWND window);
    void Unbind();

    WNDPROC superProc_ = nullptr;
};

// A window's whole text, and its child windows in z-order (top first): helpers for
// windows with or without an object.
std::u16string WindowText(HWND window);
std::vector<HWND> ChildWindows(HWND parent);
// The child window of that id, or null.
HWND GetDlgItem(HWND dialog, int id);

}  // namespace platform
