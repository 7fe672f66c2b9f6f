// StringReceiveSource: received bytes held in a string, for the tests and fuzz targets of
// the readers of a receive source (the interpreter's channels, the printer streams, the
// transfer engines). Read shows what is unread, Consume drops it from the front, and
// Append adds more behind it as a connection would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "terminal/emulation/receive_source.h"

class StringReceiveSource final : public IReceiveSource {
public:
    StringReceiveSource() = default;
    explicit StringReceiveSource(std::string bytes) : bytes_(std::move(bytes)) {}

    std::span<const platform::BYTE> Read() override {
        return {reinterpret_cast<const platform::BYTE*>(bytes_.data()) + read_,
                bytes_.size() - read_};
    }
    void Consume(std::size_t count) override { read_ += std::min(count, bytes_.size() - read_); }
    void Append(std::string_view bytes) {
        bytes_.erase(0, read_);
        read_ = 0;
        bytes_.append(bytes);
    }
    std::string Unread() const { return bytes_.substr(read_); }

private:
    std::string bytes_;
    // The front of bytes_ that has been consumed.
    std::size_t read_ = 0;
};
