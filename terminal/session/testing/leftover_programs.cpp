// Ending the local programs that a test left running.
#include "terminal/session/testing/leftover_programs.h"

#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"

namespace {

// How long the connections of killed programs get to tell their sessions.
constexpr int kLeftoverEndMilliseconds = 200;

}  // namespace

std::vector<int> EndLeftoverPrograms() {
    std::vector<int> left = PipeTermStream::GetRunningPrograms();
    if (!left.empty()) {
        PipeTermStream::KillRunningPrograms();
        PumpMessagesFor(kLeftoverEndMilliseconds);
    }
    return left;
}
