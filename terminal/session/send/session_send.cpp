// The send road of a session: its parts joined, the running paced sender and the paced
// sends of scripts.
#include "terminal/session/send/session_send.h"

#include "terminal/session/connection/term_stream.h"
#include "terminal/session/send/send_string_escapes.h"

// Joins the parts of the send road and gets text out at a set pace in two ways. SendTextPaced
// loops in place until its text is out or a wait ends it, while the Start functions hand a sender
// to StartPacedSend and return after its first chunk. An AdvancePaste call then sends at most one
// more chunk, with pacedSender_ as the mark that a paste runs. Member order matters at
// construction: the strings and the keys are built from path_, and the strings also from the
// chosen sources.
SessionSend::SessionSend(ISendSession& session, const SendRoles& roles, ISendStringSources* sources)
    : session_(session),
      ownSources_(sources == nullptr ? std::make_unique<MachineSendStringSources>(session)
                                     : nullptr),
      path_(session),
      strings_(*this, session, path_, sources != nullptr ? *sources : *ownSources_),
      keys_(*this, session, roles, path_) {}

SessionSend::~SessionSend() {
    StopPacedSender();
}

void SessionSend::CancelSending() {
    if (session_.GetSendSettings().sftpTab) {
        path_.SendBytes("\x03", 1);
        return;
    }
    session_.CancelTransfer();
    StopPacedSender();
}

int SessionSend::SendTextPaced(std::u16string_view text, bool dropLineFeeds, bool evenIfLocked) {
    int total = static_cast<int>(text.size());
    // With no connection the full length comes back as if sent, counting even line feeds that
    // would be dropped.
    if (!session_.TakeConnection().IsValid()) {
        return total;
    }
    SendSettings settings = session_.GetSendSettings();
    std::size_t chunkSize = settings.characterSendDelay > 0 ? 1 : PacedTextSender::kChunkSize;
    int answer = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        std::u16string chunk;
        bool endsWithReturn = false;
        // With 80 characters to a chunk and line feeds dropped, "ab\r\ncd" goes out as "ab\r" and
        // "cd", and the answer is 3 + 2 = 5 for 6 characters given.
        while (position < text.size() && chunk.size() < chunkSize) {
            char16_t ch = text[position++];
            if (ch == u'\n' && dropLineFeeds) {
                continue;
            }
            chunk += ch;
            if (ch == u'\r') {
                endsWithReturn = true;
                break;
            }
        }
        // Empty when just dropped line feeds were left, as after the CR of "a\r\n"; the delay and
        // the wait below still run.
        if (!chunk.empty()) {
            int size = static_cast<int>(chunk.size());
            // A chunk the session cannot queue now waits for the connection and goes again.
            for (;;) {
                // An answer other than the full size sends the whole chunk again, from its first
                // character.
                int sent = evenIfLocked ? path_.SendTextEvenIfLocked(chunk.data(), size)
                                        : path_.SendText(chunk.data(), size);
                if (sent == size) {
                    answer += sent;
                    break;
                }
                if (int ended = 0; session_.WaitForSession(ended)) {
                    return ended;
                }
            }
        }
        if (settings.characterSendDelay > 0) {
            session_.Sleep(settings.characterSendDelay);
        }
        if (int ended = 0; session_.WaitForSession(ended)) {
            return ended;
        }
        if (endsWithReturn && settings.lineSendDelay > 0) {
            session_.Sleep(settings.lineSendDelay);
        }
    }
    return answer;
}

void SessionSend::StartConfiguredPacedSend(std::unique_ptr<PacedTextSender> sender,
                                           std::string_view linePrefix) {
    if (sender == nullptr) {
        return;
    }
    SendSettings settings = session_.GetSendSettings();
    // The settings must be in place before StartPacedSend, which sends the first chunk at once.
    sender->SetSendLineFeeds(session_.IsNewlineMode());
    sender->SetDelays(settings.characterSendDelay, settings.lineSendDelay);
    sender->SetText(linePrefix);
    StartPacedSend(std::move(sender));
}

void SessionSend::StartClipboardPaste(ClipboardBuffer& clipboard, std::string_view linePrefix) {
    StartConfiguredPacedSend(std::make_unique<PacedTextSender>(GetPacedSendHost(), &clipboard),
                             linePrefix);
}

void SessionSend::StartTextPacedSend(std::u16string_view text) {
    StartConfiguredPacedSend(PacedTextSender::PacedTextSenderFromText(GetPacedSendHost(), text),
                             "");
}

void SessionSend::StartPacedSend(std::unique_ptr<PacedTextSender> sender) {
    if (sender == nullptr || pacedSender_ != nullptr) {
        return;  // one paste at a time: the new one ends here
    }
    // Sent before the sender is stored, so a text that this one chunk finishes never makes
    // IsPasting true.
    sender->SendNextChunk();
    if (!sender->IsFinished()) {
        pacedSender_ = std::move(sender);
    }
}

bool SessionSend::AdvancePaste() {
    if (pacedSender_ == nullptr) {
        return false;
    }
    YUnknownPointer<TermStream> connection = session_.TakeConnection();
    if (!connection.IsValid() || !connection->CanSend()) {
        return true;
    }
    connection = nullptr;
    // Queued bytes go first; the paste waits while they cannot.
    path_.FlushSendBuffer();
    if (path_.GetQueuedByteCount() > 0) {
        return true;
    }
    pacedSender_->SendNextChunk();
    if (!pacedSender_->IsFinished()) {
        return true;
    }
    // The old sender goes first because StartPacedSend refuses a new one while it is held; if the
    // string starts another paste, IsPasting reports that.
    pacedSender_.reset();
    strings_.SendString(u"");
    return IsPasting();
}

void SessionSend::StopPacedSender() {
    pacedSender_.reset();
}
