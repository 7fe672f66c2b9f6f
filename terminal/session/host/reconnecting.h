// IReconnecting: reconnecting every tab of a window, as the frame's Reconnect All asks it of
// the window's document.
//
// Called on the window's thread.
#pragma once

class IReconnecting {
public:
    // Reconnects every tab that can be (one after another while connections are
    // serialised).
    virtual void ReconnectAll() = 0;

protected:
    ~IReconnecting() = default;
};
