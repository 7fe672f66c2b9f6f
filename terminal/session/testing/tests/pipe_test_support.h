// The fixture of the pipe connection's tests: a recording session, a stream attached to
// it, and waits that pump the test thread's messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"
#include "terminal/session/testing/recording_term_session.h"

// Generous limits: the tests end as soon as what they wait for happens.
inline constexpr int kPipeTestWait = 10000;

class PipeStreamTest : public ::testing::Test {
protected:
    PipeStreamTest() : session_(new RecordingTermSession, true) {}
    ~PipeStreamTest() override {
        if (stream_.IsValid()) {
            stream_->Disconnect();
            PumpMessagesUntil([&] { return !stream_->IsReading() && stream_->HasReportedEnd(); },
                              kPipeTestWait);
            session_->AttachStream(nullptr);
        }
    }

    // Makes the stream (of the program's arguments or the script, and for a program where
    // it runs), attaches it to the session and connects it; true once state 2 arrived.
    template <class... Target>
    bool Open(Target... target) {
        stream_.Attach(new PipeTermStream(session_.Get(), std::move(target)...));
        session_->AttachStream(stream_.Get());
        if (!stream_->Connect()) {
            return false;
        }
        return PumpMessagesUntil([&] { return session_->GetLastState() == kTermStateConnected; },
                                 kPipeTestWait);
    }

    // Takes every unread byte of the buffer, as a session's pump would.
    std::string TakeReceived() {
        TermStreamBuffer& buffer = stream_->GetBuffer();
        std::string bytes(static_cast<std::size_t>(buffer.UnreadCount()), '\0');
        buffer.Read(bytes.data(), static_cast<int>(bytes.size()));
        return bytes;
    }

    // Pumps and takes received bytes until they hold `expected`; everything taken is kept in
    // received_.
    bool ReceiveUntil(const std::string& expected) {
        return PumpMessagesUntil(
            [&] {
                received_ += TakeReceived();
                return received_.find(expected) != std::string::npos;
            },
            kPipeTestWait);
    }

    bool WaitForCall(const std::string& prefix, int count = 1) {
        return PumpMessagesUntil([&] { return session_->CountCalls(prefix) >= count; },
                                 kPipeTestWait);
    }

    // Writes everything, waiting for ready-to-send whenever the stream takes less.
    bool WriteAll(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const int readyBefore = session_->CountCalls("ready");
            const int taken =
                stream_->Write(bytes.data() + done, static_cast<int>(bytes.size() - done));
            done += static_cast<std::size_t>(taken);
            if (done < bytes.size() && !WaitForCall("ready", readyBefore + 1)) {
                return false;
            }
        }
        return true;
    }

    YUnknownPointer<RecordingTermSession> session_;
    YUnknownPointer<PipeTermStream> stream_;
    std::string received_;
};
