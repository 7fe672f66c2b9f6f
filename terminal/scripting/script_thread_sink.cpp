// The session's end of the script protocol: the mailbox of requests and the dispatchers.
#include "terminal/scripting/script_thread_sink.h"

#include <utility>

#include "platform/errors.h"

namespace {

// A blocking code the session does not know: the script is told instead of left waiting.
constexpr platform::DWORD kUnknownRequestError = static_cast<platform::DWORD>(platform::E_NOTIMPL);

}  // namespace

// Destroy is called here and not left to the base destructor, because by then the mailbox, its
// lock and this class's OnNotify would already be gone.
ScriptThreadSink::~ScriptThreadSink() {
    Destroy();
}

bool ScriptThreadSink::Submit(platform::UINT message, int code,
                              std::unique_ptr<ScriptRequest> request) {
    auto entry = std::make_unique<Entry>();
    entry->message = message;
    entry->code = code;
    entry->request = std::move(request);
    // The lock is held over both the push and the post. OnNotify therefore can't look into the
    // mailbox before the outcome is known, and pop_back on failure removes this very record, not
    // one that another thread added in between.
    std::lock_guard<std::mutex> lock(mutex_);
    mailbox_.push_back(std::move(entry));
    if (!PostNotification(message, static_cast<platform::WPARAM>(code), 0)) {
        mailbox_.pop_back();
        return false;
    }
    return true;
}

void ScriptThreadSink::PostScriptEnded() {
    // The 1 is the value OnNotify checks for; an ended message with another wParam is ignored.
    PostNotification(kScriptEndedMessage, 1, 0);
}

platform::LRESULT ScriptThreadSink::OnNotify(platform::UINT message, platform::WPARAM wParam,
                                             platform::LPARAM) {
    if (message == kScriptImmediateRequest || message == kScriptBlockingRequest) {
        std::unique_ptr<Entry> entry;
        {
            // The lock covers just the removal. Dispatch runs the session's handler, and a Submit
            // from another thread must not have to wait for that.
            std::lock_guard<std::mutex> lock(mutex_);
            if (mailbox_.empty()) {
                return 0;
            }
            // Records leave in the order they came. The message only says that one is waiting;
            // Dispatch goes by the kind stored in the record.
            entry = std::move(mailbox_.front());
            mailbox_.pop_front();
        }
        Dispatch(std::move(entry));
    } else if (message == kScriptEndedMessage && wParam == 1) {
        handler_.OnScriptEnded();
    } else if (message == kScriptFrameWindowMessage) {
        return reinterpret_cast<platform::LRESULT>(handler_.GetFrameWindow());
    }
    return 0;
}

void ScriptThreadSink::ReplayFrozenRequest() {
    if (frozen_ != nullptr) {
        // The move empties frozen_ before the handler runs, so a handler that freezes the request
        // again can put it back into the same slot.
        Dispatch(std::move(frozen_));
    }
}

void ScriptThreadSink::Dispatch(std::unique_ptr<Entry> entry) {
    if (entry->message == kScriptImmediateRequest) {
        DispatchImmediate(std::move(entry));
    } else {
        DispatchBlocking(std::move(entry));
    }
}

void ScriptThreadSink::DispatchImmediate(std::unique_ptr<Entry> entry) {
    auto reply = std::make_unique<ScriptReply>();
    reply->type = ReplyTypeOf(entry->code);
    // A code that is not an immediate request skips the handler, and its unfilled reply is still
    // posted below so that the script's wait ends.
    if (IsImmediateRequest(entry->code)) {
        ScriptOutcome outcome = handler_.HandleImmediate(entry->code, entry->request.get(), *reply);
        if (outcome.kind == ScriptOutcome::kFreeze) {
            // The record moves into frozen_ whole, with its request. The reply prepared above is
            // dropped, and a replay builds a new one.
            frozen_ = std::move(entry);
            return;
        }
        if (outcome.kind == ScriptOutcome::kError) {
            PostError(std::move(outcome.error));
            return;
        }
    }
    // The channel is asked for after the handler has run, so the answer goes to the thread the
    // session holds now; with none, the reply is freed.
    if (IScriptThread* channel = handler_.GetScriptReplyChannel()) {
        channel->PostReply(std::move(reply));
    }
}

void ScriptThreadSink::DispatchBlocking(std::unique_ptr<Entry> entry) {
    if (!IsBlockingRequest(entry->code)) {
        PostError(MakeScriptError(kUnknownRequestError));
        return;
    }
    // The handler gets a plain pointer because the record keeps the request, which a freeze needs.
    // Unless it is frozen, the request is freed when this method returns, so a pending command
    // must take what it needs from it during the call.
    ScriptOutcome outcome = handler_.HandleBlocking(entry->code, entry->request.get());
    if (outcome.kind == ScriptOutcome::kFreeze) {
        frozen_ = std::move(entry);
    } else if (outcome.kind == ScriptOutcome::kError) {
        // For kDone nothing is posted here: the handler has answered already or has set a command
        // that will. A reply from this place would be a second answer to one request.
        PostError(std::move(outcome.error));
    }
}

void ScriptThreadSink::PostError(std::unique_ptr<ScriptException> error) {
    if (IScriptThread* channel = handler_.GetScriptReplyChannel()) {
        channel->PostError(std::move(error));
    }
}

int ScriptThreadSink::ReplyTypeOf(int code) {
    switch (code) {
        case kRequestGetActivePrinter:
        case kRequestVersion:
        case kRequestGetLastErrorMessage:
        case kRequestDownloadFolder:
        case kRequestGetArg:
        case kRequestGetWindowCaption:
        case kRequestPrompt:
        case kRequestLocalAddress:
        case kRequestGetLogFileName:
        case kRequestRemoteAddress:
        case kRequestSessionPath:
        case kRequestSelection:
        case kRequestGet:
        case kRequestGet2:
        case kRequestGetTabCaption:
        case kRequestGetClipboardText:
            return ScriptReply::kString;
        case kRequestTabIndex:
        case kRequestGetTabCount:
        case kRequestGetLastError:
        case kRequestArgumentCount:
        case kRequestWindowState:
        case kRequestMessageBox:
        case kRequestRemotePort:
        case kRequestCurrentColumn:
        case kRequestCurrentRow:
        case kRequestColumns:
        case kRequestRows:
            return ScriptReply::kInteger;
        case kRequestGetZModemUploadAscii:
        case kRequestWindowActive:
        case kRequestConnected:
        case kRequestLogging:
        case kRequestGetSynchronous:
        case kRequestGetIgnoreEscape:
            return ScriptReply::kBoolean;
        case kRequestGetScriptTab:
        case kRequestGetTab:
        case kRequestSessionConfig:
            return ScriptReply::kSession;
        // Codes that carry no value back, and unknown ones, start as kNone. A new immediate
        // request that returns a value needs its own case above.
        default:
            return ScriptReply::kNone;
    }
}
