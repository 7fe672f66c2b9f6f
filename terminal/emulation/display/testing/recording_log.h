// RecordingLog: the one log that the recording roles of a test view write to, so that a
// test sees the calls of all three roles in their order.
#pragma once

#include <string>
#include <vector>

struct RecordingLog {
    // One line per call that is not a text run, e.g. "InvalidateRect 3,0,643,16",
    // "ScrollWindow 0,-16", "UpdateWindow", "SetVerticalScrollPos -5".
    std::vector<std::string> calls;
    // One line per text run: "run <slot row> <slot column> <count> <text as UTF-8>".
    std::vector<std::string> runs;

    // The calls that start with the prefix.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> result;
        for (const std::string& call : calls) {
            if (call.compare(0, prefix.size(), prefix) == 0) {
                result.push_back(call);
            }
        }
        return result;
    }
    // Forgets the recorded calls and runs.
    void ClearLog() {
        calls.clear();
        runs.clear();
    }
};
