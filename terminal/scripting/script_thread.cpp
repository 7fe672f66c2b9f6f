// The script thread: its start and end, running a script file, and waiting for the session.
#include "terminal/scripting/script_thread.h"

#include <algorithm>
#include <new>
#include <utility>

#include "foundation/text_file.h"
#include "linkdesk/config/global_config.h"
#include "platform/automation/error_info.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/framework/message_box.h"
#include "platform/scripting/engines/script_engines.h"
#include "platform/security.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_timers.h"
#include "terminal/scripting/script_header.h"
#include "terminal/scripting/script_thread_sink.h"

namespace {

// The first two are reported with the language and the failing result as inserts (EngineReport),
// the third with the result alone (ShowEngineFailure).
constexpr platform::DWORD kEngineNotFound = 0xE100002B;
constexpr platform::DWORD kEngineNotLoaded = 0xE100002C;
constexpr platform::DWORD kEngineFailure = 0xA100002E;
// AddNamedItem's flags for "ondrel": visible to scripts, kept when the engine is reused.
constexpr platform::DWORD kNamedItemFlags =
    platform::SCRIPTITEM_ISVISIBLE | platform::SCRIPTITEM_ISPERSISTENT;
constexpr const char16_t* kErrorSource = u"Ondrel Scripting Runtime error";
constexpr const char16_t* kMessageCaption = u"Ondrel";

// Neither form writes a "0x"; callers that want it put it in their text. A result of 5 gives
// "00000005" padded and "5" otherwise.
std::u16string HexText(platform::HRESULT result, bool padded) {
    char text[16];
    std::snprintf(text, sizeof text, padded ? "%08x" : "%x", static_cast<unsigned>(result));
    return platform::ToUtf16(text, platform::CP_UTF8);
}

YReportMessageParams EngineReport(platform::DWORD code, const std::u16string& language,
                                  platform::HRESULT result) {
    YReportMessageParams report(code);
    report.AddInsert(language.c_str());
    report.AddInsert(HexText(result, true).c_str());
    return report;
}

// Reads lines of a text file as the header reader wants them.
ScriptLineSource LinesOf(YTextFile& file) {
    // The lambda refers to the file, so it must not outlive it. It returns false at the end and on
    // a read failure alike; GetReadRefusal tells the two apart.
    return [&file](std::u16string& line) {
        YUnicodeString text;
        if (!file.ReadLine(text)) {
            return false;
        }
        line = ToU16String(text);
        return true;
    };
}

// Gives the engine the bound of a script's heap from the global options.
void ApplyHeapLimit(platform::IActiveScript* engine) {
    platform::IActiveScriptProperty* property = nullptr;
    // An engine without this interface simply runs without the limit.
    if (engine->QueryInterface(platform::IID_IActiveScriptProperty,
                               reinterpret_cast<void**>(&property)) != platform::S_OK) {
        return;
    }
    platform::VARIANT limit;
    platform::VariantInit(&limit);
    limit.vt = platform::VT_I4;
    {
        // The inner block lets go of the configuration's lock before the engine is called.
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        YLock lock(global.Get());
        limit.lVal = global->Get(opt::global::ScriptHeapLimit);
    }
    property->SetProperty(platform::SCRIPTPROP_HEAP_LIMIT, nullptr, &limit);
    property->Release();
}

}  // namespace

ScriptThread::ScriptThread(platform::HWND frameWindow) : frameWindow_(frameWindow) {}

ScriptThread::~ScriptThread() {
    // Joining the thread first means that no script can still be using the application object when
    // its type library is disconnected and released.
    Stop();
    application_.DisconnectTypeLib();
    if (library_ != nullptr) {
        library_->Release();
    }
}

