// Binding objects to windows, creation and the framework's window procedure.
#include "platform/framework/wnd.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/errors.h"
#include "platform/framework/app_state.h"
#include "platform/framework/frame_wnd.h"

namespace platform {
namespace {

// Objects by window, for every thread.
struct WndTable {
    std::mutex lock;
    std::unordered_map<HWND, Wnd*> objects;
};

WndTable& Table() {
    // Never deleted, so a Wnd with static storage can still unbind in its destructor at process
    // exit.
    static WndTable* table = new WndTable;
    return *table;
}

// The object whose window the calling thread is creating, bound at its first message.
thread_local Wnd* creatingObject = nullptr;
// The object whose creation the calling thread watches, and whether its window ended
// meanwhile (refused at WM_CREATE): an object that deletes itself at its end is gone then.
thread_local Wnd* watchedObject = nullptr;
thread_local bool watchedEnded = false;
// The message the calling thread's window procedure handles now (for Default); kept per
// thread, since the object may be gone when its handler returns.
thread_local MSG currentMessage{};

void SendToChildren(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, bool deep) {
    // ChildWindows has copied the handles, so a handler may create, destroy or reorder siblings
    // without upsetting the loop.
    for (HWND child : ChildWindows(parent)) {
        SendMessageW(child, message, wParam, lParam);
        if (deep) {
            SendToChildren(child, message, wParam, lParam, true);
        }
    }
}

void RegisterFrameworkClass() {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &Wnd::Procedure;
        windowClass.lpszClassName = Wnd::FrameworkClassName();
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}

}  // namespace

const MessageMap* Wnd::ThisMessageMap() {
    static const MessageMap map{&CmdTarget::ThisMessageMap, nullptr, 0};
    return &map;
}

Wnd::~Wnd() {
    if (hwnd_ != nullptr) {
        // The object goes before its window: the window keeps working without it.
        if (superProc_ != nullptr) {
            // Puts the class's own procedure back. With Unbind alone, Procedure would find no
            // object and hand the control's messages to DefWindowProcW, and the control would stop
            // behaving like one.
            UnsubclassWindow();
        } else {
            Unbind();
        }
    }
}

const char16_t* Wnd::FrameworkClassName() {
    return u"OndrelFrameworkWindow";
}

Wnd* Wnd::FromHandle(HWND window) {
    WndTable& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.objects.find(window);
    return found != table.objects.end() ? found->second : nullptr;
}

bool Wnd::Bind(HWND window) {
    WndTable& table = Table();
    std::lock_guard guard(table.lock);
    // One object to one window, both ways. The test and the insertion share one lock, so two
    // threads cannot bind the same window.
    if (hwnd_ != nullptr || window == nullptr || table.objects.count(window) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    table.objects[window] = this;
    hwnd_ = window;
    return true;
}

void Wnd::Unbind() {
    WndTable& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.objects.find(hwnd_);
    // Only this object's own entry goes. Bind never enters null, so an object bound to nothing
    // finds no entry here.
    if (found != table.objects.end() && found->second == this) {
        table.objects.erase(found);
    }
    hwnd_ = nullptr;
}

bool Wnd::CreateEx(DWORD exStyle, const char16_t* className, const char16_t* windowName,
                   DWORD style, const RECT& rect, Wnd* parent, UINT id, void* param) {
    RegisterFrameworkClass();
    if (hwnd_ != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    CREATESTRUCTW create{};
    create.lpszClass = className != nullptr ? className : FrameworkClassName();
    create.lpszName = windowName;
    create.style = static_cast<LONG>(style);
    create.dwExStyle = exStyle;
    // A rectangle that starts at CW_USEDEFAULT leaves position and size to the system.
    const bool systemPlaced = rect.left == CW_USEDEFAULT;
    // The rectangle holds edges while creation wants a size: {10, 20, 110, 70} becomes position
    // 10, 20 and size 100 by 50.
    create.x = rect.left;
    create.y = systemPlaced ? CW_USEDEFAULT : rect.top;
    create.cx = systemPlaced ? CW_USEDEFAULT : rect.right - rect.left;
    create.cy = systemPlaced ? CW_USEDEFAULT : rect.bottom - rect.top;
    create.hwndParent = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    create.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
    create.lpCreateParams = param;
    if (!PreCreateWindow(create)) {
        PostNcDestroy();
        return false;
    }
    WNDCLASSW info{};
    // Judged by the procedure, not the name, so another class registered with Wnd::Procedure also
    // counts. It comes after PreCreateWindow, which may have changed the class name.
    const bool ours =
        GetClassInfoW(nullptr, create.lpszClass, &info) && info.lpfnWndProc == &Wnd::Procedure;
    // Creation nests: a WM_CREATE handler may call CreateEx for child windows on the same thread.
    // The outer call's values wait in locals, otherwise the inner call would leave the outer one
    // watching the wrong object.
    Wnd* const outer = creatingObject;
    Wnd* const outerWatched = watchedObject;
    const bool outerEnded = watchedEnded;
    creatingObject = ours ? this : nullptr;
    watchedObject = this;
    watchedEnded = false;
    HWND window =
        CreateWindowExW(create.dwExStyle, create.lpszClass, create.lpszName,
                        static_cast<DWORD>(create.style), create.x, create.y, create.cx, create.cy,
                        create.hwndParent, create.hMenu, create.hInstance, create.lpCreateParams);
    // Taken before the outer flag is put back. When the window is null the object may already be
    // deleted, so no member is read before this value has been tested.
    const bool ended = watchedEnded;
    creatingObject = outer;
    watchedObject = outerWatched;
    watchedEnded = outerEnded;
    if (window == nullptr) {
        // Refused at WM_CREATE, the window's end has unbound the object and run its
        // PostNcDestroy (it may be gone). Otherwise (refused at WM_NCCREATE, or no window
        // at all) the object ends here the same way.
        if (!ended) {
            if (hwnd_ != nullptr) {
                Unbind();
            }
            PostNcDestroy();
        }
        return false;
    }
    return ours ? hwnd_ == window : SubclassWindow(window);
}

bool Wnd::Attach(HWND window) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return Bind(window);
}

HWND Wnd::Detach() {
    HWND window = hwnd_;
    Unbind();
    return window;
}

bool Wnd::SubclassWindow(HWND window) {
    if (!Attach(window)) {
        return false;
    }
    PreSubclassWindow();
    // The object must be bound before the procedure is swapped: a message arriving in between
    // would find no object in Procedure and bypass the control's own procedure.
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Wnd::Procedure)));
    // A window of the framework's own class already comes here.
    superProc_ = previous != &Wnd::Procedure ? previous : nullptr;
    return true;
}

