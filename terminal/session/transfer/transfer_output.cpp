// The transfer engines' output: bytes a connection did not take wait for its readiness.
#include "terminal/session/transfer/transfer_output.h"

#include <algorithm>
#include <climits>

// Offers bytes until all are taken or the writer takes none; a negative answer counts as none.
// Send writes directly only while nothing waits, and otherwise appends, which keeps the order.
std::size_t TransferOutput::Write(std::string_view bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        const int offered = static_cast<int>(std::min<std::size_t>(bytes.size() - taken, INT_MAX));
        const int accepted = std::clamp(writer_(bytes.data() + taken, offered), 0, offered);
        if (accepted == 0) {
            break;
        }
        taken += static_cast<std::size_t>(accepted);
    }
    return taken;
}

void TransferOutput::Send(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    if (IsEmpty()) {
        waiting_.clear();
        sent_ = 0;
        bytes.remove_prefix(Write(bytes));
    }
    waiting_.append(bytes);
}

bool TransferOutput::Flush() {
    if (!IsEmpty()) {
        // Only `sent_` moves on after a partial write; the text is cleared once everything has
        // gone, which saves shifting the rest forward each time.
        sent_ += Write(std::string_view{waiting_}.substr(sent_));
    }
    if (IsEmpty()) {
        waiting_.clear();
        sent_ = 0;
        return true;
    }
    return false;
}
