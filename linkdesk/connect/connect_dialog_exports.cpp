// The connect dialog's entry points and the hand-out list (see connect_dialog_exports.h).
#include "linkdesk/connect/connect_dialog_exports.h"

#include "foundation/array.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config_interface.h"
#include "linkdesk/connect/connect_dialog.h"
#include "linkdesk/options/pages/auto_session_picker.h"
#include "platform/framework/framework_messages.h"

namespace {

// The sessions the last connect dialog chose, one reference each.
YArray<ISessionConfig*>& HandOut() {
    // The list holds plain pointers, so an entry dropped without Release would leak its reference.
    // Entries leave only through CleanupConnectDialogSessionConfigs.
    static YArray<ISessionConfig*> sessions;
    return sessions;
}

// The Default Session page of the Global Options dialog adds sessions picked here.
[[maybe_unused]] const bool autoSessionPickerInstalled =
    (SetAutoSessionPicker(ShowConnectDialogMultiSelectBrowseMode), true);

}  // namespace

int ShowConnectDialog(const char16_t* caption, bool hideFilters, bool hideOpenInTab) {
    // GetChosenSessions appends, so sessions of an earlier call would otherwise stay in front of
    // the new ones. A cancelled dialog therefore leaves the list empty.
    CleanupConnectDialogSessionConfigs();
    // The dialog keeps a reference to the configuration, so this pointer is declared first and
    // outlives it.
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    ConnectDialog dialog(caption, *config.Get(), hideFilters, hideOpenInTab);
    const int result = static_cast<int>(dialog.DoModal());
    if (result == platform::IDOK) {
        dialog.GetChosenSessions(HandOut());
    }
    return result;
}

unsigned int GetConnectDialogSessionConfigCount() {
    return static_cast<unsigned int>(HandOut().GetSize());
}

ISessionConfig* GetConnectDialogSessionConfig(unsigned int index) {
    // The index is unsigned, so one comparison covers the range: with three sessions 0 to 2 pass,
    // and with an empty list even 0 gives null.
    if (index >= GetConnectDialogSessionConfigCount()) {
        return nullptr;
    }
    ISessionConfig* session = HandOut()[static_cast<int>(index)];
    // The list keeps its own reference, so the caller's session survives a later cleanup.
    session->AddRef();
    return session;
}

void CleanupConnectDialogSessionConfigs() {
    YArray<ISessionConfig*>& sessions = HandOut();
    for (int i = 0; i < sessions.GetSize(); ++i) {
        sessions[i]->Release();
    }
    sessions.RemoveAll();
}

int ShowConnectDialogBrowseMode(const char16_t* caption, YUnicodeString& path) {
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    ConnectDialog dialog(caption, *config.Get(), false, true);
    dialog.SetBrowseMode(path);
    const int result = static_cast<int>(dialog.DoModal());
    YArray<ISessionConfig*> chosen;
    dialog.GetChosenSessions(chosen);
    // On cancel, or when nothing was chosen, `path` keeps the value the caller passed in.
    if (result == platform::IDOK && chosen.GetSize() > 0) {
        path = chosen[0]->GetSessionPath();
    }
    // The references are given back whatever the result was, and only after the path has been
    // read.
    for (int i = 0; i < chosen.GetSize(); ++i) {
        chosen[i]->Release();
    }
    // Browsing empties the hand-out list too, so sessions from an earlier ShowConnectDialog must
    // be fetched before this call.
    CleanupConnectDialogSessionConfigs();
    return result;
}

int ShowConnectDialogMultiSelectBrowseMode(const char16_t* caption, YStringArray& paths) {
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    ConnectDialog dialog(caption, *config.Get(), false, true);
    dialog.SetMultiSelectBrowseMode();
    const int result = static_cast<int>(dialog.DoModal());
    if (result == platform::IDOK) {
        dialog.GetChosenPaths(paths);
    }
    return result;
}
