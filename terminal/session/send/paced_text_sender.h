// PacedTextSender: sends a long text to one session a piece at a time (a paste, Send ASCII
// of a file, the chat window's text), and SessionSendGuard, which keeps the session busy
// while a sender lives.
//
// The text is cut into chunks of at most 80 characters (1 with a character delay); a chunk
// never spans two lines. Each line end (LF, CR LF or a lone CR) goes out as CR, followed by
// LF when line feeds are sent, with the line it ends; a prefix goes before every line, and the
// sender sleeps after a chunk (the line delay after a line's last chunk, else the character delay).
// The session steps the sender whenever the connection can take more. A chunk that the session does
// not take whole is offered again from where it stopped, so a paste never loses text.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/counted_object.h"
#include "platform/types.h"
#include "terminal/session/send/send_session.h"

class ClipboardBuffer;
class YFile;

// Where a sender's chunks go: the session's send path.
class IPacedChunkSink {
public:
    virtual ~IPacedChunkSink() = default;
    // Sends a chunk even on a locked session; the number of characters taken.
    virtual int SendPacedChunk(std::u16string_view chunk) = 0;
};

// What a sender needs of its session: the send path for its chunks, and the session's busy
// count and the pause of its thread (ISendPacing, send_session.h).
struct PacedSendHost {
    IPacedChunkSink& chunks;
    ISendPacing& pacing;
};

// Raises the session's busy count for its lifetime.
class SessionSendGuard {
public:
    explicit SessionSendGuard(ISendPacing& pacing) : pacing_(pacing) { pacing_.BeginBusy(); }
    ~SessionSendGuard() { pacing_.EndBusy(); }
    SessionSendGuard(const SessionSendGuard&) = delete;
    SessionSendGuard& operator=(const SessionSendGuard&) = delete;

private:
    ISendPacing& pacing_;
};

class PacedTextSender {
public:
    static constexpr std::size_t kChunkSize = 80;

    // The clipboard's text (held, counted, until the sender ends).
    PacedTextSender(const PacedSendHost& host, ClipboardBuffer* clipboard);
    // A copy of a UTF-16 text, up to its first NUL.
    static std::unique_ptr<PacedTextSender> PacedTextSenderFromText(const PacedSendHost& host,
                                                                    std::u16string_view text);
    // The bytes of an open file, read whole from its current position (8-bit text in the
    // ANSI code page), up to its first NUL byte: Send ASCII stops there. Null when the
    // file cannot be read.
    static std::unique_ptr<PacedTextSender> PacedTextSenderFromFile(const PacedSendHost& host,
                                                                    YFile& file);
    ~PacedTextSender();
    PacedTextSender(const PacedTextSender&) = delete;
    PacedTextSender& operator=(const PacedTextSender&) = delete;

    void SetSendLineFeeds(bool send) { sendLineFeeds_ = send; }
    // The chunk size becomes 1 when the character delay is not 0, else 80.
    void SetDelays(platform::DWORD characterDelay, platform::DWORD lineDelay);
    // The line prefix (8-bit text in the ANSI code page).
    void SetText(std::string_view prefix);

    // Nothing is left to send.
    bool IsFinished() const;
    // Sends the next chunk (or the rest of one the session did not take whole), then
    // sleeps the line or character delay; a step with an empty chunk sends nothing and
    // does not sleep.
    void SendNextChunk();

    std::size_t GetChunkSize() const { return chunkSize_; }

private:
    PacedTextSender(const PacedSendHost& host, std::u16string text);

    // Builds the next chunk into pending_ and moves the position past it.
    void BuildChunk();

    const PacedSendHost host_;
    SessionSendGuard guard_;
    bool sendLineFeeds_ = false;
    platform::DWORD characterDelay_ = 0;
    platform::DWORD lineDelay_ = 0;
    std::u16string prefix_;
    // The clipboard buffer the text came from, held while the sender lives (null for a
    // text or a file).
    YUnknownPointer<ClipboardBuffer> clipboard_;
    // The text as UTF-16 (8-bit text converted once, as a whole, so that no multi-byte
    // character is split between chunks).
    std::u16string text_;
    std::size_t position_ = 0;
    std::size_t chunkSize_ = kChunkSize;
    bool atLineStart_ = true;
    // The part of the current chunk that the session has not taken yet: offered again by
    // the next step before anything else.
    std::u16string pending_;
};
