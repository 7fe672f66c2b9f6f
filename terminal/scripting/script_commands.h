// The kinds of pending script command (ScriptCommand): what each blocking script request
// waits for in its session and the reply it posts.
//
// - ScriptCommand_Send types its text once the connection can take all of it (Screen.Send).
// - ScriptCommand_WaitForCursor completes when the cursor leaves where it stood when the
//   command was made.
// - ScriptCommand_WaitForString and ScriptCommand_WaitForStrings watch the received
//   characters through a match buffer (ScriptCommand_WaitForStringBase) that keeps only
//   what may still begin a match, so a target split across two receive passes is found.
//   WaitForStrings answers the 1-based index of the earliest match in the received text
//   (at one position, the string earlier in the list), and with the read flag also the text
//   received before the match (Screen.ReadString).
// - ScriptCommand_WaitForKey completes at the next key the user presses.
// - ScriptCommand_Connect completes when the connection is made (or, when it does not wait
//   for the full connection, already when it is being set up) with the session that
//   connected, and fails when the connection fails; ScriptCommand_Disconnect completes at
//   the next change of the connection's state.
// The four waits let received data flow while they wait; the others hold it back.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/scripting/script_command.h"

class ScriptCommand_Send final : public ScriptCommand {
public:
    ScriptCommand_Send(IScriptCommandHost& host, std::u16string text)
        : ScriptCommand(host), text_(std::move(text)) {}
    // Sends when the connection can take the whole text; a text that cannot be typed ends
    // the request with 0xE11D0006 (connection lost) rather than leaving the script waiting.
    void OnReadyToSend() override;

private:
    std::u16string text_;
    bool sent_ = false;
    // Lives as long as the command: whether it was completed during its own send.
    std::shared_ptr<const bool> pending_ = std::make_shared<const bool>(true);
};

class ScriptCommand_WaitForCursor final : public ScriptCommand {
public:
    explicit ScriptCommand_WaitForCursor(IScriptCommandHost& host);
    bool LetsDataFlow() override { return true; }
    void OnCursorMoved() override;

private:
    int startRow_ = 0;
    int startColumn_ = 0;
};

class ScriptCommand_WaitForStringBase : public ScriptCommand {
public:
    bool LetsDataFlow() override { return true; }

    // Looks for `target` in the match buffer: true with its start, or false with the first
    // position from which the buffer may still grow into a match (the buffer's length when
    // none). Exact comparison; an empty target is found at 0 once the buffer holds anything.
    bool Find(std::u16string_view target, std::size_t& position) const;
    // Drops the first `position` characters of the buffer.
    void Trim(std::size_t position);

protected:
    explicit ScriptCommand_WaitForStringBase(IScriptCommandHost& host) : ScriptCommand(host) {}

    std::u16string buffer_;
};

class ScriptCommand_WaitForString final : public ScriptCommand_WaitForStringBase {
public:
    ScriptCommand_WaitForString(IScriptCommandHost& host, std::u16string target)
        : ScriptCommand_WaitForStringBase(host), target_(std::move(target)) {}
    bool OnCharacterReceived(char16_t ch) override;

private:
    std::u16string target_;
};

class ScriptCommand_WaitForStrings final : public ScriptCommand_WaitForStringBase {
public:
    ScriptCommand_WaitForStrings(IScriptCommandHost& host, std::vector<std::u16string> strings,
                                 bool read)
        : ScriptCommand_WaitForStringBase(host), strings_(std::move(strings)), read_(read) {}
    bool OnCharacterReceived(char16_t ch) override;

private:
    std::vector<std::u16string> strings_;
    bool read_;
    std::u16string readResult_;
};

class ScriptCommand_WaitForKey final : public ScriptCommand {
public:
    explicit ScriptCommand_WaitForKey(IScriptCommandHost& host) : ScriptCommand(host) {}
    bool LetsDataFlow() override { return true; }
    void OnKeyPressed() override;
};

class ScriptCommand_Connect final : public ScriptCommand {
public:
    ScriptCommand_Connect(IScriptCommandHost& host, bool waitForFullConnection)
        : ScriptCommand(host), waitForFullConnection_(waitForFullConnection) {}
    bool OnConnectionStateChanged(int state, std::u16string_view text, platform::DWORD report,
                                  platform::IUnknown* session) override;

private:
    bool waitForFullConnection_;
};

class ScriptCommand_Disconnect final : public ScriptCommand {
public:
    explicit ScriptCommand_Disconnect(IScriptCommandHost& host) : ScriptCommand(host) {}
    bool OnConnectionStateChanged(int state, std::u16string_view text, platform::DWORD report,
                                  platform::IUnknown* session) override;
};
