// TermStream: the connection object of a session, the contract between the program and
// the protocol plug-ins that make connections.
//
// A plug-in's connection factory makes one for a session (ITermSession) and hands it over
// with one reference. The session calls its operations; the connection calls the session
// back (term_session_interface.h) and delivers received bytes into the receive buffer
// (term_stream_buffer.h) that it owns.
//
// What a connection must do:
// - Threads. The session calls every operation on its user-interface thread, except that
//   Write, WriteDirect, CanSend and IsWriteBlocked may also come from other threads of the
//   program (a printer port's reader, a transfer): those four must be thread-safe. The
//   receive buffer is changed on the session's user-interface thread only: a connection
//   that reads on its own thread asks ITermSession::GetReceiveRoom, reads at most that
//   many bytes and hands them to the user-interface thread (through its notification sink)
//   to append. When the room is 0 it waits for kTermStreamConsumedNotice, which arrives on
//   the same thread through the notification sink (OnNotify), before it asks again.
// - States. After Connect answers true, the outcome arrives as
//   ITermSession::OnConnectionStateChanged calls on the session's user-interface thread:
//   kTermStateSettingUp (4) while the link is up but still being set up or
//   authenticated, kTermStateConnected (2) once it is fully usable, and
//   kTermStateNotConnected (1, with a text and a report saying why) when it fails or ends;
//   or OnConnectionClosed, after which the session reports state 1 itself. No other state
//   is reported: every state other than 2 and 4 makes the session release the connection.
// - Output. Write may accept fewer bytes than given (the caller keeps the rest). While
//   output is blocked CanSend answers false and IsWriteBlocked true; when writing becomes
//   possible again the connection calls ITermSession::OnReadyToSend and the observers
//   (ITermStreamSink::OnStreamReady).
// - Disconnect ends the connection promptly and stops the connection's threads; the
//   session has already dropped its pointer.
// - A connection whose OnNotify, OnTimer or observers use its own members calls
//   StopNotifications in its own destructor, before those members go.
#pragma once

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <string_view>

#include "foundation/array.h"
#include "foundation/counted_object.h"
#include "foundation/notification_sink.h"
#include "foundation/strings.h"
#include "platform/types.h"
#include "terminal/session/connection/term_stream_buffer.h"

class IPublicKeyAssistant;
class IEncodingTransformer;
class ITermSession;

// An observer of a connection's readiness to take output; called (possibly on the
// connection's own thread) when that readiness may have changed. Observers ask
// TermStream::CanSend again themselves.
class ITermStreamSink {
public:
    virtual void OnStreamReady() = 0;

protected:
    ~ITermStreamSink() = default;
};

class TermStream : public YUnknown<platform::IUnknown> {
public:
    // Makes the notification sink's window on the calling thread (the session's
    // user-interface thread, where factories run) and aims the buffer's notices at it.
    TermStream();
    TermStream(const TermStream&) = delete;
    TermStream& operator=(const TermStream&) = delete;
    ~TermStream() override;

