// The Session Options dialog's Logon Actions page: whether the session logs on by itself,
// with an initial carriage return, its ordered expect/send pairs (edited in the pair dialog,
// moved, deleted; hidden send texts shown as "*" and held as secure strings), and a logon
// script file. Below them it hosts the panel the session's terminal protocol offers
// (ConnectConfig::CreateShellCommandDialog, made as a child window of this page): the page
// places it over its hidden group box, rebuilds it when the protocol changes, makes it
// save with the page (a refusal keeps the user on the page) and destroys and deletes it.
// Every save replaces the session's whole list with the page's rows.
#pragma once

#include <memory>

#include "linkdesk/config/expect_send.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/session_options_dialog.h"

class YPluginDialog;

extern const PageDescriptor kSessionLogonActionsPage;

std::unique_ptr<YDescriptorPage> MakeSessionLogonScriptsPage(const PageDescriptor& descriptor,
                                                             const SessionPageArgs& args);

// Which of the list's buttons are enabled.
struct LogonButtons {
    bool add = false;
    bool edit = false;  // and Delete
    bool up = false;
    bool down = false;

    friend bool operator==(const LogonButtons&, const LogonButtons&) = default;
};
// With "Automate logon" checked: Add; Edit and Delete for exactly one selected row; up for a
// selected row that is not the first, down for one that is not the last (`selected` is the
// first selected row or -1).
LogonButtons LogonButtonsEnabled(bool automate, int selectedCount, int selected, int count);

// The list's rows of a session without pairs: "ogin:", then the hidden "assword:".
ExpectSendList DefaultLogonPairs();

class SessionLogonScriptsPage : public YDescriptorPage {
public:
    SessionLogonScriptsPage(const PageDescriptor& descriptor, const SessionPageArgs& args);
    ~SessionLogonScriptsPage() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    // Rebuilds the protocol's panel (after a change of protocol).
    void RefreshPage() override;

    const ExpectSendList& GetPairs() const { return pairs_; }
    YPluginDialog* GetProtocolPanel() const { return panel_; }

protected:
    void ExchangeExtra(platform::DataExchange* exchange) override;
    void StoreExtra() override;
    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
    bool OnNotify(platform::WPARAM wParam, platform::LPARAM lParam,
                  platform::LRESULT* result) override;
    bool OnWndMsg(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                  platform::LRESULT* result) override;

private:
    // The list's rows from pairs_, with `selected` selected.
    void ShowPairs(int selected);
    int SelectedRow() const;
    void UpdateButtons();
    void AddPair();
    void EditPair();
    void DeletePair();
    void MovePair(int step);
    void BrowseScript();
    void DestroyPanel();

    SessionConfig* session_;
    ExpectSendList pairs_;  // the rows' pairs, in order
    YPluginDialog* panel_ = nullptr;
    platform::HICON upIcon_ = nullptr;
    platform::HICON downIcon_ = nullptr;
};
