// The connect dialog's entry and its hand-out list.
#include "linkdesk/config/connect_dialog_exports.h"

#include "platform/framework/framework_messages.h"

namespace {

// Keeps the installed dialog runner and the sessions chosen in the last run in one static state,
// reached through State(). ShowConnectDialog empties the list, calls the runner and refills the
// list on IDOK; the count and the indexed getter then read it until the next run or cleanup.
struct ConnectDialogState {
    ConnectDialogRunner runner;
    YArray<YUnknownPointer<ISessionConfig>> chosen{0, 2, 0};
};

ConnectDialogState& State() {
    static ConnectDialogState state;
    return state;
}

}  // namespace

ConnectDialogRunner SetConnectDialogRunner(ConnectDialogRunner runner) {
    ConnectDialogRunner previous = std::move(State().runner);
    State().runner = std::move(runner);
    return previous;
}

int ShowConnectDialog(const char16_t* caption, bool withSystemMenu, bool hideOpenInTab) {
    ConnectDialogState& state = State();
    CleanupConnectDialogSessionConfigs();
    if (!state.runner) {
        return platform::IDCANCEL;
    }
    ConnectDialogRequest request;
    request.caption = YUnicodeString(caption != nullptr ? caption : u"");
    request.withSystemMenu = withSystemMenu;
    request.hideOpenInTab = hideOpenInTab;
    // The runner fills a local array, so whatever it appended before returning something other
    // than IDOK is dropped and the hand-out list stays empty.
    YArray<YUnknownPointer<ISessionConfig>> chosen{0, 2, 0};
    const int result = state.runner(request, chosen);
    if (result == platform::IDOK) {
        for (int i = 0; i < chosen.GetSize(); ++i) {
            state.chosen.Add(chosen[i]);
        }
    }
    return result;
}

unsigned int GetConnectDialogSessionConfigCount() {
    return static_cast<unsigned int>(State().chosen.GetSize());
}

ISessionConfig* GetConnectDialogSessionConfig(unsigned int i) {
    ConnectDialogState& state = State();
    if (i >= static_cast<unsigned int>(state.chosen.GetSize())) {
        return nullptr;
    }
    ISessionConfig* session = state.chosen[static_cast<int>(i)].Get();
    // This reference belongs to the caller, who must release it; it keeps the session alive after
    // the list is emptied.
    session->AddRef();
    return session;
}

void CleanupConnectDialogSessionConfigs() {
    State().chosen.RemoveAll();
}