bool Wnd::SubclassDlgItem(UINT id, Wnd* parent) {
    HWND item = parent != nullptr ? parent->GetDlgItem(id) : nullptr;
    return item != nullptr && SubclassWindow(item);
}

HWND Wnd::UnsubclassWindow() {
    if (superProc_ != nullptr && hwnd_ != nullptr) {
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
    }
    superProc_ = nullptr;
    return Detach();
}

bool Wnd::DestroyWindow() {
    // Destruction runs PostNcDestroy before the call returns, and the object may delete itself
    // there, so nothing of it is used afterwards.
    return hwnd_ != nullptr && ::platform::DestroyWindow(hwnd_) != FALSE;
}

LRESULT Wnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageW(hwnd_, message, wParam, lParam);
}

bool Wnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return PostMessageW(hwnd_, message, wParam, lParam) != FALSE;
}

void Wnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, bool deep) const {
    SendToChildren(hwnd_, message, wParam, lParam, deep);
}

HWND Wnd::GetDlgItem(UINT id) const {
    return ::platform::GetDlgItem(hwnd_, static_cast<int>(id));
}

UINT Wnd::GetDlgCtrlID() const {
    return static_cast<UINT>(GetWindowLongPtrW(hwnd_, GWLP_ID));
}

std::u16string Wnd::GetWindowText() const {
    return WindowText(hwnd_);
}

