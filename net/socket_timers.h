// The timer queue on which the network layer times what must not wait for ever (a proxy's
// handshake). The program installs its program-wide queue at start-up; without one the
// layer makes a queue of its own at first use, which lives as long as the process.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/timer_queue.h"

namespace net {

// Installs the queue (holding a reference); null goes back to the layer's own.
void SetTimerQueue(ITimerQueue* queue);
// The installed queue, else the layer's own, with a reference.
YUnknownPointer<ITimerQueue> GetTimerQueue();

}  // namespace net
