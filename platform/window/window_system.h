// The window system's state (internal to the window pieces): the window table, classes,
// the threads' message queues and the input state, all guarded by one process-wide lock.
//
// Every piece of state changes under `WindowSystem::lock`; no window or timer procedure is
// ever called with it held. Each queue has its own condition, on which its thread waits for
// messages (and, while it waits in a send, for the reply).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scoped_descriptor.h"
#include "platform/thread_record.h"
#include "platform/types.h"
#include "platform/window/stored_records.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_types.h"

namespace platform::windowing {

struct ThreadQueue;

// What a retrieval takes: messages of a window (and its children), of every window, or of
// the thread alone, within a range of message numbers.
struct Filter {
    HWND window = nullptr;  // null: all; (HWND)-1: thread messages only
    UINT min = 0;
    UINT max = 0;
    bool inputOnly = false;  // only the key and mouse input (PM_QS_INPUT)
};

// A message sent to a window of another thread, shared by the sender and the receiver.
struct SentMessage {
    enum class State { Queued, Running, Done, Failed, Abandoned };
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<ThreadQueue> sender;
    State state = State::Queued;
    LRESULT result = 0;
    DWORD error = 0;
    // When the sender stops waiting, and for a send made on behalf of another process
    // whether that process still waits; a claimed send is waited for to its end
    // (ClaimSentMessage).
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::function<bool()> senderWaits;
    bool claimed = false;
};

struct Timer {
    HWND window;  // null for a thread timer
    UINT_PTR id;
    UINT elapse;
    ULONGLONG due;  // message clock
    TIMERPROC procedure;
};

// A window's watch of a native descriptor (descriptor_watch.h).
struct DescriptorWatch {
    int descriptor;
    HWND window;
    UINT message;
};

struct ThreadQueue {
    DWORD threadId = 0;
    std::shared_ptr<ThreadRecord> record;
    bool ended = false;
    std::condition_variable wake;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quit = false;
    int quitCode = 0;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 1;
    HWND focus = nullptr;
    HWND capture = nullptr;
    std::array<BYTE, 256> keyState{};
    // Set while the thread waits in its retrieval, with the filter it waits under.
    bool idleWaiting = false;
    Filter idleFilter;
    // An outside source of messages (a display connection), and the event descriptor that
    // wakes the thread's wait on it and on the watched descriptors.
    std::shared_ptr<MessageSource> source;
    std::shared_ptr<ScopedDescriptor> wakeDescriptor;
    // Set from the moment the thread leaves the lock to wait on its descriptors (the wake,
    // the source's, the watched ones) until it takes the lock again (its source's idle work
    // runs within).
    bool waitingOnDescriptors = false;
    // The descriptors its windows watch (descriptor_watch.h), in the order they were watched.
    std::vector<DescriptorWatch> watches;
};

// The values of one of a window's scroll bars (window_scroll_bars.h).
struct ScrollBarState {
    int minimum = 0;
    int maximum = 0;
    UINT page = 0;
    int position = 0;
    bool disabled = false;  // kept by SIF_DISABLENOSCROLL though nothing scrolls
    // While the user holds a press on the bar: the part pressed (an rgstate index of
    // SCROLLBARINFO, 0: none) and, for the thumb, where it is dragged to.
    int pressed = 0;
    bool dragging = false;
    int trackPosition = 0;
};

struct WindowClass {
    std::u16string name;
    std::u16string menuName;
    ATOM atom = 0;
    WNDCLASSW info{};
};

// Where a window sits: a child of a window, a top-level window, or a message-only one.
struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    std::shared_ptr<ThreadQueue> thread;
    HWND parent = nullptr;  // for a child window
    bool messageOnly = false;
    HWND owner = nullptr;        // for a top-level window
    std::vector<HWND> children;  // z-order, top first
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    WNDPROC procedure = nullptr;
    LONG_PTR userData = 0;
    DWORD helpContext = 0;  // SetWindowContextHelpId
    std::vector<BYTE> extra;
    std::u16string text;
    RECT rect{};  // in the parent's client coordinates, or the screen's
    // Where the window goes when it is neither minimised nor maximised, and whether a
    // minimised window comes back maximised.
    RECT normal{};
    bool restoreToMaximized = false;
    // What the window manager shows of a top-level window (top_level_windows.h).
    BYTE alpha = 255;
    DWORD layeredFlags = 0;
    COLORREF layeredKey = 0;
    bool attention = false;
    HICON icons[2] = {nullptr, nullptr};  // ICON_SMALL, ICON_BIG
    SIZE resizeBase{};
    SIZE resizeStep{};
    // Shown full screen by the window manager (SetWindowFullScreen).
    bool fullScreen = false;
    // The client area waits for WM_PAINT; changed only through SetHasUpdateLocked.
    bool hasUpdate = false;
    RECT update{};  // client coordinates
    bool erase = false;
    // The frame waits for WM_NCPAINT; changed only through SetFrameDirtyLocked.
    bool frameDirty = false;
    std::array<ScrollBarState, 2> scrollBars{};  // SB_HORZ, SB_VERT
    bool destroying = false;
};

