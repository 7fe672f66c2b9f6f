// The default operations of a pending script command.
#include "terminal/scripting/script_command.h"

namespace {

// The connection state "not connected" of the session interface.
constexpr int kScriptConnectionClosedState = 1;

}  // namespace

bool ScriptCommand::OnCharacterReceived(char16_t) {
    return false;
}

bool ScriptCommand::OnConnectionStateChanged(int state, std::u16string_view, platform::DWORD,
                                             platform::IUnknown*) {
    // The other states leave the command pending. CompleteWithError deletes this object, so
    // nothing but the constant return may follow it.
    if (state == kScriptConnectionClosedState) {
        CompleteWithError(kScriptErrorConnectionLost);
    }
    return true;
}

void ScriptCommand::CompleteWithReply(std::unique_ptr<ScriptReply> reply) {
    // The host is held in a local because the command, and host_ with it, is gone once
    // SetPendingCommand(nullptr) returns.
    IScriptCommandHost& host = host_;
    // Without a channel the reply is dropped, but the pending command is still cleared.
    if (IScriptThread* channel = host.GetScriptReplyChannel()) {
        channel->PostReply(std::move(reply));
    }
    host.SetPendingCommand(nullptr);
}

void ScriptCommand::CompleteWithError(platform::DWORD code) {
    IScriptCommandHost& host = host_;
    if (IScriptThread* channel = host.GetScriptReplyChannel()) {
        channel->PostError(MakeScriptError(code));
    }
    host.SetPendingCommand(nullptr);
}
