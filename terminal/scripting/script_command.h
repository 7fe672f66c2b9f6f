// ScriptCommand: a blocking script request that waits in its session for an event (a key,
// received text, the cursor moving, room to send, a connection state).
//
// A session holds at most one pending command and calls it on its own thread as the
// events happen. The base answers each event with its default; the kinds of command
// override the events they wait for. A command that completes posts its reply through
// the session's reply channel and then clears the session's pending command, which
// deletes it: it must touch none of its members after Complete.
#pragma once

#include <memory>
#include <string_view>

#include "platform/types.h"
#include "platform/unknown.h"
#include "terminal/scripting/script_reply.h"

class ScriptCommand;

// What a pending command needs of the session that holds it.
class IScriptCommandHost {
public:
    virtual ~IScriptCommandHost() = default;
    // The reply channel of the script the session answers; null when none.
    virtual IScriptThread* GetScriptReplyChannel() = 0;
    // Replaces the pending command (null clears it); the previous one is deleted.
    virtual void SetPendingCommand(std::unique_ptr<ScriptCommand> command) = 0;
    // The cursor of the session's screen (from 0).
    virtual void GetCursorPosition(int& row, int& column) = 0;
    // True when the connection can take `count` more characters now.
    virtual bool CanSendNow(int count) = 0;
    // Types the text into the connection with the session's pacing (pieces of up to 80
    // characters, or 1 with a character delay, each piece ending at CR); false when it
    // could not be sent.
    virtual bool SendPaced(std::u16string_view text) = 0;
};

class ScriptCommand {
public:
    explicit ScriptCommand(IScriptCommandHost& host) : host_(host) {}
    virtual ~ScriptCommand() = default;
    ScriptCommand(const ScriptCommand&) = delete;
    ScriptCommand& operator=(const ScriptCommand&) = delete;

    // A key was pressed in the session. Default: nothing.
    virtual void OnKeyPressed() {}
    // A character was received; true lets the session go on with the next one. Default:
    // false.
    virtual bool OnCharacterReceived(char16_t character);
    // True when received data goes on to the emulator while the command waits. Default:
    // false (the data waits).
    virtual bool LetsDataFlow() { return false; }
    // The receive pass ended: the cursor may have moved. Default: nothing.
    virtual void OnCursorMoved() {}
    // The connection can take more output. Default: nothing.
    virtual void OnReadyToSend() {}
    // The connection's state changed (session: the session that changed). Default: state 1
    // (not connected) ends the wait with the error 0xE11D0006 (connection lost); returns true.
    virtual bool OnConnectionStateChanged(int state, std::u16string_view text,
                                          platform::DWORD report, platform::IUnknown* session);

protected:
    IScriptCommandHost& Host() { return host_; }
    // Posts the reply, or the error, and clears the session's pending command (deleting
    // this command: return at once).
    void CompleteWithReply(std::unique_ptr<ScriptReply> reply);
    void CompleteWithError(platform::DWORD code);

private:
    IScriptCommandHost& host_;
};