    // A diagnostic line: the format with its %1, %2 ... inserts, at a level (1 an error).
    // The base does nothing.
    virtual void WriteDiagnostic(int level, const char16_t* format,
                                 std::initializer_list<const char16_t*> inserts);
    // Closes the connection.
    virtual void Disconnect() = 0;
    // Starts connecting; false when it cannot start (the session then reports state 1).
    virtual bool Connect() = 0;
    // Writes output as the session's direct send does; the count accepted. The base calls
    // Write.
    virtual int WriteDirect(const char* bytes, int count);
    // Writes output; the count accepted, possibly fewer than given. Thread-safe.
    virtual int Write(const char* bytes, int count) = 0;
    // A key press offered before the session handles it; true when the connection took
    // it. The base takes none.
    virtual bool OfferKey(platform::UINT virtualKey, platform::UINT repeatCount,
                          platform::UINT keyFlags);
    // The terminal's size changed. The base ignores it.
    virtual void SetSize(int rows, int columns);
    // The ends of the connection; the base gives an empty address and port 0.
    virtual void GetLocalAddress(YUnicodeString& address, int& port);
    virtual void GetRemoteAddress(YUnicodeString& address, int& port);
    // Protocol signals of the key functions; the base does nothing.
    virtual void AbortOutput();
    virtual void AreYouThere();
    virtual void InterruptProcess();
    virtual void Synch();
    virtual void SendBreak();
    virtual void FlushAgent();
    virtual void FlushOutput();
    virtual void SendKeepAlive();
    // The transfer mode that the file transfers set (1 while one runs); the base keeps it.
    virtual int GetTransferMode();
    virtual void SetTransferMode(int mode);
    // True when the connection cannot take `count` bytes now. Thread-safe.
    virtual bool IsWriteBlocked(int count) = 0;
    // True when the connection can take more output now. Thread-safe.
    virtual bool CanSend() = 0;
    // The session's settings changed while connected; the base ignores it.
    virtual void OnSettingsChanged();
    // A host command that the emulator does not carry out itself; the base ignores it.
    virtual void HostCommand(std::string_view command);
    // The connection's own command; the base does nothing.
    virtual void RunConnectionCommand();
    // A second connection object on the same connection for another session, with one
    // reference the session takes over; null (the base) when there is none.
    virtual TermStream* OpenChannel(ITermSession* session);
    // The connection's public-key assistant (public_key_assistant.h), or null (the base).
    virtual IPublicKeyAssistant* GetPublicKeyAssistant();
    // Whether OpenChannel can succeed now; the base answers false.
    virtual bool CanOpenChannel();
    // Whether the connection is encrypted; the base answers false.
    virtual bool IsSecure();
    // The session's transformer, for the connection's own text; it stays the session's
    // and valid until the next SetTransformer or until the session releases the
    // connection. The base keeps it (GetTransformer).
    virtual void SetTransformer(IEncodingTransformer* transformer);

    TermStreamBuffer& GetBuffer() { return buffer_; }
    YNotificationSink& GetNotificationSink() { return notificationSink_; }
    // Hands the notification sink to another thread (a session that moves to another
    // window's thread; see YNotificationSink::MoveToThread).
    bool MoveNotificationsToThread(platform::DWORD threadId) {
        return notificationSink_.MoveToThread(threadId);
    }

    // Stores the observer in the first empty slot of the list, else appends it.
    void AddSink(ITermStreamSink* sink);
    // Empties the first slot that holds the observer; the list never shrinks.
    void RemoveSink(ITermStreamSink* sink);

protected:
    // What the connection does with messages from WM_USER up posted to its notification
    // sink (kTermStreamConsumedNotice among them) and with its timers, on the sink's
    // thread. The base answers 0 and ignores timers.
    virtual platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);
    virtual void OnTimer(platform::UINT_PTR id);
    // Calls every observer in the list, from any thread. Observers are called under the
    // list's lock, so once RemoveSink returns the observer is not called again; an
    // observer must not add or remove observers from OnStreamReady.
    void NotifySinks();
    // Destroys the notification sink's window, so no OnNotify or OnTimer runs afterwards.
    void StopNotifications() { notificationSink_.Destroy(); }
    IEncodingTransformer* GetTransformer() const { return transformer_; }

private:
    class StreamNotificationSink : public YNotificationSink {
    public:
        explicit StreamNotificationSink(TermStream& stream) : stream_(stream) {}
        ~StreamNotificationSink() override { Destroy(); }
        platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam) override {
            return stream_.OnNotify(message, wParam, lParam);
        }
        platform::LRESULT OnTimer(platform::UINT_PTR id) override {
            stream_.OnTimer(id);
            return 0;
        }

    private:
        TermStream& stream_;
    };

    StreamNotificationSink notificationSink_{*this};
    TermStreamBuffer buffer_;
    YArray<ITermStreamSink*> sinks_;
    std::mutex sinksMutex_;  // guards sinks_ and every observer call
    std::atomic<int> transferMode_{0};
    IEncodingTransformer* transformer_ = nullptr;
};
