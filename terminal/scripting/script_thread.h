// ScriptThread: the thread that runs a session's scripts. It hosts a script engine through a
// ScriptSite, offers the engine the object tree of ApplicationDisp under the named item
// "ondrel", and carries the objects' calls to the session that holds the script
// (ScriptThreadSink) as requests, waiting for each answer in a loop of its own.
//
// Life: the session makes the thread for one run (Init, Run) and stops it when the run has
// ended or the session closes (Stop). Everything the running thread uses (the engine, the
// site, the object tree) belongs to this object, and Stop interrupts the script and then
// waits for the thread to end, so nothing is freed under a script that is still running,
// whatever it was doing (a busy loop, a wait for the host): an engine checks the interrupt
// at every statement and every host call, and a host call waiting for an answer returns
// the interrupt's error at once.
//
// Threads: Init, Run, Stop and Interrupt are called on the session's thread, PostReply and
// PostError there too; the run, the engine and every automation call happen on the script
// thread. They share the two mailboxes (replies and errors, scripts to run) and the last
// error, each under its own lock, and nothing else: requests go to the session through
// its sink's mailbox.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/report.h"
#include "platform/scripting/active_script.h"
#include "terminal/scripting/script_application.h"
#include "terminal/scripting/script_reply.h"
#include "terminal/scripting/script_request.h"
#include "terminal/scripting/script_site.h"

class ScriptThreadSink;

class ScriptThread final : public IScriptThread {
public:
    // `frameWindow` owns the script's message boxes.
    explicit ScriptThread(platform::HWND frameWindow);
    ~ScriptThread() override;
    ScriptThread(const ScriptThread&) = delete;
    ScriptThread& operator=(const ScriptThread&) = delete;

    // Connects the object tree to the type library and starts the thread, waiting until it
    // is ready for scripts. False, after a message box saying why, when any step fails
    // (then no thread runs).
    bool Init();
    // The session that receives the script's requests.
    void SetSessionSink(ScriptThreadSink* sink) { sessionSink_.store(sink); }
    ScriptThreadSink* GetSessionSink() const { return sessionSink_.load(); }
    // Runs a script file on the thread with the engine of `progId` (empty: the header must
    // name the language). False when the thread does not run.
    bool Run(std::u16string progId, std::u16string path);
    bool IsRunning() const { return running_.load(); }
    // Stops the running script with an error of `code` (0xE11D0014 cancelled, 0xE11D0015
    // stopped), also a host call it waits in. Any thread; nothing while no script runs.
    void Interrupt(platform::DWORD code);
    // Interrupts the script (0xE11D0015), ends the thread's loop and waits until the
    // thread has ended. True when it ended.
    bool Stop();

    // IScriptThread: the session's answers (session's thread).
    void PostReply(std::unique_ptr<ScriptReply> reply) override;
    void PostError(std::unique_ptr<ScriptException> error) override;

    // The last error a request ended with (Application.GetLastError): its message id and
    // text; id 0 when none.
    struct LastError {
        platform::DWORD code = 0;
        std::u16string text;
    };
    LastError GetLastScriptError();
    void ClearLastScriptError();

    // --- the script thread

    // Hands a request to the session and waits for its answer: S_OK with the reply, or the
    // error's message id (raised into the engine as error information) or E_FAIL when the
    // thread is ending.
    platform::HRESULT Call(int code, std::unique_ptr<ScriptRequest> request,
                           std::unique_ptr<ScriptReply>& reply);
    // Waits `milliseconds` (at least 1) while the thread's messages flow
    // (Application.Sleep); an interrupt ends the wait with its error.
    platform::HRESULT Sleep(platform::LONG milliseconds);
    // Raises an error of the script thread's own into the engine as a refused request's
    // error is, and makes it the last error: its code.
    platform::HRESULT RaiseError(const ScriptException& error);
    // The frame window of the session that holds the script (message 1046; null when none).
    platform::HWND GetSessionFrameWindow();
    // Waits until `window` is enabled (a modal dialog of it has closed), looking every
    // 100 ms while the thread's messages flow. False when the window went away or the
    // script was interrupted (its error raised then: `result`).
    bool WaitUntilEnabled(platform::HWND window, platform::HRESULT& result);
    // The owner of the script's own dialogs: the frame window of the session that holds
    // the script now, else the one the thread was made for.
    platform::HWND GetDialogOwner();
    // Shows a message box over the frame window.
    void ShowMessage(const std::u16string& text);
    // What an engine's line numbers are offset by, the path of the running script.
    int GetLineOffset() const { return lineOffset_; }
    const std::u16string& GetScriptPath() const { return scriptPath_; }

private:
    struct RunOrder {
        std::u16string progId;
        std::u16string path;
    };
    struct Answer {
        std::unique_ptr<ScriptReply> reply;
        std::unique_ptr<ScriptException> error;
    };

    void ThreadMain();
    // Waits until the thread's loop has ended, serving the sends it makes meanwhile.
    void WaitForThreadEnd();
    void ExecuteScript(const RunOrder& order);
    // Reads the header and builds the text; false after a message box.
    bool ReadScript(const RunOrder& order, std::u16string& language, std::u16string& text);
    // An engine for the language, new or kept; false after a message box.
    bool PrepareEngine(const std::u16string& language);
    void RunText(const std::u16string& text);
    // Closes and releases the kept engine (none afterwards).
    void ReleaseEngine();
    void ShowEngineFailure(platform::HRESULT result);
    void OnRunEnded();
    // Waits for the answer to a request: true with a reply (or, with `timer`, when that
    // thread timer ticks), false with an error or, when the thread is to end, with neither.
    bool WaitForReply(Answer& answer, platform::UINT_PTR timer = 0);
    // Raises the error into the engine as the thread's error information; its code.
    platform::HRESULT RaiseScriptError(const ScriptException& error);
    void Wake(platform::UINT message);
    void ShowReport(const IReportMessageParams& report);

    const platform::HWND frameWindow_;
    ApplicationDisp application_;
    ScriptSite site_;
    platform::ITypeLib* library_ = nullptr;

    std::thread thread_;
    std::atomic<platform::DWORD> threadId_{0};
    std::mutex startMutex_;
    std::condition_variable started_;
    static constexpr int kThreadEnded = 2;
    // Guarded by startMutex_: 0 starting, 1 ready, -1 failed, kThreadEnded when its loop
    // has ended.
    int startState_ = 0;

    std::atomic<ScriptThreadSink*> sessionSink_{nullptr};
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};

    std::mutex mailMutex_;
    std::deque<RunOrder> runs_;   // guarded by mailMutex_
    std::deque<Answer> answers_;  // guarded by mailMutex_

    std::mutex engineMutex_;
    // Changed only on the script thread, under engineMutex_, which Interrupt takes to reach
    // the engine from another thread.
    platform::IActiveScript* engine_ = nullptr;
    platform::IActiveScriptParse* parser_ = nullptr;
    platform::SCRIPTTHREADID engineThread_ = 0;
    std::u16string lastLanguage_;

    std::u16string scriptPath_;
    int lineOffset_ = 1;

    std::mutex errorMutex_;
    LastError lastError_;  // guarded by errorMutex_
};
