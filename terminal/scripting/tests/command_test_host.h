// A session as a pending script command sees it, for the commands' tests: one pending
// command, a cursor and a connection the test sets, and a reply channel that keeps what is
// posted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminal/scripting/script_command.h"

class CommandTestHost : public IScriptCommandHost, public IScriptThread {
public:
    IScriptThread* GetScriptReplyChannel() override { return this; }
    void SetPendingCommand(std::unique_ptr<ScriptCommand> command) override {
        pending = std::move(command);
    }
    void GetCursorPosition(int& row, int& column) override {
        row = cursorRow;
        column = cursorColumn;
    }
    bool CanSendNow(int) override { return canSend; }
    bool SendPaced(std::u16string_view text) override {
        sent.emplace_back(text);
        // A session whose connection ends while it writes tells the pending command at once.
        if (closesWhileSending && pending != nullptr) {
            pending->OnConnectionStateChanged(kClosedState, u"", 0, nullptr);
        }
        return sendSucceeds;
    }
    void PostReply(std::unique_ptr<ScriptReply> reply) override {
        replies.push_back(std::move(reply));
    }
    void PostError(std::unique_ptr<ScriptException> error) override {
        errors.push_back(std::move(error));
    }

    std::unique_ptr<ScriptCommand> pending;
    int cursorRow = 0;
    int cursorColumn = 0;
    bool canSend = true;
    bool sendSucceeds = true;
    bool closesWhileSending = false;
    static constexpr int kClosedState = 1;
    std::vector<std::u16string> sent;
    std::vector<std::unique_ptr<ScriptReply>> replies;
    std::vector<std::unique_ptr<ScriptException>> errors;
};