void Wnd::SetWindowText(const std::u16string& text) const {
    SetWindowTextW(hwnd_, text.c_str());
}

Wnd* Wnd::GetParent() const {
    return FromHandle(::platform::GetParent(hwnd_));
}

FrameWnd* Wnd::GetParentFrame() const {
    // The walk starts at the parent, so a frame never finds itself, and passes over windows
    // without an object. The cast relies on IsFrameWnd being true only for classes derived from
    // FrameWnd.
    for (HWND window = GetAncestor(hwnd_, GA_PARENT); window != nullptr;
         window = GetAncestor(window, GA_PARENT)) {
        Wnd* object = FromHandle(window);
        if (object != nullptr && object->IsFrameWnd()) {
            return static_cast<FrameWnd*>(object);
        }
    }
    return nullptr;
}

FrameWnd* Wnd::GetTopLevelFrame() const {
    FrameWnd* frame = IsFrameWnd() ? static_cast<FrameWnd*>(const_cast<Wnd*>(this)) : nullptr;
    for (FrameWnd* outer = GetParentFrame(); outer != nullptr; outer = outer->GetParentFrame()) {
        frame = outer;
    }
    return frame;
}

bool Wnd::PreCreateWindow(CREATESTRUCTW&) {
    return true;
}

bool Wnd::PreTranslateMessage(MSG*) {
    return false;
}

LRESULT Wnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (superProc_ != nullptr) {
        return CallWindowProcW(superProc_, hwnd_, message, wParam, lParam);
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT Wnd::Default() {
    // Uses the parameters as they arrived, whatever the handler did to its own copies. It is
    // meaningful only inside a handler that Procedure has called on this thread.
    return DefWindowProc(currentMessage.message, currentMessage.wParam, currentMessage.lParam);
}

LRESULT Wnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

LRESULT Wnd::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Wnd* object = FromHandle(window);
    // The first message arrives before CreateWindowExW has returned the handle, so the binding
    // happens here. The pointer is cleared at once, or the next unbound window on this thread,
    // such as a child made in WM_CREATE, would be taken for this object's.
    if (object == nullptr && creatingObject != nullptr) {
        object = creatingObject;
        creatingObject = nullptr;
        object->Bind(window);
    }
    if (object == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Handlers can cause further messages that re-enter Procedure. If a WM_SIZE handler sends its
    // own window another message, restoring the saved one lets a later Default in that handler
    // still see WM_SIZE.
    const MSG outer = currentMessage;
    currentMessage = MSG{window, message, wParam, lParam, 0, POINT{}};
    const LRESULT result = object->WindowProc(message, wParam, lParam);
    currentMessage = outer;
    // Past this point the object is used only for WM_NCDESTROY: any other handler may have
    // destroyed the window, and the object with it.
    if (message == WM_NCDESTROY) {
        AfxMainWindowEnded(object);
        // A handler may have detached the object meanwhile. The window is ending, so the old
        // procedure is forgotten, not restored.
        if (object->hwnd_ == window) {
            object->superProc_ = nullptr;
            object->Unbind();
        }
        // Recorded before PostNcDestroy, so that a CreateEx waiting further up the stack does not
        // run it a second time.
        if (object == watchedObject) {
            watchedEnded = true;
        }
        object->PostNcDestroy();  // may delete the object
    }
    return result;
}

std::u16string WindowText(HWND window) {
    // One more unit than the length, for the terminating null that GetWindowTextW writes: "abc"
    // takes 4 units, and the returned count of 3 trims the null off again.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

HWND GetDlgItem(HWND dialog, int id) {
    for (HWND child : ChildWindows(dialog)) {
        // Direct children only; when several share an id, the topmost in z-order wins.
        if (static_cast<int>(GetWindowLongPtrW(child, GWLP_ID)) == id) {
            return child;
        }
    }
    return nullptr;
}

std::vector<HWND> ChildWindows(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

}  // namespace platform
