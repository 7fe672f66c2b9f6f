// ConnectedTime: the text of the frame's connected-time pane.
//
// While the connection is fully up (state 2) the text is the time since the connect: the
// days (modulo 100, so that exactly 100 days show no day part) as two digits and "d:"
// when above 0, then hours and minutes, and seconds unless "Never Show Seconds" is on,
// right-aligned in 11 characters. In any other state the last text is shown again.
#pragma once

#include <cstdint>
#include <string>

class ConnectedTime {
public:
    // The connection state in which the time runs.
    static constexpr int kConnectedState = 2;

    // Remembers when the connection was made (seconds since 1970).
    void SetConnectTime(std::int64_t seconds) { connectTime_ = seconds; }
    std::int64_t GetConnectTime() const { return connectTime_; }

    // Updates the text in state 2 and returns the stored text.
    const std::u16string& GetText(int state, std::int64_t now, bool neverShowSeconds);

private:
    std::int64_t connectTime_ = 0;
    std::u16string text_;
};
