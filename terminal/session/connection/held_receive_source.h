// HeldReceiveSource: the unread bytes of a connection's receive buffer as one run's
// receive source. It holds the buffer's span (TermStreamBuffer::SpanHold) while it lives,
// so the bytes a reader works on stay where they are even when a message loop inside the
// run lets the connection append; consuming counts towards the buffer's notice.
//
// Made and used on the session's user-interface thread, for one pass of the receive pump.
#pragma once

#include "terminal/emulation/receive_source.h"
#include "terminal/session/connection/term_stream_buffer.h"

class HeldReceiveSource final : public IReceiveSource {
public:
    explicit HeldReceiveSource(TermStreamBuffer& buffer) : buffer_(buffer), hold_(buffer) {}
    HeldReceiveSource(const HeldReceiveSource&) = delete;
    HeldReceiveSource& operator=(const HeldReceiveSource&) = delete;

    std::span<const platform::BYTE> Read() override {
        return {buffer_.UnreadData(), static_cast<std::size_t>(buffer_.UnreadCount())};
    }
    void Consume(std::size_t count) override {
        if (count > 0) {
            buffer_.Read(nullptr, static_cast<int>(count));
        }
    }

private:
    TermStreamBuffer& buffer_;
    TermStreamBuffer::SpanHold hold_;
};
