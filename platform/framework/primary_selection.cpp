// The primary selection: the process's own text, and the back end that shares it.
#include "platform/framework/primary_selection.h"

#include <mutex>

namespace platform {
namespace {

// Keeps the process's primary selection behind one lock and passes it through a back end when one
// is installed. Setting stores the text, then publishes it; getting first asks the back end for
// another program's text and stores that over the own one. The back end is called with the lock
// held, so it must not call these functions itself.
struct PrimarySelectionState {
    std::mutex lock;
    std::u16string text;
    PrimarySelectionBackend* backend = nullptr;
};

PrimarySelectionState& Primary() {
    static PrimarySelectionState state;
    return state;
}

}  // namespace

void SetPrimarySelectionBackend(PrimarySelectionBackend* backend) {
    PrimarySelectionState& state = Primary();
    std::lock_guard guard(state.lock);
    // Waiting for the lock means no call into the former back end is still running once this
    // returns.
    state.backend = backend;
}

void SetPrimarySelectionText(std::u16string_view text) {
    PrimarySelectionState& state = Primary();
    std::lock_guard guard(state.lock);
    state.text = text;
    if (state.backend != nullptr) {
        state.backend->PublishPrimary(text);
    }
}

std::u16string GetPrimarySelectionText() {
    PrimarySelectionState& state = Primary();
    std::lock_guard guard(state.lock);
    if (state.backend != nullptr) {
        if (std::optional<std::u16string> foreign = state.backend->FetchPrimary()) {
            state.text = std::move(*foreign);
        }
    }
    return state.text;
}

}  // namespace platform
