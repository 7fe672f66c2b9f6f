// IReceiveSource: the received bytes of one run of the interpreter, as the session hands
// them over: the unread bytes held in place, read and consumed from the front.
//
// The session makes one for a pass of its receive pump and hands it to the interpreter's
// RunReceived; while the printer controller is on, the interpreter hands the same source
// to the printer stream, its only other reader. Bytes stay where they are while the source
// lives, so that a message loop inside the run (a message box) cannot move them; the
// connection may append behind them meanwhile, which the next Read shows.
#pragma once

#include <cstddef>
#include <span>

#include "platform/types.h"

class IReceiveSource {
public:
    virtual ~IReceiveSource() = default;

    // The unread bytes, as received (the interpreter strips the 8th bit itself). The span
    // stays valid and unchanged until the next Read or Consume.
    virtual std::span<const platform::BYTE> Read() = 0;
    // Drops count bytes (at most as many as Read gave) from the front.
    virtual void Consume(std::size_t count) = 0;
};
