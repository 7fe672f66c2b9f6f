// SessionSend: the send road of one session, which the session holds and forwards its key
// and send operations to, under the same names.
//
// It joins the send path (SendPath: transformer, bounded send queue, connection writes
// and local echo), the send strings with their escapes and timed pause (SendStringRunner),
// the key handling (KeyInput) and the session's one running paced sender. All of it runs
// on the session's window thread and reaches the session only through ISendSession.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "terminal/session/send/key_input.h"
#include "terminal/session/send/paced_text_sender.h"
#include "terminal/session/send/send_path.h"
#include "terminal/session/send/send_session.h"
#include "terminal/session/send/send_string_runner.h"

class ClipboardBuffer;
class ISendStringSources;

class SessionSend {
public:
    // The keys reach the session's reconnect countdown and auto print through `roles`.
    // `sources` answers the machine escapes (\a \c \i \l \m \u); null: the machine's own
    // names and addresses, with the session user from the session.
    SessionSend(ISendSession& session, const SendRoles& roles,
                ISendStringSources* sources = nullptr);
    ~SessionSend();
    SessionSend(const SessionSend&) = delete;
    SessionSend& operator=(const SessionSend&) = delete;

    // --- the parts: the keys (key_input.h, modifiers 0x200 Ctrl, 0x400 Shift, 0x800 Alt),
    // the send path (send_path.h) and the send strings (send_string_runner.h)
    KeyInput& Keys() { return keys_; }
    SendPath& GetSendPath() { return path_; }
    SendStringRunner& Strings() { return strings_; }

    // Ctrl+C while busy: 0x03 in an SFTP tab, else cancels a transfer and stops a paste.
    void CancelSending();

    // --- send strings (send_string_runner.h)
    void SendStringTyped(std::u16string_view text) {
        keys_.BeforeTypedSend();
        keys_.ScrollToBottomOnKeypress();
        strings_.SendString(text);
    }

    // --- paced sending
    // The scripting side's paced send: chunks of 80 characters (1 with a character delay),
    // a chunk ending at CR; the sum of the chunks' results, or the value a wait ended with.
    int SendTextPaced(std::u16string_view text, bool dropLineFeeds, bool evenIfLocked);
    // Configures a new sender the way every paste and Send ASCII does (line feeds sent in
    // newline mode, the session's delays, the prefix) and starts it (StartPacedSend).
    void StartConfiguredPacedSend(std::unique_ptr<PacedTextSender> sender,
                                  std::string_view linePrefix);
    // A paste of the clipboard's text (held by the sender), each line after the prefix
    // (8-bit text in the ANSI code page), configured as above.
    void StartClipboardPaste(ClipboardBuffer& clipboard, std::string_view linePrefix);
    // A paced send of a text (the chat window's, a host's), configured as above.
    void StartTextPacedSend(std::u16string_view text);
    // When a sender already runs, the new one is dropped; otherwise it sends its first
    // chunk at once and becomes the running one unless that chunk finished it.
    void StartPacedSend(std::unique_ptr<PacedTextSender> sender);
    // The session's idle work: when a sender runs and the connection can send, its next
    // chunk; a finished sender is deleted and the waiting send string goes on. True while
    // a sender still runs.
    bool AdvancePaste();
    bool IsPasting() const { return pacedSender_ != nullptr; }
    // A paste, a paced send, a transfer's progress or a reconnect countdown runs: typed
    // keys are held back.
    bool IsBusy() { return session_.GetBusyCount() > 0; }
    // Stops and deletes the running sender (close-down, Ctrl+C).
    void StopPacedSender();

    // What a new PacedTextSender for this session is made with.
    PacedSendHost GetPacedSendHost() { return {path_, session_}; }

private:
    ISendSession& session_;
    std::unique_ptr<ISendStringSources> ownSources_;
    SendPath path_;
    SendStringRunner strings_;
    KeyInput keys_;
    std::unique_ptr<PacedTextSender> pacedSender_;
};