// Connects all that scripts reach (site, owner, type library) before the thread starts, so the
// thread finds it complete. After a false no thread is left to join, and Run then refuses orders.
bool ScriptThread::Init() {
    site_.Attach(this, &application_);
    application_.SetOwner(this);
    platform::HRESULT result = LoadScriptObjectsTypeLib(&library_);
    if (result != platform::S_OK) {
        ShowMessage(u"ScriptThread: failed to load/register typelibrary, error " +
                    HexText(result, false));
        return false;
    }
    result = application_.ConnectTypeLib(library_);
    if (result != platform::S_OK) {
        ShowMessage(u"ScriptThread: failed to load typeinfo, error " + HexText(result, false));
        return false;
    }
    thread_ = std::thread([this] { ThreadMain(); });
    // Wait until the thread takes scripts, or has failed: a run is never posted into a
    // thread that is not there.
    std::unique_lock<std::mutex> lock(startMutex_);
    // The condition covers a thread that reported before this wait began, as well as a wake-up
    // without cause.
    started_.wait(lock, [this] { return startState_ != 0; });
    if (startState_ < 0) {
        lock.unlock();
        thread_.join();
        ShowMessage(u"ScriptThread: failed to create thread");
        return false;
    }
    return true;
}

void ScriptThread::ThreadMain() {
    threadId_.store(platform::GetCurrentThreadId());
    // Asking for a message makes the thread's queue before anyone posts to it.
    platform::MSG message{};
    platform::PeekMessageW(&message, nullptr, 0, 0, 0);
    {
        // Changed under the mutex so that Init cannot miss it between testing the state and going
        // to sleep.
        std::lock_guard<std::mutex> lock(startMutex_);
        startState_ = 1;
    }
    started_.notify_all();
    // Both WM_QUIT (0) and a failure of GetMessageW (-1) end the loop.
    while (platform::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Messages for windows of this thread must be dispatched or those windows would stall; the
        // thread's own messages carry no window.
        if (message.hwnd != nullptr) {
            platform::DispatchMessageW(&message);
            continue;
        }
        if (message.message == kScriptRunMessage) {
            RunOrder order;
            {
                std::lock_guard<std::mutex> lock(mailMutex_);
                // The message is only a wake-up, the order itself travels in runs_. A wake-up that
                // finds no order is ignored.
                if (runs_.empty()) {
                    continue;
                }
                order = std::move(runs_.front());
                runs_.pop_front();
            }
            // mailMutex_ is free again here. It has to be: the script's calls wait in
            // WaitForReply, which takes it, and other threads need it to deliver their answers.
            ExecuteScript(order);
        } else if (message.message == kScriptReplyMessage ||
                   message.message == kScriptErrorMessage) {
            // An answer that nobody waits for any more.
            std::lock_guard<std::mutex> lock(mailMutex_);
            // A leftover would otherwise be taken by the next script's first wait as the answer to
            // its own request.
            answers_.clear();
        }
    }
    // The engine was created on this thread and is closed on it, before the thread ends.
    ReleaseEngine();
}

// True means that the order was queued, not that the script ran or succeeded; failures of the run
// are shown by the script thread.
bool ScriptThread::Run(std::u16string progId, std::u16string path) {
    if (!thread_.joinable() || stopping_.load()) {
        return false;
    }
    // Set before the order is queued: Interrupt works from now on, and a run that ends quickly
    // cannot have its false overwritten by a late true.
    running_.store(true);
    {
        std::lock_guard<std::mutex> lock(mailMutex_);
        runs_.push_back({std::move(progId), std::move(path)});
    }
    Wake(kScriptRunMessage);
    return true;
}

// Reaches a script in either place it can be. One that is executing is interrupted through the
// engine; one that waits in WaitForReply is woken by the posted error. Without a run under way it
// does nothing.
void ScriptThread::Interrupt(platform::DWORD code) {
    if (!running_.load()) {
        return;
    }
    {
        // Held across the call so that ReleaseEngine, which takes the pointers out under the same
        // mutex, cannot close the engine in the middle of it.
        std::lock_guard<std::mutex> lock(engineMutex_);
        if (engine_ != nullptr) {
            platform::EXCEPINFO info{};
            info.scode = static_cast<platform::SCODE>(code);
            info.bstrDescription = platform::SysAllocString(u"script interrupted");
            engine_->InterruptScriptThread(engineThread_, &info, 0);
            // Frees the description allocated above.
            platform::ClearExcepInfo(&info);
        }
    }
    PostError(MakeScriptError(code));
}

