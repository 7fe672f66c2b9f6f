// Helpers of the window tests: a recording window class whose procedure writes one line
// per message to a shared log, and a thread with a message loop that runs calls sent to it.
#pragma once

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/window/window.h"

namespace platform::test {

// The lines written by recording windows, "<name> <message>", in the order they came.
class MessageLog {
public:
    // The log is built on first use and shared by the whole process, so lines, names and replies
    // carry over between tests until Clear.
    static MessageLog& Get() {
        static MessageLog log;
        return log;
    }
    void Name(HWND window, const std::string& name) {
        std::lock_guard guard(lock_);
        names_[window] = name;
    }
    std::string NameOf(HWND window) {
        std::lock_guard guard(lock_);
        auto name = names_.find(window);
        return name != names_.end() ? name->second : std::string("?");
    }
    // A reply for one window's message instead of the default procedure.
    void Reply(HWND window, UINT message, std::function<LRESULT(WPARAM, LPARAM)> reply) {
        std::lock_guard guard(lock_);
        // A second reply for the same window and message replaces the first; the window's other
        // messages still reach the default procedure.
        replies_[{window, message}] = std::move(reply);
    }
    void Record(HWND window, UINT message) {
        std::lock_guard guard(lock_);
        // The name is looked up here rather than through NameOf, which would lock the
        // non-recursive lock_ a second time. It goes into the line as text, so naming a window
        // later leaves its earlier lines at "?".
        auto name = names_.find(window);
        lines_.push_back((name != names_.end() ? name->second : std::string("?")) + " " +
                         MessageName(message));
    }
    std::optional<std::function<LRESULT(WPARAM, LPARAM)>> ReplyFor(HWND window, UINT message) {
        std::lock_guard guard(lock_);
        auto found = replies_.find({window, message});
        if (found == replies_.end()) {
            return std::nullopt;
        }
        // Returns a copy, so the caller runs the reply after lock_ is released. A reply may
        // therefore use the log or send to another recording window, which locks it again.
        return found->second;
    }
    std::vector<std::string> Take() {
        std::lock_guard guard(lock_);
        std::vector<std::string> taken;
        // The swap leaves the log empty, so the next Take returns only newer lines. Names and
        // replies stay.
        taken.swap(lines_);
        return taken;
    }
    void Clear() {
        std::lock_guard guard(lock_);
        // Replies go too, since they may hold references to a test's local variables. A window
        // that outlives this call is logged as "?" until it is named again.
        lines_.clear();
        replies_.clear();
        names_.clear();
    }

