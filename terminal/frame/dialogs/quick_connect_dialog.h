// QuickConnectDialog (template 217, "Quick Connect"): a connection to a host without a
// session made first. The user picks one of the terminal program's protocols, fills in the
// page that the protocol's plug-in places in the dialog, and connects; with "Sa&ve session"
// the connection is also stored as a new session named after the host, in the folder given
// at construction ("h", else "h (1)", "h (2)", ... so that nothing is overwritten).
//
// The dialog starts from the process's quick-connect template, a copy of the "Default"
// session made on first use (a protocol "None" replaced by the protocol table's first row),
// which every OK replaces with the connection made, so that the next dialog starts from
// it; ReleaseQuickConnectSession drops it at the program's end.
//
// Global options: "Show Quick Connect Dialog" is written as soon as its box is clicked;
// "Open Sessions In Tab" on OK (with "Single Instance" and "Launch New Windows in a Separate
// Process" it is always on and its box disabled); "Save New Connect Entries" whenever the
// dialog closes, when "Show Connect Dialog" is also cleared while the quick-connect start-up
// option is on (the two start-up dialogs exclude each other).
//
// Connect is enabled for "TAPI" and "Serial" always, for other protocols while a host name
// is given. A host name saved as a session name must be a valid store name and no reserved
// device name; otherwise the dialog says so and stays open.
#pragma once

#include <vector>

#include "foundation/counted_object.h"
#include "foundation_ui/y_dialog.h"
#include "linkdesk/config/protocol_plugin_interface.h"
#include "linkdesk/config/session_config.h"

class QuickConnectDialog : public YDialog, public IHostnameChanged {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 217;

    explicit QuickConnectDialog(const YUnicodeString& folder, platform::Wnd* parent = nullptr);
    ~QuickConnectDialog() override;

    // IDOK once the connection is made (and saved when asked), else the dialog's result.
    platform::LONG_PTR DoModal() override;
    // The connection made; valid after IDOK while the dialog lives (the dialog keeps its
    // reference: a caller that keeps it adds its own).
    ISessionConfig* GetSessionConfig() const { return config_.Get(); }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnHostnameChanged() override;

private:
    void OnProtocolChange();
    void OnShowOnStartup();
    void OnSave();
    // Makes the page of the table's row and puts it on the placeholder, in place of the
    // current one.
    void ShowPage(int row);
    bool ReadPage();
    void UpdateConnectButton();
    // Stores the session under the host's name; false (with the report shown) when it
    // could not be stored.
    void SaveSession();
    void StoreClosingOptions();

    YUnicodeString folder_;
    YUnknownPointer<SessionConfig> config_;
    platform::HWND page_ = nullptr;
    // The table's row of each protocol in the list, and the current one.
    std::vector<int> rows_;
    int current_ = -1;
    int save_ = 0;
};

// Drops the quick-connect template.
void ReleaseQuickConnectSession();