bool ScriptThread::Stop() {
    if (!thread_.joinable()) {
        return true;
    }
    // Comes before the interrupt, because there may be no engine yet to hear it. ExecuteScript and
    // RunText look at this flag and catch what the interrupt missed.
    stopping_.store(true);
    Interrupt(kScriptErrorStopped);
    // Whichever loop gets the quit acts on it: ThreadMain ends at once, while WaitForReply fails
    // its call and posts the quit again for ThreadMain. The join then lasts until the script has
    // returned.
    platform::PostThreadMessageW(threadId_.load(), platform::WM_QUIT, 0, 0);
    thread_.join();
    running_.store(false);
    return true;
}

// The answer is queued before the wake-up, so the woken thread finds it.
void ScriptThread::PostReply(std::unique_ptr<ScriptReply> reply) {
    {
        std::lock_guard<std::mutex> lock(mailMutex_);
        answers_.push_back({std::move(reply), nullptr});
    }
    Wake(kScriptReplyMessage);
}

// Records the error before queueing it, so that GetLastScriptError already knows the reason when
// the waiting call fails. The text is copied there before the error is moved away. The two mutexes
// are taken one after the other, never nested.
void ScriptThread::PostError(std::unique_ptr<ScriptException> error) {
    {
        std::lock_guard<std::mutex> lock(errorMutex_);
        lastError_ = {error->code, error->text};
    }
    {
        std::lock_guard<std::mutex> lock(mailMutex_);
        answers_.push_back({nullptr, std::move(error)});
    }
    Wake(kScriptErrorMessage);
}

void ScriptThread::Wake(platform::UINT message) {
    // An id of 0 means that the thread has not started, so there is no queue to post to.
    if (const platform::DWORD thread = threadId_.load(); thread != 0) {
        platform::PostThreadMessageW(thread, message, 0, 0);
    }
}

ScriptThread::LastError ScriptThread::GetLastScriptError() {
    std::lock_guard<std::mutex> lock(errorMutex_);
    return lastError_;
}

void ScriptThread::ClearLastScriptError() {
    std::lock_guard<std::mutex> lock(errorMutex_);
    lastError_ = {};
}

// --- the script thread ------------------------------------------------------------------

void ScriptThread::ExecuteScript(const RunOrder& order) {
    // Cleared so that a run whose file cannot be opened does not show the previous script's path.
    scriptPath_.clear();
    std::u16string language;
    std::u16string text;
    try {
        // Each step runs only if the one before succeeded. The steps show their own failures, and
        // an order picked up after Stop is skipped without a box.
        if (!stopping_.load() && ReadScript(order, language, text) && PrepareEngine(language)) {
            RunText(text);
        }
    } catch (const std::bad_alloc&) {
        // A run that finds no memory left is an error of this run, not of the program; its
        // engine may be half-way through something and is not used again.
        ReleaseEngine();
        ShowReport(YReportMessageParams(platform::ERROR_NOT_ENOUGH_MEMORY));
    }
    // Reached after a refused file, a failed engine or exhausted memory too, so the session hears
    // of the end of those runs as well.
    OnRunEnded();
}