struct LastClick {
    HWND window = nullptr;
    UINT message = 0;
    ULONGLONG time = 0;
    POINT point{};
};

struct WindowSystem {
    std::mutex lock;
    // Ordered by handle, so that scans (paint) go in creation order.
    std::map<std::uintptr_t, std::shared_ptr<Window>> windows;
    std::uintptr_t nextHandle = 0x10010;
    std::vector<HWND> topLevel;     // z-order, top first
    std::vector<HWND> messageOnly;  // z-order, top first
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> threads;
    std::condition_variable idleChanged;
    POINT cursor{};
    std::array<BYTE, 256> asyncKeys{};
    HWND foreground = nullptr;
    LastClick lastClick;
    // The windows whose client area waits for WM_PAINT (hasUpdate) and those whose frame
    // waits for WM_NCPAINT (frameDirty), by handle: a retrieval looks for a paint among
    // these few rather than among all windows, in the same order.
    std::map<std::uintptr_t, Window*> windowsToPaint;
    std::map<std::uintptr_t, Window*> framesToPaint;
    // How many windows those looks went through, for the tests.
    std::uint64_t windowsLookedAtForPaint = 0;
    // How many windows were taken out of the table (WindowsDestroyed), changed under the
    // lock and read without it.
    std::atomic<std::uint64_t> windowsDestroyed{0};
    // Windows found by handle lately, each in a slot its handle picks (FindWindowLocked): a
    // message's many window calls ask for the same few windows, found so without a walk down
    // the table. A window leaves its slot when it leaves the table (handles are not reused).
    std::array<Window*, 64> recentlyFound{};
};

// The state; made on first use and never destroyed.
WindowSystem& System();

// The calling thread's queue, made when missing; null once the thread is ending. Under the
// lock.
std::shared_ptr<ThreadQueue> CurrentQueueLocked();
// The calling thread's queue when it has one (under the lock).
std::shared_ptr<ThreadQueue> ExistingCurrentQueueLocked();
// The queue of a thread that has one and still runs (under the lock); null with
// ERROR_INVALID_THREAD_ID.
std::shared_ptr<ThreadQueue> LiveQueueLocked(DWORD threadId);
// False once the queue's thread has ended (under the lock).
bool QueueAliveLocked(const ThreadQueue& queue);

// The window a handle names (under the lock); null with ERROR_INVALID_WINDOW_HANDLE.
Window* FindWindowLocked(HWND window);
// The same, only while the window's thread runs.
Window* FindLiveWindowLocked(HWND window);
// The parent window of a child window, else null (under the lock).
Window* ParentLocked(const Window& window);
// True when the window belongs to the calling thread.
bool IsCurrentThreadWindowLocked(const Window& window);
// The window and its descendants, parent before child.
std::vector<Window*> SubtreeLocked(Window& window);
// The list of siblings the window sits in (z-order, top first).
std::vector<HWND>& SiblingsLocked(const Window& window);
// True when `window` is not null and is one of `windows`.
bool IsAmong(HWND window, const std::vector<HWND>& windows);
// Marks the window's client area as waiting for WM_PAINT or not, and its frame as waiting
// for WM_NCPAINT or not, keeping the system's lists of the windows that wait (under the lock).
void SetHasUpdateLocked(Window& window, bool waits);
// Adds `rect` (client coordinates; null: the whole client area) to the window's update
// region, to be erased when `erase`, and wakes its thread.
void InvalidateLocked(Window& window, const RECT* rect, bool erase);
// A visible child window is about to leave the part of its parent's client area it covers
// (hidden, destroyed, moved or resized): that part of a visible parent is to be erased and
// painted again, as nothing else may cover it.
void InvalidateUncoveredLocked(const Window& child);
void SetFrameDirtyLocked(Window& window, bool waits);
// Takes the windows out of the table, their queues' messages, timers, focus and capture,
// and the z-order; pending sends to them fail when served.
void RemoveWindowsLocked(const std::vector<HWND>& handles);