    static std::string MessageName(UINT message) {
        static const std::map<UINT, std::string> names = {
            {WM_CREATE, "WM_CREATE"},
            {WM_DESTROY, "WM_DESTROY"},
            {WM_MOVE, "WM_MOVE"},
            {WM_SIZE, "WM_SIZE"},
            {WM_SETFOCUS, "WM_SETFOCUS"},
            {WM_KILLFOCUS, "WM_KILLFOCUS"},
            {WM_SETTEXT, "WM_SETTEXT"},
            {WM_GETTEXT, "WM_GETTEXT"},
            {WM_PAINT, "WM_PAINT"},
            {WM_CLOSE, "WM_CLOSE"},
            {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
            {WM_ENABLE, "WM_ENABLE"},
            {WM_NCCREATE, "WM_NCCREATE"},
            {WM_NCDESTROY, "WM_NCDESTROY"},
            {WM_KEYDOWN, "WM_KEYDOWN"},
            {WM_KEYUP, "WM_KEYUP"},
            {WM_CHAR, "WM_CHAR"},
            {WM_TIMER, "WM_TIMER"},
            {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
            {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
            {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        };
        auto found = names.find(message);
        if (found != names.end()) {
            return found->second;
        }
        // A message missing from the table is written as a number: 132 gives "132", and WM_USER +
        // 5 gives "WM_USER+5".
        return message >= WM_USER ? "WM_USER+" + std::to_string(message - WM_USER)
                                  : std::to_string(message);
    }

private:
    std::mutex lock_;
    std::vector<std::string> lines_;
    std::map<HWND, std::string> names_;
    std::map<std::pair<HWND, UINT>, std::function<LRESULT(WPARAM, LPARAM)>> replies_;
};

inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recording comes before handling, so messages sent while this one is handled appear after it
    // in the log.
    MessageLog::Get().Record(window, message);
    // The test is whether a reply was set, not what it returns: a reply of 0 still keeps the
    // default procedure out.
    if (auto reply = MessageLog::Get().ReplyFor(window, message)) {
        return (*reply)(wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Registers a class once per process (a second registration of the name is fine).
inline void EnsureClass(const char16_t* name, WNDPROC procedure, UINT style = 0,
                        int extraBytes = 0) {
    WNDCLASSW windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = extraBytes;
    windowClass.lpszClassName = name;
    // If the name is already registered, the existing class stays as it is, and the procedure,
    // style and extra bytes given here have no effect.
    if (RegisterClassW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw std::runtime_error("cannot register a test class");
    }
}

inline constexpr const char16_t* kRecordingClass = u"Recording Test Window";
inline constexpr const char16_t* kRecordingDoubleClickClass = u"Recording Test Window DblClk";

// A recording window, named in the log.
inline HWND MakeRecordingWindow(const std::string& name, HWND parent = nullptr,
                                DWORD style = WS_OVERLAPPEDWINDOW,
                                const char16_t* className = kRecordingClass) {
    EnsureClass(kRecordingClass, RecordingProc);
    EnsureClass(kRecordingDoubleClickClass, RecordingProc, CS_DBLCLKS);
    HWND window = CreateWindowExW(0, className, u"", style, 10, 20, 300, 200, parent, nullptr,
                                  nullptr, nullptr);
    // The handle is known only once creation returns, so messages sent during creation, such as
    // WM_NCCREATE and WM_CREATE, are logged under "?".
    MessageLog::Get().Name(window, name);
    return window;
}

// A thread with a message loop. Calls given to Run are sent to a message-only window of
// the thread and so run on it, inside its message retrieval.
class LoopThread {
public:
    static constexpr UINT kRunMessage = WM_USER + 900;

    explicit LoopThread(std::function<void()> setup = {}) {
        std::promise<void> ready;
        auto started = ready.get_future();
        // Started in the constructor's body, after the initializers of id_ and callWindow_ have
        // run, so these cannot overwrite what the thread stores. Capturing ready by reference
        // relies on the wait below, which keeps it alive until the thread signals.
        thread_ = std::thread([this, setup = std::move(setup), &ready] {
            EnsureClass(u"Call Test Window", CallProc);
            id_ = GetCurrentThreadId();
            callWindow_ = CreateWindowExW(0, u"Call Test Window", u"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                          nullptr, nullptr, nullptr);
            if (setup) {
                // Windows made by setup belong to this thread, so its loop serves them. An
                // exception from setup would leave the thread function and end the process.
                setup();
            }
            ready.set_value();
            MSG message{};
            // Zero means WM_QUIT and -1 an error; both end the loop.
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        });
        // Once this returns, id_, callWindow_ and whatever setup wrote can be read from the
        // constructing thread without a lock.
        started.wait();
    }
    ~LoopThread() { Stop(); }
    LoopThread(const LoopThread&) = delete;
    LoopThread& operator=(const LoopThread&) = delete;

    DWORD Id() const { return id_; }
    HWND CallWindow() const { return callWindow_; }

    // Runs a call on the thread and waits for it.
    void Run(const std::function<void()>& call) {
        // Only the address of the call is passed; it stays valid because SendMessageW returns
        // after the call has run. Use this before Stop: once the thread has ended the send fails
        // and the call does not run.
        SendMessageW(callWindow_, kRunMessage, 0, reinterpret_cast<LPARAM>(&call));
    }

    // Ends the loop and joins the thread.
    void Stop() {
        // After a first Stop the thread is no longer joinable, so the destructor's second call
        // does nothing.
        if (thread_.joinable()) {
            // Posted by thread id because PostQuitMessage would only reach the calling thread.
            // Stop must be called from another thread, as a thread cannot join itself.
            PostThreadMessageW(id_, WM_QUIT, 0, 0);
            thread_.join();
        }
    }

private:
    // Static, as a window procedure has no object; all it needs arrives in lParam.
    static LRESULT CallProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kRunMessage) {
            (*reinterpret_cast<const std::function<void()>*>(lParam))();
            return 1;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    std::thread thread_;
    DWORD id_ = 0;
    HWND callWindow_ = nullptr;
};

}  // namespace platform::test
