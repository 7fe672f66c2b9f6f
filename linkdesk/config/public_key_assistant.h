// IPublicKeyAssistant: what a connection of the SSH2 plug-in offers for putting the user's
// public keys on the host it is connected to. The connection hands it out
// (TermStream::GetPublicKeyAssistant) and keeps it alive while it is connected; the
// program only shows it, over its window, when the user asks for it.
#pragma once

#include "platform/window/window_types.h"

class IPublicKeyAssistant {
public:
    // Shows the assistant owned by `owner` and returns when the user is done with it.
    virtual void Show(platform::HWND owner) = 0;

protected:
    ~IPublicKeyAssistant() = default;
};
