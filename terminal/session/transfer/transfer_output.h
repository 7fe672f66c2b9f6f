// TransferOutput: what a transfer engine writes to its connection, kept in order.
//
// A connection may take fewer bytes than it is given. The bytes it did not take wait here
// and go out first when the connection is ready again (Flush, from the engine's
// ready-to-send), so no header, block or control byte is ever lost or reordered. Bytes sent
// while some still wait are queued behind them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class TransferOutput {
public:
    // Writes bytes to the connection and answers how many it took.
    using Writer = std::function<int(const char* bytes, int count)>;

    explicit TransferOutput(Writer writer) : writer_(std::move(writer)) {}

    // Sends the bytes behind those that wait.
    void Send(std::string_view bytes);
    // Offers what waits to the connection again; true when nothing waits any more.
    bool Flush();
    bool IsEmpty() const { return waiting_.size() == sent_; }
    std::size_t GetWaitingCount() const { return waiting_.size() - sent_; }

private:
    // Writes as much of `bytes` as the connection takes; the number taken.
    std::size_t Write(std::string_view bytes);

    Writer writer_;
    std::string waiting_;
    // The front of `waiting_` that has gone out already.
    std::size_t sent_ = 0;
};
