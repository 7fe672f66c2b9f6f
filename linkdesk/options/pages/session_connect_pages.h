// The Session Options dialog's Connection page, in two forms: one protocol list, or (when
// both a terminal product and the file-transfer program are installed) a terminal list and
// a file-transfer list. Both name the session, which is checked when the page is left, and
// hold its description. Each list entry carries its protocol-table row; a stored protocol
// that no loaded row provides is shown as an extra entry that cannot be left selected.
// Picking a protocol stores it at once and has the dialog move the protocols' pages and
// the branches that follow it. A "TAPI" or "Serial" terminal has no file transfer: the
// transfer list then shows and stores "None" and is disabled.
#pragma once

#include <memory>
#include <string>

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/session_options_dialog.h"

extern const PageDescriptor kSessionConnectSinglePage;
extern const PageDescriptor kSessionConnectMultiplePage;

// The page class of either descriptor.
std::unique_ptr<YDescriptorPage> MakeSessionConnectPage(const PageDescriptor& descriptor,
                                                        const SessionPageArgs& args);

// Why a session name (already trimmed) cannot be used: the message, and whether it is a
// warning (a name in use); an empty message when the name is fine.
struct SessionNameRefusal {
    std::u16string message;
    bool warning = false;
};
// The name must pass the check of session names (session_names.h); a new session's name
// must be free in the session's folder (its path), an existing session's in its own folder,
// where its own name, even with another case, is free.
SessionNameRefusal RefuseSessionName(const YUnicodeString& name, const SessionConfig& session,
                                     bool isNewSession);

// The base of both forms: the session (one reference held) and whether it is new.
class SessionConnectPage : public YDescriptorPage {
public:
    SessionConnectPage(const PageDescriptor& descriptor, const SessionPageArgs& args);
    ~SessionConnectPage() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;

protected:
    // A protocol list: its control, the entry picked last, and what picking one does.
    struct ProtocolList {
        platform::UINT id;
        int remembered = -1;
    };

    // Fills the list with the rows whose product is one of `products` (all rows when
    // empty) and selects `stored` (ignoring case), appending it as an extra entry (-1)
    // when rows were listed and none matches (or, with `alwaysShowStored`, whenever none
    // matches).
    void FillList(ProtocolList& list, std::initializer_list<std::intptr_t> products,
                  const YUnicodeString& stored, bool alwaysShowStored);
    // The row of an entry (-1 for an extra entry or none).
    int RowOf(const ProtocolList& list, int index) const;
    std::u16string EntryText(const ProtocolList& list, int index) const;
    // The user's pick: refused for an extra entry, else stored and passed on to the dialog.
    void OnListPicked(ProtocolList& list, const ProtocolList* other);
    // Stores the protocol of a list at once.
    virtual void StoreProtocol(const ProtocolList& list, const YUnicodeString& name) = 0;
    // Shows or hides the branch that follows the list in the dialog.
    virtual void ShowBranchOf(SessionOptionsDialog& dialog, const ProtocolList& list,
                              bool show) = 0;
    // Fails the exchange when the list's remembered entry is an extra one.
    void RefuseUnsupported(platform::DataExchange* exchange, const ProtocolList& list);
    void EnableControls();
    SessionOptionsDialog* ParentDialog() const;

    void TakeExtra() override;
    void ExchangeExtra(platform::DataExchange* exchange) override;
    void StoreExtra() override;
    bool OnWndMsg(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                  platform::LRESULT* result) override;

    SessionConfig* session_;
    bool isNewSession_;
    bool nameFixed_;
    bool locked_;
    YUnicodeString name_;
};

class SessionConnectPageSingle : public SessionConnectPage {
public:
    SessionConnectPageSingle(const PageDescriptor& descriptor, const SessionPageArgs& args);

    bool OnInitDialog() override;

private:
    void StoreProtocol(const ProtocolList& list, const YUnicodeString& name) override;
    void ShowBranchOf(SessionOptionsDialog& dialog, const ProtocolList& list, bool show) override;
    void ExchangeExtra(platform::DataExchange* exchange) override;
    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;

    ProtocolList protocol_;
};

class SessionConnectPageMultiple : public SessionConnectPage {
public:
    SessionConnectPageMultiple(const PageDescriptor& descriptor, const SessionPageArgs& args);

    bool OnInitDialog() override;
    bool OnSetActive() override;

private:
    void StoreProtocol(const ProtocolList& list, const YUnicodeString& name) override;
    void ShowBranchOf(SessionOptionsDialog& dialog, const ProtocolList& list, bool show) override;
    void ExchangeExtra(platform::DataExchange* exchange) override;
    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
    // While the terminal is "TAPI" or "Serial" the transfer is "None" and cannot change.
    void FollowTerminal(bool asPicked);

    ProtocolList terminal_;
    ProtocolList transfer_;
};
