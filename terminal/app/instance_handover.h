// Hand-over to a running instance: a later start of the program gives its work to a window
// of a running one (message 1057, its command line, to open as tabs; message 1058, session
// paths, to open in a new window), through the user's own named shared memory
// (terminal/frame/main/handover_buffer.h) and the messages windows of the user's processes
// exchange.
//
// The sender relies on the window's answer: only a window that answers 1 has taken the
// request, and a window takes it only while the sender still waits (it claims the message,
// platform/window/message_queue.h). The sessions are named as in the sender's
// configuration folder, so only an instance of the same folder is asked
// (terminal/frame/main/instance_config_folder.h). No window, one of another folder, a window
// that answers 0, a mapping that cannot be made: the sender does the work itself. The whole
// hand-over (waiting for another sender, finding the window, bringing it to the front, the window's
// answer) ends within kAnswerTimeout, however the other processes behave; one not done by then was
// not taken, and the sender does the work itself too. Two senders at one moment are serialised by a
// named mutex of the user, so they never meet in one mapping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

enum class HandoverResult {
    NoInstance,  // no window of the program's class exists
    Taken,       // the window answered that it took the request
    NotTaken,    // a window exists but did not take it (or could not be reached)
};

class InstanceHandover {
public:
    // How long a hand-over may take in all, the wait for another sender included.
    static constexpr platform::DWORD kAnswerTimeout = 5000;
    // The mutex that serialises the senders.
    static constexpr char16_t kMutexName[] = u"70F6E206-AD2E-41f7-8D7B-B86DEA207E8E Sender";

    // Sends the message with the strings to a window of the program's class whose instance
    // uses `configFolder` (its variables substituted); with `bringToFront` (1057) a
    // minimised window is restored and its last active pop-up brought to the front first.
    // Done within `timeout` milliseconds.
    static HandoverResult SendToRunningInstance(platform::UINT message,
                                                const std::vector<std::u16string>& strings,
                                                std::u16string_view configFolder, bool bringToFront,
                                                platform::DWORD timeout = kAnswerTimeout);
};
