// SimpleScript: a session's logon list, run without a script engine. It is built from the
// session's "Send Initial Carriage Return" and "Login Script V2" (expect/send pairs): wait
// until the host has sent a text, send the reply with a CR, pair after pair. The session
// hands it the received bytes before the interpreter sees them (OnDataArrived) and runs it
// after each receive pass (Run); a list that finished is deleted by the session.
//
// An expect reads the received bytes one by one (their high bit cleared with "Strip 8th
// Bit") and keeps its partial match across passes, so a text split between two blocks is
// found. A byte that breaks a partial match is tried again as part of a new one, so that
// "login:" is found in "llogin:". Sends go through the session's send strings, which turn
// the escapes (the "\r" every reply ends with) into characters.
//
// Everything runs on the session's window thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "linkdesk/config/expect_send.h"
#include "terminal/session/send/byte_queue.h"

class SimpleScript {
public:
    // The received bytes an expect has not read yet: the newest are kept when more arrive.
    static constexpr std::int32_t kQueueBytes = 8192;

    // Where a send goes (the session's escape-aware send strings).
    class ISender {
    public:
        virtual ~ISender() = default;
        // `hidden`: the text is a secret (a password the list hides): it is not recorded.
        virtual void SendString(std::u16string_view text, bool hidden) = 0;
    };

    // The statements of the list: the initial CR when asked, then each pair's expect and
    // its send followed by "\r".
    SimpleScript(ISender& sender, const ExpectSendList& items, bool sendInitialCr,
                 bool strip8thBit);

    // Bytes received since the last call (each byte once).
    void OnDataArrived(std::span<const std::uint8_t> bytes);
    // Runs statements until one waits or the list ends.
    void Run();
    bool IsFinished() const { return position_ >= statements_.size(); }

private:
    struct Statement {
        bool expect = false;
        std::u16string text;
        std::size_t matched = 0;  // an expect's characters matched so far
        bool hidden = false;      // a send the list hides
    };

    // Executes the statement at the position; true when the position moved on.
    bool Execute(Statement& statement);
    bool Expect(Statement& statement);

    ISender& sender_;
    bool strip8thBit_;
    ByteQueue queue_{kQueueBytes};
    std::vector<Statement> statements_;
    std::size_t position_ = 0;
    bool running_ = false;
};