bool ScriptThread::ReadScript(const RunOrder& order, std::u16string& language,
                              std::u16string& text) {
    YTextFile file;
    YReportMessageParams refusal;
    if (!file.OpenToRead(ToYUnicodeString(order.path), refusal)) {
        ShowMessage(u"Failed to open script file:\r\n" + std::u16string(refusal.GetText()));
        return false;
    }
    scriptPath_ = order.path;
    ScriptHeader header;
    // The order's engine name goes in with the header and is read back from it below, so it holds
    // unless the header reader puts another there.
    header.language = order.progId;
    YReportMessageParams report;
    YTextFile stream;
    YReportMessageParams noStream;
    // On NTFS a colon and a name after the path open an alternate stream of the same file. When it
    // exists, the header is read from there and the whole file is script text; when it does not,
    // which is no error, the header is looked for in the file itself.
    const bool fromStream =
        stream.OpenToRead(YUnicodeString((order.path + u":header.txt").c_str()), noStream);
    YTextFile& headerFile = fromStream ? stream : file;
    if (!ReadScriptHeader(LinesOf(headerFile), header, report)) {
        // A read failure takes precedence over the header reader's complaint, which may be only
        // its consequence.
        headerFile.GetReadRefusal(refusal);
        ShowReport(refusal.GetCode() != 0 ? refusal : report);
        return false;
    }
    // The engine counts lines from the text's first: the header's lines are added back only
    // when they came from the file itself.
    lineOffset_ = fromStream ? 1 : header.lineCounter;
    // The header reader has already taken this line from the file, so the loop below will not meet
    // it again. Without putting it back the script would lose its first line.
    if (!fromStream && header.firstScriptLine.has_value()) {
        text = *header.firstScriptLine + u"\r\n";
    }
    std::u16string line;
    const ScriptLineSource lines = LinesOf(file);
    // Each line gets the same ending whatever the file uses, which keeps the line count in step
    // with the file.
    while (lines(line)) {
        text += line;
        text += u"\r\n";
    }
    // The loop above also stops at a read failure, and a script cut off there must not run.
    if (file.GetReadRefusal(refusal)) {
        ShowReport(refusal);
        return false;
    }
    language = header.language;
    return true;
}

bool ScriptThread::PrepareEngine(const std::u16string& language) {
    // No lock is held here while a box is shown: the session's thread may be interrupting.
    if (engine_ != nullptr && lastLanguage_ == language) {
        const platform::HRESULT result = engine_->SetScriptSite(&site_);
        if (result != platform::S_OK) {
            ShowEngineFailure(result);
            ReleaseEngine();
            return false;
        }
        // Read anew for each run, so a changed option takes effect with the next script, even in a
        // kept engine.
        ApplyHeapLimit(engine_);
        return true;
    }
    ReleaseEngine();
    platform::CLSID clsid{};
    platform::HRESULT result = platform::CLSIDFromProgID(language.c_str(), &clsid);
    if (result != platform::S_OK) {
        ShowReport(EngineReport(kEngineNotFound, language, result));
        return false;
    }
    platform::IActiveScript* engine = nullptr;
    result =
        platform::CoCreateInstance(clsid, nullptr, platform::CLSCTX_ALL,
                                   platform::IID_IActiveScript, reinterpret_cast<void**>(&engine));
    platform::IActiveScriptParse* parser = nullptr;
    if (result == platform::S_OK) {
        result = engine->QueryInterface(platform::IID_IActiveScriptParse,
                                        reinterpret_cast<void**>(&parser));
    }
    if (result == platform::S_OK) {
        result = parser->InitNew();
    }
    // How far it got decides what to release: a failed creation leaves both pointers null, a
    // missing parse interface only the parser.
    if (result != platform::S_OK) {
        if (parser != nullptr) {
            parser->Release();
        }
        if (engine != nullptr) {
            engine->Release();
        }
        ShowReport(EngineReport(kEngineNotLoaded, language, result));
        return false;
    }
    {
        // Published only now, fully made, and both together: Interrupt sees either no engine or a
        // usable one, and ReleaseEngine may rely on the parser being there whenever the engine is.
        std::lock_guard<std::mutex> lock(engineMutex_);
        engine_ = engine;
        parser_ = parser;
    }
    if (result = engine_->SetScriptSite(&site_); result != platform::S_OK) {
        ShowEngineFailure(result);
        ReleaseEngine();
        return false;
    }
    // Only the name is registered here; the engine fetches the object through the site's
    // GetItemInfo, so the site has to be set first.
    if (result = engine_->AddNamedItem(ScriptSite::kItemName, kNamedItemFlags);
        result != platform::S_OK) {
        ShowMessage(u"Scripting error\r\nAddNamedItem failed: 0x" + HexText(result, false));
        ReleaseEngine();
        return false;
    }
    platform::SCRIPTTHREADID engineThread = 0;
    // Asks for the engine's id of the calling thread, so it must run on the script thread.
    // Interrupt aims at this id.
    if (result = engine_->GetCurrentScriptThreadID(&engineThread); result != platform::S_OK) {
        ShowMessage(u"Scripting error\r\nGetCurrentScriptThreadID failed: 0x" +
                    HexText(result, false));
        ReleaseEngine();
        return false;
    }
    {
        // Interrupt reads it from other threads.
        std::lock_guard<std::mutex> lock(engineMutex_);
        engineThread_ = engineThread;
    }
    // Remembered only after every step succeeded. The failures above go through ReleaseEngine,
    // which clears it, so a half-prepared engine is not taken for a reusable one.
    lastLanguage_ = language;
    ApplyHeapLimit(engine_);
    return true;
}