// Wakes the queue's thread.
void WakeLocked(ThreadQueue& queue);
// Wakes the queue's thread from a wait on its condition at once; its wait on the source
// needs the descriptor returned written (WakeSource), which may be done once the lock is
// left. Null: that wait needs no wake.
std::shared_ptr<ScopedDescriptor> WakeLaterLocked(ThreadQueue& queue);
void WakeSource(const std::shared_ptr<ScopedDescriptor>& wake);
// Queues a posted message; the descriptor returned is to be written once the lock is left
// (the thread waiting on it then takes the lock at once).
std::shared_ptr<ScopedDescriptor> PostLocked(ThreadQueue& queue, HWND window, UINT message,
                                             WPARAM wParam, LPARAM lParam);
// Makes the event descriptor that wakes the queue's wait on descriptors, when it has none;
// false when it cannot be made.
bool MakeWakeDescriptorLocked(ThreadQueue& queue);

// The screen position of the window's client area.
POINT ClientOriginLocked(const Window& window);
// The client rectangle of the window's rectangle under its styles (in the coordinates of
// that rectangle).
RECT ClientRectOf(const Window& window);
// The screen rectangle of the window.
RECT ScreenRectLocked(const Window& window);

// The frame (window_non_client.h). Marks it for WM_NCPAINT when the window has one.
void MarkFrameLocked(Window& window);
// DefWindowProc's WM_NCPAINT: the installed painter paints the frame.
void PaintFrame(HWND window);
// BeginPaint and EndPaint of a window of the calling thread: its caret goes away and comes
// back (window_caret.h).
void TakeCaretAwayForPaint(HWND window);
void BringCaretBackAfterPaint(HWND window);
// Where a point of the screen falls on the window.
WORD DefaultHitTestLocked(const Window& window, POINT screen);
// Asks the windows under a mouse input message where the pointer is (WM_NCHITTEST), and
// turns the message into the one its window is to get: passed on beneath HTTRANSPARENT,
// made a WM_NC... message off the client area. Returns the hit-test code (no lock held).
WORD RouteMouseInput(MSG& message);
// The part of a window scroll bar under a point (an rgstate index of SCROLLBARINFO, 0 for
// none), the point in screen coordinates.
int ScrollBarPartAtLocked(const Window& window, int bar, POINT screen);
// The position a thumb dragged to `offset` pixels from where the drag began stands for.
int ScrollBarDragPositionLocked(const Window& window, int bar, int startPosition, int offset);
// DefWindowProc's answer to a press on a scroll bar: starts following the mouse.
void BeginScrollBarTracking(HWND window, int bar, POINT screen);
// The window's client area, from 0,0.
RECT ClientAreaOf(const Window& window);
// The lParam of WM_SIZE (client size) and of WM_MOVE (client origin in the parent's
// client coordinates, or the screen's).
LPARAM ClientSizeParameter(const Window& window);
LPARAM ClientPositionParameter(const Window& window);

// The calling thread's count of cross-thread sends being served.
int& InSendDepth();
// The cross-thread send whose procedure the calling thread runs now (null: none).
std::shared_ptr<SentMessage>& ServedSend();
// While set, the calling thread's sends are made on behalf of another process: the check
// tells their receiver whether that process still waits for the answer.
std::function<bool()>& SendsOnBehalfCheck();

// Tell the window back end, if one is installed, of a top-level window (no lock held;
// nothing for child and message-only windows).
void TellBackendCreated(HWND window);
void TellBackendDestroyed(HWND window);
void TellBackendChanged(HWND window, WindowChange change);
// Tell the window back end, if one is installed, of the calling thread's new capture window
// (null: released); no lock held.
void TellBackendCapture(HWND window);
// Tell the window back end, if one is installed, of the calling thread's new cursor.
void TellBackendCursor(HCURSOR cursor);
// Tell the window back end, if one is installed, that the window is to be moved or sized.
void TellBackendMoveResize(HWND window, bool size);
// Sends WM_SETCURSOR for a mouse message taken from the thread's input, to the window
// that gets it, with the hit-test code RouteMouseInput found (no lock held).
void SendSetCursor(const MSG& input, WORD hit);
// The deepest visible, enabled window at the point (screen coordinates) at or below
// `window`, which holds it.
HWND DeepestWindowAtLocked(const Window& window, POINT point);
// WindowFromPoint (window_from_point.h) under the lock.
HWND WindowFromPointLocked(POINT point);
// DefWindowProc's answer to WM_SETICON and WM_GETICON (see top_level_windows.h).
LRESULT DefaultIconMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// DefWindowProc's answer to WM_SETCURSOR (see window_cursor.h).
LRESULT DefaultSetCursor(HWND window, WPARAM wParam, LPARAM lParam);
// The hook of TranslateMessage (null: none).
KeyCharactersHook CurrentKeyCharactersHook();

}  // namespace platform::windowing