void ScriptThread::RunText(const std::u16string& text) {
    // In the started state ParseScriptText runs the text's global code at once; main() is called
    // after that.
    platform::HRESULT result = engine_->SetScriptState(platform::SCRIPTSTATE_STARTED);
    if (result != platform::S_OK) {
        ShowMessage(u"Error starting script engine, error: 0x" + HexText(result, false));
        return;
    }
    if (stopping_.load()) {
        // Stopped before the text ran: the engine hears the interrupt it missed.
        Interrupt(kScriptErrorStopped);
    }
    result = parser_->ParseScriptText(text.c_str(), nullptr, nullptr, nullptr, 0, 0,
                                      platform::SCRIPTTEXT_ISVISIBLE, nullptr, nullptr);
    if (result == platform::S_OK) {
        platform::IDispatch* global = nullptr;
        result = engine_->GetScriptDispatch(nullptr, &global);
        if (result != platform::S_OK) {
            ShowMessage(u"Failed to get script engine dispatch, error: 0x" +
                        HexText(result, false));
        } else {
            // GetIDsOfNames takes names that are not const, hence a string of its own instead of a
            // literal.
            std::u16string name = u"main";
            platform::OLECHAR* names[] = {name.data()};
            platform::DISPID id = 0;
            // A script without a main() is complete once its global code has run; that is not an
            // error.
            if (global->GetIDsOfNames(platform::IID_NULL, names, 1, platform::LOCALE_USER_DEFAULT,
                                      &id) == platform::S_OK) {
                platform::DISPPARAMS none{nullptr, nullptr, 0, 0};
                result =
                    global->Invoke(id, platform::IID_NULL, platform::LOCALE_USER_DEFAULT,
                                   platform::DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
                // A syntax error gets no box here, since the engine reports it to the site, whose
                // OnScriptError shows it with its line.
                if (result != platform::S_OK && result != platform::OLESCRIPT_E_SYNTAX) {
                    ShowMessage(u"Script error: subroutine \"main()\" failed: 0x" +
                                HexText(result, false));
                }
            }
            global->Release();
        }
    } else if (result != platform::OLESCRIPT_E_SYNTAX) {
        ShowMessage(u"Error parsing script text, error: 0x" + HexText(result, false));
    }
    // The engine is kept, with its persistent item, for a further run.
    engine_->SetScriptState(platform::SCRIPTSTATE_UNINITIALIZED);
}

// Takes the pointers out under the lock and closes the engine outside it, so Interrupt can no
// longer reach the engine and never waits for Close. Calling it without an engine does no harm.
void ScriptThread::ReleaseEngine() {
    platform::IActiveScript* engine = nullptr;
    platform::IActiveScriptParse* parser = nullptr;
    {
        std::lock_guard<std::mutex> lock(engineMutex_);
        std::swap(engine, engine_);
        std::swap(parser, parser_);
    }
    lastLanguage_.clear();
    if (engine != nullptr) {
        engine->Close();
        parser->Release();
        engine->Release();
    }
}

void ScriptThread::ShowEngineFailure(platform::HRESULT result) {
    YReportMessageParams report(kEngineFailure);
    report.AddInsert(HexText(result, false).c_str());
    ShowReport(report);
}

void ScriptThread::OnRunEnded() {
    // Comes before the notice, so whoever reacts to the end finds the script no longer running.
    running_.store(false);
    if (ScriptThreadSink* sink = sessionSink_.load()) {
        sink->PostScriptEnded();
    }
}

// Sends one request to the session that holds the script and waits for its answer on this thread.
// Yields S_OK with a reply that is not null, the error's code if the session answered with an
// error or could not be reached, or E_FAIL if the thread is to end.
platform::HRESULT ScriptThread::Call(int code, std::unique_ptr<ScriptRequest> request,
                                     std::unique_ptr<ScriptReply>& reply) {
    ScriptThreadSink* sink = sessionSink_.load();
    const platform::UINT message =
        IsBlockingRequest(code) ? kScriptBlockingRequest : kScriptImmediateRequest;
    if (sink == nullptr || !sink->Submit(message, code, std::move(request))) {
        // The session cannot be reached: the script hears so instead of waiting.
        return RaiseScriptError(*MakeScriptError(static_cast<platform::DWORD>(platform::E_FAIL)));
    }
    Answer answer;
    if (WaitForReply(answer)) {
        // A success without data becomes an empty reply, so callers need not test for null.
        reply = answer.reply != nullptr ? std::move(answer.reply) : std::make_unique<ScriptReply>();
        return platform::S_OK;
    }
    // No error after a failed wait means that the thread received its quit.
    if (answer.error != nullptr) {
        return RaiseScriptError(*answer.error);
    }
    return platform::E_FAIL;
}

platform::HRESULT ScriptThread::Sleep(platform::LONG milliseconds) {
    // Zero and negative times are refused; cast to unsigned below, -1 would become a wait of
    // weeks.
    if (milliseconds < 1) {
        RaiseError(
            *MakeScriptError(kScriptErrorCallFailed,
                             {u"Ondrel.Sleep", u"parameter must be at least 1 millisecond"}));
        return platform::E_FAIL;
    }
    // Without a window the system chooses the timer's id and posts WM_TIMER to the thread itself,
    // which is what WaitForReply looks for.
    const platform::UINT_PTR timer =
        platform::SetTimer(nullptr, 0, static_cast<platform::UINT>(milliseconds), nullptr);
    if (timer == 0) {
        RaiseError(*MakeScriptError(kScriptErrorTimerFailed,
                                    {u"Ondrel.Sleep", u"failed to create a timer"}));
        return platform::E_FAIL;
    }
    Answer answer;
    const bool slept = WaitForReply(answer, timer);
    // Needed on both outcomes, because the timer repeats until it is killed.
    platform::KillTimer(nullptr, timer);
    if (slept) {
        return platform::S_OK;
    }
    return answer.error != nullptr ? RaiseScriptError(*answer.error) : platform::E_FAIL;
}

// Waits for the oldest answer or, if one is given, the timer, and meanwhile keeps the thread's
// messages moving. True means a reply or the tick, false an error or the quit; only the error
// fills answer.error.
bool ScriptThread::WaitForReply(Answer& answer, platform::UINT_PTR timer) {
    platform::MSG message{};
    for (;;) {
        {
            // The mail is looked at before sleeping, since an answer may have arrived before the
            // wait began. The lock ends before GetMessageW, or nobody could deliver.
            std::lock_guard<std::mutex> lock(mailMutex_);
            if (!answers_.empty()) {
                answer = std::move(answers_.front());
                answers_.pop_front();
                return answer.error == nullptr;
            }
        }
        const platform::BOOL got = platform::GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The thread is to end: its loop hears the quit too.
            platform::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        // The id is compared so that a tick of some other timer does not end this wait.
        if (timer != 0 && message.message == platform::WM_TIMER && message.hwnd == nullptr &&
            message.wParam == timer) {
            return true;
        }
        if (message.hwnd != nullptr) {
            platform::DispatchMessageW(&message);
        } else if (message.message == kScriptRunMessage) {
            // A script cannot start while another waits: the order is dropped.
            std::lock_guard<std::mutex> lock(mailMutex_);
            if (!runs_.empty()) {
                runs_.pop_front();
            }
        }
    }
}

// For errors that arise on the script thread itself: they do not pass through PostError, so the
// last error is recorded here.
platform::HRESULT ScriptThread::RaiseError(const ScriptException& error) {
    {
        std::lock_guard<std::mutex> lock(errorMutex_);
        lastError_ = {error.code, error.text};
    }
    return RaiseScriptError(error);
}

platform::HWND ScriptThread::GetSessionFrameWindow() {
    ScriptThreadSink* sink = sessionSink_.load();
    if (sink == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<platform::HWND>(
        sink->SendNotification(kScriptFrameWindowMessage, 0, 0));
}

// Looks every 100 milliseconds whether the window accepts input again, waiting through
// WaitForReply so that an interrupt still gets in. False with S_OK in result means that the window
// is gone; false with a failure means that the script was interrupted or the thread is to end.
bool ScriptThread::WaitUntilEnabled(platform::HWND window, platform::HRESULT& result) {
    result = platform::S_OK;
    while (platform::IsWindow(window) && !platform::IsWindowEnabled(window)) {
        const platform::UINT_PTR timer = platform::SetTimer(nullptr, 0, 100, nullptr);
        Answer answer;
        const bool ticked = WaitForReply(answer, timer);
        platform::KillTimer(nullptr, timer);
        if (!ticked) {
            result = answer.error != nullptr ? RaiseScriptError(*answer.error) : platform::E_FAIL;
            return false;
        }
    }
    return platform::IsWindow(window) != 0;
}

// Leaves source and description as the calling thread's error info, where the engine finds them
// when the member returns a failure; it must therefore run on the script thread. If the info
// cannot be made, the returned code still tells of the error.
platform::HRESULT ScriptThread::RaiseScriptError(const ScriptException& error) {
    platform::ICreateErrorInfo* create = nullptr;
    if (platform::CreateErrorInfo(&create) == platform::S_OK) {
        create->SetGUID(IID_IApplication);
        create->SetSource(kErrorSource);
        create->SetDescription(error.text.c_str());
        platform::IErrorInfo* info = nullptr;
        if (create->QueryInterface(platform::IID_IErrorInfo, reinterpret_cast<void**>(&info)) ==
            platform::S_OK) {
            platform::SetErrorInfo(0, info);
            // SetErrorInfo holds a reference of its own, so this one is given up.
            info->Release();
        }
        create->Release();
    }
    return static_cast<platform::HRESULT>(error.code);
}

// Blocks the calling thread until the box is closed, so no mutex that another thread needs may be
// held here. Init calls it on its caller's thread, the run's steps on the script thread.
void ScriptThread::ShowMessage(const std::u16string& text) {
    platform::MessageBoxW(frameWindow_, text.c_str(), kMessageCaption, platform::MB_OK);
}

void ScriptThread::ShowReport(const IReportMessageParams& report) {
    ShowMessage(report.GetText());
}
